#pragma once
// Date-time values as the library keeps them: a double counting days since 30 December 1899,
// its fraction the time of day. The time edits use 1.0 for "no time"; the date edits use 0
// (or less) for "no date".
#include "KvErrors.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

// Whole days since 30 December 1899.
double kvDateToValue(const QDate &date);
QDate kvValueToDate(double value);

double kvDateTimeToValue(const QDateTime &dateTime);
QDateTime kvValueToDateTime(double value);

// The time of day of a value (its date part is ignored; negative values count their
// fraction as the time, as the platform does).
QTime kvValueToTime(double value);

// A time of day as a day fraction; false when a part is out of range.
bool kvTryEncodeTime(int hour, int minute, int second, int msec, double &value);
// A date; false when the date does not exist.
bool kvTryEncodeDate(int year, int month, int day, double &value);

