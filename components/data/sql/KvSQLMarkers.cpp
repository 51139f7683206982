#include "KvSQLMarkers.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

const QStringList DialectMarkers{QStringLiteral("#001"), QStringLiteral("#002"), QStringLiteral("#003"),
                                 QStringLiteral("#004"), QStringLiteral("#005")};
const QStringList IBMarkerFormats{QStringLiteral("CAST(CAST(%s AS DATE) AS TIMESTAMP)"), QStringLiteral("%s"),
                                  QString(), QString(), QStringLiteral("CAST(%s AS TIME)")};
const QStringList MSSQLMarkerFormats{QStringLiteral("DATEADD(DAY,DATEDIFF(DAY,0,%s),0)"), QStringLiteral("%s"),
                                     QString(), QStringLiteral("%%"), QStringLiteral("CAST(%s AS TIME)")};

namespace {
// Fills a marker format: "%s" is the content, "%%" one percent sign.
void applyFormat(QString &out, const QString &format, QStringView content)
{
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('%') && i + 1 < format.size()) {
            const QChar n = format.at(i + 1);
            if (n == QLatin1Char('s')) {
                out += content;
                ++i;
                continue;
            }
            if (n == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += c;
    }
}

// Removes size characters at at (pos <= at) from the unread part of a gap buffer by moving the
// unread text in front of them: the cost is the distance from the reading place, not the length
// of the text.
void removeUnread(QString &text, qsizetype &pos, qsizetype at, qsizetype size)
{
    QChar *data = text.data();
    std::move_backward(data + pos, data + at, data + at + size);
    pos += size;
}

// The fragment definitions ("!" + digits + "!" + NAME, body, "!" + digits) met in the resolved
// text of one marker's pass, found by name without searching the text: each definition start is
// filed under the first kIndexedName characters behind it (every length up to that), so a
// reference finds the first definition whose text begins with its name in time independent of the
// text's length. Positions are places in the resolved text, which only grows at its end (a cut at
// the end drops the definitions behind it).
class DefinitionIndex
{
public:
    static constexpr qsizetype kIndexedName = 32;

    // How many characters of a name are filed: its first word (letters, digits, "_", "$", ".")
    // up to kIndexedName characters. A reference's name and every definition it can take begin
    // with the same filed word.
    // A hash of the first n characters of a name, built character by character (a match is
    // always checked against the text, so two names with one hash cost a comparison only).
    static quint64 nameHash(quint64 hash, QChar c) { return (hash ^ c.unicode()) * 1099511628211ULL; }
    static constexpr quint64 kHashStart = 14695981039346656037ULL;

    static qsizetype nameWord(QStringView name)
    {
        qsizetype n = 0;
        while (n < name.size() && n < kIndexedName
               && (name.at(n).isLetterOrNumber() || name.at(n) == QLatin1Char('_') || name.at(n) == QLatin1Char('$')
                   || name.at(n) == QLatin1Char('.')))
            ++n;
        return n;
    }

    explicit DefinitionIndex(const QString &definitionStart) : m_start(definitionStart) {}

    // Files the definition starts in out from `from` on (a start may begin a few characters
    // before the text just added).
    void scan(const QString &out, qsizetype from)
    {
        for (qsizetype p = out.indexOf(m_start, qMax<qsizetype>(from, m_scanned)); p >= 0;
             p = out.indexOf(m_start, p + 1)) {
            m_starts.push_back(p);
            m_used.push_back(false);
        }
        m_scanned = qMax<qsizetype>(0, out.size() - m_start.size() + 1);
    }
    // The text was cut back to size.
    void cut(qsizetype size)
    {
        while (!m_starts.empty() && m_starts.back() >= size) {
            m_starts.pop_back();
            m_used.pop_back();
        }
        m_indexed = qMin(m_indexed, m_starts.size());
        m_scanned = qMin(m_scanned, qMax<qsizetype>(0, size - m_start.size() + 1));
        m_firstUnused = qMin(m_firstUnused, m_starts.size());
    }
    // The first unused definition in out whose text begins with key (the definition start and
    // name): its number, for use and start; -1 when none.
    qsizetype find(const QString &out, const QString &key)
    {
        index(out);
        const QString name = key.mid(m_start.size());
        qsizetype best = -1;
        auto usable = [&](size_t i) {
            const qsizetype p = m_starts[i];
            return p + key.size() <= out.size() && !m_used[i] && QStringView(out).mid(p).startsWith(key);
        };
        if (name.isEmpty()) { // every definition serves an empty name: the first unused one
            while (m_firstUnused < m_starts.size() && !usable(m_firstUnused))
                ++m_firstUnused;
            return m_firstUnused < m_starts.size() ? qsizetype(m_firstUnused) : -1;
        }
        const qsizetype word = nameWord(name);
        if (word > 0) {
            quint64 hash = kHashStart;
            for (qsizetype n = 0; n < word; ++n)
                hash = nameHash(hash, name.at(n));
            auto it = m_byName.find(hash);
            if (it != m_byName.end()) {
                Bucket &bucket = it->second;
                while (bucket.front < bucket.defs.size()
                       && (bucket.defs[bucket.front] >= m_starts.size() || m_used[bucket.defs[bucket.front]]))
                    ++bucket.front;
                for (size_t i = bucket.front; i < bucket.defs.size(); ++i)
                    if (bucket.defs[i] < m_starts.size() && usable(bucket.defs[i])) {
                        best = qsizetype(bucket.defs[i]);
                        break;
                    }
            }
        } else {
            for (size_t i = 0; i < m_indexed; ++i) // a name that begins with no word character
                if (usable(i)) {
                    best = qsizetype(i);
                    break;
                }
        }
        // the starts not filed yet lie close to the end, behind every filed one
        if (best < 0)
            for (size_t i = m_indexed; i < m_starts.size(); ++i)
                if (usable(i)) {
                    best = qsizetype(i);
                    break;
                }
        return best;
    }
    qsizetype start(qsizetype definition) const { return m_starts[size_t(definition)]; }
    void use(qsizetype definition) { m_used[size_t(definition)] = true; }

private:
    // Files the starts that have kIndexedName characters behind their name's start.
    void index(const QString &out)
    {
        while (m_indexed < m_starts.size()) {
            const qsizetype name = m_starts[m_indexed] + m_start.size();
            const qsizetype word = nameWord(QStringView(out).mid(name));
            if (name + word >= out.size()) // the name may still go on
                break;
            quint64 hash = kHashStart;
            for (qsizetype n = 0; n < word; ++n) {
                hash = nameHash(hash, out.at(name + n));
                m_byName[hash].defs.push_back(m_indexed);
            }
            ++m_indexed;
        }
    }

    const QString m_start;
    std::vector<qsizetype> m_starts;
    size_t m_indexed = 0;
    size_t m_firstUnused = 0;
    qsizetype m_scanned = 0;
    struct Bucket {
        std::vector<size_t> defs; // numbers of definitions, in the text's order
        size_t front = 0;         // the ones before are used or cut
    };
    std::unordered_map<quint64, Bucket> m_byName; // by the hash of a name's first characters
    std::vector<bool> m_used; // by number, beside m_starts
};

// The resolved text of one marker's pass: characters are only added at its end; the delimiters of
// a definition that a reference took are left out when the text is taken (holes), so no removal
// moves the text behind them.
class ResolvedText
{
public:
    QString text;

    void hole(qsizetype at, qsizetype size) { m_holes[at] = size; }
    // Where the last n characters (holes not counted) begin; fewer when the text is shorter.
    qsizetype tailStart(qsizetype n) const
    {
        qsizetype at = text.size();
        while (n > 0 && at > 0) {
            // a hole that ends here: the last one that starts before
            auto it = m_holes.lower_bound(at);
            if (it != m_holes.begin() && (--it)->first + it->second == at) {
                at = it->first;
                continue;
            }
            --at;
            --n;
        }
        return at;
    }
    // The last n characters, holes not counted.
    QString tail(qsizetype n) const
    {
        QString t;
        const qsizetype start = tailStart(n);
        for (qsizetype at = start; at < text.size();) {
            const auto it = m_holes.find(at);
            if (it != m_holes.end()) {
                at += it->second;
                continue;
            }
            t += text.at(at++);
        }
        return t;
    }
    void cut(qsizetype size)
    {
        text.truncate(size);
        m_holes.erase(m_holes.lower_bound(size), m_holes.end());
    }
    QString take() const
    {
        if (m_holes.empty())
            return text;
        QString out;
        out.reserve(text.size());
        qsizetype at = 0;
        for (const auto &[start, size] : m_holes) {
            out += QStringView(text).mid(at, start - at);
            at = start + size;
        }
        out += QStringView(text).mid(at);
        return out;
    }

private:
    std::map<qsizetype, qsizetype> m_holes; // start -> size
};

quint64 wordHash(QStringView name)
{
    quint64 hash = DefinitionIndex::kHashStart;
    const qsizetype word = DefinitionIndex::nameWord(name);
    for (qsizetype n = 0; n < word; ++n)
        hash = DefinitionIndex::nameHash(hash, name.at(n));
    return hash;
}

// One marker's pass over S, left to right. The text is held as a gap buffer: resolved is what has
// been resolved, text from pos what is still to read. A fragment body is read again, so it is
// written back in front of pos, into room already read. Every step reads the text once: a
// reference finds its definition through the index, a reference to a name that no definition
// ahead begins with costs nothing more, so the pass takes time in proportion to the text.
void resolveMarker(const QString &marker, const QString &format, QString &S)
{
    const QString digits = marker.mid(1);
    const QString definitionStart = QLatin1Char('!') + digits + QLatin1Char('!');
    const QString closer = QLatin1Char('!') + digits;
    QString text = S;
    qsizetype pos = 0;
    ResolvedText resolved;
    QString &out = resolved.text;
    out.reserve(text.size());
    DefinitionIndex defined(definitionStart);
    bool definitions = text.contains(definitionStart);
    // The names that a definition still to be read could serve, by every prefix up to the
    // index's length: a reference to any other name needs no search ahead. Names searched ahead
    // without a find are not searched again until new definition text is written back.
    std::unordered_set<quint64> aheadNames; // hashes of the names' first characters
    bool aheadAny = false; // a definition whose name begins with no word character
    QSet<QString> notAhead;
    auto noteAhead = [&](QStringView where) {
        for (qsizetype p = where.indexOf(definitionStart); p >= 0; p = where.indexOf(definitionStart, p + 1)) {
            const QStringView name = where.mid(p + definitionStart.size());
            const qsizetype word = DefinitionIndex::nameWord(name);
            quint64 hash = DefinitionIndex::kHashStart;
            for (qsizetype n = 0; n < word; ++n)
                aheadNames.insert(hash = DefinitionIndex::nameHash(hash, name.at(n)));
            if (word == 0)
                aheadAny = true;
            notAhead.clear();
        }
    };
    bool aheadNoted = false; // noted when a reference first needs them

    auto append = [&](QStringView part) {
        const qsizetype from = out.size();
        out += part;
        if (definitions)
            defined.scan(out, from - definitionStart.size() + 1);
    };
    // A fragment body may hold the marker again; a self-referring definition must not make the
    // pass endless, so the sections resolved are bounded by the text's size.
    qsizetype budget = 4 * text.size() + 64;
    while (budget-- > 0) {
        // The text closing up behind a resolved section may form the marker anew with what was
        // written before it ("#0" + "#002" + "01"): then that marker is read next.
        if (!out.isEmpty() && pos < text.size() && QStringView(marker).mid(1).contains(text.at(pos))) {
            const QString tail = resolved.tail(marker.size() - 1);
            for (qsizetype j = qMin(tail.size(), marker.size() - 1); j > 0; --j) {
                if (tail.endsWith(QStringView(marker).left(j)) && QStringView(text).mid(pos).startsWith(QStringView(marker).mid(j))) {
                    const QString moved = marker.left(j);
                    if (pos >= j) {
                        pos -= j;
                        std::copy(moved.cbegin(), moved.cend(), text.begin() + pos);
                    } else {
                        text = moved + text.mid(pos);
                        pos = 0;
                    }
                    const qsizetype cut = resolved.tailStart(j);
                    resolved.cut(cut);
                    defined.cut(cut);
                    break;
                }
            }
        }
        const qsizetype p = text.indexOf(marker, pos);
        if (p < 0)
            break;
        append(QStringView(text).mid(pos, p - pos));
        // A closing marker right behind the opening one does not close it.
        const qsizetype q = text.indexOf(marker, p + marker.size() + 1);
        const QStringView content = q >= 0 ? QStringView(text).mid(p + marker.size(), q - p - marker.size())
                                           : QStringView();
        pos = q >= 0 ? q + marker.size() : p + marker.size();
        if (!content.startsWith(QLatin1Char('#'))) {
            const qsizetype from = out.size();
            applyFormat(out, format, content);
            if (definitions)
                defined.scan(out, from - definitionStart.size() + 1);
            continue;
        }
        // A reference: the body of the first definition of its name, else the name itself.
        const QString name = content.mid(1).toString();
        const QString key = definitionStart + name;
        QString replacement = name;
        const qsizetype definition = definitions ? defined.find(out, key) : -1;
        if (definition >= 0) {
            const qsizetype k = defined.start(definition);
            const qsizetype c = out.indexOf(closer, k + key.size());
            const qsizetype cRest = c >= 0 ? -1 : text.indexOf(closer, pos);
            if (c >= 0 || cRest >= 0) {
                if (c >= 0) {
                    replacement = out.mid(k + key.size(), c - k - key.size());
                    resolved.hole(c, closer.size());
                } else {
                    replacement = out.mid(k + key.size()) + text.mid(pos, cRest - pos);
                    removeUnread(text, pos, cRest, closer.size());
                }
                resolved.hole(k, key.size());
                defined.use(definition);
            }
        } else if (definitions && !notAhead.contains(name)
                   && (aheadNoted || (noteAhead(QStringView(text).mid(pos)), aheadNoted = true))
                   && (aheadAny || DefinitionIndex::nameWord(name) == 0 || aheadNames.count(wordHash(name)) > 0)) {
            const qsizetype d = text.indexOf(key, pos);
            const qsizetype c = d >= 0 ? text.indexOf(closer, d + key.size()) : -1;
            if (c >= 0) {
                replacement = text.mid(d + key.size(), c - d - key.size());
                removeUnread(text, pos, c, closer.size());
                removeUnread(text, pos, d + closer.size(), key.size());
            } else {
                notAhead.insert(name);
            }
        }
        // The replacement is read again, as it may hold further sections of this marker.
        if (replacement.contains(definitionStart)) {
            if (!definitions)
                defined.scan(out, 0);
            definitions = true;
            if (aheadNoted)
                noteAhead(replacement);
        }
        if (pos >= replacement.size()) {
            pos -= replacement.size();
            std::copy(replacement.cbegin(), replacement.cend(), text.begin() + pos);
        } else {
            text = replacement + text.mid(pos);
            pos = 0;
        }
    }
    append(QStringView(text).mid(pos));
    S = resolved.take();
}
} // namespace

void ResolveMarkers(const QString &Driver, QString &S)
{
    const QStringList &formats = Driver == QLatin1String("MSSQL") ? MSSQLMarkerFormats : IBMarkerFormats;
    // A later marker's pass can join the text into an earlier marker ("#0" + "#003" + "02" leaves
    // "#002" behind the "#002" pass): the passes are run again until no marker is left, so the
    // result holds none and resolving it again changes nothing. Every round that changes the text
    // removes at least one "#"; the bound only matters for fragment bodies copied round after round.
    const auto anyMarker = [&S] {
        return std::any_of(DialectMarkers.cbegin(), DialectMarkers.cend(),
                           [&S](const QString &marker) { return S.contains(marker); });
    };
    qsizetype rounds = S.count(QLatin1Char('#')) + 1;
    while (rounds-- > 0 && anyMarker()) {
        const QString before = S;
        for (int m = 0; m < DialectMarkers.size(); ++m)
            if (S.contains(DialectMarkers.at(m)))
                resolveMarker(DialectMarkers.at(m), formats.at(m), S);
        if (S == before)
            break;
    }
}

void StripMarkers(QString &S)
{
    for (int m = 0; m < 4; ++m) {
        const QString &marker = DialectMarkers.at(m);
        if (!S.contains(marker))
            continue;
        QString text = S;
        QString out;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype p = text.indexOf(marker, pos);
            if (p < 0)
                break;
            const qsizetype q = text.indexOf(marker, p + marker.size());
            if (q < 0)
                break; // an unpaired opening marker stays
            out += QStringView(text).mid(pos, p - pos);
            pos = q + marker.size();
            // The text closing up may form the marker anew across the cut: then that marker is
            // read next, so its first characters go back in front of pos.
            for (qsizetype j = marker.size() - 1; j > 0; --j) {
                if (out.endsWith(QStringView(marker).left(j))
                    && QStringView(text).mid(pos).startsWith(QStringView(marker).mid(j))) {
                    pos -= j;
                    std::copy(out.cend() - j, out.cend(), text.begin() + pos);
                    out.chop(j);
                    break;
                }
            }
        }
        out += QStringView(text).mid(pos);
        S = out;
    }
}

QString KvSqlLiteralText(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("([#!])(00[1-5])"));
    QString literal = text;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    literal.replace(marker, QStringLiteral("\\1'||'\\2"));
    return literal;
}
