#pragma once
// Date-time values as the library keeps them: a double counting days since 30 December 1899,
// its fraction the time of day. The time edits use 1.0 for "no time"; the date edits use 0
// (or less) for "no date".
#include "KvErrors.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// The values that hold a date: the days of the years 1 to 9999, as the platform's dates.
constexpr double KvMinDateValue = -693593.0; // 1 January 0001
constexpr double KvMaxDateValue = 2958466.0; // the day after 31 December 9999 (not included)

// Whole days since 30 December 1899.
double kvDateToValue(const QDate &date);
// The date of a value (its time of day is dropped). An invalid QDate when the value holds no
// date: not a finite number, or outside the years 1 to 9999 (see KvMinDateValue). Values come
// from files and databases, so callers check isValid() before they use the date's parts.
QDate kvValueToDate(double value);

double kvDateTimeToValue(const QDateTime &dateTime);
// The moment of a value; an invalid QDateTime when kvValueToDate gives no date.
QDateTime kvValueToDateTime(double value);

// The time of day of a value (its date part is ignored; negative values count their
// fraction as the time, as the platform does). An invalid QTime for a value that is not a
// finite number.
QTime kvValueToTime(double value);

// A time of day as a day fraction; false when a part is out of range.
bool kvTryEncodeTime(int hour, int minute, int second, int msec, double &value);
// A date; false when the date does not exist.
bool kvTryEncodeDate(int year, int month, int day, double &value);

