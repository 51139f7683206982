#pragma once
// A database connection and its transaction. The two stay in one header because they are
// never used apart: only a connection creates a transaction (its one and only), and a
// transaction works on nothing but the connection that made it.
#include "KvErrors.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QSqlError;
class TKvConnection;

// Which of the two data-access packs a connection stands for: the dialect-translating pack
// for Firebird and SQL Server, or the Firebird-only pack.
enum class TKvPack : int { AnyDAC = 0, IBX = 1 };

// ---------------------------------------------------------------------------------------------
// The transaction of a connection. Qt keeps one transaction per connection, so a connection
// owns exactly one of these; Qt's drivers know no commit retaining, so the retaining forms
// are a commit (or roll-back) followed at once by a new transaction.
class TKvTransaction : public QObject
{
    Q_OBJECT
public:
    // database is not owned and must outlive the transaction (the connection passes itself as
    // both database and parent).
    explicit TKvTransaction(TKvConnection *database, QObject *parent = nullptr);

    // The connection the transaction works on; not owned, never null for a connection's own.
    TKvConnection *DefaultDatabase() const { return m_database; }
    bool Active() const { return m_active; }
    // Each of these raises EDatabaseError: starting one that is active or on a connection that
    // is not connected, ending one that is not active, or with the driver's text when the
    // server refuses. A failed commit or roll-back leaves the transaction inactive.
    // Commit and Rollback first read the connection's open cursors to their end (see
    // TKvConnection::HoldCursor); when one cannot be read, they raise its error and the
    // transaction stays as it was.
    void StartTransaction();
    void Commit();
    void Rollback();
    void CommitRetaining();   // commit, then start a new transaction at once
    void RollbackRetaining(); // roll back, then start a new transaction at once

private:
    friend class TKvConnection;
    TKvConnection *m_database;
    bool m_active = false;
};

// ---------------------------------------------------------------------------------------------
// A database connection. Driver id "IB" (Firebird through QIBASE) or "MSSQL" (SQL Server
// through QODBC and FreeTDS). Parameters use the data-access pack's names:
//   Database, Server, Port, User_Name, Password, CharacterSet, ODBCDriver, LoginTimeout.
// A Firebird connection without Server opens the database file through the embedded engine.
class TKvConnection : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString DriverName READ DriverName WRITE SetDriverName)
    Q_PROPERTY(bool Connected READ Connected WRITE SetConnected)
public:
    // owner is the Qt parent (it deletes the connection); a connection closes itself when
    // deleted.
    explicit TKvConnection(QObject *owner = nullptr, TKvPack pack = TKvPack::AnyDAC);
    ~TKvConnection() override;

    TKvPack Pack() const { return m_pack; }
    void SetPack(TKvPack pack) { m_pack = pack; }
    QString DriverName() const { return m_driverName; }
    void SetDriverName(const QString &driverId); // closes the connection when the id changes
    bool IsFirebird() const { return m_driverName != QLatin1String("MSSQL"); }

    QMap<QString, QString> &Params() { return m_params; }
    const QMap<QString, QString> &Params() const { return m_params; }
    QString Param(const QString &name) const { return m_params.value(name); }
    void SetParam(const QString &name, const QString &value) { m_params[name] = value; }

    bool Connected() const;
    void SetConnected(bool connected); // as Open and Close
    // Raises EDatabaseError with the driver's text when the driver is missing or the database
    // does not open; the connection then stays closed. Opening an open connection does nothing.
    void Open();
    void Close(); // rolls back an active transaction; never fails

    // The connection's transaction: owned by the connection, never null.
    TKvTransaction *Transaction() const { return m_transaction; }

    // Runs a statement directly, without parameters or result (the pack's ExecSQL on a
    // connection), opening the connection first; returns the rows changed, -1 for a
    // statement that changes no rows. Raises EDatabaseError. A COMMIT or ROLLBACK (see
    // kvSqlTransactionStep) ends the connection's transaction through Transaction(), so that
    // Active() says what the server has; a statement that would start a transaction of its own
    // (SET TRANSACTION, BEGIN TRAN) raises without running.
    int ExecSQL(const QString &sql);
    // When sql is a COMMIT or ROLLBACK (see kvSqlTransactionStep), ends the connection's
    // transaction through Transaction() as ExecSQL does (nothing when it is not active) and
    // returns true; false for any other statement, which it leaves to the caller to run. A
    // statement that would start a transaction of its own raises EDatabaseError; so does a
    // commit or roll-back the server refuses. The connection must be open. Every runner of a
    // host's statement asks this first, so that the transaction object and the server agree.
    bool RunTransactionStep(const QString &sql);

    // The Qt connection behind this one (valid while connected).
    QSqlDatabase Database() const;
    QString ConnectionName() const { return m_connectionName; }

    // Primary-key field names of a table, from the database's catalogue (cached); none when
    // the connection is closed or the table has no primary key.
    QStringList PrimaryKeyFields(const QString &table);

    // The text of a Qt SQL error as the data-access packs report it.
    static QString ErrorText(const QSqlError &error);

    // Cursors that are still open on the connection: a data set that has not read all its rows
    // yet holds one. Ending the transaction or closing the connection would cut them off, so
    // before a commit, a roll-back or a close every held cursor is read to its end (readToEnd,
    // which releases the hold). holder is not owned and must release its hold before it goes;
    // holding again replaces the holder's reader.
    void HoldCursor(QObject *holder, std::function<void()> readToEnd);
    void ReleaseCursor(QObject *holder);
    bool HoldsCursors() const { return !m_cursors.empty(); }
    // Reads every held cursor to its end; raises the first reader's error (the cursors before
    // it are read, it is given up, the later ones are still held).
    void ReadOpenCursors();

signals:
    void AfterConnect();
    void AfterDisconnect();

private:
    void openFirebird(QSqlDatabase &db);
    void openSqlServer(QSqlDatabase &db);

    TKvPack m_pack;
    QString m_driverName = QStringLiteral("IB");
    QMap<QString, QString> m_params;
    QString m_connectionName;
    TKvTransaction *m_transaction;
    QHash<QString, QStringList> m_primaryKeys;
    struct HeldCursor {
        QPointer<QObject> holder;
        std::function<void()> readToEnd;
    };
    std::vector<HeldCursor> m_cursors;
};
