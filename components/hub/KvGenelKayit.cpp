// Record navigation of a record card and record counts through count statements.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvIBQuery.h"
#include "KvSqlCode.h"
#include "KvSqlStatementText.h"
#include "LineSplit.h"

#include <QRegularExpression>
#include <QWidget>

#include <memory>

namespace {

qint64 toKey(const QVariant &value)
{
    bool ok = false;
    const qint64 key = value.toLongLong(&ok);
    return ok ? key : 0;
}

QWidget *ownerWindow(QWidget *control) { return control ? control->window() : nullptr; }

// Gives the parameters of the source to the parameters of the same name in the target.
void copyParams(TKvDataSet *source, TKvDataSet *target)
{
    for (int i = 0; i < source->Params().Count(); ++i) {
        const TKvParam &from = source->Params()[i];
        if (TKvParam *to = target->Params().FindParam(from.Name())) {
            to->SetDataType(from.DataType());
            to->SetValue(from.Value());
        }
    }
}

// "WHERE " before a bare condition; nothing before one that already begins with WHERE.
QString countStatement(const QString &tableName, const QString &countExpr, const QString &where)
{
    const QString trimmed = where.trimmed();
    const QString prefix = !trimmed.isEmpty() && trimmed.left(5).toLower() != QLatin1String("where")
                               ? QStringLiteral("WHERE ")
                               : QString();
    return QStringLiteral("SELECT COUNT(%1) FROM %2 %3%4").arg(countExpr, tableName, prefix, where);
}

// The first line of a count query takes the place of the query's select line.
void replaceFirstLine(QStringList &lines, const QString &line)
{
    if (lines.isEmpty())
        lines << line;
    else
        lines[0] = line;
}

// The row-limit clauses (FIRST n, SKIP n, TOP n with a number, a parameter or a bracketed
// expression) that follow SELECT at the start of a line, with a blank after them; empty when
// there are none.
QString rowLimitOf(const QString &selectLine)
{
    static const QRegularExpression limits(
        QStringLiteral("^\\s*SELECT\\s+((?:(?:FIRST|SKIP|TOP)\\s+(?:\\d+|:\\w+|\\([^)]*\\))\\s+)+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = limits.match(selectLine);
    return match.hasMatch() ? match.captured(1).simplified() + QLatin1Char(' ') : QString();
}

// The names of a derived table's columns, " (C1, C2, ...)", one per column of the query's select
// list (the commas outside brackets before its FROM): both databases then take columns without
// names of their own, or with one name twice. Empty when the list holds a star.
QString countColumns(const QString &sql)
{
    const KvSqlCode code(sql);
    const qsizetype select = code.topLevelWord(QLatin1String("SELECT"));
    const qsizetype from = select < 0 ? -1 : code.topLevelWord(QLatin1String("FROM"), select);
    if (from < 0)
        return QString();
    int columns = 1;
    int depth = 0;
    QChar before = QLatin1Char(',');
    for (qsizetype i = select + 6; i < from; ++i) {
        if (!code.isSyntax(i))
            continue;
        const QChar c = sql.at(i);
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c == QLatin1Char(','))
            ++columns;
        else if (depth == 0 && c == QLatin1Char('*') && (before == QLatin1Char(',') || before == QLatin1Char('.')))
            return QString();
        if (!c.isSpace())
            before = c;
    }
    // (the list's first column follows SELECT and its row limits: a star there follows a blank)
    static const QRegularExpression leadingStar(QStringLiteral("^\\s*(?:(?:FIRST|SKIP|TOP)\\s+\\S+\\s+|DISTINCT\\s+|ALL\\s+)*\\*"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (leadingStar.match(QStringView(sql).mid(select + 6, from - select - 6)).hasMatch())
        return QString();
    QStringList names;
    for (int i = 1; i <= columns; ++i)
        names << QStringLiteral("C%1").arg(i);
    return QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", ")));
}

// A count of the rows a query returns, the query whole inside: "SELECT COUNT(*) FROM (" ...
// ") CNT (C1, ...)". An ORDER BY at its end goes unless a row limit needs it (SQL Server takes
// none in a derived table without TOP).
QString wholeCount(const QString &sql, bool limited)
{
    QString body = kvSqlWithoutTerminator(limited ? sql : kvQueryWithoutOrderBy(sql));
    while (!body.isEmpty() && body.back().isSpace())
        body.chop(1);
    return QStringLiteral("SELECT COUNT(*) FROM (\n") + body + QStringLiteral("\n) CNT") + countColumns(body);
}

// The count's low 32 bits, as the platform's integer conversion of the value gives them.
int lowInt(qint64 value) { return int(quint32(quint64(value))); }

} // namespace

bool kvQueryIsWhole(const QString &sql)
{
    const KvSqlCode code(sql);
    const qsizetype select = code.topLevelWord(QLatin1String("SELECT"));
    if (select < 0)
        return false;
    for (const char *word : {"GROUP", "HAVING", "UNION", "EXCEPT", "INTERSECT"})
        if (code.topLevelWord(QLatin1String(word)) >= 0)
            return true;
    static const QRegularExpression distinct(
        QStringLiteral("^\\s*(?:(?:FIRST|SKIP|TOP)\\s+(?:\\d+|:\\w+|\\([^)]*\\))\\s+)*DISTINCT\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (distinct.match(QStringView(sql).mid(select + 6)).hasMatch())
        return true;
    const qsizetype from = code.topLevelWord(QLatin1String("FROM"), select);
    for (const char *word : {"COUNT", "SUM", "MIN", "MAX", "AVG", "LIST"}) {
        const qsizetype at = code.topLevelWord(QLatin1String(word), select);
        if (at >= 0 && (from < 0 || at < from))
            return true;
    }
    return false;
}

QString kvQueryWithoutOrderBy(const QString &sql)
{
    const KvSqlCode code(sql);
    for (qsizetype order = code.topLevelWord(QLatin1String("ORDER")); order >= 0;
         order = code.topLevelWord(QLatin1String("ORDER"), order + 5)) {
        if (code.topLevelWord(QLatin1String("BY"), order + 5) >= 0
            && QStringView(sql).mid(order + 5).trimmed().startsWith(QLatin1String("BY"), Qt::CaseInsensitive))
            return sql.left(order);
    }
    return sql;
}


// ---- record navigation ----------------------------------------------------------------------------

void TKvGenelCmp::DsPriorNext(TKvDataSet *ListDS, TKvDataSet *CardDS, QObject *Button, QObject *BtnFirst,
                              QObject *BtnLast, QObject *BtnPrior, QObject *BtnNext, QWidget *PriorCtrl,
                              QWidget *NextCtrl, const QString &TableName, const QString &KeyField,
                              const QString &Where)
{
    const auto firstRecord = [&] { MesajBilgi(_(QStringLiteral("Şu an ilk kayıttasınız.")), MesajTipi, PriorCtrl); };
    const auto lastRecord = [&] { MesajBilgi(_(QStringLiteral("Şu an son kayıttasınız.")), MesajTipi, NextCtrl); };

    if (DsKontrol(CardDS, 0)) {
        MesajBilgi(_(QStringLiteral("Öncelikle kaydı tamamlayınız.")), MesajTipi, ownerWindow(PriorCtrl));
        return;
    }

    if (ListDS && ListDS->parent()) {
        const auto openByKey = [&] { DataSetAcInt(CardDS, {ListDS->FieldByName(KeyField)->AsLargeInt()}); };
        if (Button == BtnPrior) {
            if (ListDS->Bof()) {
                firstRecord();
            } else {
                ListDS->Prior();
                openByKey();
            }
        } else if (Button == BtnNext) {
            if (ListDS->Eof()) {
                lastRecord();
            } else {
                ListDS->Next();
                openByKey();
            }
        } else if (Button == BtnFirst) {
            ListDS->First();
            openByKey();
        } else if (Button == BtnLast) {
            ListDS->Last();
            openByKey();
        }
        return;
    }

    auto *ibCard = qobject_cast<TKvIBDataSet *>(CardDS);
    auto *adCard = qobject_cast<TKvAdQuery *>(CardDS);
    if (!ibCard && !adCard)
        throw EDatabaseError(QStringLiteral("Invalid class typecast"));

    const auto currentKey = [&] { return QString::number(CardDS->FieldByName(KeyField)->AsLargeInt()); };
    QString sql = QStringLiteral("SELECT FIRST 1 %1 FROM %2").arg(KeyField, TableName);
    if (Button == BtnFirst)
        sql += QStringLiteral(" WHERE 1=1 %1 ORDER BY %2").arg(Where, KeyField);
    else if (Button == BtnLast)
        sql += QStringLiteral(" WHERE 1=1 %1 ORDER BY %2 DESC").arg(Where, KeyField);
    else if (Button == BtnPrior)
        sql += QStringLiteral(" WHERE %1<%2 %3").arg(KeyField, currentKey(), Where) + QStringLiteral(" ORDER BY ")
               + KeyField + QStringLiteral(" DESC");
    else
        sql += QStringLiteral(" WHERE %1>%2 %3").arg(KeyField, currentKey(), Where) + QStringLiteral(" ORDER BY ")
               + KeyField;

    QVariant value;
    if (ibCard) {
        std::unique_ptr<TKvIBSQL> ibsql(new TKvIBSQL(this));
        ibsql->SetDatabase(ibCard->Database());
        ibsql->SetTransaction(ibCard->Transaction());
        SQLCalistirIB1(ibsql.get(), sql, 0, true, false, value);
    } else {
        SQLCalistir1(adCard->Connection(), sql, 0, value);
    }
    const qint64 key = toKey(value);
    if (key > 0) {
        if (ibCard)
            DataSetAcIntIB(CardDS, {key});
        else
            DataSetAcInt(CardDS, {key});
    } else if (Button == BtnPrior) {
        firstRecord();
    } else {
        lastRecord();
    }
}

// ---- record counts -----------------------------------------------------------------------------------

int TKvGenelCmp::KayitSayisiAl1(TKvAdQuery *Query, const QString &TableName, const QString &CountExpr)
{
    int result = -1;
    try {
        std::unique_ptr<TKvAdQuery> count(QueryCreate(Query->Connection(), QString(), false));
        if (kvQueryIsWhole(Query->SQLText())) {
            count->SetSQLText(wholeCount(Query->SQLText(), IsSQLFirst(Query->SQLText())));
            copyParams(Query, count.get());
            count->Open();
            return lowInt(count->Fields(0)->AsLargeInt());
        }
        count->SetSQLLines(Query->SQLLines());
        QueryMathAyarla(count.get());
        const QString table = IsSQLFirst(count->SQLText()) ? QString() : TableName;
        QStringList lines = count->SQLLines();
        replaceFirstLine(lines, QStringLiteral("SELECT COUNT(") + CountExpr + QStringLiteral(") FROM ") + table);
        count->SetSQLLines(lines);
        copyParams(Query, count.get());
        count->Open();
        result = lowInt(count->Fields(0)->AsLargeInt());
    } catch (const std::exception &) {
        result = -1;
    }
    return result;
}

int TKvGenelCmp::KayitSayisiAl2(TKvConnection *Connection, const QString &TableName, const QString &CountExpr,
                                const QString &Where, int Default)
{
    QVariant value;
    SQLCalistir1(Connection, countStatement(TableName, CountExpr, Where), Default, value);
    // The count as an integer: one beyond 32 bits raises the conversion error, never cut.
    return VarToInteger(value, Default);
}

int TKvGenelCmp::KayitSayisiAlIB1(TKvDataSet *DataSet, const QString &TableName, const QString &CountExpr)
{
    if (!qobject_cast<TKvIBQuery *>(DataSet) && !qobject_cast<TKvIBDataSet *>(DataSet))
        return -1;
    int result = -1;
    try {
        std::unique_ptr<TKvIBQuery> count(QueryCreateIB(DataSet->Connection(), QString(), false));
        if (kvQueryIsWhole(DataSet->SQLText())) {
            count->SetSQLText(wholeCount(DataSet->SQLText(), IsSQLFirst(DataSet->SQLText())));
            copyParams(DataSet, count.get());
            count->Open();
            return lowInt(count->Fields(0)->AsLargeInt());
        }
        count->SetSQLLines(DataSet->SQLLines());
        QueryMathAyarlaIB(count.get());
        const QString table = IsSQLFirst(count->SQLText()) ? QString() : TableName;
        QStringList lines = count->SQLLines();
        if (count->SQLText().contains(QLatin1String("FROM ("))) {
            // A derived table written on one line: the whole statement goes inside the count.
            lines.insert(0, QStringLiteral("SELECT COUNT (%1) FROM (").arg(CountExpr));
            lines.append(QStringLiteral(") CNT"));
        } else {
            replaceFirstLine(lines, QStringLiteral("SELECT COUNT(") + CountExpr + QStringLiteral(") FROM ") + table);
        }
        count->SetSQLLines(lines);
        copyParams(DataSet, count.get());
        count->Open();
        result = lowInt(count->Fields(0)->AsLargeInt());
    } catch (const std::exception &) {
        result = -1;
    }
    return result;
}

int TKvGenelCmp::KayitSayisiAlIB2(TKvIBSQL *IBSQL, const QString &TableName, const QString &CountExpr,
                                  const QString &Where, int Default)
{
    QVariant value;
    SQLCalistirIB1(IBSQL, countStatement(TableName, CountExpr, Where), Default, true, false, value);
    return VarToInteger(value, Default); // as KayitSayisiAl2
}

void TKvGenelCmp::KayitSayisiAlBase(const QString &SQL, const QString &CountField, QString &Text)
{
    QStringList lines = kv::splitLines(SQL, kv::LineSplit::AsStringList);
    if (lines.isEmpty()) {
        Text.clear();
        return;
    }
    const QString all = lines.join(QLatin1Char('\n'));
    const bool dropOrderBy =
        DatabaseType == dbtFirebird
            ? !all.contains(QLatin1String(" FIRST ")) && !all.contains(QLatin1String(" ROWS "))
                  && all.contains(QLatin1String("ORDER BY"))
            : !all.contains(QLatin1String(" TOP ")) && all.contains(QLatin1String(" ORDER BY"));
    if (dropOrderBy) {
        // (a line of a string literal or comment that reads ORDER BY stays)
        const std::vector<bool> code = kvSqlCodeLines(lines);
        for (int i = int(lines.size()) - 1; i >= 0; --i)
            if (lines.at(i).left(8).trimmed() == QLatin1String("ORDER BY") && code[size_t(i)])
                lines.removeAt(i);
    }
    if (lines.isEmpty()) {
        Text.clear();
        return;
    }

    const QString query = lines.join(QLatin1Char('\n'));
    if (kvQueryIsWhole(query)) {
        Text = wholeCount(query, !dropOrderBy);
        return;
    }

    // The select list of the query gives way to the count field: everything before the
    // query's own FROM, the first one outside brackets, literals and comments in any letter
    // case (a sub-select in the select list has a FROM of its own). A row limit right after
    // SELECT stays, so that the count is the count of the rows the query returns.
    const qsizetype from = kvSqlTopLevelWord(query, QLatin1String("FROM"));
    const QString counted = QStringLiteral("SELECT %1%2 %3")
                                .arg(rowLimitOf(lines.at(0)), CountField, from >= 0 ? query.mid(from) : query);

    const qsizetype point = CountField.indexOf(QLatin1Char('.'));
    const QString column = point >= 0 ? CountField.mid(point + 1) : CountField;
    Text = QStringLiteral("SELECT COUNT(CNT.%1) FROM (\n").arg(column) + counted + QStringLiteral("\n) CNT");
}

qint64 TKvGenelCmp::KayitSayisiAlIB3(TKvDataSet *DataSet, const QString &CountField)
{
    if (!qobject_cast<TKvIBQuery *>(DataSet) && !qobject_cast<TKvIBDataSet *>(DataSet))
        return -1;
    const QString sql = DataSet->SQLText();
    if (sql.trimmed().isEmpty())
        return -1;
    QString text;
    KayitSayisiAlBase(sql, CountField, text);
    try {
        std::unique_ptr<TKvIBQuery> count(new TKvIBQuery(this));
        count->SetDatabase(DataSet->Connection());
        count->SetTransaction(DataSet->Transaction());
        count->SetSQLText(text);
        copyParams(DataSet, count.get());
        count->Open();
        return count->Fields(0)->AsLargeInt();
    } catch (const std::exception &) {
        return -1;
    }
}
