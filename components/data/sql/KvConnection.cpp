/*
 * Opens and runs statements on a Firebird database through Qt's QIBASE driver or on SQL Server
 * through QODBC, and keeps the one transaction object of each connection in step with the server.
 * Each connection registers its own entry in Qt's connection registry under a name numbered per
 * process; Open, Close, Database and Connected all reach the Qt connection only through that name.
 * The transaction only flips its active flag around the driver's transaction calls, and the
 * connection clears that flag whenever it opens or closes. Before a commit, a roll-back or a
 * close, the data sets' held cursors are read to their end. ExecSQL and RunTransactionStep hand a
 * COMMIT or ROLLBACK to the transaction object instead of sending it to the server.
 */
#include "KvConnection.h"

#include "KvSqlStatementText.h"

#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>

#include <atomic>

// ---- transaction ------------------------------------------------------------------------------

TKvTransaction::TKvTransaction(TKvConnection *database, QObject *parent)
    : QObject(parent), m_database(database)
{
}

void TKvTransaction::StartTransaction()
{
    // The checks come in this order, so starting twice fails with "Transaction is active" even
    // when the connection has since dropped.
    if (m_active)
        throw EDatabaseError(QStringLiteral("Transaction is active"));
    if (!m_database || !m_database->Connected())
        throw EDatabaseError(QStringLiteral("Database not assigned or not connected"));
    QSqlDatabase db = m_database->Database();
    if (!db.transaction())
        throw EDatabaseError(TKvConnection::ErrorText(db.lastError()));
    // Set only after the driver agreed, so a refused start leaves the transaction inactive and it
    // can be started again.
    m_active = true;
}

void TKvTransaction::Commit()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    // This runs while m_active is still true; if a reader raises, the error leaves Commit before
    // anything changes, and the transaction stays active.
    m_database->ReadOpenCursors();
    QSqlDatabase db = m_database->Database();
    // Cleared before the driver call, so a commit the server refuses still leaves the transaction
    // inactive, as the header promises.
    m_active = false;
    if (!db.commit())
        throw EDatabaseError(TKvConnection::ErrorText(db.lastError()));
}

void TKvTransaction::Rollback()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Transaction is not active"));
    // As in Commit: the cursors are read while the transaction is still marked active, so a
    // failing reader leaves it untouched.
    m_database->ReadOpenCursors();
    QSqlDatabase db = m_database->Database();
    m_active = false;
    if (!db.rollback())
        throw EDatabaseError(TKvConnection::ErrorText(db.lastError()));
}

void TKvTransaction::CommitRetaining()
{
    // When Commit raises, no new transaction is started; when StartTransaction raises, the commit
    // has already happened and the transaction stays inactive.
    Commit();
    StartTransaction();
}

void TKvTransaction::RollbackRetaining()
{
    Rollback();
    StartTransaction();
}

// ---- connection ---------------------------------------------------------------------------------

namespace {
// Atomic so that connections made on different threads still get distinct registry names; the
// first connection is "kvconnection_1".
std::atomic<int> g_connectionNumber{0};

// An ODBC connection-string value in braces, so that ";" and "}" in it stay harmless.
QString odbcValue(const QString &value)
{
    // Each "}" is doubled so the value cannot close its braces early: "a}b" becomes "{a}}b}".
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}
} // namespace

TKvConnection::TKvConnection(QObject *owner, TKvPack pack)
    : QObject(owner), m_pack(pack),
      m_connectionName(QStringLiteral("kvconnection_%1").arg(++g_connectionNumber)),
      m_transaction(new TKvTransaction(this, this))
{
}

TKvConnection::~TKvConnection()
{
    // Close has to run first, because removing the registry entry while the Qt connection is still
    // open would leave it without its rollback.
    Close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void TKvConnection::SetDriverName(const QString &driverId)
{
    if (driverId == m_driverName)
        return;
    Close();
    m_driverName = driverId;
    // Dropping the registry entry makes the next Open add a new entry with the driver that matches
    // the new id.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool TKvConnection::Connected() const
{
    // The contains check comes first; the false argument to database() keeps this check from
    // opening the connection.
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TKvConnection::SetConnected(bool connected)
{
    if (connected)
        Open();
    else
        Close();
}

QSqlDatabase TKvConnection::Database() const { return QSqlDatabase::database(m_connectionName, false); }

void TKvConnection::Open()
{
    if (Connected())
        return;
    // A registry entry left over from an earlier failed or changed setup is dropped, because
    // addDatabase needs the name to be free.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    // Any driver id other than "MSSQL" counts as Firebird, including an empty one.
    const bool sqlServer = !IsFirebird();
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlServer ? QStringLiteral("QODBC") : QStringLiteral("QIBASE"),
                                                m_connectionName);
    if (!db.isValid())
        throw EDatabaseError(QStringLiteral("The database driver for %1 is not available").arg(m_driverName));
    if (sqlServer)
        openSqlServer(db);
    else
        openFirebird(db);
    if (!db.open()) {
        const QString text = ErrorText(db.lastError());
        // The local handle is released before removeDatabase, because Qt warns when a connection
        // is removed while a handle to it is still in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw EDatabaseError(text);
    }
    // A fresh session has no transaction on the server, so a flag left over from an earlier
    // session is cleared.
    m_transaction->m_active = false;
    emit AfterConnect();
}

void TKvConnection::openFirebird(QSqlDatabase &db)
{
    const QString server = Param(QStringLiteral("Server"));
    if (!server.isEmpty())
        db.setHostName(server);
    const int port = Param(QStringLiteral("Port")).toInt();
    if (port > 0)
        db.setPort(port);
    db.setDatabaseName(Param(QStringLiteral("Database")));
    const QString user = Param(QStringLiteral("User_Name"));
    // SYSDBA is used when User_Name is empty or missing.
    db.setUserName(user.isEmpty() ? QStringLiteral("SYSDBA") : user);
    db.setPassword(Param(QStringLiteral("Password")));
    QString charSet = Param(QStringLiteral("CharacterSet"));
    if (charSet.isEmpty())
        charSet = QStringLiteral("UTF8");
    // With no CharacterSet parameter this gives "ISC_DPB_LC_CTYPE=UTF8".
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=") + charSet);
}

void TKvConnection::openSqlServer(QSqlDatabase &db)
{
    QString driver = Param(QStringLiteral("ODBCDriver"));
    if (driver.isEmpty())
        driver = QStringLiteral("FreeTDS");
    QString server = Param(QStringLiteral("Server"));
    QString port = Param(QStringLiteral("Port"));
    // "HOST\INSTANCE" names an instance; FreeTDS reaches a plain host on port 1433.
    QStringList parts{QStringLiteral("DRIVER=") + odbcValue(driver), QStringLiteral("SERVER=") + odbcValue(server)};
    if (!port.isEmpty())
        parts << QStringLiteral("PORT=") + port;
    // Example: Server "db", Database "main" and the default driver give
    // "DRIVER={FreeTDS};SERVER={db};DATABASE={main};UID={...};PWD={...};TDS_Version=7.4;ClientCharset=UTF-8".
    // Port is added only when it is given, and it is not braced.
    parts << QStringLiteral("DATABASE=") + odbcValue(Param(QStringLiteral("Database")))
          << QStringLiteral("UID=") + odbcValue(Param(QStringLiteral("User_Name")))
          << QStringLiteral("PWD=") + odbcValue(Param(QStringLiteral("Password")))
          << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    db.setDatabaseName(parts.join(QLatin1Char(';')));
    // A missing, non-numeric, zero or negative LoginTimeout converts to 0 or less here and falls
    // back to 15 seconds.
    int timeout = Param(QStringLiteral("LoginTimeout")).toInt();
    if (timeout <= 0)
        timeout = 15;
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeout));
}

void TKvConnection::Close()
{
    // The open cursors go with the connection: what they still hold is read first. A cursor
    // that cannot be read is given up; its data set keeps the rows it has.
    while (HoldsCursors()) {
        // The loop ends because ReadOpenCursors removes each hold before its reader runs; a reader
        // that raises still loses its hold, and the next pass moves on to the rest.
        try {
            ReadOpenCursors();
        } catch (const std::exception &) {
        }
    }
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen()) {
            // An active transaction is rolled back before the close, and a failure of that
            // rollback is ignored, so Close never raises.
            if (m_transaction->m_active)
                db.rollback();
            db.close();
            m_transaction->m_active = false;
            emit AfterDisconnect();
        }
    }
}

void TKvConnection::HoldCursor(QObject *holder, std::function<void()> readToEnd)
{
    // A holder appears at most once, so holding again replaces its reader rather than adding a
    // second one.
    for (HeldCursor &c : m_cursors)
        if (c.holder == holder) {
            c.readToEnd = std::move(readToEnd);
            return;
        }
    m_cursors.push_back(HeldCursor{holder, std::move(readToEnd)});
}

void TKvConnection::ReleaseCursor(QObject *holder)
{
    // Entries whose holder has already been destroyed (their QPointer is null) are removed along
    // the way.
    std::erase_if(m_cursors, [holder](const HeldCursor &c) { return c.holder == holder || !c.holder; });
}

void TKvConnection::ReadOpenCursors()
{
    // Each hold goes before its reader runs, whether the reader succeeds or not; a reader may
    // release other holds too, so the list is looked at anew every time.
    while (!m_cursors.empty()) {
        // A copy, because erasing the front destroys the stored element before the reader runs.
        const HeldCursor first = m_cursors.front();
        m_cursors.erase(m_cursors.begin());
        // A hold whose holder has been destroyed is dropped without calling its reader.
        if (first.holder && first.readToEnd)
            first.readToEnd();
    }
}

bool TKvConnection::RunTransactionStep(const QString &sql)
{
    QString reason;
    bool retaining = false;
    switch (kvSqlTransactionStep(sql, IsFirebird(), &reason, &retaining)) {
    case KvSqlTransactionStep::None: return false;
    case KvSqlTransactionStep::Refused: throw EDatabaseError(reason);
    case KvSqlTransactionStep::Commit:
        // When no transaction is active, the COMMIT or ROLLBACK is still taken as handled and
        // returns true, so nothing is sent to the server.
        if (m_transaction->Active())
            retaining ? m_transaction->CommitRetaining() : m_transaction->Commit();
        return true;
    case KvSqlTransactionStep::Rollback:
        if (m_transaction->Active())
            retaining ? m_transaction->RollbackRetaining() : m_transaction->Rollback();
        return true;
    }
    return false;
}

int TKvConnection::ExecSQL(const QString &sql)
{
    Open();
    if (RunTransactionStep(sql))
        return -1;
    QSqlQuery query(Database());
    if (!query.exec(sql))
        throw EDatabaseError(ErrorText(query.lastError()));
    // A transaction step returns -1 before this line; here statements that kvSqlChangesRows says
    // change no rows also report -1.
    return kvSqlChangesRows(sql) ? query.numRowsAffected() : -1;
}

QStringList TKvConnection::PrimaryKeyFields(const QString &table)
{
    if (table.isEmpty() || !Connected())
        return {};
    // An empty list is cached as well, so a table without a primary key is not looked up in the
    // catalogue again; the key is the table name exactly as given.
    auto it = m_primaryKeys.constFind(table);
    if (it != m_primaryKeys.constEnd())
        return *it;
    QStringList names;
    const QSqlIndex index = Database().primaryIndex(table);
    for (int i = 0; i < index.count(); ++i)
        names << index.fieldName(i).trimmed();
    m_primaryKeys.insert(table, names);
    return names;
}

QString TKvConnection::ErrorText(const QSqlError &error)
{
    // Takes the server's message first, then Qt's combined text, then the driver's text; each is
    // trimmed and the first non-empty one wins.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text;
}
