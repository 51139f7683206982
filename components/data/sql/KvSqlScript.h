#pragma once
// SQL text as the script runner and the dialect translation read it: where string literals,
// quoted names and comments stand, and how a script splits into statements.
#include <QString>
#include <QStringList>

// What stands at a place of an SQL text. A string literal runs from an apostrophe to the next
// one that is not doubled ('it''s' is one literal); a quoted name from a double quote to the
// next undoubled one (and, where brackets quote, from "[" to "]"); a line comment from "--" to
// the end of its line (a CR or LF, which is code again); a block comment from "/*" through
// "*/". Everything else is code. An unclosed literal, name or block comment runs to the end.
enum class KvSqlRegion : quint8 { Code, Literal, QuotedName, Comment };

// The region that begins at index i (0 <= i < text.size()) and, through end, where it ends
// (exclusive); a code character is a region of one character. Never fails.
KvSqlRegion kvSqlRegionAt(const QString &text, qsizetype i, qsizetype *end, bool bracketNames = false);

// Splits a script into statements at the terminator (outside string literals, quoted names and
// comments). "SET TERM <new> <old>" lines change the terminator, as Firebird's tools do.
// Statements that hold nothing but comments and blanks are dropped (a script may end in a
// comment); a comment before or inside a statement goes with it.
QStringList kvSplitSqlScript(const QString &text, const QString &terminator = QStringLiteral(";"));

// The developer's debug switch: while a file "sqldebug.txt" lies in the executable's folder, the
// statements sent to the server are written there ("sqlquery.txt", "sqlquery2.txt").
bool kvSqlDebugOn();
// Replaces the named file of the executable's folder with text (UTF-8 with byte-order mark);
// a failure is ignored, the dump never stops a statement.
void kvSqlDebugWrite(const QString &fileName, const QString &text);
