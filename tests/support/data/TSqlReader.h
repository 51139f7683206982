#pragma once
// A reader of SQL Server text for the dialect translation's tests, written from T-SQL's grammar
// apart from the translation's own code: it knows enough of it to tell a text SQL Server parses
// and runs as written from the ways a rewrite goes wrong.
#include <QString>

namespace kvtest {

// The first problem SQL Server would have with text, empty when it finds none:
// - a string literal, quoted name ("..." or [...]) or block comment left open;
// - a bracket closed that is not open, or left open (a line comment swallowing one);
// - a ";" inside brackets (a statement's end inside a count);
// - a derived table in FROM or JOIN without an alias, or with two;
// - Firebird's dialect left in code (GEN_ID, RDB$ tables, ||, STARTING WITH, FIRST, EXTRACT,
//   SUBSTRING ... FROM, a dialect marker anywhere);
// - a result that the login's settings change: DATEPART(WEEK, ...) and DATEPART(WEEKDAY, ...)
//   follow SET DATEFIRST, a WEEKDAY is sound only with @@DATEFIRST added right after it.
QString tsqlProblem(const QString &text);

} // namespace kvtest
