// SQL text builders (see KvSQLText.h).
#include "KvSQLText.h"

#include "KvSQLMarkers.h"
#include "KvSqlCode.h"

#include "KvAdQuery.h"
#include "KvDateValue.h"
#include "KvDataSet.h"
#include "KvErrors.h"
#include "KvFloatText.h"
#include "KvIBQuery.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <vector>

namespace {

const QStringList SQLMonthAbbreviations{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                        QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                        QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

const QDate kEpoch(1899, 12, 30);

// A value as an SQL string literal that no query reads as SQL (markers in it are split too).
QString quotedStr(const QString &s)
{
    return QLatin1Char('\'') + KvSqlLiteralText(s) + QLatin1Char('\'');
}

// A date-time value (days since 30.12.1899, time as the fraction) split into its parts. The
// value must hold a date (kvValueToDate). The time is rounded to the millisecond, but a time a
// fraction of a millisecond before midnight stays on its day (23:59:59.999): the texts cut the
// seconds, so it never becomes the start of that day or of the next.
QDateTime fromDays(double value)
{
    const double days = std::floor(value);
    const qint64 ms = qMin<qint64>(std::llround((value - days) * 86400000.0), 86400000 - 1);
    return QDateTime(kEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)), Qt::UTC);
}

double toDays(const QDateTime &dt)
{
    return double(kEpoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QString timeSeparator(TDatabaseType database)
{
    return database == dbtFirebird ? QStringLiteral(".") : QStringLiteral(":");
}

// Seconds are truncated, as the platform's time decoding does.
QString timeText(const QTime &t, const QString &separator)
{
    return QString::number(t.hour()) + separator + QString::number(t.minute()) + separator + QString::number(t.second());
}

} // namespace

namespace kv::sqltext {

QString dateLiteral(TDatabaseType database, TFiltreDateType filterDates, double date, const QString &defaultText,
                    quint8 mode)
{
    // A value from outside may hold no date at all: it is refused, never written as a year
    // beyond 9999 or read through a month that does not exist.
    if (!std::isfinite(date) || (date > 0 && !kvValueToDate(date).isValid()))
        throw EKvConvertError(QStringLiteral("%1 is not a valid date").arg(numberLiteral(date)).toStdString());
    if (!(date > 0))
        return defaultText;
    const QDateTime dt = fromDays(date);
    QString result = QStringLiteral("%1.%2.%3")
                         .arg(dt.date().day())
                         .arg(SQLMonthAbbreviations.at(dt.date().month() - 1))
                         .arg(dt.date().year());
    const bool dateOnly = mode == 2 || (mode == 0 && filterDates == dtDateOrTime);
    if (!dateOnly)
        result += QLatin1Char(' ') + timeText(dt.time(), timeSeparator(database));
    return result;
}

QString quotedDateLiteral(TDatabaseType database, TFiltreDateType filterDates, double date, quint8 mode)
{
    const QString s = dateLiteral(database, filterDates, date, QStringLiteral("NULL"), mode);
    return s == QLatin1String("NULL") ? s : quotedStr(s);
}

QString timeLiteral(TDatabaseType database, double time)
{
    if (time == 1.0)
        return QString();
    if (!std::isfinite(time))
        throw EKvConvertError(QStringLiteral("%1 is not a valid time").arg(numberLiteral(time)).toStdString());
    // Only the time of day counts, so a date part of any size is dropped before it is read.
    return timeText(fromDays(time - std::floor(time)).time(), timeSeparator(database));
}

QString quotedTimeLiteral(TDatabaseType database, double time)
{
    if (time == 1.0)
        return QString();
    return quotedStr(timeLiteral(database, time));
}

QString fieldTimeLiteral(TDatabaseType database, const TKvField *field)
{
    if (field->IsNull())
        return QStringLiteral("NULL");
    return timeLiteral(database, toDays(field->AsDateTime()));
}

QString quotedFieldTimeLiteral(TDatabaseType database, const TKvField *field)
{
    if (field->IsNull())
        return QStringLiteral("NULL");
    return quotedStr(timeLiteral(database, toDays(field->AsDateTime())));
}

double parseDate(const QString &text)
{
    // The library's own literal forms, read without the locale: day.month.year with the
    // month as an English abbreviation (or a number), optionally followed by the time with
    // "." or ":" between hour, minute and second.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})\\.([A-Za-z]{3}|\\d{1,2})\\.(\\d{1,4})(?:\\s+(\\d{1,2})[.:](\\d{1,2})(?:[.:](\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(text);
    int month = 0;
    if (m.hasMatch()) {
        const QString mon = m.captured(2);
        if (mon.at(0).isDigit()) {
            month = mon.toInt();
        } else {
            for (int i = 0; i < 12; ++i)
                if (SQLMonthAbbreviations.at(i).compare(mon, Qt::CaseInsensitive) == 0)
                    month = i + 1;
        }
    }
    const QDate date = m.hasMatch() ? QDate(m.captured(3).toInt(), month, m.captured(1).toInt()) : QDate();
    const QTime time = !m.hasMatch() || m.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(text));
    return toDays(QDateTime(date, time));
}

QString numberLiteral(double value)
{
    QString text = QLocale::c().toString(value, 'g', 15);
    // The platform writes exponents as "E20" / "E-7".
    static const QRegularExpression exponent(QStringLiteral("e([+-])0*(\\d+)"));
    const auto m = exponent.match(text);
    if (m.hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     QStringLiteral("E") + (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString())
                         + m.captured(2));
    return text;
}

QString quotedNumberLiteral(double value)
{
    if (value == 0)
        return QStringLiteral("NULL");
    return quotedStr(numberLiteral(value));
}

double parseNumber(const QString &text, double defaultValue)
{
    // "." is the only decimal separator; a "," is no thousands separator here ("1,500" is no number).
    double value = defaultValue;
    KvReadPointNumber(text, value);
    return value;
}

QString textOrNull(const QString &text, bool quote)
{
    if (text.trimmed().isEmpty() || text.toUpper() == QLatin1String("NULL"))
        return QStringLiteral("NULL");
    return quote ? quotedStr(text) : text;
}

QString filterSuffix(const QString &value, TFilterType filterType)
{
    const QString v = quotedStr(value);
    switch (filterType) {
    case ftEsit: return QLatin1Char('=') + v;
    case ftKucuk: return QLatin1Char('<') + v;
    case ftBuyuk: return QLatin1Char('>') + v;
    case ftEsitDegil: return QStringLiteral("<>") + v;
    case ftKucukEsit: return QStringLiteral("<=") + v;
    case ftBuyukEsit: return QStringLiteral(">=") + v;
    case ftLike1: return QStringLiteral(" LIKE ") + quotedStr(value + QLatin1Char('%'));
    case ftNotLike1: return QStringLiteral(" NOT LIKE ") + quotedStr(value + QLatin1Char('%'));
    case ftLike2: return QStringLiteral(" LIKE ") + quotedStr(QLatin1Char('%') + value + QLatin1Char('%'));
    case ftNotLike2: return QStringLiteral(" NOT LIKE ") + quotedStr(QLatin1Char('%') + value + QLatin1Char('%'));
    case ftIsNull: return QStringLiteral(" IS NULL");
    case ftIsNotNull: return QStringLiteral(" IS NOT NULL");
    case ftEmpty: return QStringLiteral("=''"); // an empty text (a suffix cannot wrap the field in COALESCE)
    }
    return QString();
}

QString substring(TDatabaseType database, const QString &text, int start, int length, bool quote)
{
    const QString s = quote ? quotedStr(text) : text;
    if (database == dbtFirebird)
        return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3)").arg(s).arg(start).arg(length);
    return QStringLiteral("SUBSTRING(%1,%2,%3)").arg(s).arg(start).arg(length);
}

QString valueList(TKvDataSet *dataSet, const QString &fieldName, bool quote)
{
    QStringList list;
    QSet<QString> seen;
    const TBookmark mark = dataSet->GetBookmark();
    dataSet->DisableControls();
    // The controls come back however the walk ends.
    const auto enable = qScopeGuard([dataSet] { dataSet->EnableControls(); });
    try {
        TKvField *field = dataSet->FieldByName(fieldName);
        dataSet->First();
        // Every distinct value goes into the list: a list cut short would filter silently
        // on part of the selection. Values are told apart exactly, letter case included.
        while (!dataSet->Eof()) {
            const QString v = field->AsString();
            if (!v.isEmpty() && !seen.contains(v)) {
                seen.insert(v);
                list << (quote ? quotedStr(v) : v);
            }
            dataSet->Next();
        }
    } catch (...) {
        // Back where the walk began; a record still being edited there (its save failed as
        // the walk moved off it) stays, since moving would try the save again. The walk's
        // own error is the one passed on.
        try {
            if (dataSet->State() == dsBrowse && dataSet->BookmarkValid(mark))
                dataSet->GotoBookmark(mark);
        } catch (...) {
        }
        throw;
    }
    if (dataSet->BookmarkValid(mark))
        dataSet->GotoBookmark(mark);
    dataSet->FreeBookmark(mark);
    if (list.isEmpty())
        return quote ? QStringLiteral("'-1'") : QStringLiteral("-1");
    return list.join(QLatin1Char(','));
}

QString inCondition(const QString &field, const QString &list)
{
    // The places of the commas that part the values.
    const KvSqlCode code(list);
    std::vector<qsizetype> commas;
    int depth = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (!code.isSyntax(i))
            continue;
        const QChar c = list.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char(',') && depth == 0)
            commas.push_back(i);
    }
    const QString in = field + QStringLiteral(" IN (");
    if (commas.size() < size_t(MaxInListValues))
        return in + list + QLatin1Char(')');
    QStringList groups;
    qsizetype start = 0;
    for (size_t next = MaxInListValues - 1;; next += MaxInListValues) {
        const qsizetype end = next < commas.size() ? commas[next] : list.size();
        groups << in + list.mid(start, end - start) + QLatin1Char(')');
        if (end == list.size())
            break;
        start = end + 1;
    }
    return QLatin1Char('(') + groups.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void appendInsert(QStringList &list, const QString &table, const QStringList &fields, const QStringList &values)
{
    list << QStringLiteral("INSERT INTO ") + table + QLatin1Char('(') + fields.join(QLatin1Char(','))
                + QStringLiteral(") VALUES(") + values.join(QLatin1Char(',')) + QStringLiteral(");");
}

QString replaceAliases(TDatabaseType database, const QString &text, const QStringList &oldAliases,
                       const QStringList &newAliases)
{
    // Each match is replaced where it stands in code: string literals and comments keep their
    // text ('A.Ş.' is a value, not a column of A).
    auto replaceInCode = [](const QString &in, const QRegularExpression &re, const QString &by) {
        const KvSqlCode code(in);
        QString out;
        qsizetype done = 0;
        for (auto it = re.globalMatch(in); it.hasNext();) {
            const auto m = it.next();
            if (!code.isCodeSpan(m.capturedStart(), m.capturedLength()))
                continue;
            out += QStringView(in).mid(done, m.capturedStart() - done);
            out += by;
            done = m.capturedEnd();
        }
        if (done == 0)
            return in;
        out += QStringView(in).mid(done);
        return out;
    };
    QString s = text;
    for (int i = 0; i < oldAliases.size() && i < newAliases.size(); ++i) {
        if (oldAliases.at(i).isEmpty())
            continue;
        // Only the whole alias: "A." must not change "XA." or "B.A.".
        const QRegularExpression re(QStringLiteral("(?<![\\w$.])") + QRegularExpression::escape(oldAliases.at(i))
                                    + QStringLiteral("\\."),
                                    QRegularExpression::UseUnicodePropertiesOption);
        s = replaceInCode(s, re, newAliases.at(i) + QLatin1Char('.'));
    }
    if (database == dbtSQLServer) {
        static const QRegularExpression temporary(QStringLiteral("PTMP_"));
        s = replaceInCode(s, temporary, QStringLiteral("##"));
    }
    return s;
}

void replaceAliases(TDatabaseType database, TKvDataSet *query, const QStringList &oldAliases,
                    const QStringList &newAliases)
{
    if (qobject_cast<TKvAdQuery *>(query) || qobject_cast<TKvIBQuery *>(query))
        query->SetSQLText(replaceAliases(database, query->SQLText(), oldAliases, newAliases));
}

} // namespace kv::sqltext
