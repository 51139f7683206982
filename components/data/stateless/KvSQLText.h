#pragma once
// SQL text builders: literals for dates, times, numbers and texts in a database's dialect,
// filter suffixes, IN lists, INSERT lines and alias exchange. The database type (and the kind
// of date the filters stand for) are parameters; the general component passes its own.
// Date and time values are days since 30.12.1899 (time 1.0 is no time).
#include "KvFilterType.h"
#include "KvTypes.h"

#include <QString>
#include <QStringList>

class TKvDataSet;
class TKvField;

namespace kv::sqltext {

// ---- dates and times ------------------------------------------------------------------------
// "day.Mon.year" (English month abbreviation), followed by " h.m.s" on Firebird or " h:m:s"
// on SQL Server (seconds cut) unless mode 2 asks for the date alone, or mode 0 does while
// the filters' dates are dtDateOrTime. defaultText for a date that is not positive. Throws
// EKvConvertError (KvErrors.h) for a value that holds no date: not finite, or after 31.12.9999.
QString dateLiteral(TDatabaseType database, TFiltreDateType filterDates, double date, const QString &defaultText,
                    quint8 mode);
// The same in quotes; NULL (unquoted) for a date that is not positive. Throws as dateLiteral.
QString quotedDateLiteral(TDatabaseType database, TFiltreDateType filterDates, double date, quint8 mode);
// The time of day "h.m.s" (Firebird) or "h:m:s"; empty for the time 1.0. Throws
// EKvConvertError for a value that is not finite.
QString timeLiteral(TDatabaseType database, double time);
// The same in quotes; empty for the time 1.0. Throws as timeLiteral.
QString quotedTimeLiteral(TDatabaseType database, double time);
// The time of the field's value, plain or in quotes; NULL for a null value. The field (not
// owned) must not be null.
QString fieldTimeLiteral(TDatabaseType database, const TKvField *field);
QString quotedFieldTimeLiteral(TDatabaseType database, const TKvField *field);
// Reads the date literals above (the month also as a number, ":" or "." in the time), without
// the locale. Throws EDatabaseError (KvErrors.h) for a text it cannot read.
double parseDate(const QString &text);

// ---- numbers and texts ----------------------------------------------------------------------
// 15 significant digits with "." as decimal point and exponents as "E20" / "E-7".
QString numberLiteral(double value);
// The same in quotes; NULL for zero.
QString quotedNumberLiteral(double value);
// A number written with "." (no thousands separators); defaultValue for any other text.
double parseNumber(const QString &text, double defaultValue);
// NULL for a blank text or the text "null" (any case), else the text, quoted when asked.
QString textOrNull(const QString &text, bool quote);
// The comparison of a filter condition with its quoted value, to follow a field name.
QString filterSuffix(const QString &value, TFilterType filterType);
// SUBSTRING in the dialect's form, of text or (with quote) of its quoted value.
QString substring(TDatabaseType database, const QString &text, int start, int length, bool quote);

// ---- lists and statements -------------------------------------------------------------------
// Every distinct non-empty value of the field in the data set (not owned; must not be null),
// comma-separated and quoted when asked; "-1" ('-1') when there is none. Values are told apart
// exactly (letter case included) and none is dropped, so the list can hold any number of
// them, while Firebird refuses an IN list of more than MaxInListValues values: callers put
// the list into their condition through inCondition, never into one "IN (...)" of their own.
// The data set's current record is kept and its controls are enabled again, also when reading
// fails; a missing field or a failing read reaches the caller (EDatabaseError).
QString valueList(TKvDataSet *dataSet, const QString &fieldName, bool quote);
// The most values Firebird takes in one IN list.
constexpr int MaxInListValues = 1500;
// "field IN (list)" for a comma-separated list of SQL values (as valueList gives it); a list of
// more values than MaxInListValues becomes "(field IN (...) OR field IN (...) ...)", groups of at
// most that many in the list's order. Commas inside literals, brackets, quoted names and
// comments part no values.
QString inCondition(const QString &field, const QString &list);
// Appends the line "INSERT INTO table(fields) VALUES(values);".
void appendInsert(QStringList &list, const QString &table, const QStringList &fields, const QStringList &values);
// Replaces each whole alias "old." by "new." (pairs by position; empty old aliases are
// skipped); on SQL Server the prefix of temporary tables "PTMP_" becomes "##". Code only:
// string literals and comments stay as written.
QString replaceAliases(TDatabaseType database, const QString &text, const QStringList &oldAliases,
                       const QStringList &newAliases);
// The same on the SQL text of a TKvAdQuery or TKvIBQuery (not owned); other data sets and a
// null one stay as they are.
void replaceAliases(TDatabaseType database, TKvDataSet *query, const QStringList &oldAliases,
                    const QStringList &newAliases);

} // namespace kv::sqltext
