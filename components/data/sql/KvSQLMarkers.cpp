#include "KvSQLMarkers.h"

#include <QRegularExpression>

#include <algorithm>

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

// One marker's pass over S, left to right. The text is held as a gap buffer: out is what has been
// resolved, text from pos what is still to read. A fragment body is read again, so it is written
// back in front of pos, into room already read.
void resolveMarker(const QString &marker, const QString &format, QString &S)
{
    const QString digits = marker.mid(1);
    const QString definitionStart = QLatin1Char('!') + digits + QLatin1Char('!');
    const QString closer = QLatin1Char('!') + digits;
    QString text = S;
    qsizetype pos = 0;
    QString out;
    out.reserve(text.size());
    // No definition begins in out before outDefinitions. A text without definitions (the usual
    // case) resolves every reference to its name without searching.
    qsizetype outDefinitions = 0;
    bool definitions = text.contains(definitionStart);
    // A fragment body may hold the marker again; a self-referring definition must not make the
    // pass endless, so the sections resolved are bounded by the text's size.
    qsizetype budget = 4 * text.size() + 64;
    while (budget-- > 0) {
        // The text closing up behind a resolved section may form the marker anew with what was
        // written before it ("#0" + "#002" + "01"): the search starts from the text's start
        // again, so that marker is read next.
        for (qsizetype j = marker.size() - 1; j > 0 && !out.isEmpty(); --j) {
            if (out.endsWith(QStringView(marker).left(j)) && QStringView(text).mid(pos).startsWith(QStringView(marker).mid(j))) {
                if (pos >= j) {
                    pos -= j;
                    std::copy(out.cend() - j, out.cend(), text.begin() + pos);
                } else {
                    text = out.right(j) + text.mid(pos);
                    pos = 0;
                }
                out.chop(j);
                outDefinitions = qMin(outDefinitions, out.size());
                break;
            }
        }
        const qsizetype p = text.indexOf(marker, pos);
        if (p < 0)
            break;
        out += QStringView(text).mid(pos, p - pos);
        // A closing marker right behind the opening one does not close it.
        const qsizetype q = text.indexOf(marker, p + marker.size() + 1);
        const QStringView content = q >= 0 ? QStringView(text).mid(p + marker.size(), q - p - marker.size())
                                           : QStringView();
        pos = q >= 0 ? q + marker.size() : p + marker.size();
        if (!content.startsWith(QLatin1Char('#'))) {
            applyFormat(out, format, content);
            continue;
        }
        // A reference: the body of the first definition of its name, else the name itself.
        const QString name = content.mid(1).toString();
        const QString key = definitionStart + name;
        QString replacement = name;
        qsizetype k = -1;
        const qsizetype firstInOut = definitions ? out.indexOf(definitionStart, outDefinitions) : -1;
        outDefinitions = firstInOut >= 0 ? firstInOut : qMax<qsizetype>(0, out.size() - definitionStart.size() + 1);
        if (firstInOut >= 0)
            k = out.indexOf(key, firstInOut);
        if (k >= 0) {
            const qsizetype c = out.indexOf(closer, k + key.size());
            const qsizetype cRest = c >= 0 ? -1 : text.indexOf(closer, pos);
            if (c >= 0 || cRest >= 0) {
                if (c >= 0) {
                    replacement = out.mid(k + key.size(), c - k - key.size());
                    out.remove(c, closer.size());
                } else {
                    replacement = out.mid(k + key.size()) + text.mid(pos, cRest - pos);
                    removeUnread(text, pos, cRest, closer.size());
                }
                out.remove(k, key.size());
                outDefinitions = qMin(outDefinitions, qMax<qsizetype>(0, k - definitionStart.size() + 1));
            }
        } else if (definitions) {
            k = text.indexOf(key, pos);
            const qsizetype c = k >= 0 ? text.indexOf(closer, k + key.size()) : -1;
            if (c >= 0) {
                replacement = text.mid(k + key.size(), c - k - key.size());
                removeUnread(text, pos, c, closer.size());
                removeUnread(text, pos, k + closer.size(), key.size());
            }
        }
        // The replacement is read again, as it may hold further sections of this marker.
        definitions = definitions || replacement.contains(definitionStart);
        if (pos >= replacement.size()) {
            pos -= replacement.size();
            std::copy(replacement.cbegin(), replacement.cend(), text.begin() + pos);
        } else {
            text = replacement + text.mid(pos);
            pos = 0;
        }
    }
    out += QStringView(text).mid(pos);
    S = out;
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
