// Period analysis (see KvPeriods.h).
#include "KvPeriods.h"

#include "KvDateValue.h"
#include "KvErrors.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

const QStringList MonthNumberTexts{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                   QStringLiteral("04"), QStringLiteral("05"), QStringLiteral("06"),
                                   QStringLiteral("07"), QStringLiteral("08"), QStringLiteral("09"),
                                   QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12")};

const QStringList TurkishMonthNames{QStringLiteral("Ocak"),    QStringLiteral("Şubat"),   QStringLiteral("Mart"),
                                    QStringLiteral("Nisan"),   QStringLiteral("Mayıs"),   QStringLiteral("Haziran"),
                                    QStringLiteral("Temmuz"),  QStringLiteral("Ağustos"), QStringLiteral("Eylül"),
                                    QStringLiteral("Ekim"),    QStringLiteral("Kasım"),   QStringLiteral("Aralık")};

// Weekday numbering with Sunday = 1 ... Saturday = 7.
int sundayFirstDayOfWeek(const QDate &date) { return date.dayOfWeek() % 7 + 1; }

// The Thursday of the Monday-to-Sunday week that holds date: the week belongs to its month.
QDate weekThursday(const QDate &date) { return date.addDays(4 - date.dayOfWeek()); }

// The date value of the month's last day, found as the first day plus daysInMonth minus one.
// February 2024 gives the 29th.
double monthEnd(int year, int month)
{
    const QDate first(year, month, 1);
    return kvDateToValue(first.addDays(first.daysInMonth() - 1));
}

// The text at 1-based position from, count characters long (shorter near the end).
QString codePart(const QString &code, int from, int count) { return code.mid(from - 1, count); }

// An integer written in a code; the platform's conversion error when it is none.
int codeNumber(const QString &text)
{
    bool ok = false;
    // Blanks around the number are allowed. Empty or non-numeric text throws.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EKvConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

const QString &monthName(int month)
{
    // A month outside 1..12 throws instead of indexing past the list.
    if (month < 1 || month > 12)
        throw EKvConvertError(QStringLiteral("'%1' is not a valid month").arg(month).toStdString());
    return TurkishMonthNames.at(month - 1);
}

} // namespace

namespace kv::periods {

QString label(double date, int periodType, double &periodEnd, const Translate &translate)
{
    // Zero, negative and NaN dates give an empty label and leave periodEnd untouched.
    if (!(date > 0))
        return QString();
    // A value beyond the last date (from a file or a field) has no period: no label.
    const QDate day = kvValueToDate(date);
    if (!day.isValid())
        return QString();
    const int y = day.year();
    const int m = day.month();
    const QString year = QString::number(y);
    switch (periodType) {
    // Each case sets periodEnd to the period's last day. Only the day and week cases keep date's
    // time of day, since the others go through monthEnd.
    case 0:
        periodEnd = date;
        return QLocale().toString(day, QLocale::ShortFormat);
    case 1: {
        // The week is labelled by its Thursday's year and month. Monday 30 December 2024 has
        // Thursday 2 January 2025, so its label begins "2025-01-" and weekNumber gives 1. For
        // Wednesday 1 January 2025, sundayFirstDayOfWeek is 4, so periodEnd falls 3 days later on
        // Saturday 4 January.
        const QDate thursday = weekThursday(day);
        periodEnd = date + (7 - sundayFirstDayOfWeek(day)); // the Saturday, time of day kept
        return QString::number(thursday.year()) + u'-' + MonthNumberTexts.at(thursday.month() - 1) + u'-'
               + QString::number(day.weekNumber()) + u'.' + kv::translated(translate, QStringLiteral("Hafta"));
    }
    case 2:
        periodEnd = monthEnd(y, m);
        return year + u'-' + MonthNumberTexts.at(m - 1);
    case 3: {
        // For month 8, (8 - 1) / 3 + 1 = 3, so the period ends on the last day of month 9.
        const int quarter = (m - 1) / 3 + 1;
        periodEnd = monthEnd(y, quarter * 3);
        return year + QStringLiteral(" - ") + QString::number(quarter) + u'.'
               + kv::translated(translate, QStringLiteral("Dönem"));
    }
    case 4: {
        // Months 1 to 6 form half 1, which ends with month 6, and the rest form half 2, which ends
        // with month 12.
        const int half = m <= 6 ? 1 : 2;
        periodEnd = monthEnd(y, half * 6);
        return year + QStringLiteral(" - ") + QString::number(half) + u'.'
               + kv::translated(translate, QStringLiteral("Dönem"));
    }
    case 5:
        periodEnd = monthEnd(y, 12);
        return year;
    default:
        return QString();
    }
}

QString labelOfCode(const QString &code, const Translate &translate)
{
    if (code.isEmpty())
        return QString();
    const QString year = codePart(code, 2, 4);
    // The code's first character is the period type and the next four are the year. A type that is
    // not a number throws.
    switch (codeNumber(code.left(1))) {
    case 0: {
        const int month = codeNumber(codePart(code, 6, 2));
        bool dayOk = false;
        // Characters 8 and 9 hold the day, and when they are missing or not a number the first of
        // the month is used.
        int day = codePart(code, 8, 2).trimmed().toInt(&dayOk);
        if (!dayOk)
            day = 1;
        double value = 0;
        // A year, month and day that form no date throw.
        if (!kvTryEncodeDate(codeNumber(year), month, day, value))
            throw EKvConvertError(QStringLiteral("Invalid argument to date encode").toStdString());
        return QLocale().toString(kvValueToDate(value), QStringLiteral("dd.MM.yyyy dddd"));
    }
    case 1:
        // In a week code, characters 6 and 7 hold the week number and characters 8 and 9 a month
        // shown by name. The label reads year, month name, week number, then the translated week
        // word.
        return QStringLiteral("%1-%2-%3.%4")
            .arg(year, kv::translated(translate, monthName(codeNumber(codePart(code, 8, 2)))), codePart(code, 6, 2),
                 kv::translated(translate, QStringLiteral("Hafta")));
    case 2:
        return QStringLiteral("%1-%2").arg(year, kv::translated(translate, monthName(codeNumber(codePart(code, 6, 2)))));
    case 3: {
        // A quarter or half out of range gives an empty label rather than an error, though a
        // non-numeric character still throws through codeNumber.
        const int quarter = codeNumber(codePart(code, 6, 1));
        if (quarter < 1 || quarter > 4)
            return QString();
        return QStringLiteral("%1 - %2")
            .arg(year, kv::translated(translate, QString::number(quarter) + QStringLiteral(".Dönem")));
    }
    case 4: {
        const int half = codeNumber(codePart(code, 6, 1));
        if (half < 1 || half > 2)
            return QString();
        return QStringLiteral("%1 - %2")
            .arg(year, kv::translated(translate, QString::number(half) + QStringLiteral(".Dönem")));
    }
    case 5:
        return year;
    // Any other period type gives an empty label.
    default:
        return QString();
    }
}

} // namespace kv::periods
