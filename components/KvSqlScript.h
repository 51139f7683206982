#pragma once
// Splits a script into statements at the terminator (outside string literals, quoted names and
// comments). "SET TERM <new> <old>" lines change the terminator, as Firebird's tools do.
// Empty statements are dropped.
#include <QString>
#include <QStringList>

QStringList kvSplitSqlScript(const QString &text, const QString &terminator = QStringLiteral(";"));
