// SQL text builders: literals for dates, times, numbers and texts in the database's dialect,
// filter suffixes, IN lists, INSERT lines, alias exchange and aggregate queries.
#include "KvGenelU.h"

#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvIBQuery.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

const QStringList SQLMonthAbbreviations{QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"),
                                        QStringLiteral("Apr"), QStringLiteral("May"), QStringLiteral("Jun"),
                                        QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"),
                                        QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};

const QDate kEpoch(1899, 12, 30);

QString quotedStr(const QString &s)
{
    return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// A date-time value (days since 30.12.1899, time as the fraction) split into its parts.
QDateTime fromDays(double value)
{
    double days = std::floor(value);
    qint64 ms = qint64(std::llround((value - days) * 86400000.0));
    if (ms >= 86400000) {
        days += 1;
        ms -= 86400000;
    }
    return QDateTime(kEpoch.addDays(qint64(days)), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double toDays(const QDateTime &dt)
{
    return double(kEpoch.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

// Seconds are truncated, as the platform's time decoding does.
QString timeText(const QTime &t, const QString &separator)
{
    return QString::number(t.hour()) + separator + QString::number(t.minute()) + separator + QString::number(t.second());
}

} // namespace

QString TKvGenelCmp::SQLTarihCevir(double Date, const QString &Default, quint8 Mode)
{
    if (!(Date > 0))
        return Default;
    const QDateTime dt = fromDays(Date);
    QString result = QStringLiteral("%1.%2.%3")
                         .arg(dt.date().day())
                         .arg(SQLMonthAbbreviations.at(dt.date().month() - 1))
                         .arg(dt.date().year());
    const bool dateOnly = Mode == 2 || (Mode == 0 && FiltreTarihTipi == dtDateOrTime);
    if (!dateOnly)
        result += QLatin1Char(' ') + timeText(dt.time(), DatabaseType == dbtFirebird ? QStringLiteral(".")
                                                                                    : QStringLiteral(":"));
    return result;
}

QString TKvGenelCmp::SQLTarihCevirQ(double Date, quint8 Mode)
{
    const QString s = SQLTarihCevir(Date, QStringLiteral("NULL"), Mode);
    return s == QLatin1String("NULL") ? s : quotedStr(s);
}

QString TKvGenelCmp::SQLSaatCevir1(double Time)
{
    if (Time == 1.0)
        return QString();
    return timeText(fromDays(Time).time(), DatabaseType == dbtFirebird ? QStringLiteral(".") : QStringLiteral(":"));
}

QString TKvGenelCmp::SQLSaatCevir2(TKvField *Field)
{
    if (Field->IsNull())
        return QStringLiteral("NULL");
    return SQLSaatCevir1(toDays(Field->AsDateTime()));
}

QString TKvGenelCmp::SQLSaatCevirIns1(TKvField *Field)
{
    if (Field->IsNull())
        return QStringLiteral("NULL");
    return quotedStr(SQLSaatCevir1(toDays(Field->AsDateTime())));
}

QString TKvGenelCmp::SQLSaatCevirIns2(double Time)
{
    if (Time == 1.0)
        return QString();
    return quotedStr(SQLSaatCevir1(Time));
}

double TKvGenelCmp::SQLDateStrToDate(const QString &S)
{
    // The library's own literal forms, read without the locale: day.month.year with the
    // month as an English abbreviation (or a number), optionally followed by the time with
    // "." or ":" between hour, minute and second.
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})\\.([A-Za-z]{3}|\\d{1,2})\\.(\\d{1,4})(?:\\s+(\\d{1,2})[.:](\\d{1,2})(?:[.:](\\d{1,2}))?)?\\s*$"));
    const auto m = re.match(S);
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
        throw EDatabaseError(QStringLiteral("'%1' is not a valid date").arg(S));
    return toDays(QDateTime(date, time));
}

QString TKvGenelCmp::SQLSayiCevir(double Value)
{
    QString text = QLocale::c().toString(Value, 'g', 15);
    // The platform writes exponents as "E20" / "E-7".
    static const QRegularExpression exponent(QStringLiteral("e([+-])0*(\\d+)"));
    const auto m = exponent.match(text);
    if (m.hasMatch())
        text.replace(m.capturedStart(), m.capturedLength(),
                     QStringLiteral("E") + (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString())
                         + m.captured(2));
    return text;
}

QString TKvGenelCmp::SQLSayiCevirIns(double Value)
{
    if (Value == 0)
        return QStringLiteral("NULL");
    return quotedStr(SQLSayiCevir(Value));
}

double TKvGenelCmp::SQLdenSayiCevir(const QString &S, double Default)
{
    // "." is the only decimal separator; a "," is no thousands separator here ("1,500" is no number).
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(S.trimmed(), &ok);
    return ok ? value : Default;
}

QString TKvGenelCmp::SQLGetStr(const QString &S, bool Quote)
{
    if (S.trimmed().isEmpty() || S.toUpper() == QLatin1String("NULL"))
        return QStringLiteral("NULL");
    return Quote ? quotedStr(S) : S;
}

QString TKvGenelCmp::SQLFiltreKodOlustur(const QString &Value, TFilterType FilterType)
{
    const QString v = quotedStr(Value);
    switch (FilterType) {
    case ftEsit: return QLatin1Char('=') + v;
    case ftKucuk: return QLatin1Char('<') + v;
    case ftBuyuk: return QLatin1Char('>') + v;
    case ftEsitDegil: return QStringLiteral("<>") + v;
    case ftKucukEsit: return QStringLiteral("<=") + v;
    case ftBuyukEsit: return QStringLiteral(">=") + v;
    case ftLike1: return QStringLiteral(" LIKE ") + quotedStr(Value + QLatin1Char('%'));
    case ftNotLike1: return QStringLiteral(" NOT LIKE ") + quotedStr(Value + QLatin1Char('%'));
    case ftLike2: return QStringLiteral(" LIKE ") + quotedStr(QLatin1Char('%') + Value + QLatin1Char('%'));
    case ftNotLike2: return QStringLiteral(" NOT LIKE ") + quotedStr(QLatin1Char('%') + Value + QLatin1Char('%'));
    case ftIsNull: return QStringLiteral(" IS NULL");
    case ftIsNotNull: return QStringLiteral(" IS NOT NULL");
    case ftEmpty: return QStringLiteral("=''"); // an empty text (a suffix cannot wrap the field in COALESCE)
    }
    return QString();
}

QString TKvGenelCmp::SQLSubStr(const QString &S, int Start, int Length, bool Quote)
{
    const QString s = Quote ? quotedStr(S) : S;
    if (DatabaseType == dbtFirebird)
        return QStringLiteral("SUBSTRING(%1 FROM %2 FOR %3)").arg(s).arg(Start).arg(Length);
    return QStringLiteral("SUBSTRING(%1,%2,%3)").arg(s).arg(Start).arg(Length);
}

QString TKvGenelCmp::KvSQLListFunc(TKvDataSet *DataSet, const QString &FieldName, bool Quote)
{
    QStringList list;
    QSet<QString> seen;
    const TBookmark mark = DataSet->GetBookmark();
    DataSet->DisableControls();
    try {
        TKvField *field = DataSet->FieldByName(FieldName);
        DataSet->First();
        // Every distinct value goes into the list: a list cut short would filter silently
        // on part of the selection. Values are told apart exactly, letter case included.
        while (!DataSet->Eof()) {
            const QString v = field->AsString();
            if (!v.isEmpty() && !seen.contains(v)) {
                seen.insert(v);
                list << (Quote ? quotedStr(v) : v);
            }
            DataSet->Next();
        }
    } catch (...) {
        if (DataSet->BookmarkValid(mark))
            DataSet->GotoBookmark(mark);
        DataSet->EnableControls();
        throw;
    }
    if (DataSet->BookmarkValid(mark))
        DataSet->GotoBookmark(mark);
    DataSet->FreeBookmark(mark);
    DataSet->EnableControls();
    if (list.isEmpty())
        return Quote ? QStringLiteral("'-1'") : QStringLiteral("-1");
    return list.join(QLatin1Char(','));
}

void TKvGenelCmp::SQLInsertEkle(QStringList &List, const QString &Table, const QStringList &Fields,
                                const QStringList &Values)
{
    List << QStringLiteral("INSERT INTO ") + Table + QLatin1Char('(') + Fields.join(QLatin1Char(','))
                + QStringLiteral(") VALUES(") + Values.join(QLatin1Char(',')) + QStringLiteral(");");
}

QString TKvGenelCmp::AliasReplaceStr(const QString &S, const QStringList &OldAliases, const QStringList &NewAliases)
{
    QString s = S;
    for (int i = 0; i < OldAliases.size() && i < NewAliases.size(); ++i) {
        if (OldAliases.at(i).isEmpty())
            continue;
        // Only the whole alias: "A." must not change "XA." or "B.A.".
        const QRegularExpression re(QStringLiteral("(?<![\\w$.])") + QRegularExpression::escape(OldAliases.at(i))
                                    + QStringLiteral("\\."),
                                    QRegularExpression::UseUnicodePropertiesOption);
        s.replace(re, NewAliases.at(i) + QLatin1Char('.'));
    }
    if (DatabaseType == dbtSQLServer)
        s.replace(QLatin1String("PTMP_"), QLatin1String("##"));
    return s;
}

void TKvGenelCmp::AliasReplace(TKvDataSet *Query, const QStringList &OldAliases, const QStringList &NewAliases)
{
    if (qobject_cast<TKvAdQuery *>(Query) || qobject_cast<TKvIBQuery *>(Query))
        Query->SetSQLText(AliasReplaceStr(Query->SQLText(), OldAliases, NewAliases));
}

namespace {
void aggregate(TKvGenelCmp *self, TKvDataSet *target, TKvDataSet *source, const QString &firstLine,
               const QString &extra)
{
    target->Close();
    target->SetSQLText(source->SQLText());
    self->QueryMathAyarla(target);
    for (int i = 0; i < target->ParamCount(); ++i) {
        TKvParam &p = target->Params()[i];
        if (TKvParam *from = source->Params().FindParam(p.Name()))
            p = *from;
    }
    QStringList lines = target->SQLLines();
    if (lines.isEmpty())
        lines << firstLine;
    else
        lines[0] = firstLine;
    if (!extra.trimmed().isEmpty())
        lines << extra;
    // The new first line may bring or drop parameters; the values given stay by name.
    TKvParams saved = target->Params();
    target->SetSQLLines(lines);
    for (int i = 0; i < target->ParamCount(); ++i) {
        TKvParam &p = target->Params()[i];
        if (TKvParam *from = saved.FindParam(p.Name()))
            p = *from;
    }
    target->Open();
}
} // namespace

void TKvGenelCmp::SQLSUM(TKvAdQuery *Target, TKvAdQuery *Source, const QString &FirstLine, const QString &Extra)
{
    aggregate(this, Target, Source, FirstLine, Extra);
}

void TKvGenelCmp::SQLSUMIB(TKvIBQuery *Target, TKvIBQuery *Source, const QString &FirstLine, const QString &Extra)
{
    aggregate(this, Target, Source, FirstLine, Extra);
}
