#pragma once
// Splits a script into statements at the terminator (outside string literals, quoted names and
// comments). "SET TERM <new> <old>" lines change the terminator, as Firebird's tools do.
// Empty statements are dropped.
#include <QString>
#include <QStringList>

QStringList kvSplitSqlScript(const QString &text, const QString &terminator = QStringLiteral(";"));

// The developer's debug switch: while a file "sqldebug.txt" lies in the executable's folder, the
// statements sent to the server are written there ("sqlquery.txt", "sqlquery2.txt").
bool kvSqlDebugOn();
// Replaces the named file of the executable's folder with text (UTF-8 with byte-order mark);
// a failure is ignored, the dump never stops a statement.
void kvSqlDebugWrite(const QString &fileName, const QString &text);
