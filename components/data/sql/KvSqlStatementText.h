#pragma once
// What the text of one statement tells before it runs: its ":NAME" parameters and whether it
// changes rows.
#include <QString>
#include <QStringList>

// Finds the ":NAME" parameters of an SQL text (outside literals, quoted names and comments)
// and, through positional, the text with each one turned into "?" (names in order of
// occurrence, repeated names repeated, through order). positional and order are the
// caller's, may be null, and are cleared first when given.
QStringList kvSqlParamNames(const QString &sql, QString *positional = nullptr, QStringList *order = nullptr);

// The position of word (a keyword, any letter case, standing alone) in sql at or after from,
// outside brackets, literals, quoted names and comments; -1 when there is none.
qsizetype kvSqlTopLevelWord(const QString &sql, QLatin1String word, qsizetype from = 0);

// Whether a statement changes rows (only such statements have a row count to ask for).
bool kvSqlChangesRows(const QString &sql);
