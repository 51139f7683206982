#pragma once
// The Firebird-only pack: TKvIBQuery (a query that removes the dialect-marker sections
// "#001".."#004" before it opens), TKvIBDataSet (a data set with a select statement) and
// TKvIBSQL (one statement, its first result row). They work on a TKvConnection whose pack is
// TKvPack::IBX and on its transaction.
#include "KvDataSet.h"

class TKvIBQuery : public TKvDataSet
{
    Q_OBJECT
public:
    explicit TKvIBQuery(QObject *owner = nullptr);
    ~TKvIBQuery() override;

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
    explicit TKvIBDataSet(QObject *owner = nullptr) : TKvDataSet(owner) {}
    QString SelectSQL() const { return SQLText(); }
    void SetSelectSQL(const QString &sql) { SetSQLText(sql); }
    TKvConnection *Database() const { return Connection(); }
    void SetDatabase(TKvConnection *database) { SetConnection(database); }
};

// One statement run in a transaction; a select keeps its first row.
class TKvIBSQL : public QObject
{
    Q_OBJECT
public:
    explicit TKvIBSQL(QObject *owner = nullptr) : QObject(owner) {}

    TKvConnection *Database() const { return m_database; }
    void SetDatabase(TKvConnection *database) { m_database = database; }
    TKvTransaction *Transaction() const;
    void SetTransaction(TKvTransaction *transaction) { m_transaction = transaction; }
    QString SQL() const { return m_sql; }
    void SetSQL(const QString &sql) { Close(); m_sql = sql; }

    void ExecQuery(); // raises EDatabaseError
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
