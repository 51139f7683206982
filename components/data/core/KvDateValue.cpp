/*
 * Converts between QDate, QTime, QDateTime and the day-count double, with 30 December 1899 as day
 * 0. Dates map to whole days, and times map to the fraction of 86,400,000 ms. kvWallClock builds
 * date-times that keep their date and time even where local time skips them.
 */
#include "KvDateValue.h"

#include <cmath>

namespace {
constexpr qint64 MSecsPerDay = 24LL * 60 * 60 * 1000;

QDate epoch() { return QDate(1899, 12, 30); }
} // namespace

double kvDateToValue(const QDate &date)
{
    // 1 January 1900 gives 2; an invalid date gives 0, the epoch itself.
    return date.isValid() ? double(epoch().daysTo(date)) : 0.0;
}

QDate kvValueToDate(double value)
{
    // The range check comes first: a double beyond qint64 must never be converted.
    if (!std::isfinite(value) || value <= KvMinDateValue - 1.0 || value >= KvMaxDateValue)
        return QDate();
    // trunc rounds toward zero, so -1.5 gives day -1, 29 December 1899.
    return epoch().addDays(qint64(std::trunc(value)));
}

QTime kvValueToTime(double value)
{
    if (!std::isfinite(value))
        return QTime();
    // fabs makes -1.25 give 0.25, which is 06:00.
    const double fraction = std::fabs(value - std::trunc(value));
    qint64 msecs = std::llround(fraction * double(MSecsPerDay));
    // A fraction just under 1 can round up to a full day, which is no valid time, so it is held at
    // 23:59:59.999.
    if (msecs >= MSecsPerDay)
        msecs = MSecsPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(int(msecs));
}

double kvDateTimeToValue(const QDateTime &dateTime)
{
    // date() and time() hold a reading the local time zone skips too (isValid() is false then).
    if (!dateTime.date().isValid())
        return 0.0;
    const double days = kvDateToValue(dateTime.date());
    const double fraction = double(dateTime.time().msecsSinceStartOfDay()) / double(MSecsPerDay);
    // Negative days subtract the time, mirroring kvValueToTime: day -1 at 06:00 gives -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime kvValueToDateTime(double value)
{
    return kvWallClock(kvValueToDate(value), kvValueToTime(value));
}

QDateTime kvWallClock(const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    QDateTime local(date, time);
    // If building in local time shifts the date or time, the reading is one local time skips, so
    // it is built in UTC instead.
    if (local.isValid() && local.date() == date && local.time() == time)
        return local;
    return QDateTime(date, time, Qt::UTC);
}

QDateTime kvWallClock(const QDateTime &dateTime)
{
    // A valid local date-time is returned as it is; anything else is rebuilt from its date and
    // time.
    if (dateTime.isValid() && dateTime.timeSpec() == Qt::LocalTime)
        return dateTime;
    return kvWallClock(dateTime.date(), dateTime.time());
}

bool kvTryEncodeTime(int hour, int minute, int second, int msec, double &value)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0
        || msec > 999)
        return false;
    // 12:00:00.000 gives 43,200,000 / 86,400,000 = 0.5.
    value = double(((hour * 60 + minute) * 60 + second) * 1000LL + msec) / double(MSecsPerDay);
    return true;
}

bool kvTryEncodeDate(int year, int month, int day, double &value)
{
    // Years 1 to 9999 match the KvMinDateValue to KvMaxDateValue range that kvValueToDate accepts.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    value = kvDateToValue(QDate(year, month, day));
    return true;
}
