#pragma once
// Which characters of an SQL text are code, read once, for rewrites that must change code only:
// string literals and comments are never code; a quoted name may be renamed like a word but
// holds no brackets or commas that count. Parentheses are matched once for the whole text.
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

class KvSqlCode
{
public:
    // Reads text as an SQL statement or script; text must outlive this object and stay
    // unchanged while it is used.
    explicit KvSqlCode(const QString &text);

    // Whether the character at i is code (a quoted name counts); false outside the text.
    bool isCode(qsizetype i) const
    {
        return i >= 0 && i < m_text.size() && (m_marks[size_t(i)] == Syntax || m_marks[size_t(i)] == Name);
    }
    // Whether the character at i is a CR or LF that ends a line of the statement: one in code or
    // a comment, not one inside a string literal or a quoted name (the literal keeps it).
    bool endsLine(qsizetype i) const
    {
        return i >= 0 && i < m_text.size() && (m_text.at(i) == QLatin1Char('\n') || m_text.at(i) == QLatin1Char('\r'))
               && (m_marks[size_t(i)] == Syntax || m_marks[size_t(i)] == Comment);
    }
    // Whether the text ends inside a string literal or quoted name that nothing closes: a line
    // end added behind it would belong to that literal.
    bool endsInQuotes() const { return m_endsInQuotes; }
    // Whether the character at i is code outside quoted names.
    bool isSyntax(qsizetype i) const { return i >= 0 && i < m_text.size() && m_marks[size_t(i)] == Syntax; }
    bool isCodeSpan(qsizetype from, qsizetype size) const;

    // The first occurrence of needle wholly in code at or after from and ending at or before to
    // (-1: the end of the text); -1 when there is none.
    qsizetype find(QStringView needle, qsizetype from, qsizetype to = -1) const;
    // The first character c outside literals, comments and quoted names, as find.
    qsizetype findSyntax(QChar c, qsizetype from, qsizetype to = -1) const;
    // The parenthesis that closes the one at open (both outside literals, comments and quoted
    // names); -1 when none does or open holds none. Within a line, a line end (endsLine)
    // closes nothing and ends every parenthesis still open.
    qsizetype closeOf(qsizetype open, bool withinLine = false) const;
    // The position of word (a keyword, any letter case, standing as a whole word) outside
    // parentheses, string literals, quoted names and comments, at or after from; -1 when none.
    qsizetype topLevelWord(QLatin1String word, qsizetype from = 0) const;
    // The same within a part of the text that begins at from and where a word may begin before
    // to (-1: the end of the text): parentheses are counted from from on, so the top level is
    // that of the part (a part inside brackets has its own).
    qsizetype topLevelWordWithin(QLatin1String word, qsizetype from, qsizetype to = -1) const;

private:
    // word at bracket depth zero counted from countFrom, beginning in [from, to).
    qsizetype wordOutsideBrackets(QLatin1String word, qsizetype countFrom, qsizetype from, qsizetype to) const;

    enum : char { Text = 0, Syntax = 1, Name = 2, Comment = 3 }; // Text: a string literal
    const QString &m_text;
    std::vector<char> m_marks;
    bool m_endsInQuotes = false;
    mutable std::vector<std::pair<qsizetype, qsizetype>> m_pairs[2];
    mutable bool m_paired[2] = {false, false};
};
