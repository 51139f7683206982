#pragma once
// Real Firebird databases for tests: one fresh database file per test, created through the
// embedded engine (no server process). The first use gives the test process its own lock and
// temporary folders, so parallel test runs never share engine state.
#include "KvConnection.h"

#include <QString>
#include <QTemporaryDir>

namespace kvtest {

// Prepares the embedded engine's environment once per process (lock and temp folders).
void prepareFirebirdEnvironment();

// Creates an empty UTF-8 database file; returns an error text, empty on success.
QString createFirebirdDatabase(const QString &path);

// The number of rows of table that the connection sees; where, when given, follows the table name.
int countRows(TKvConnection *connection, const QString &table, const QString &where = QString());

// A fresh database in its own temporary folder with a connection to it.
class FirebirdDb
{
public:
    explicit FirebirdDb(TKvPack pack = TKvPack::AnyDAC);
    // The same with the schema's statements run and committed; a failing one makes error().
    explicit FirebirdDb(const QStringList &schema, TKvPack pack = TKvPack::AnyDAC);
    ~FirebirdDb();
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    TKvConnection *connection() const { return m_connection; }
    // Runs statements and commits them; fails the calling test through the returned text.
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
