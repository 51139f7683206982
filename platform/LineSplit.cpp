/*
 * Splits text into lines in one pass, cutting at CR LF, at a lone LF and, unless the variant keeps
 * it, at a lone CR.
 */
#include "LineSplit.h"

namespace kv {

QStringList splitLines(const QString &text, LineSplit variant)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    const bool loneCrEndsLine = variant != LineSplit::KeepLoneCrAndTrailingEmptyLine;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
            lines << text.mid(start, i - start);
            start = ++i + 1;
        } else if (c == u'\n' || (c == u'\r' && loneCrEndsLine)) {
            lines << text.mid(start, i - start);
            start = i + 1;
        }
    }
    // The rest after the last line end is added when it is not empty, and always outside
    // AsStringList, so "a\n" gives "a", "" there.
    if (start < size || variant != LineSplit::AsStringList)
        lines << text.mid(start);
    return lines;
}

} // namespace kv
