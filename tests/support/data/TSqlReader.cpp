/*
 * Checks an SQL text meant for SQL Server against leftovers of Firebird's dialect and against
 * structural slips, returning the first problem found as a sentence, or an empty string.
 * tsqlProblem first scans the raw text for a dialect marker. Then tokenize splits the text into
 * words, quoted names, literals, numbers, variables and symbols, dropping comments and blanks. A
 * single pass over the tokens rejects Firebird constructs and DATEPART forms that depend on
 * DATEFIRST. It keeps a stack of open brackets, so that a derived table's closing bracket can be
 * checked for exactly one alias.
 */
#include "TSqlReader.h"

#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace kvtest {

namespace {

// Word is an unquoted word, upper-cased; Name is a name quoted in "" or []; Literal is a '...'
// string.
enum class Kind { Word, Name, Literal, Number, Variable, Symbol };

struct Token {
    Kind kind;
    QString text; // words upper-cased
};

// '#' starts a word, so a name such as #T is one token; '$' only continues one, so RDB$X stays
// whole.
bool isWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('#'); }
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#'); }

// Splits text into tokens; comments and blanks go. Returns a problem, empty when none.
QString tokenize(const QString &text, std::vector<Token> &tokens)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment runs to the end of its line; the line break is left for the blank
            // branch.
            while (i < n && text.at(i) != QLatin1Char('\n') && text.at(i) != QLatin1Char('\r'))
                ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                return QStringLiteral("a block comment is left open");
            i = end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return c == QLatin1Char('\'') ? QStringLiteral("a string literal is left open")
                                                  : QStringLiteral("a quoted name is left open");
                if (text.at(j) == close) {
                    // A doubled closing character is an escaped one, so 'it''s' and [a]]b] each
                    // read as a single token.
                    if (j + 1 < n && text.at(j + 1) == close) {
                        ++j;
                        continue;
                    }
                    break;
                }
            }
            // The quotes stay in the token's text, so a literal or name holding "(" or ";" is
            // never taken for a bracket or separator later.
            tokens.push_back({c == QLatin1Char('\'') ? Kind::Literal : Kind::Name, text.mid(i, j + 1 - i)});
            i = j + 1;
        } else if (c == QLatin1Char('N') && next == QLatin1Char('\'')) {
            // Only the N is skipped; the literal branch then reads N'abc' as the literal 'abc'.
            ++i; // a national literal: its apostrophe is read next
        } else if (c == QLatin1Char('@')) {
            qsizetype j = i;
            while (j < n && text.at(j) == QLatin1Char('@'))
                ++j;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            // Variables are upper-cased, so @@datefirst matches "@@DATEFIRST" in the WEEKDAY
            // check.
            tokens.push_back({Kind::Variable, text.mid(i, j - i).toUpper()});
            i = j;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && (text.at(j).isDigit() || text.at(j) == QLatin1Char('.')))
                ++j;
            tokens.push_back({Kind::Number, text.mid(i, j - i)});
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            tokens.push_back({Kind::Word, text.mid(i, j - i).toUpper()});
            i = j;
        } else {
            qsizetype size = 1;
            // The listed pairs are read as one symbol, so a||b yields the symbol "||"; any other
            // character is a symbol of its own.
            for (const char *two : {"||", "<>", "<=", ">=", "!=", "::"})
                if (QStringView(text).mid(i, 2) == QLatin1String(two))
                    size = 2;
            tokens.push_back({Kind::Symbol, text.mid(i, size)});
            i += size;
        }
    }
    return QString();
}

bool isAliasToken(const Token &t)
{
    static const QStringList keywords{
        QStringLiteral("WHERE"), QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"), QStringLiteral("OUTER"),
        QStringLiteral("ON"), QStringLiteral("GROUP"), QStringLiteral("ORDER"), QStringLiteral("UNION"),
        QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"), QStringLiteral("HAVING"), QStringLiteral("OPTION"),
        QStringLiteral("FOR"), QStringLiteral("AS"), QStringLiteral("SELECT"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("DECLARE"), QStringLiteral("EXECUTE"),
        QStringLiteral("EXEC"), QStringLiteral("SET"), QStringLiteral("APPLY"), QStringLiteral("WITH"),
        QStringLiteral("VALUES"), QStringLiteral("END"), QStringLiteral("ELSE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("IF"), QStringLiteral("BEGIN"), QStringLiteral("PIVOT")};
    // A quoted name, or a word not on the keyword list, can be an alias: in ") T WHERE", T is one
    // and WHERE is not.
    return t.kind == Kind::Name || (t.kind == Kind::Word && !keywords.contains(t.text));
}

} // namespace

QString tsqlProblem(const QString &text)
{
    // The raw text is searched before tokenizing, so a marker inside a literal or comment also
    // counts.
    static const QRegularExpression marker(QStringLiteral("[#!]00[1-5]"));
    if (text.contains(marker))
        return QStringLiteral("a dialect marker is left: %1").arg(marker.match(text).captured());
    std::vector<Token> tokens;
    const QString problem = tokenize(text, tokens);
    if (!problem.isEmpty())
        return problem;
    // Past the end, at gives an empty Symbol, so lookahead such as at(i + 2) stays in range and
    // matches nothing.
    const auto at = [&](size_t i) { return i < tokens.size() ? tokens[i] : Token{Kind::Symbol, QString()}; };
    const auto isWord = [&](size_t i, const char *word) {
        return at(i).kind == Kind::Word && at(i).text == QLatin1String(word);
    };
    // Brackets: where each one opens, and whether it holds a query (derived table or subquery).
    struct Open {
        size_t token;
        bool derived; // a query in FROM, JOIN or APPLY: it needs an alias
    };
    std::vector<Open> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        if (t.kind == Kind::Word) {
            // Any of these words fails the text wherever it stands, even as a column name.
            if (t.text.startsWith(QLatin1String("RDB$")) || t.text == QLatin1String("GEN_ID")
                || t.text == QLatin1String("FIRST") || t.text == QLatin1String("EXTRACT")
                || (t.text.startsWith(QLatin1Char('#')) && t.text.endsWith(QLatin1String("GEN_ID")))
                || t.text == QLatin1String("GM_FISNOURET"))
                return QStringLiteral("Firebird's %1 is left in the text").arg(t.text);
            if (t.text == QLatin1String("STARTING") && isWord(i + 1, "WITH"))
                return QStringLiteral("Firebird's STARTING WITH is left in the text");
            // The part is the token two places after DATEPART; an abbreviation such as dd fails as
            // having no date part "DD".
            if (t.text == QLatin1String("DATEPART") && at(i + 1).text == QLatin1String("(")) {
                const QString part = at(i + 2).text;
                static const QStringList parts{
                    QStringLiteral("YEAR"), QStringLiteral("QUARTER"), QStringLiteral("MONTH"),
                    QStringLiteral("DAYOFYEAR"), QStringLiteral("DAY"), QStringLiteral("WEEK"),
                    QStringLiteral("ISO_WEEK"), QStringLiteral("WEEKDAY"), QStringLiteral("HOUR"),
                    QStringLiteral("MINUTE"), QStringLiteral("SECOND"), QStringLiteral("MILLISECOND")};
                if (!parts.contains(part))
                    return QStringLiteral("DATEPART has no date part %1").arg(part);
                if (part == QLatin1String("WEEK"))
                    return QStringLiteral("DATEPART(WEEK) follows the login's DATEFIRST");
                if (part == QLatin1String("WEEKDAY")) {
                    // Counting from the opening bracket finds its matching close; the call must
                    // then be followed by + @@DATEFIRST. With no close, j ends past the last token
                    // and the check fails.
                    int depth = 0;
                    size_t j = i + 1;
                    for (; j < tokens.size(); ++j) {
                        if (tokens[j].text == QLatin1String("("))
                            ++depth;
                        else if (tokens[j].text == QLatin1String(")") && --depth == 0)
                            break;
                    }
                    if (!(at(j + 1).text == QLatin1String("+") && at(j + 2).text == QLatin1String("@@DATEFIRST")))
                        return QStringLiteral("DATEPART(WEEKDAY) follows the login's DATEFIRST");
                }
            }
            if (t.text == QLatin1String("SUBSTRING") && at(i + 1).text == QLatin1String("(")) {
                int depth = 0;
                // Only FROM or FOR at depth 1 counts, so SUBSTRING((SELECT A FROM T), 1, 2)
                // passes, because that FROM is at depth 2.
                for (size_t j = i + 1; j < tokens.size(); ++j) {
                    if (tokens[j].text == QLatin1String("("))
                        ++depth;
                    else if (tokens[j].text == QLatin1String(")") && --depth == 0)
                        break;
                    else if (depth == 1 && (isWord(j, "FROM") || isWord(j, "FOR")))
                        return QStringLiteral("Firebird's SUBSTRING ... FROM is left in the text");
                }
            }
        }
        if (t.kind == Kind::Symbol && t.text == QLatin1String("||"))
            return QStringLiteral("Firebird's || is left in the text");
        if (t.kind == Kind::Symbol && t.text == QLatin1String("!"))
            return QStringLiteral("a \"!\" is left in the text");
        if (t.text == QLatin1String("(")) {
            // A bracket is a derived table only when SELECT follows it and FROM, JOIN or APPLY
            // comes before it; other brackets are pushed just for balancing.
            const bool query = isWord(i + 1, "SELECT");
            const bool inFrom = i > 0 && (isWord(i - 1, "FROM") || isWord(i - 1, "JOIN") || isWord(i - 1, "APPLY"));
            open.push_back({i, query && inFrom});
        } else if (t.text == QLatin1String(")")) {
            if (open.empty())
                return QStringLiteral("a bracket is closed that is not open");
            const Open o = open.back();
            open.pop_back();
            if (o.derived) {
                // After a derived table's close, an optional AS and then exactly one alias token
                // must come: ") AS T WHERE" passes, ") WHERE" and ") T X" fail.
                size_t j = i + 1;
                if (isWord(j, "AS"))
                    ++j;
                if (!isAliasToken(at(j)))
                    return QStringLiteral("a derived table has no alias");
                if (isAliasToken(at(j + 1)))
                    return QStringLiteral("a derived table has two aliases: %1 %2").arg(at(j).text, at(j + 1).text);
            }
        } else if (t.text == QLatin1String(";") && !open.empty()) {
            return QStringLiteral("a \";\" stands inside brackets");
        }
    }
    if (!open.empty())
        return QStringLiteral("a bracket is left open");
    return QString();
}

} // namespace kvtest
