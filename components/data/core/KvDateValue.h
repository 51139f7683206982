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

// Stored date-times are wall-clock readings (a date and a time of day, no time zone). A wall
// clock that the local time zone skips (the hour a daylight-saving change jumps over) makes an
// invalid local QDateTime that still keeps its date and time; the functions below read and
// build date-times by their date and time only, so such a value is never lost.

// The value of a date-time's date and time of day (its time zone is not asked); 0 when it has
// no valid date.
double kvDateTimeToValue(const QDateTime &dateTime);
// The wall clock of a value; an invalid QDateTime when kvValueToDate gives no date.
QDateTime kvValueToDateTime(double value);
// A valid QDateTime of that date and time of day: in local time, or, for a reading the local
// time zone skips, in UTC (which skips none), so that date() and time() give them back. An
// invalid QDateTime when the date or the time is invalid.
QDateTime kvWallClock(const QDate &date, const QTime &time);
// The same for the date and time of day of a date-time (a time-zone-less reading of it).
QDateTime kvWallClock(const QDateTime &dateTime);

// The time of day of a value (its date part is ignored; negative values count their
// fraction as the time, as the platform does). An invalid QTime for a value that is not a
// finite number.
QTime kvValueToTime(double value);

// A time of day as a day fraction; false when a part is out of range.
bool kvTryEncodeTime(int hour, int minute, int second, int msec, double &value);
// A date; false when the date does not exist.
bool kvTryEncodeDate(int year, int month, int day, double &value);

