#pragma once
// What the text of one statement tells before it runs: its ":NAME" parameters and whether it
// changes rows.
#include <QString>
#include <QStringList>

#include <vector>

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

// statement without the ";" that ends it (its last code character, blanks and comments after
// it aside), so that it can stand in brackets as a derived table; statement itself when no ";"
// ends it. Literals and comments are never read as the end. Never fails.
QString kvSqlWithoutTerminator(const QString &statement);

// What a statement does to the transaction it runs in, when it is one of the transaction
// statements a script may hold: Firebird's COMMIT [WORK] [RETAIN [SNAPSHOT]] and ROLLBACK
// [WORK] [RETAIN [SNAPSHOT]] (ROLLBACK ... TO SAVEPOINT is an ordinary statement); SQL Server's
// COMMIT and ROLLBACK [WORK | TRAN | TRANSACTION] (ROLLBACK TRAN with a name goes back to a
// savepoint: an ordinary statement). Refused: a statement that starts a transaction the
// connection's transaction object would not know of (Firebird's SET TRANSACTION, SQL Server's
// BEGIN TRAN and SET IMPLICIT_TRANSACTIONS) and, on SQL Server, a COMMIT, ROLLBACK or BEGIN
// TRAN inside a statement outside a routine's definition; reason then says why. retaining tells
// a Firebird RETAIN. Comments are skipped; literals never count. Never fails.
enum class KvSqlTransactionStep { None, Commit, Rollback, Refused };
KvSqlTransactionStep kvSqlTransactionStep(const QString &statement, bool firebird, QString *reason = nullptr,
                                          bool *retaining = nullptr);

// For each line of a statement given as lines (joined by line breaks): whether the line begins
// in code, its leading blanks skipped, rather than inside a string literal or a block comment
// that an earlier line opened, or with a comment. Rewrites that go by a line's first words use
// it so that a literal's or comment's text is never taken for a clause.
std::vector<bool> kvSqlCodeLines(const QStringList &lines);
