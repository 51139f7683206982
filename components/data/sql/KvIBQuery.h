#pragma once
// The Firebird-only pack: TKvIBQuery (a query that removes the dialect-marker sections
// "#001".."#004" from its SQL text before it opens; parameter values stay exactly as given),
// TKvIBDataSet (a data set with a select statement) and TKvIBSQL (one statement, its first
// result row). They work on a TKvConnection whose pack is
// TKvPack::IBX and on its transaction.
#include "KvDataSet.h"

class TKvIBQuery : public TKvDataSet
{
    Q_OBJECT
public:
    // owner is the Qt parent and owns the query.
    explicit TKvIBQuery(QObject *owner = nullptr);
    ~TKvIBQuery() override;

    // The connection, as Connection(): not owned, null when none is set.
    TKvConnection *Database() const { return Connection(); }
    void SetDatabase(TKvConnection *database) { SetConnection(database); }

private:
    void beforeOpen();
    TDataSetNotifyEvent m_previousBeforeOpen;
    TDataSetNotifyEvent m_previousAfterOpen;
};

// A data set whose statement is its select statement (SelectSQL).
class TKvIBDataSet : public TKvDataSet
{
    Q_OBJECT
public:
    explicit TKvIBDataSet(QObject *owner = nullptr) : TKvDataSet(owner) {} // owner: the Qt parent
    QString SelectSQL() const { return SQLText(); }
    void SetSelectSQL(const QString &sql) { SetSQLText(sql); }
    // The connection, as Connection(): not owned, null when none is set.
    TKvConnection *Database() const { return Connection(); }
    void SetDatabase(TKvConnection *database) { SetConnection(database); }
};

// One statement run in a transaction; a select keeps its first row as the data set reads it:
// CHAR values without their trailing blanks, exact numbers (NUMERIC, DECIMAL with a fraction)
// as exact decimal text with every digit ("922337203685477.5807"; see KvDataSetBinding.h).
class TKvIBSQL : public QObject
{
    Q_OBJECT
public:
    explicit TKvIBSQL(QObject *owner = nullptr) : QObject(owner) {} // owner: the Qt parent

    // The connection is not owned; a deleted one is forgotten (null then).
    TKvConnection *Database() const { return m_database; }
    void SetDatabase(TKvConnection *database) { m_database = database; }
    // The transaction set, else the connection's; null when there is neither. Not owned.
    TKvTransaction *Transaction() const;
    void SetTransaction(TKvTransaction *transaction) { m_transaction = transaction; }
    QString SQL() const { return m_sql; }
    void SetSQL(const QString &sql) { Close(); m_sql = sql; }

    // Opens the connection and runs the statement. Raises EDatabaseError when no database is
    // set, the connection does not open or the statement fails; the statement is closed then.
    // A COMMIT or ROLLBACK goes through the database's transaction object
    // (TKvConnection::RunTransactionStep).
    void ExecQuery();
    void Close();
    bool Open() const { return m_open; }
    int FieldCount() const { return int(m_names.size()); }
    QVariant Fields(int index) const { return m_values.value(index); }
    QString FieldName(int index) const { return m_names.value(index); }
    bool Eof() const { return !m_hasRow; }
    int RowsAffected() const { return m_rowsAffected; }

private:
    QPointer<TKvConnection> m_database;
    QPointer<TKvTransaction> m_transaction;
    QString m_sql;
    bool m_open = false;
    bool m_hasRow = false;
    QStringList m_names;
    QVariantList m_values;
    int m_rowsAffected = -1;
};
