#pragma once
// Texts as lists of lines, read and written the way the platform's string lists do it:
// lines end with CR LF, a lone CR or a lone LF, and the line end of the last line ends no
// further line (LineSplit::AsStringList of platform/LineSplit.h); "name=value" lines are
// looked up by their name.
#include <QString>
#include <QStringList>

// The lines of a text ("a\r\nb\r\n" and "a\nb" both give "a", "b"; an empty text none).
QStringList KvTextLines(const QString &text);
// The lines of a text file, a UTF-8 preamble meaning UTF-8, otherwise 8-bit text in the
// system code page. A missing or unreadable file gives no lines.
QStringList KvFileLines(const QString &fileName);
// The lines joined with CR LF after every line, the last one included.
QString KvJoinLines(const QStringList &lines);
// The first line whose text before its first "=" is name; -1 when there is none.
qsizetype KvIndexOfName(const QStringList &lines, const QString &name, Qt::CaseSensitivity cs);
// The text after the first "=" of that line; empty when there is none. Names are compared
// without regard to case, as the string lists' values are.
QString KvValueOfName(const QStringList &lines, const QString &name);
