// The Firebird-to-SQL-Server rewrite of the dialect-translating query, and the Firebird form of
// its generator and document-number calls. Every rewrite reads the text once from left to right
// and builds its result beside it (brackets are matched once per rewrite, never searched for
// per occurrence), so a script costs time in proportion to its length.
//
// The rewrites change code only: string literals and comments stay as written. A value typed
// into a filter always stands inside a literal (its apostrophes doubled), so it cannot set off
// any rewrite, nor can a rewrite that starts in code take a bracket, a comma or a FROM from
// inside a literal. The dialect markers are resolved everywhere, literals included, because the
// filter templates put them there; the filter edits split any marker a user types.
#include "KvAdQuery.h"

#include "KvSQLMarkers.h"
#include "KvSqlCode.h"
#include "KvSqlScript.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

bool KvAdQueryDBIsUnicode = false;

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The first place at or after a position where a search finds something, for positions asked in
// increasing order: a search is repeated only when the last find lies behind the position.
template<typename Search>
class ForwardFind
{
public:
    explicit ForwardFind(Search search) : m_search(search) {}
    qsizetype operator()(qsizetype from)
    {
        if (m_asked < 0 || from < m_asked || (m_at >= 0 && m_at < from)) {
            m_at = m_search(from);
            m_asked = from;
        }
        return m_at;
    }

private:
    Search m_search;
    qsizetype m_asked = -1;
    qsizetype m_at = -1;
};

// Replaces every occurrence of find by replacement, the ones included that a replacement forms
// with the text before it ("FIRSFIRSTT" becomes "TOPOPT", "!!GEN_ID(" becomes "GEN_ID("), so
// none is left for the next translation to find. One pass: after a replacement only the
// replacement is read again, behind the text before it. The replacement must not hold find.
QString replaceFormed(const QString &s, QLatin1String find, QLatin1String replacement)
{
    if (!s.contains(find))
        return s;
    const QChar last = find.back();
    QString out;
    out.reserve(s.size());
    QString again; // a replacement being read again, from index at
    qsizetype at = 0;
    qsizetype i = 0;
    while (at < again.size() || i < s.size()) {
        const QChar c = at < again.size() ? again.at(at++) : s.at(i++);
        out += c;
        if (c == last && out.endsWith(find)) {
            out.chop(find.size());
            again = QString(replacement) + again.mid(at);
            at = 0;
        }
    }
    return out;
}

void replaceAllFormed(QString &run, QLatin1String find, QLatin1String replacement)
{
    run = replaceFormed(run, find, replacement);
}

// Whether the code of s holds needle; as a whole word, when asked, with no word character
// right behind it ("DECLARE @GM_FISNO" is not held by "DECLARE @GM_FISNO_1").
bool holdsInCode(const QString &s, QStringView needle, bool wholeWord = false)
{
    if (!s.contains(needle))
        return false;
    const KvSqlCode code(s);
    for (qsizetype from = 0;;) {
        const qsizetype at = code.find(needle, from);
        if (at < 0)
            return false;
        const qsizetype after = at + needle.size();
        if (!wholeWord || after >= s.size() || !isWordChar(s.at(after)))
            return true;
        from = at + 1;
    }
}

// The variables that the procedure calls of a statement fill. As on Firebird, every call draws
// a value of its own: the first call in a statement fills the variable it names, a further one
// that would fill the same variable gets one of its own, that name, "_" and a number that no
// other such variable of the text has (one text is one batch), declared on a line before the
// call's procedure call.
class CallVariables
{
public:
    // The calls from here on belong to another statement.
    void nextStatement() { m_filled.clear(); }
    // The variable for a call that names named; its declaration, when it needs one, is added to
    // before.
    QString take(const QString &named, QStringList &before)
    {
        QString variable = named;
        if (m_filled.contains(variable)) {
            variable = QStringLiteral("%1_%2").arg(named).arg(++m_extra);
            before << QStringLiteral("DECLARE %1 BIGINT").arg(variable);
        }
        m_filled.insert(variable);
        return variable;
    }

private:
    QSet<QString> m_filled;
    int m_extra = 0;
};

// Rebuilds s with every run of code passed through rewrite; string literals and comments are
// copied as they stand. The rules given to it never add or remove a quote or a comment mark,
// and no word they look for holds one, so a run can be rewritten on its own.
template<typename RunRewrite>
void rewriteCodeRuns(QString &s, RunRewrite rewrite)
{
    QString out;
    out.reserve(s.size() + s.size() / 8);
    const qsizetype n = s.size();
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i + 1;
        const KvSqlRegion region = kvSqlRegionAt(s, i, &end);
        if (region == KvSqlRegion::Code || region == KvSqlRegion::QuotedName) {
            i = end;
            continue;
        }
        if (i > runStart)
            out += rewrite(s.mid(runStart, i - runStart));
        out += QStringView(s).mid(i, end - i);
        i = runStart = end;
    }
    if (n > runStart)
        out += rewrite(runStart == 0 ? s : s.mid(runStart));
    s = out;
}

// One occurrence's rewrite: the text from..to (exclusive) becomes text, and the search goes on at
// next. A negative from keeps the occurrence as written; stop ends the walk.
struct Rewrite {
    qsizetype from = -1;
    qsizetype to = -1;
    QString text;
    qsizetype next = 0;
    bool stop = false;

    static Rewrite replace(qsizetype from, qsizetype to, const QString &text) { return {from, to, text, to, false}; }
    static Rewrite keep(qsizetype next) { return {-1, -1, QString(), next, false}; }
    static Rewrite end() { return {-1, -1, QString(), 0, true}; }
};

// Walks the occurrences of needle in code from left to right and applies each one's rewrite.
// The rewrite sees the text as it was written; every step moves forward, so malformed input
// ends, and the result is built in one pass.
template<typename OneRewrite>
void rewriteOccurrences(QString &s, const KvSqlCode &code, QLatin1String needle, OneRewrite one)
{
    const QString find(needle);
    QString out;
    qsizetype copied = 0;
    qsizetype from = 0;
    bool changed = false;
    for (;;) {
        const qsizetype at = code.find(QStringView(find), from);
        if (at < 0)
            break;
        const Rewrite r = one(at);
        if (r.stop)
            break;
        if (r.from >= 0) {
            out += QStringView(s).mid(copied, r.from - copied);
            out += r.text;
            copied = r.to;
            changed = true;
        }
        from = qMax(r.next, at + 1);
    }
    if (!changed)
        return;
    out += QStringView(s).mid(copied);
    s = out;
}

// The lines of a statement or script (CR LF, CR or LF end a line; a final line end starts no
// further line), by their places in the text. A line end inside a string literal or a quoted
// name belongs to it and ends no line: the literal reaches the server as written.
struct LineSpan {
    qsizetype start;
    qsizetype end;
    qsizetype next; // behind the line's own line end (end when it has none)
};

std::vector<LineSpan> lineSpans(const QString &s, const KvSqlCode &code)
{
    std::vector<LineSpan> lines;
    const qsizetype n = s.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (!code.endsLine(i))
            continue;
        const qsizetype next = s.at(i) == QLatin1Char('\r') && i + 1 < n && s.at(i + 1) == QLatin1Char('\n') ? i + 2 : i + 1;
        lines.push_back({start, i, next});
        start = next;
        i = next - 1;
    }
    if (start < n)
        lines.push_back({start, n, n});
    return lines;
}

qsizetype firstNonSpace(const QString &s, LineSpan line)
{
    qsizetype i = line.start;
    while (i < line.end && s.at(i).isSpace())
        ++i;
    return i;
}

// Whether the line, its leading blanks skipped, begins with word in code.
bool lineStartsWith(const QString &s, const KvSqlCode &code, LineSpan line, QLatin1String word)
{
    const qsizetype i = firstNonSpace(s, line);
    return QStringView(s).mid(i, line.end - i).startsWith(word) && code.isCodeSpan(i, word.size());
}

QString joinLines(const QString &s, const KvSqlCode &code, const std::vector<LineSpan> &lines,
                  const std::vector<QStringList> &before, const std::vector<QString> &rewritten,
                  const QString &firstLine = QString())
{
    QString out;
    out.reserve(s.size() + s.size() / 4 + firstLine.size() + 1);
    if (!firstLine.isNull())
        out += firstLine + QLatin1Char('\n');
    for (size_t li = 0; li < lines.size(); ++li) {
        for (const QString &extra : before[li])
            out += extra + QLatin1Char('\n');
        if (rewritten[li].isNull())
            out += QStringView(s).mid(lines[li].start, lines[li].end - lines[li].start);
        else
            out += rewritten[li];
        // the statement's own line end stays as written; a last line without one gets one,
        // unless it ends inside a literal that nothing closes (the literal stays as written)
        if (lines[li].next > lines[li].end)
            out += QStringView(s).mid(lines[li].end, lines[li].next - lines[li].end);
        else if (!code.endsInQuotes())
            out += QLatin1Char('\n');
    }
    return out;
}

// Where calls stand in the queries of a text: for each call, the select (one branch of a query
// expression) it belongs to, and whether that select is a nested one (a derived table, a common
// table expression, a subquery, or one of the selects that UNION, EXCEPT or INTERSECT join).
// Firebird reads an uncorrelated subquery of a nested select once for all its rows, so a
// generator call drawn there through a subquery must name a row source of its own select. One
// walk over the text, whatever the number of calls.
class CallSelects
{
public:
    struct Select {
        bool nested = false;
        bool bracketed = false; // a derived table, a common table expression or a subquery
        QString source;  // the name (alias) of the select's first row source; empty: none found
        QString refusal; // why no such name can be given (a derived table, a procedure, no FROM)
    };

    // calls: positions in s, in increasing order, each in code.
    CallSelects(const QString &s, const KvSqlCode &code, const std::vector<qsizetype> &calls)
        : m_s(s), m_code(code)
    {
        walk(calls);
    }
    const Select &at(size_t call) const { return m_selects[call]; }

private:
    struct Frame {
        qsizetype contentStart;       // behind the bracket, or the statement's start
        bool query = false;           // a bracketed query (derived table, CTE, subquery or operand)
        bool operand = false;         // a bracketed select that a set operator joins: "UNION (SELECT"
        std::vector<qsizetype> froms; // the first FROM of each branch at this level (-1: none yet)
    };
    struct CallAt {
        size_t frame; // index into m_frames
        size_t branch;
    };

    bool wordAt(qsizetype i, QLatin1String word) const
    {
        const qsizetype n = m_s.size();
        return QStringView(m_s).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
               && m_code.isCodeSpan(i, word.size()) && (i == 0 || !isNameChar(m_s.at(i - 1)))
               && (i + word.size() >= n || !isNameChar(m_s.at(i + word.size())));
    }
    static bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

    // The first place at or after i that is neither blank nor comment.
    qsizetype skipBlanks(qsizetype i) const
    {
        const qsizetype n = m_s.size();
        while (i < n) {
            if (m_s.at(i).isSpace()) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            if (kvSqlRegionAt(m_s, i, &end) != KvSqlRegion::Comment)
                break;
            i = end;
        }
        return i;
    }
    // A name at i (a word or a quoted name); empty when none stands there.
    QString nameAt(qsizetype i, qsizetype *end) const
    {
        const qsizetype n = m_s.size();
        if (i >= n)
            return QString();
        qsizetype e = i;
        if (m_s.at(i) == QLatin1Char('"')) {
            kvSqlRegionAt(m_s, i, &e);
        } else {
            if (!m_s.at(i).isLetter() && m_s.at(i) != QLatin1Char('_'))
                return QString();
            while (e < n && isNameChar(m_s.at(e)))
                ++e;
        }
        *end = e;
        return m_s.mid(i, e - i);
    }

    // The row source that a select's FROM at from names first: its alias, else its name.
    Select sourceAt(qsizetype from) const
    {
        static const QStringList notAliases{
            QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
            QStringLiteral("INNER"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("NATURAL"),
            QStringLiteral("OUTER"), QStringLiteral("ON"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
            QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
            QStringLiteral("PLAN"), QStringLiteral("ROWS"), QStringLiteral("FOR"), QStringLiteral("INTO"),
            QStringLiteral("WINDOW"), QStringLiteral("FETCH"), QStringLiteral("OFFSET")};
        Select select;
        select.nested = true;
        if (from < 0) {
            select.refusal = QStringLiteral("its select has no FROM");
            return select;
        }
        qsizetype end = 0;
        const qsizetype at = skipBlanks(from + 4);
        const QString name = nameAt(at, &end);
        if (name.isEmpty()) {
            select.refusal = QStringLiteral("its select reads a derived table first");
            return select;
        }
        if (m_cteNames.contains(name.toUpper())) {
            select.refusal = QStringLiteral("its select reads the common table expression %1 first").arg(name);
            return select;
        }
        qsizetype next = skipBlanks(end);
        if (next < m_s.size() && m_s.at(next) == QLatin1Char('(')) {
            select.refusal = QStringLiteral("its select reads the procedure %1 first").arg(name);
            return select;
        }
        select.source = name;
        if (wordAt(next, QLatin1String("AS")))
            next = skipBlanks(next + 2);
        const QString alias = nameAt(next, &end);
        if (!alias.isEmpty() && !notAliases.contains(alias.toUpper()))
            select.source = alias;
        return select;
    }

    void walk(const std::vector<qsizetype> &calls)
    {
        static const QLatin1String setOperators[] = {QLatin1String("UNION"), QLatin1String("EXCEPT"),
                                                     QLatin1String("INTERSECT")};
        const qsizetype n = m_s.size();
        std::vector<size_t> stack{newFrame(0, false)};
        std::vector<size_t> holder{0}; // per stack entry: the innermost query frame at or below it
        std::vector<CallAt> placed;
        size_t next = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (next < calls.size() && i == calls[next]) {
                const size_t frame = stack[holder.back()];
                placed.push_back({frame, m_frames[frame].froms.size() - 1});
                ++next;
            }
            if (!m_code.isSyntax(i))
                continue;
            const QChar c = m_s.at(i);
            if (c == QLatin1Char('(')) {
                const qsizetype inside = skipBlanks(i + 1);
                const bool query = wordAt(inside, QLatin1String("SELECT")) || wordAt(inside, QLatin1String("WITH"));
                if (query)
                    noteCteName(i);
                stack.push_back(newFrame(i + 1, query));
                holder.push_back(query ? stack.size() - 1 : holder.back());
                m_frames.back().operand = query && followsSetOperator(i);
            } else if (c == QLatin1Char(')')) {
                if (stack.size() > 1) {
                    stack.pop_back();
                    holder.pop_back();
                }
            } else if (c == QLatin1Char(';') && stack.size() == 1) {
                stack[0] = newFrame(i + 1, false);
            } else if (isNameChar(c) && (i == 0 || !isNameChar(m_s.at(i - 1)))) {
                Frame &frame = m_frames[stack.back()];
                if (wordAt(i, QLatin1String("FROM")) && frame.froms.back() < 0)
                    frame.froms.back() = i;
                for (const QLatin1String op : setOperators)
                    if (wordAt(i, op))
                        frame.froms.push_back(-1);
            }
        }
        for (const CallAt &call : placed) {
            const Frame &frame = m_frames[call.frame];
            if (!frame.query && frame.froms.size() == 1) {
                m_selects.push_back(Select());
                continue;
            }
            m_selects.push_back(sourceAt(frame.froms[call.branch]));
            m_selects.back().bracketed = frame.query && !frame.operand;
        }
    }

    size_t newFrame(qsizetype contentStart, bool query)
    {
        m_frames.push_back(Frame{contentStart, query, false, {-1}});
        return m_frames.size() - 1;
    }

    // The word that ends right before i (blanks between), upper-cased; at, where it starts.
    QString wordBefore(qsizetype i, qsizetype *at) const
    {
        --i;
        while (i >= 0 && m_s.at(i).isSpace())
            --i;
        qsizetype start = i;
        while (start >= 0 && isNameChar(m_s.at(start)))
            --start;
        *at = start + 1;
        return m_s.mid(start + 1, i - start).toUpper();
    }
    // Whether UNION, EXCEPT or INTERSECT (with ALL or DISTINCT) stands right before open.
    bool followsSetOperator(qsizetype open) const
    {
        qsizetype at = 0;
        QString word = wordBefore(open, &at);
        if (word == QLatin1String("ALL") || word == QLatin1String("DISTINCT"))
            word = wordBefore(at, &at);
        return word == QLatin1String("UNION") || word == QLatin1String("EXCEPT") || word == QLatin1String("INTERSECT");
    }

    // "name AS (SELECT ..." names a common table expression.
    void noteCteName(qsizetype open)
    {
        qsizetype i = open - 1;
        while (i >= 0 && m_s.at(i).isSpace())
            --i;
        if (i < 1 || !wordAt(i - 1, QLatin1String("AS")))
            return;
        i -= 2;
        while (i >= 0 && m_s.at(i).isSpace())
            --i;
        qsizetype start = i;
        while (start >= 0 && isNameChar(m_s.at(start)))
            --start;
        if (start < i)
            m_cteNames.insert(m_s.mid(start + 1, i - start).toUpper());
    }

    const QString &m_s;
    const KvSqlCode &m_code;
    std::vector<Frame> m_frames;
    std::vector<Select> m_selects;
    QSet<QString> m_cteNames;
};

// ---- SQL Server ----------------------------------------------------------------------------

// The one-row source that stands in for Firebird's RDB$DATABASE on SQL Server. A derived table
// needs an alias there; the writer's own alias, when one follows (after blanks and comments, with
// or without AS, a name or a quoted name that is no keyword), is kept, and no second one is added.
void rewriteOneRowTable(QString &s)
{
    static const QLatin1String name("RDB$DATABASE");
    if (!s.contains(name))
        return;
    static const QStringList keywords{
        QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("LEFT"), QStringLiteral("RIGHT"),
        QStringLiteral("INNER"), QStringLiteral("CROSS"), QStringLiteral("FULL"), QStringLiteral("OUTER"),
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("UNION"), QStringLiteral("HAVING"),
        QStringLiteral("ON"), QStringLiteral("PLAN"), QStringLiteral("ROWS"), QStringLiteral("FOR"),
        QStringLiteral("INTO"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("OPTION"),
        QStringLiteral("NATURAL"), QStringLiteral("WITH")};
    const KvSqlCode code(s);
    const qsizetype n = s.size();
    auto skipBlanks = [&](qsizetype i) {
        while (i < n) {
            qsizetype end = i + 1;
            const KvSqlRegion region = kvSqlRegionAt(s, i, &end, true);
            if (region == KvSqlRegion::Comment)
                i = end;
            else if (region == KvSqlRegion::Code && s.at(i).isSpace())
                ++i;
            else
                break;
        }
        return i;
    };
    // Whether a name (a word that is no keyword, or a quoted name) stands at i.
    auto aliasAt = [&](qsizetype i) {
        if (i >= n)
            return false;
        qsizetype end = i + 1;
        if (kvSqlRegionAt(s, i, &end, true) == KvSqlRegion::QuotedName)
            return true;
        const QChar c = s.at(i);
        if (!(c.isLetter() || c == QLatin1Char('_')) || !code.isSyntax(i))
            return false;
        while (end < n && (isWordChar(s.at(end)) || s.at(end) == QLatin1Char('$')))
            ++end;
        return !keywords.contains(s.mid(i, end - i).toUpper());
    };
    rewriteOccurrences(s, code, name, [&](qsizetype p) {
        if (!code.isSyntax(p))
            return Rewrite::keep(p + name.size()); // a quoted name
        const qsizetype end = p + name.size();
        qsizetype j = skipBlanks(end);
        bool alias = false;
        if (j > end || (j < n && s.at(j) == QLatin1Char('"'))) {
            if (QStringView(s).mid(j, 2).compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0 && code.isSyntax(j)
                && (j + 2 >= n || !isWordChar(s.at(j + 2)))) {
                const qsizetype k = skipBlanks(j + 2);
                alias = k > j + 2 || (k < n && s.at(k) == QLatin1Char('"')) ? aliasAt(k) : false;
            } else {
                alias = aliasAt(j);
            }
        }
        return Rewrite::replace(p, end, alias ? QStringLiteral("(SELECT 1 AS ONE_ROW)")
                                              : QStringLiteral("(SELECT 1 AS ONE_ROW) AS RDB_DATABASE"));
    });
}

// The plain rules that come before the generator rewrite, on one run of code. (SQL Server writes
// a recursive common table expression without RECURSIVE; a script may hold several.)
QString sqlServerWordsBefore(QString run)
{
    static const std::pair<QLatin1String, QLatin1String> plain[] = {
        {QLatin1String("SAYIYUVARLA("), QLatin1String("dbo.SAYIYUVARLA1(")},
        {QLatin1String("TELEFONDUZENLE("), QLatin1String("dbo.TELEFONDUZENLE1(")},
        {QLatin1String("FIRST"), QLatin1String("TOP")},
        {QLatin1String("LEFT JOIN1"), QLatin1String("OUTER APPLY")},
        {QLatin1String("||"), QLatin1String("+")},
        {QLatin1String("STARTING WITH"), QLatin1String("LIKE")},
        {QLatin1String("ANALIZGUNBUL("), QLatin1String("dbo.ANALIZGUNBUL1(")},
        {QLatin1String("ANALIZGUNBULSIRA("), QLatin1String("dbo.ANALIZGUNBULSIRA1(")},
        {QLatin1String("MAXMINVAL("), QLatin1String("dbo.MAXMINVAL1(")},
        {QLatin1String("ENDECRYPT("), QLatin1String("dbo.ENDECRYPT1(")},
        {QLatin1String("NUMARAURET("), QLatin1String("dbo.NUMARAURET1(")},
        {QLatin1String("WITH RECURSIVE "), QLatin1String("WITH ")},
    };
    for (const auto &[find, replacement] : plain)
        replaceAllFormed(run, find, replacement);
    return run;
}

QString sqlServerWordsAfter(QString run)
{
    static const std::pair<QLatin1String, QLatin1String> plain[] = {
        {QLatin1String("PTMP_"), QLatin1String("##")},
        {QLatin1String("EXECUTE PROCEDURE"), QLatin1String("EXEC")},
        {QLatin1String("STRLEN("), QLatin1String("LEN(")},
        {QLatin1String("CHAR_LENGTH("), QLatin1String("LEN(")},
        {QLatin1String("AS TIMESTAMP)"), QLatin1String("AS DATETIME)")},
    };
    for (const auto &[find, replacement] : plain)
        replaceAllFormed(run, find, replacement);
    return run;
}

qsizetype topLevelWord(const QString &s, QLatin1String word, qsizetype from)
{
    return KvSqlCode(s).topLevelWord(word, from);
}

// A source with the rows of an INSERT's SELECT, for counting them. A derived table needs named
// columns, so the column list gives way to a constant; DISTINCT goes (the row numbers make every
// row distinct anyway), TOP stays, and an ORDER BY goes where no TOP allows it.
QString rowCountSource(const QString &select)
{
    static const QRegularExpression head(
        QStringLiteral("^SELECT\\s+(DISTINCT\\s+)?(TOP\\s*(\\([^)]*\\)|\\d+)(\\s+PERCENT)?(\\s+WITH\\s+TIES)?\\s+)?"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = head.match(select);
    const QString top = m.captured(2);
    // "SELECT(" has no blank behind the keyword: its columns start right after it.
    const qsizetype columns = m.hasMatch() ? m.capturedEnd() : 6;
    const qsizetype from = topLevelWord(select, QLatin1String("FROM"), columns);
    if (from < 0)
        return QStringLiteral("SELECT 1 AS GEN_ROW");
    QString rest = select.mid(from);
    if (top.isEmpty()) {
        const qsizetype order = topLevelWord(rest, QLatin1String("ORDER"), 0);
        if (order >= 0 && rest.mid(order + 5).trimmed().startsWith(QLatin1String("BY"), Qt::CaseInsensitive))
            rest = rest.left(order).trimmed();
    }
    return QStringLiteral("SELECT ") + top + QStringLiteral("1 AS GEN_ROW ") + rest;
}

// The end of the last character of text that is neither blank nor part of a comment.
qsizetype codeEnd(const QString &text)
{
    qsizetype end = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype next = i + 1;
        const KvSqlRegion region = kvSqlRegionAt(text, i, &next);
        if (region != KvSqlRegion::Comment && !(region == KvSqlRegion::Code && text.at(i).isSpace()))
            end = next;
        i = next;
    }
    return end;
}

// The rows that an INSERT ... SELECT inserts, branch by branch. Row-mode generator calls number
// the rows of the select they stand in, so where UNION, EXCEPT or INTERSECT join selects (the
// branches), each branch's rows are counted on their own. The statement is the one beginning on
// line li, read as written (its continuation lines up to the ";" that ends it or the next
// statement); its select runs from its first SELECT on.
class InsertBranches
{
public:
    InsertBranches(const QString &s, const KvSqlCode &code, const std::vector<LineSpan> &lines,
                   size_t li)
        : m_lineStart(lines[li].start)
    {
        // The statement runs to its ";" or to the line that begins the next statement.
        qsizetype end = s.size();
        for (size_t k = li + 1; k < lines.size(); ++k) {
            const LineSpan line = lines[k];
            if (lineStartsWith(s, code, line, QLatin1String("INSERT INTO"))
                || lineStartsWith(s, code, line, QLatin1String("EXECUTE "))
                || lineStartsWith(s, code, line, QLatin1String("DECLARE "))) {
                end = line.start;
                break;
            }
        }
        const qsizetype semicolon = code.findSyntax(QLatin1Char(';'), m_lineStart, end);
        if (semicolon >= 0)
            end = semicolon;
        const QString statement = s.mid(m_lineStart, end - m_lineStart);
        const KvSqlCode statementCode(statement);
        qsizetype at = statement.indexOf(QLatin1String("INSERT INTO"));
        for (;;) {
            at = QStringView(statement).indexOf(u"SELECT", at, Qt::CaseInsensitive);
            if (at < 0)
                return; // no select: no rows to count
            const bool before = at == 0 || !isWordChar(statement.at(at - 1));
            const bool after = at + 6 >= statement.size() || !isWordChar(statement.at(at + 6));
            if (before && after && statementCode.isCodeSpan(at, 6))
                break;
            ++at;
        }
        m_selectAt = at;
        m_source = statementCode.topLevelWord(QLatin1String("SELECT")) == at;
        // without the blanks and comments that end it: a count in brackets around it must not
        // be swallowed by a line comment
        m_select = statement.mid(at);
        m_select.truncate(codeEnd(m_select));
        splitBranches();
    }

    // The branch that holds the place at of line li in the text; -1 when no select holds it.
    int branchAt(qsizetype at) const
    {
        const qsizetype p = at - m_lineStart - m_selectAt;
        if (m_selectAt < 0 || p < 0 || p >= m_select.size())
            return -1;
        const auto after = std::upper_bound(m_branchStarts.begin(), m_branchStarts.end(), p);
        return int(after - m_branchStarts.begin()) - 1;
    }

    // Whether the select is the INSERT's source of rows (not a subquery in its VALUES).
    bool source() const { return m_source; }

    // Whether the place at of line li stands in the select list of its branch (before the
    // branch's own FROM).
    bool inSelectList(qsizetype at) const
    {
        const int branch = branchAt(at);
        if (branch < 0)
            return false;
        auto known = m_fromAt.constFind(branch);
        if (known == m_fromAt.constEnd())
            known = m_fromAt.insert(branch, branchFrom(branch));
        return *known < 0 || at - m_lineStart - m_selectAt < *known;
    }

    // Whether a branch from branchAt gives one row: it reads no table, or the one-row table.
    bool oneRow(int branch) const
    {
        const auto known = m_oneRow.constFind(branch);
        if (known != m_oneRow.constEnd())
            return *known;
        const QString text = branchText(branch);
        const qsizetype from = KvSqlCode(text).topLevelWord(QLatin1String("FROM"));
        const bool one = from < 0 || QStringView(text).mid(from + 4).trimmed().startsWith(QLatin1String("(SELECT 1 AS ONE_ROW)"));
        m_oneRow.insert(branch, one);
        return one;
    }

    // The source that counts the rows of a branch from branchAt.
    QString countSource(int branch) const
    {
        return rowCountSource(branchText(branch));
    }

private:
    // The FROM of a branch outside its brackets, as a place in the select; -1 when it has none.
    qsizetype branchFrom(int branch) const
    {
        if (!m_selectCode)
            m_selectCode.emplace(m_select);
        const qsizetype end = size_t(branch) < m_branchEnds.size() ? m_branchEnds[size_t(branch)] : m_select.size();
        qsizetype i = m_branchStarts[size_t(branch)];
        while (i < end && (m_select.at(i).isSpace() || m_select.at(i) == QLatin1Char('('))) // its own brackets
            ++i;
        return m_selectCode->topLevelWordWithin(QLatin1String("FROM"), i, end);
    }

    QString branchText(int branch) const
    {
        const qsizetype start = m_branchStarts[size_t(branch)];
        const qsizetype end = size_t(branch) < m_branchEnds.size() ? m_branchEnds[size_t(branch)] : m_select.size();
        QString text = m_select.mid(start, end - start).trimmed();
        // a branch in brackets of its own: "UNION (SELECT ...)"
        while (text.startsWith(QLatin1Char('(')) && KvSqlCode(text).closeOf(0) == text.size() - 1)
            text = text.mid(1, text.size() - 2).trimmed();
        return text;
    }

    // Splits the select at its set operators (outside brackets, literals, quoted names and
    // comments); an ALL or DISTINCT behind one belongs to it.
    void splitBranches()
    {
        static const QLatin1String operators[] = {QLatin1String("UNION"), QLatin1String("EXCEPT"),
                                                  QLatin1String("INTERSECT")};
        const KvSqlCode code(m_select);
        const qsizetype n = m_select.size();
        auto wordAt = [&](qsizetype i, QLatin1String word) {
            return QStringView(m_select).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
                   && code.isCodeSpan(i, word.size()) && (i == 0 || !isWordChar(m_select.at(i - 1)))
                   && (i + word.size() >= n || !isWordChar(m_select.at(i + word.size())));
        };
        m_branchStarts.push_back(0);
        int depth = 0;
        for (qsizetype i = 0; i < n; ++i) {
            if (!code.isSyntax(i))
                continue;
            const QChar c = m_select.at(i);
            if (c == QLatin1Char('(')) {
                ++depth;
                continue;
            }
            if (c == QLatin1Char(')')) {
                --depth;
                continue;
            }
            if (depth != 0)
                continue;
            for (const QLatin1String word : operators) {
                if (!wordAt(i, word))
                    continue;
                m_branchEnds.push_back(i);
                qsizetype next = i + word.size();
                while (next < n && m_select.at(next).isSpace())
                    ++next;
                for (const QLatin1String quantifier : {QLatin1String("ALL"), QLatin1String("DISTINCT")})
                    if (wordAt(next, quantifier))
                        next += quantifier.size();
                m_branchStarts.push_back(next);
                i = next - 1;
                break;
            }
        }
    }

    qsizetype m_lineStart;
    qsizetype m_selectAt = -1;
    bool m_source = false;
    mutable QHash<int, bool> m_oneRow;      // by branch, read once
    mutable QHash<int, qsizetype> m_fromAt; // the same
    mutable std::optional<KvSqlCode> m_selectCode;
    QString m_select;
    std::vector<qsizetype> m_branchStarts; // in m_select
    std::vector<qsizetype> m_branchEnds;   // of every branch but the last
};

// Generator calls in INSERT lines: "GEN_ID(name,increment)" becomes a variable filled by the
// SP_GEN_ID procedure on a line before. "!GEN_ID(" (row mode) numbers the rows of an
// INSERT ... SELECT behind a block reserved for all of them; "#3GEN_ID(" uses @GEN_VALUE3.
// Every call draws a value of its own (CallVariables): a second generator, or the same call
// written again, fills a variable of its own.
void rewriteInsertGenerators(QString &s)
{
    if (!holdsInCode(s, u"INSERT INTO"))
        return;
    const KvSqlCode code(s);
    const std::vector<LineSpan> lines = lineSpans(s, code);
    std::vector<QStringList> before(lines.size());
    std::vector<QString> rewritten(lines.size());
    static const QString rowNumber =
        QStringLiteral("ROW_NUMBER() OVER (ORDER BY (SELECT TOP 1 DATABASE_ID FROM SYS.DATABASES)) + ");
    int rowCounter = 0;     // numbered from the last statement to the first
    CallVariables variables; // the same
    // A call that numbers the rows of the INSERT's own select (row mode) cannot stand in a
    // derived table, a common table expression or a subquery: its numbers would not be the
    // inserted rows' (a join could repeat one), so there it is refused.
    std::vector<qsizetype> calls;
    for (qsizetype a = code.find(u"GEN_ID(", 0); a >= 0; a = code.find(u"GEN_ID(", a + 1))
        calls.push_back(a);
    std::optional<CallSelects> callSelects;
    if (!calls.empty())
        callSelects.emplace(s, code, calls);
    for (size_t li = lines.size(); li-- > 0;) {
        const LineSpan line = lines[li];
        if (!lineStartsWith(s, code, line, QLatin1String("INSERT INTO")))
            continue;
        QString out;
        qsizetype copied = line.start;
        qsizetype from = line.start;
        variables.nextStatement();
        std::optional<InsertBranches> branches; // read at the first row-mode call
        QHash<int, QString> branchRows;         // the variable holding a branch's row count
        for (;;) {
            const qsizetype a = code.find(u"GEN_ID(", from, line.end);
            if (a < 0)
                break;
            const bool marked = a - 1 >= line.start && s.at(a - 1) == QLatin1Char('!');
            int d = 2;
            if (a - 2 >= line.start && s.at(a - 2) == QLatin1Char('#')) {
                const QChar digit = s.at(a - 1);
                if (!digit.isDigit())
                    throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(digit));
                d = digit.digitValue();
            }
            const qsizetype close = code.findSyntax(QLatin1Char(')'), a, line.end);
            if (close < 0)
                break; // a call without its closing parenthesis stays as written
            from = close + 1;
            // Firebird draws GEN_ID once per row: a call without the row-mode mark in the select
            // list of an INSERT ... SELECT that reads more than one row numbers the rows as well,
            // so no two rows get one value. (Elsewhere in the select, in WHERE, it draws one value
            // as before: SQL Server numbers rows in the select list only.)
            // A call of the INSERT's source select that stands in a derived table, a common table
            // expression or a subquery cannot be numbered there, nor can one value serve its rows:
            // it is refused.
            const auto placed = std::lower_bound(calls.begin(), calls.end(), a);
            const bool nested = placed != calls.end() && *placed == a
                                && callSelects->at(size_t(placed - calls.begin())).bracketed;
            bool rowMode = marked;
            bool inSource = false;
            if (!rowMode) {
                if (!branches)
                    branches.emplace(s, code, lines, li);
                const int branch = branches->branchAt(a);
                inSource = branch >= 0 && branches->source();
                rowMode = inSource && branches->inSelectList(a) && !branches->oneRow(branch);
            }
            QString prefix;
            if (marked)
                prefix = QStringLiteral("!");
            else if (d > 2)
                prefix = QLatin1Char('#') + QString::number(d);
            const QString args = s.mid(a + 7, close - a - 7);
            const qsizetype comma = args.indexOf(QLatin1Char(','));
            const QString genName = comma >= 0 ? args.left(comma) : args;
            QString increment = comma >= 0 ? args.mid(comma + 1) : QStringLiteral("1");
            const QString variable = variables.take(QStringLiteral("@GEN_VALUE") + QString::number(d), before[li]);
            QString replacement = variable;
            if (nested && (rowMode || inSource))
                throw EDatabaseError(QStringLiteral("%1 cannot give every row of the INSERT a value of its own: it "
                                                    "stands in a derived table, a common table expression or a "
                                                    "subquery.")
                                         .arg(s.mid(a - prefix.size(), close + 1 - a + prefix.size())));
            if (rowMode) {
                // The rows are numbered 1..N behind the reserved block, so the procedure must
                // reserve N values: their count is taken from the call's branch first.
                if (!branches)
                    branches.emplace(s, code, lines, li);
                const int branch = branches->branchAt(a);
                if (branch >= 0) {
                    QString &rows = branchRows[branch];
                    if (rows.isEmpty()) {
                        rows = QStringLiteral("@GEN_ROWS%1").arg(++rowCounter);
                        before[li] << QStringLiteral("DECLARE %1 BIGINT = (SELECT COUNT(*) FROM (%2) GEN_ROWS)")
                                          .arg(rows, branches->countSource(branch));
                    }
                    increment = rows;
                    replacement = rowNumber + variable + QStringLiteral(" - ") + rows;
                } else {
                    replacement = rowNumber + variable;
                }
            }
            before[li] << QStringLiteral("EXECUTE SP_GEN_ID @GEN_NAME=%1,@INCREMENT=%2,@GEN_VALUE=%3 OUTPUT")
                              .arg(genName, increment, variable);
            out += QStringView(s).mid(copied, a - prefix.size() - copied);
            out += replacement;
            copied = close + 1;
        }
        if (copied != line.start) {
            out += QStringView(s).mid(copied, line.end - copied);
            rewritten[li] = out;
        }
    }
    const QString declare = s.startsWith(QLatin1String("DECLARE"))
                                ? QString()
                                : QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT");
    s = joinLines(s, code, lines, before, rewritten, declare);
}

void rewriteExtract(QString &s)
{
    if (!s.contains(QLatin1String("EXTRACT(")))
        return;
    const KvSqlCode code(s);
    ForwardFind closeAt([&](qsizetype from) { return code.findSyntax(QLatin1Char(')'), from); });
    ForwardFind fromAt([&](qsizetype from) { return code.find(u"FROM", from); });
    rewriteOccurrences(s, code, QLatin1String("EXTRACT("), [&](qsizetype p) {
        const qsizetype e = closeAt(p);
        const qsizetype f = fromAt(p);
        if (e < 0 || f < 0 || f > e)
            return Rewrite::keep(p + 8); // malformed: left as written
        const QString part = s.mid(p + 8, f - p - 8).trimmed().toUpper();
        const QString expr = s.mid(f + 4, e - f - 4).trimmed();
        QString replacement;
        if (part == QLatin1String("DAY") || part == QLatin1String("MONTH") || part == QLatin1String("YEAR"))
            replacement = part + QLatin1Char('(') + expr + QLatin1Char(')');
        // Firebird counts Sunday as 0. DATEPART(WEEKDAY) would follow the login's DATEFIRST (1 for a
        // Turkish login), so the day is counted from Sunday 31 December 1899 (day -1) instead.
        else if (part == QLatin1String("WEEKDAY"))
            replacement = QLatin1String("((DATEDIFF(DAY,-1,") + expr + QLatin1String(")%7+7)%7)");
        else if (part == QLatin1String("WEEK")) // Firebird's week is the ISO week
            replacement = QLatin1String("DATEPART(ISO_WEEK,") + expr + QLatin1Char(')');
        else if (part == QLatin1String("YEARDAY")) // Firebird counts 1 January as 0
            replacement = QStringLiteral("(DATEPART(DAYOFYEAR,%1)-1)").arg(expr);
        else
            replacement = QStringLiteral("DATEPART(%1,%2)").arg(part, expr);
        return Rewrite::replace(p, e + 1, replacement);
    });
}

void rewriteSubstring(QString &s)
{
    if (!s.contains(QLatin1String("SUBSTRING(")))
        return;
    const KvSqlCode code(s);
    rewriteOccurrences(s, code, QLatin1String("SUBSTRING("), [&](qsizetype a) {
        const qsizetype c = code.closeOf(a + 9);
        if (c < 0)
            return Rewrite::keep(a + 10);
        qsizetype fromPos = -1;
        for (qsizetype i = c - 1; i > a + 9; --i) {
            if (i >= 4 && QStringView(s).mid(i - 4, 4) == QLatin1String("FROM") && code.isCodeSpan(i - 4, 4)) {
                fromPos = i - 4;
                break;
            }
            if (code.isSyntax(i) && (s.at(i) == QLatin1Char('(') || s.at(i) == QLatin1Char(')')))
                break;
        }
        if (fromPos < 0)
            return Rewrite::keep(c);
        // In the text from FROM up to the bracket, the first "FROM " and the first "FOR " become
        // commas (neither can stand inside the other).
        const qsizetype f1 = code.find(u"FROM ", fromPos, c);
        const qsizetype f2 = code.find(u"FOR ", fromPos, c);
        QString tail;
        qsizetype copied = fromPos;
        for (const auto &[at, size] : {std::pair{qMin(f1, f2), f1 < f2 ? 5 : 4}, std::pair{qMax(f1, f2), f1 < f2 ? 4 : 5}}) {
            if (at < 0)
                continue;
            tail += QStringView(s).mid(copied, at - copied);
            tail += QLatin1Char(',');
            copied = at + size;
        }
        tail += QStringView(s).mid(copied, c - copied);
        return Rewrite::replace(fromPos, c, tail);
    });
}

// National literals: each string literal gets the prefix "N" unless it has one.
void prefixUnicodeLiterals(QString &s)
{
    QString out;
    out.reserve(s.size() + s.size() / 8);
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype end = i + 1;
        const KvSqlRegion region = kvSqlRegionAt(s, i, &end);
        // (an apostrophe that ends the text opens nothing)
        if (region == KvSqlRegion::Literal && i < n - 1 && (i == 0 || s.at(i - 1) != QLatin1Char('N')))
            out += QLatin1Char('N');
        out += QStringView(s).mid(i, end - i);
        i = end;
    }
    s = out;
}

// For every line, the line on which its statement begins. A statement begins on the first line
// that is not blank, behind a line that ends with ";" and on a line that begins with a
// statement's keyword (INSERT, UPDATE, DELETE, MERGE, EXEC, EXECUTE, DECLARE), except the one
// that a statement's leading WITH clause leads to. Other lines continue the statement before
// them (UPDATE F / SET ... / WHERE ...).
std::vector<size_t> statementStarts(const QString &s, const KvSqlCode &code, const std::vector<LineSpan> &lines)
{
    static const QLatin1String keywords[] = {QLatin1String("INSERT"),  QLatin1String("UPDATE"),
                                             QLatin1String("DELETE"),  QLatin1String("MERGE"),
                                             QLatin1String("EXECUTE"), QLatin1String("EXEC"),
                                             QLatin1String("DECLARE")};
    auto beginsWith = [&](LineSpan line, QLatin1String word) {
        const qsizetype i = firstNonSpace(s, line);
        return lineStartsWith(s, code, line, word) && (i + word.size() >= line.end || !isWordChar(s.at(i + word.size())));
    };
    auto blank = [&](LineSpan line) { return firstNonSpace(s, line) == line.end; };
    auto endsStatement = [&](LineSpan line) {
        qsizetype i = line.end - 1;
        while (i >= line.start && s.at(i).isSpace())
            --i;
        return i >= line.start && s.at(i) == QLatin1Char(';') && code.isSyntax(i);
    };
    std::vector<size_t> starts(lines.size(), 0);
    size_t start = 0;
    bool withClause = false; // the statement began with WITH and has not reached its main part
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineSpan line = lines[li];
        if (li == 0 || endsStatement(lines[li - 1]) || blank(lines[start])) {
            start = li;
            withClause = beginsWith(line, QLatin1String("WITH"));
        } else if (std::any_of(std::begin(keywords), std::end(keywords),
                               [&](QLatin1String word) { return beginsWith(line, word); })) {
            if (!withClause)
                start = li;
            withClause = false;
        }
        starts[li] = start;
    }
    return starts;
}

// Document numbers: GM_FISNOURET(args) is drawn into @GM_FISNO by the FISNO_URET procedure on
// a line before the statement that uses it (before its first line when the call stands on a
// continuation line). The Firebird form is a sub-select whose closing parenthesis the writer
// adds, so a ")" right behind the call is part of it and goes too. A call inside another call's
// arguments is drawn first, on a line of its own before the outer one. Every call draws a
// number of its own (CallVariables): a second call in a statement fills a variable of its own.
void rewriteDocumentNumbers(QString &s)
{
    if (!holdsInCode(s, u"GM_FISNOURET"))
        return;
    if (!holdsInCode(s, u"DECLARE @GM_FISNO", true))
        s.prepend(QStringLiteral("DECLARE @GM_FISNO BIGINT;\n\n"));
    const KvSqlCode code(s);
    const std::vector<LineSpan> lines = lineSpans(s, code);
    std::vector<QStringList> before(lines.size());
    std::vector<QString> rewritten(lines.size());
    static const QString call = QStringLiteral("GM_FISNOURET(");
    // The line, then the argument lists being read, innermost last.
    struct Part {
        qsizetype cursor;
        qsizetype end;
        QString text;     // what has been read, with the calls in it replaced
        bool stopped;
        QString variable; // an argument list's: the variable its call fills
    };
    std::vector<Part> parts;
    const std::vector<size_t> starts = statementStarts(s, code, lines);
    CallVariables variables;
    for (size_t li = 0; li < lines.size(); ++li) {
        const LineSpan line = lines[li];
        if (li == 0 || starts[li] != starts[li - 1])
            variables.nextStatement();
        if (code.find(QStringView(call), line.start, line.end) < 0)
            continue;
        parts.push_back({line.start, line.end, QString(), false, QString()});
        for (;;) {
            Part &part = parts.back();
            const qsizetype a = part.stopped ? -1 : code.find(QStringView(call), part.cursor, part.end);
            const qsizetype close = a < 0 ? -1 : code.closeOf(a + call.size() - 1, true);
            if (close >= 0 && close < part.end) {
                qsizetype end = close + 1;
                qsizetype k = end;
                while (k < part.end && s.at(k) == QLatin1Char(' '))
                    ++k;
                if (k < part.end && s.at(k) == QLatin1Char(')'))
                    end = k + 1;
                const QString variable = variables.take(QStringLiteral("@GM_FISNO"), before[starts[li]]);
                part.text += QStringView(s).mid(part.cursor, a - part.cursor);
                part.text += variable;
                part.cursor = end;
                parts.push_back({a + call.size(), close, QString(), false, variable});
                continue;
            }
            if (a >= 0) {
                part.stopped = true; // a call without its closing parenthesis stays as written
                continue;
            }
            part.text += QStringView(s).mid(part.cursor, part.end - part.cursor);
            if (parts.size() == 1) {
                rewritten[li] = part.text;
                parts.clear();
                break;
            }
            before[starts[li]] << QStringLiteral("EXECUTE FISNO_URET @FISTIPI=%1,@FIS_NO=%2 OUTPUT")
                                      .arg(part.text, part.variable);
            parts.pop_back();
        }
    }
    s = joinLines(s, code, lines, before, rewritten);
}

// ---- Firebird ------------------------------------------------------------------------------

QString firebirdWords(QString run)
{
    replaceAllFormed(run, QLatin1String("LEFT JOIN1"), QLatin1String("LEFT JOIN"));
    replaceAllFormed(run, QLatin1String("!GEN_ID("), QLatin1String("GEN_ID("));
    replaceAllFormed(run, QLatin1String("#3GEN_ID("), QLatin1String("GEN_ID("));
    replaceAllFormed(run, QLatin1String("GM_FISNOURET("), QLatin1String("(SELECT FIS_NO FROM FISNO_URET("));
    return run;
}

// GEN_ID(G,1) becomes (SELECT GEN_VALUE FROM SP_GEN_ID('G',1)). Firebird reads such a subquery
// once for all the rows of a nested select (a derived table, a common table expression, a
// subquery, a select joined by UNION, EXCEPT or INTERSECT) unless it refers to that select's
// rows, so there the call names the select's first row source:
// (SELECT GEN_VALUE FROM SP_GEN_ID('G',1) WHERE A.RDB$DB_KEY IS NOT DISTINCT FROM A.RDB$DB_KEY),
// and every row draws a value of its own, as GEN_ID itself does. A nested select whose first
// source has no such key (a derived table, a procedure, a common table expression) is refused.
void rewriteFirebirdGenerators(QString &s)
{
    if (!s.contains(QLatin1String("GEN_ID(")))
        return;
    const KvSqlCode code(s);
    std::vector<qsizetype> calls;
    for (qsizetype a = code.find(u"GEN_ID(", 0); a >= 0; a = code.find(u"GEN_ID(", a + 1)) {
        if (a >= 3 && QStringView(s).mid(a - 3, 3) == QLatin1String("SP_"))
            break;
        calls.push_back(a);
    }
    if (calls.empty())
        return;
    const CallSelects selects(s, code, calls);
    ForwardFind commaAt([&](qsizetype from) { return code.findSyntax(QLatin1Char(','), from); });
    rewriteOccurrences(s, code, QLatin1String("GEN_ID("), [&](qsizetype a) {
        if (a >= 3 && QStringView(s).mid(a - 3, 3) == QLatin1String("SP_"))
            return Rewrite::end();
        const auto placed = std::lower_bound(calls.begin(), calls.end(), a);
        if (placed == calls.end() || *placed != a)
            return Rewrite::end();
        const CallSelects::Select &select = selects.at(size_t(placed - calls.begin()));
        const qsizetype close = code.closeOf(a + 6);
        const qsizetype comma = commaAt(a + 7);
        if (close < 0 || comma < 0 || comma > close)
            return Rewrite::keep(a + 7); // malformed call: left as written
        if (!select.refusal.isEmpty())
            throw EDatabaseError(QStringLiteral("%1 cannot give every row a value of its own: %2. Name a table or "
                                                "view first in the FROM of that select.")
                                     .arg(s.mid(a, close + 1 - a), select.refusal));
        QString call = QLatin1String("(SELECT GEN_VALUE FROM SP_GEN_ID('") + s.mid(a + 7, comma - a - 7)
                       + QLatin1Char('\'') + s.mid(comma, close - comma) + QLatin1Char(')');
        if (select.nested)
            call += QStringLiteral(" WHERE %1.RDB$DB_KEY IS NOT DISTINCT FROM %1.RDB$DB_KEY").arg(select.source);
        call += QLatin1Char(')');
        return Rewrite::replace(a, close + 1, call);
    });
}

QString translateOnce(const QString &Driver, const QString &S)
{
    QString s = S;
    if (Driver == QLatin1String("MSSQL")) {
        rewriteOneRowTable(s);
        rewriteCodeRuns(s, sqlServerWordsBefore);
        rewriteInsertGenerators(s);
        rewriteExtract(s);
        rewriteSubstring(s);
        rewriteCodeRuns(s, sqlServerWordsAfter);
        if (KvAdQueryDBIsUnicode) {
            prefixUnicodeLiterals(s);
            rewriteCodeRuns(s, [](QString run) {
                return replaceFormed(run, QLatin1String(" VARCHAR("), QLatin1String(" NVARCHAR("));
            });
        }
        rewriteDocumentNumbers(s);
        ResolveMarkers(Driver, s);
        return s;
    }
    rewriteCodeRuns(s, firebirdWords);
    rewriteFirebirdGenerators(s);
    ResolveMarkers(Driver, s);
    return s;
}

// A query translates its text again at every opening, so the translation must be its own
// fixed point: translating twice gives what translating once gave. One pass of the rules can
// leave work for the next one where its rewrites join text into a word of a rule (a marker
// section removed from "FI#002#002RST" leaves FIRST; a rule run earlier in the pass does not see
// it), so the passes are repeated until one changes nothing. Each repetition consumes such
// joins, so a text settles after a few passes (two for a text that a pass changes, one for a text
// without a rule's word). The bound only stops a text built on purpose as a chain of such joins,
// one link per pass (a marker pass joins a temporary-table prefix, whose rewrite forms a marker,
// and so on), from costing a pass per link; such a text keeps what the last pass gave it.
constexpr int kMaxPasses = 64;

} // namespace

QString TKvAdQuery::TranslateSQL(const QString &Driver, const QString &S)
{
    QString s = S;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        QString next = translateOnce(Driver, s);
        if (next == s)
            break;
        s = std::move(next);
    }
    return s;
}

QString TKvAdQuery::DeclareSqlServerVariables(const QString &statement)
{
    QString out = statement;
    if (holdsInCode(statement, u"@GM_FISNO") && !holdsInCode(statement, u"DECLARE @GM_FISNO", true))
        out.prepend(QStringLiteral("DECLARE @GM_FISNO BIGINT;\n"));
    if ((holdsInCode(statement, u"@GEN_VALUE2", true) || holdsInCode(statement, u"@GEN_VALUE3", true))
        && !holdsInCode(statement, u"DECLARE @GEN_VALUE2", true))
        out.prepend(QStringLiteral("DECLARE @GEN_VALUE2 BIGINT,@GEN_VALUE3 BIGINT\n"));
    return out;
}
