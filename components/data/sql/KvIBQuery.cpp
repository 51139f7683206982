#include "KvIBQuery.h"

#include "Application.h"
#include "KvSQLMarkers.h"
#include "KvSqlScript.h"
#include "KvSqlStatementText.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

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

void TKvIBSQL::ExecQuery()
{
    Close();
    if (!m_database)
        throw EDatabaseError(QStringLiteral("Database not assigned"));
    m_database->Open();
    QSqlQuery query(m_database->Database());
    query.setForwardOnly(true);
    if (!query.exec(m_sql))
        throw EDatabaseError(TKvConnection::ErrorText(query.lastError()));
    m_open = true;
    m_rowsAffected = kvSqlChangesRows(m_sql) ? query.numRowsAffected() : -1;
    // An EXECUTE BLOCK without output is reported as a select with no columns; fetching
    // from it crashes the driver.
    if (query.isSelect() && query.record().count() > 0) {
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            m_names << record.fieldName(i);
        if (query.next()) {
            m_hasRow = true;
            for (int i = 0; i < record.count(); ++i) {
                QVariant v = query.value(i);
                // CHAR columns come back padded with blanks.
                if ((record.field(i).typeID() & ~1) == 452 && v.typeId() == QMetaType::QString) {
                    QString text = v.toString();
                    while (text.endsWith(QLatin1Char(' ')))
                        text.chop(1);
                    v = text;
                }
                m_values << v;
            }
        } else {
            for (int i = 0; i < record.count(); ++i)
                m_values << QVariant();
        }
    }
    query.finish();
}

void TKvIBSQL::Close()
{
    m_open = false;
    m_hasRow = false;
    m_names.clear();
    m_values.clear();
}
