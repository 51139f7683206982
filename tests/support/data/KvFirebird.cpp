/*
 * Builds throwaway Firebird databases for tests, plus small helpers around them.
 * createFirebirdDatabase first calls prepareFirebirdEnvironment, which points the embedded
 * engine's lock and temporary files into one folder for the whole process. It then creates the
 * file with a dialect 3 statement and detaches at once. FirebirdDb creates its file inside its own
 * temporary folder, opens a connection it owns and runs the schema through exec. Any failure along
 * the way is kept as its error text. The SQL debug helpers create or remove a switch file in the
 * program folder.
 */
#include "KvFirebird.h"

#include "KvIBQuery.h"

#include <ibase.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace kvtest {

void prepareFirebirdEnvironment()
{
    static QTemporaryDir *root = nullptr;
    // The static pointer makes every later call return at once, so the variables are set at most
    // once per process.
    if (root)
        return;
    root = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kvfirebird-XXXXXX"));
    const QString lock = root->path() + QStringLiteral("/lock");
    const QString tmp = root->path() + QStringLiteral("/tmp");
    QDir().mkpath(lock);
    QDir().mkpath(tmp);
    qputenv("FIREBIRD_LOCK", QFile::encodeName(lock));
    qputenv("FIREBIRD_TMP", QFile::encodeName(tmp));
    // The folder is removed when the process ends.
    static struct Cleanup {
        // A function-local static destroyed at exit; it is constructed only on the first call,
        // since later calls return before reaching it.
        ~Cleanup() { delete root; root = nullptr; }
    } cleanup;
}

QString createFirebirdDatabase(const QString &path)
{
    prepareFirebirdEnvironment();
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // Apostrophes in the path are doubled to stay inside the quoted name, so a'b.fdb is sent as
    // 'a''b.fdb'.
    const QByteArray sql = "CREATE DATABASE '" + QFile::encodeName(path).replace('\'', "''")
                           + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    // Null database and transaction handles let CREATE DATABASE create and attach the file; a
    // nonzero result means failure and leaves the reason in status.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr)) {
        char buffer[512];
        const ISC_STATUS *vector = status;
        QString text;
        // Each call writes one message and advances vector through the status array until it
        // returns 0, so all messages are joined by spaces.
        while (fb_interpret(buffer, sizeof buffer, &vector))
            text += QString::fromLocal8Bit(buffer) + QLatin1Char(' ');
        return text.isEmpty() ? QStringLiteral("CREATE DATABASE failed") : text.trimmed();
    }
    // Detaching leaves the file free for the connections opened later.
    isc_detach_database(status, &db);
    return QString();
}

int countRows(TKvConnection *connection, const QString &table, const QString &where)
{
    TKvIBSQL sql;
    sql.SetDatabase(connection);
    sql.SetSQL(QStringLiteral("SELECT COUNT(*) FROM ") + table + QLatin1Char(' ') + where);
    sql.ExecQuery();
    return sql.Fields(0).toInt();
}

void pointAtMissingSqlServer(TKvConnection &connection)
{
    connection.SetDriverName(QStringLiteral("MSSQL"));
    connection.SetParam(QStringLiteral("Server"), QStringLiteral("127.0.0.1"));
    connection.SetParam(QStringLiteral("Port"), QStringLiteral("1"));
    connection.SetParam(QStringLiteral("LoginTimeout"), QStringLiteral("2"));
}

QString sqlDumpFile(const QString &programDir) { return programDir + QStringLiteral("/sqlquery.txt"); }

void setSqlDebugSwitch(const QString &programDir, bool on)
{
    const QString path = programDir + QStringLiteral("/sqldebug.txt");
    // Opening for writing creates an empty switch file; the temporary QFile closes it at the end
    // of the statement.
    if (on)
        QFile(path).open(QIODevice::WriteOnly);
    else
        QFile::remove(path);
    // The dump goes in both cases, so a test only sees statements run after the switch changed.
    QFile::remove(sqlDumpFile(programDir));
}

FirebirdDb::FirebirdDb(const QStringList &schema, TKvPack pack)
{
    m_path = m_dir.path() + QStringLiteral("/test.fdb");
    m_error = createFirebirdDatabase(m_path);
    if (!m_error.isEmpty())
        return;
    // The connection exists only once the file does, so connection() stays null when creation
    // failed.
    m_connection = new TKvConnection(nullptr, pack);
    m_connection->SetDriverName(QStringLiteral("IB"));
    m_connection->SetParam(QStringLiteral("Database"), m_path);
    m_connection->SetParam(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    try {
        m_connection->Open();
    } catch (const EDatabaseError &e) {
        m_error = e.Message();
        return;
    }
    // An empty schema runs no statement and leaves the error empty.
    m_error = exec(schema);
}

FirebirdDb::~FirebirdDb() { delete m_connection; }

QString FirebirdDb::exec(const QStringList &statements)
{
    // With no connection, exec returns the creation error rather than an empty text, so callers
    // see the failure.
    if (!m_connection)
        return m_error;
    try {
        // The first statement that throws stops the loop; the ones after it are not run.
        for (const QString &sql : statements)
            m_connection->ExecSQL(sql);
    } catch (const EDatabaseError &e) {
        return e.Message();
    }
    return QString();
}

int FirebirdDb::committedRows(const QString &table, const QString &where) const
{
    // A separate connection sees only work that has been committed, not what m_connection has
    // pending.
    TKvConnection other;
    other.SetParam(QStringLiteral("Database"), m_path);
    other.Open();
    return countRows(&other, table, where);
}

QStringList twoTablesWithOneColumnName()
{
    return {QStringLiteral("CREATE TABLE K (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"),
            QStringLiteral("CREATE TABLE M (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"),
            QStringLiteral("INSERT INTO K VALUES (1, 'Ali')"), QStringLiteral("INSERT INTO M VALUES (1, '=cmd')")};
}

} // namespace kvtest
