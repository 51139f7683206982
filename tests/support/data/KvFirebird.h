#pragma once
// Real Firebird databases for tests: one fresh database file per test, created through the
// embedded engine (no server process). The first use gives the test process its own lock and
// temporary folders, so parallel test runs never share engine state.
#include "KvConnection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kvtest {

// Prepares the embedded engine's environment once per process (lock and temp folders).
void prepareFirebirdEnvironment();

// Creates an empty UTF-8 database file; returns an error text, empty on success.
QString createFirebirdDatabase(const QString &path);

// The number of rows of table that the connection sees; where, when given, follows the table name.
int countRows(TKvConnection *connection, const QString &table, const QString &where = QString());

// Points connection at a SQL Server that is not there (127.0.0.1, port 1, a login timeout of
// two seconds): opening fails quickly, and the SQL dump shows the text the library sent.
void pointAtMissingSqlServer(TKvConnection &connection);

// The SQL dump ("sqlquery.txt") that queries write in programDir while the debug switch is on.
QString sqlDumpFile(const QString &programDir);
// Turns the debug switch ("sqldebug.txt" in programDir) on or off; either way the dump of
// earlier statements goes.
void setSqlDebugSwitch(const QString &programDir, bool on);

// Two tables, K and M, that both have a column AD (row 1: "Ali" in K, "=cmd" in M): a join of
// them returns two fields of one name.
QStringList twoTablesWithOneColumnName();

// A fresh database in its own temporary folder with a connection to it through pack.
class FirebirdDb
{
public:
    // Creates the database and runs and commits the schema's statements (tables, generators,
    // rows; none for an empty database). When creating, connecting or a statement fails, ok()
    // is false and error() says why.
    explicit FirebirdDb(const QStringList &schema = QStringList(), TKvPack pack = TKvPack::AnyDAC);
    ~FirebirdDb();
    FirebirdDb(const FirebirdDb &) = delete;
    FirebirdDb &operator=(const FirebirdDb &) = delete;
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    // Owned by the database; null when the database file could not be created.
    TKvConnection *connection() const { return m_connection; }
    // Runs statements on the data and commits them; the error text, empty on success.
    QString exec(const QStringList &statements);
    // The rows that another connection to the same database sees: only committed work.
    int committedRows(const QString &table, const QString &where = QString()) const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_error;
    TKvConnection *m_connection = nullptr;
};

} // namespace kvtest
