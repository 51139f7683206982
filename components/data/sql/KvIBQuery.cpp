#include "KvIBQuery.h"

#include "Application.h"
#include "KvDataSetBinding.h"
#include "KvDataSet_p.h"
#include "KvFloatText.h"
#include "KvSQLMarkers.h"
#include "KvSqlScript.h"
#include "KvSqlStatementText.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

#include <cmath>
#include <memory>

TKvIBQuery::TKvIBQuery(QObject *owner) : TKvDataSet(owner)
{
    // Handlers assigned before creation would run after the query's own; none exist here.
    m_previousBeforeOpen = BeforeOpen;
    m_previousAfterOpen = AfterOpen;
    BeforeOpen = [this](TKvDataSet *) { beforeOpen(); };
    AfterOpen = [this](TKvDataSet *dataSet) {
        if (m_previousAfterOpen)
            m_previousAfterOpen(dataSet);
    };
}

TKvIBQuery::~TKvIBQuery() = default;

void TKvIBQuery::beforeOpen()
{
    QString sql = SQLText();
    StripMarkers(sql);
    if (sql != SQLText())
        SetSQLText(sql);
    // Parameter values are data, never SQL: they reach the server exactly as given.
    if (kvSqlDebugOn()) {
        QStringList lines = SQLLines();
        if (Params().Count() > 0) {
            lines << QStringLiteral("//Parameters");
            for (int i = 0; i < Params().Count(); ++i)
                lines << Params()[i].AsString();
        }
        QString text;
        for (const QString &line : std::as_const(lines))
            text += line + QLatin1Char('\n');
        kvSqlDebugWrite(QStringLiteral("sqlquery.txt"), text);
    }
    if (m_previousBeforeOpen)
        m_previousBeforeOpen(this);
}

// ---- TKvIBSQL ----------------------------------------------------------------------------------------

TKvTransaction *TKvIBSQL::Transaction() const
{
    if (m_transaction)
        return m_transaction;
    return m_database ? m_database->Transaction() : nullptr;
}

namespace {

// A column of scaled integers: NUMERIC or DECIMAL with a fraction, which the driver gives as a
// double.
bool isExactColumn(const QSqlField &column)
{
    const int type = column.typeID() & ~1;
    return column.metaType().id() == QMetaType::Double
           && (type == kv::dataset::FB_SHORT || type == kv::dataset::FB_LONG || type == kv::dataset::FB_INT64);
}

// The value of an exact column as the data set's fields keep it: exact decimal text. The text of
// an exact read carries every digit; a double of a column of 32 bits or less does too.
QVariant exactValue(const QVariant &value)
{
    if (value.isNull())
        return value;
    QString decimal;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        if (KvDecimalFromText(value.toString(), decimal))
            return decimal;
        return value;
    }
    const double d = value.toDouble();
    return std::isfinite(d) ? QVariant(KvDecimalFromDouble(d)) : value;
}

} // namespace

void TKvIBSQL::ExecQuery()
{
    Close();
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    m_database->Open();
    if (m_database->RunTransactionStep(m_sql)) { // the host's own COMMIT or ROLLBACK
        m_rowsAffected = -1;
        return;
    }
    const bool firebird = m_database->IsFirebird();
    QSqlQuery query(m_database->Database());
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // A select is read the way the data set reads one: its exact numbers wider than a double
    // through a read of their own that gives them as text (see KvDataSetBinding.h). Other
    // statements run as written (an EXECUTE BLOCK's ":NAME" are its own variables).
    QSqlRecord original;
    std::unique_ptr<QSqlQuery> exact;
    QSqlQuery *run = &query;
    if (kv::dataset::isSelectStatement(m_sql)) {
        if (!kv::dataset::prepareBound(query, m_sql, {}, {}, firebird))
            throw EDatabaseError(TKvConnection::ErrorText(query.lastError()));
        if (firebird)
            exact = kv::dataset::prepareExactRead(query, {}, {}, original);
        if (exact)
            run = exact.get();
        if (!run->exec())
            throw EDatabaseError(TKvConnection::ErrorText(run->lastError()));
    } else if (!query.exec(m_sql)) {
        throw EDatabaseError(TKvConnection::ErrorText(query.lastError()));
    }
    m_open = true;
    m_rowsAffected = kvSqlChangesRows(m_sql) ? run->numRowsAffected() : -1;
    // An EXECUTE BLOCK without output is reported as a select with no columns; fetching
    // from it crashes the driver.
    if (run->isSelect() && run->record().count() > 0) {
        const QSqlRecord record = original.isEmpty() ? run->record() : kv::dataset::exactColumns(run->record(), original);
        for (int i = 0; i < record.count(); ++i)
            m_names << record.fieldName(i);
        if (run->next()) {
            m_hasRow = true;
            for (int i = 0; i < record.count(); ++i) {
                QVariant v = run->value(i);
                // CHAR columns come back padded with blanks.
                if ((record.field(i).typeID() & ~1) == kv::dataset::FB_TEXT && v.typeId() == QMetaType::QString) {
                    QString text = v.toString();
                    while (text.endsWith(QLatin1Char(' ')))
                        text.chop(1);
                    v = text;
                } else if (isExactColumn(record.field(i))) {
                    v = exactValue(v);
                }
                m_values << v;
            }
        } else {
            for (int i = 0; i < record.count(); ++i)
                m_values << QVariant();
        }
    }
    run->finish();
}

void TKvIBSQL::Close()
{
    m_open = false;
    m_hasRow = false;
    m_names.clear();
    m_values.clear();
}
