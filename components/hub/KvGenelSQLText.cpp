// SQL text builders in this component's dialect (KvSQLText.h): literals for dates, times,
// numbers and texts, filter suffixes, IN lists, INSERT lines, alias exchange; and the
// aggregate queries, which rewrite their SQL through QueryMathAyarla.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvIBQuery.h"
#include "KvSQLText.h"
#include "KvSqlCode.h"
#include "KvSqlStatementText.h"

#include <QRegularExpression>

QString TKvGenelCmp::SQLTarihCevir(double Date, const QString &Default, quint8 Mode)
{
    return kv::sqltext::dateLiteral(DatabaseType, FiltreTarihTipi, Date, Default, Mode);
}

QString TKvGenelCmp::SQLTarihCevirQ(double Date, quint8 Mode)
{
    return kv::sqltext::quotedDateLiteral(DatabaseType, FiltreTarihTipi, Date, Mode);
}

QString TKvGenelCmp::SQLSaatCevir1(double Time) { return kv::sqltext::timeLiteral(DatabaseType, Time); }

QString TKvGenelCmp::SQLSaatCevir2(TKvField *Field) { return kv::sqltext::fieldTimeLiteral(DatabaseType, Field); }

QString TKvGenelCmp::SQLSaatCevirIns1(TKvField *Field)
{
    return kv::sqltext::quotedFieldTimeLiteral(DatabaseType, Field);
}

QString TKvGenelCmp::SQLSaatCevirIns2(double Time) { return kv::sqltext::quotedTimeLiteral(DatabaseType, Time); }

double TKvGenelCmp::SQLDateStrToDate(const QString &S) { return kv::sqltext::parseDate(S); }

QString TKvGenelCmp::SQLSayiCevir(double Value) { return kv::sqltext::numberLiteral(Value); }

QString TKvGenelCmp::SQLSayiCevirIns(double Value) { return kv::sqltext::quotedNumberLiteral(Value); }

double TKvGenelCmp::SQLdenSayiCevir(const QString &S, double Default) { return kv::sqltext::parseNumber(S, Default); }

QString TKvGenelCmp::SQLGetStr(const QString &S, bool Quote) { return kv::sqltext::textOrNull(S, Quote); }

QString TKvGenelCmp::SQLFiltreKodOlustur(const QString &Value, TFilterType FilterType)
{
    return kv::sqltext::filterSuffix(Value, FilterType);
}

QString TKvGenelCmp::SQLSubStr(const QString &S, int Start, int Length, bool Quote)
{
    return kv::sqltext::substring(DatabaseType, S, Start, Length, Quote);
}

QString TKvGenelCmp::KvSQLListFunc(TKvDataSet *DataSet, const QString &FieldName, bool Quote)
{
    return kv::sqltext::valueList(DataSet, FieldName, Quote);
}

void TKvGenelCmp::SQLInsertEkle(QStringList &List, const QString &Table, const QStringList &Fields,
                                const QStringList &Values)
{
    kv::sqltext::appendInsert(List, Table, Fields, Values);
}

QString TKvGenelCmp::AliasReplaceStr(const QString &S, const QStringList &OldAliases, const QStringList &NewAliases)
{
    return kv::sqltext::replaceAliases(DatabaseType, S, OldAliases, NewAliases);
}

void TKvGenelCmp::AliasReplace(TKvDataSet *Query, const QStringList &OldAliases, const QStringList &NewAliases)
{
    kv::sqltext::replaceAliases(DatabaseType, Query, OldAliases, NewAliases);
}

namespace {

// Whether QueryMathAyarla wrapped a row-limited statement whole ("SELECT * FROM ", "( ", the
// statement, ") MTH") instead of cutting its clauses.
bool wrappedWhole(const QStringList &lines)
{
    return lines.size() >= 3 && lines.at(0) == QLatin1String("SELECT * FROM ") && lines.at(1) == QLatin1String("( ")
           && lines.last() == QLatin1String(") MTH");
}

// The caller's aggregate line over the rows of a wrapped statement: its select list reads the
// wrapped rows, so a FROM the line brings for the statement's own first line gives way.
QString overWrappedRows(const QString &firstLine)
{
    const qsizetype from = kvSqlTopLevelWord(firstLine, QLatin1String("FROM"));
    return (from < 0 ? firstLine : firstLine.left(from)).trimmed() + QStringLiteral(" FROM ");
}

// The name the wrapped rows go by: the one table alias the caller's select list names its
// columns with (SUM(A.TUTAR) then reads the column TUTAR of the rows), else MTH.
QString wrappedRowsName(const QString &selectList)
{
    static const QRegularExpression qualified(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_$]*)\\s*\\.\\s*[A-Za-z_\"]"));
    const KvSqlCode code(selectList);
    QString name;
    for (auto it = qualified.globalMatch(selectList); it.hasNext();) {
        const auto match = it.next();
        if (!code.isSyntax(match.capturedStart(1)))
            continue;
        const QString alias = match.captured(1).toUpper();
        if (!name.isEmpty() && name != alias)
            return QStringLiteral("MTH");
        name = alias;
    }
    return name.isEmpty() ? QStringLiteral("MTH") : name;
}

void aggregate(TKvGenelCmp *self, TKvDataSet *target, TKvDataSet *source, const QString &firstLine,
               const QString &extra)
{
    target->Close();
    target->SetSQLText(source->SQLText());
    self->QueryMathAyarla(target);
    // A statement whose rows are not its table's rows (DISTINCT, GROUP BY, UNION, ...) is read
    // whole, as a row-limited one is: another select list in its place would read the table.
    if (!wrappedWhole(target->SQLLines()) && kvQueryIsWhole(source->SQLText())) {
        QString body = kvSqlWithoutTerminator(kvQueryWithoutOrderBy(source->SQLText()));
        while (!body.isEmpty() && body.back().isSpace())
            body.chop(1);
        target->SetSQLLines({QStringLiteral("SELECT * FROM "), QStringLiteral("( "), body, QStringLiteral(") MTH")});
    }
    for (int i = 0; i < target->ParamCount(); ++i) {
        TKvParam &p = target->Params()[i];
        if (TKvParam *from = source->Params().FindParam(p.Name()))
            p = *from;
    }
    QStringList lines = target->SQLLines();
    if (lines.isEmpty())
        lines << firstLine;
    else if (wrappedWhole(lines)) {
        lines[0] = overWrappedRows(firstLine);
        lines.last() = QStringLiteral(") ") + wrappedRowsName(lines[0]);
    }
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
