/*
 * Marks each character of an SQL text once as string literal, code, quoted name or comment, by
 * walking it region by region with kvSqlRegionAt, and answers every later question from those
 * marks. find and findSyntax search with QStringView::indexOf and pass over hits that fall outside
 * code. The word searches count bracket depth over syntax characters only. Parenthesis pairs are
 * built on the first closeOf call and cached in mutable members, one table for the whole text and
 * one where line ends reset nesting, so the text must not change after construction.
 */
#include "KvSqlCode.h"

#include "KvSqlScript.h"

#include <algorithm>

KvSqlCode::KvSqlCode(const QString &text)
    : m_text(text), m_marks(size_t(text.size()), Text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i + 1;
        // Each region reports the index past itself, and a code character is a region of one
        // character, so code is marked character by character.
        const KvSqlRegion region = kvSqlRegionAt(text, i, &end);
        const char mark = region == KvSqlRegion::Code         ? Syntax
                          : region == KvSqlRegion::QuotedName ? Name
                          : region == KvSqlRegion::Comment    ? Comment
                                                              : Text;
        // Literal characters keep the Text mark the vector was filled with, so only the other
        // regions are written.
        if (mark != Text)
            std::fill(m_marks.begin() + i, m_marks.begin() + end, mark);
        // A closed literal can also end exactly at the text's end, so reaching the end proves
        // nothing. Reading the tail again with a space appended tells the two apart: for a tail
        // 'ab the region swallows the space and m_endsInQuotes is true, while for 'ab' it stops
        // before the space.
        if (end == text.size() && (mark == Text || mark == Name)) {
            // Closed only when one more character would stay outside it.
            const QString tail = text.mid(i) + QLatin1Char(' ');
            qsizetype tailEnd = 0;
            kvSqlRegionAt(tail, 0, &tailEnd);
            m_endsInQuotes = tailEnd == tail.size();
        }
        i = end;
    }
}

bool KvSqlCode::isCodeSpan(qsizetype from, qsizetype size) const
{
    // A span of size zero counts as code, while any span reaching outside the text does not, since
    // isCode is false there.
    for (qsizetype i = from; i < from + size; ++i)
        if (!isCode(i))
            return false;
    return true;
}

qsizetype KvSqlCode::find(QStringView needle, qsizetype from, qsizetype to) const
{
    const QStringView text = QStringView(m_text).left(to < 0 ? m_text.size() : to);
    for (;;) {
        const qsizetype at = text.indexOf(needle, from);
        if (at < 0)
            return -1;
        if (isCodeSpan(at, needle.size()))
            return at;
        // Retrying one character on finds an occurrence that overlaps a rejected one lying partly
        // in a literal or comment.
        from = at + 1;
    }
}

qsizetype KvSqlCode::findSyntax(QChar c, qsizetype from, qsizetype to) const
{
    const QStringView text = QStringView(m_text).left(to < 0 ? m_text.size() : to);
    for (;;) {
        const qsizetype at = text.indexOf(c, from);
        if (at < 0 || isSyntax(at))
            return at;
        from = at + 1;
    }
}

qsizetype KvSqlCode::closeOf(qsizetype open, bool withinLine) const
{
    // Index 1 holds the table where line ends reset nesting, and index 0 holds the one for the
    // whole text. Each table is filled at most once.
    const int table = withinLine ? 1 : 0;
    std::vector<std::pair<qsizetype, qsizetype>> &pairs = m_pairs[table];
    if (!m_paired[table]) {
        m_paired[table] = true;
        std::vector<size_t> stack;
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const QChar c = m_text.at(i);
            if (withinLine && endsLine(i)) {
                // Parentheses still open at a line end keep a closing position of -1, so closeOf
                // answers -1 for them.
                stack.clear();
            } else if (isSyntax(i) && c == QLatin1Char('(')) {
                // The stack holds indexes into pairs rather than positions, so the matching ')'
                // can fill its pair in place. Entries are appended as the scan moves forward,
                // which keeps pairs sorted by opening position.
                stack.push_back(pairs.size());
                pairs.emplace_back(i, -1);
            } else if (isSyntax(i) && c == QLatin1Char(')') && !stack.empty()) {
                pairs[stack.back()].second = i;
                stack.pop_back();
            }
        }
    }
    // The binary search relies on pairs being sorted by opening position. A position that is not a
    // syntax '(' has no equal entry and yields -1.
    const auto it = std::lower_bound(pairs.begin(), pairs.end(), open,
                                     [](const auto &pair, qsizetype at) { return pair.first < at; });
    return it != pairs.end() && it->first == open ? it->second : -1;
}

qsizetype KvSqlCode::topLevelWord(QLatin1String word, qsizetype from) const
{
    return wordOutsideBrackets(word, 0, from, m_text.size());
}

qsizetype KvSqlCode::topLevelWordWithin(QLatin1String word, qsizetype from, qsizetype to) const
{
    from = qMax<qsizetype>(from, 0);
    return wordOutsideBrackets(word, from, from, to < 0 ? m_text.size() : qMin(to, m_text.size()));
}

qsizetype KvSqlCode::wordOutsideBrackets(QLatin1String word, qsizetype countFrom, qsizetype from, qsizetype to) const
{
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    const qsizetype n = m_text.size();
    int depth = 0;
    // Depth is counted from countFrom, so brackets before from still matter. With topLevelWord,
    // which counts from 0, a word after an unclosed '(' stands at depth 1 and is not found. A
    // surplus ')' drives depth below zero, and no word is found until depth returns to zero.
    for (qsizetype i = countFrom; i < to; ++i) {
        if (!isSyntax(i))
            continue;
        const QChar c = m_text.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && i >= from && QStringView(m_text).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0
                 && isCodeSpan(i, word.size()) && (i == 0 || !isWordChar(m_text.at(i - 1)))
                 && (i + word.size() >= n || !isWordChar(m_text.at(i + word.size()))))
            return i;
    }
    return -1;
}
