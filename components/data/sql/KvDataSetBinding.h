#pragma once
// How the data set hands values to the server and reads exact numbers back, with every digit:
// the binding of a statement's "?" parameters and the reading of exact numeric columns.
//
// Qt's Firebird driver (QIBASE) passes a NUMERIC or DECIMAL value through a double both ways
// (12345678901234.5678 becomes ...5680) and cuts an integer to a SMALLINT or INTEGER parameter
// (70000 becomes 4464). Here the statement's parameters are described by the server first:
// an integer parameter takes only a value that fits it, an exact numeric parameter gets its
// value as exact text (the server converts text to the column's type without loss), and a
// select whose columns hold exact numbers wider than a double is read through a derived table
// that gives those columns as text. SQL Server (QODBC) converts exact text itself and gives
// exact columns as text under the high precision policy.
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace kv::dataset {

// Prepares sql (parameters written "?", values in their order) on query and binds the values.
// labels name the values for messages (a parameter's or a field's name). Returns false when
// the server refuses the statement (query.lastError() says why). Raises EDatabaseError, and
// nothing runs, for a value its parameter cannot hold: no number for a numeric parameter, one
// beyond its range (decimals beyond an exact parameter's scale are rounded, halves away from
// zero, as the server rounds them). firebird: the connection is Firebird's (QIBASE).
bool prepareBound(QSqlQuery &query, const QString &sql, const QVariantList &values, const QStringList &labels,
                  bool firebird, const QString &fieldWord = QStringLiteral("parameter"));

// True for a select, also one that begins with common table expressions (WITH): the
// statements an exact read can wrap.
bool isSelectStatement(const QString &sql);

// For a prepared select on Firebird whose columns include exact numbers (NUMERIC, DECIMAL) of
// 64 bits: the same select read through a derived table that gives those columns as text,
// prepared on a query of its own (owned by the caller; forward only, high precision) with the
// values bound again. record receives the columns as the original select describes them
// (name, table, type). Null, record untouched, when the select has no such column or cannot be
// read that way (the original then serves); a select without such columns costs one describe
// of its columns and nothing else. exactColumns completes record.
std::unique_ptr<QSqlQuery> prepareExactRead(const QSqlQuery &prepared, const QVariantList &values,
                                            const QStringList &labels, QSqlRecord &record);
// The columns of an exact read as the original select has them: read is the record of the
// executed exact read, original what prepareExactRead gave.
QSqlRecord exactColumns(const QSqlRecord &read, const QSqlRecord &original);

} // namespace kv::dataset
