#pragma once
// TKvAdQuery: the dialect-translating query. SQL is written in the Firebird dialect; just
// before the query opens or executes, its SQL text is rewritten for the connection's driver
// ("IB" or "MSSQL") and the dialect markers are resolved. Parameter values are data: they reach
// the server exactly as given, never translated. It keeps the message of the last database
// error and re-reads the current record by its key on refresh.
#include "KvDataSet.h"

class TKvAdQuery : public TKvDataSet
{
    Q_OBJECT
    Q_PROPERTY(QString GetLastError READ GetLastError)
public:
    // owner is the Qt parent and owns the query.
    explicit TKvAdQuery(QObject *owner = nullptr);

    // The message of the last error reported by the execute, post or update error events.
    QString GetLastError() const { return m_lastError; }
    // The first field, in field order, that belongs to the key; empty when there is none.
    QString GetPrimaryKey() const;
    int ApplyUpdates(int maxErrors = -1) override;

    // The rewrite of Firebird-dialect SQL for a driver, shared with the script runner. The
    // rewrites change code only: string literals and comments stay as written; the dialect
    // markers are resolved everywhere. Translating the result again changes nothing (the
    // query translates its text at every opening). It takes time in proportion to the text's
    // length for every text that is not built to join words across rewrites.
    // Raises EDatabaseError, before anything runs, for a generator call "#xGEN_ID(" whose x is
    // not a digit, and for a call that cannot give every row a value of its own: on Firebird one
    // in a nested select whose first row source has no key (a derived table, a procedure), on
    // SQL Server a call of an INSERT ... SELECT's select that stands in a derived table, common
    // table expression or subquery there (a call in the select list numbers the inserted rows,
    // with or without the row-mode mark "!", unless the select reads the one-row table only).
    static QString TranslateSQL(const QString &Driver, const QString &S);
    // One statement of a translated SQL Server script, to be sent on its own: the translation
    // declares the generator and document-number variables once at the script's start, and a
    // variable lives for one batch only, so a statement that uses one gets its declaration.
    static QString DeclareSqlServerVariables(const QString &statement);

    // The handlers the query places into its events at creation. TranslateHandler translates
    // the SQL text only (parameter values stay as they are) and raises as TranslateSQL.
    // KeyRefreshHandler raises EDatabaseError for a key value that is no number; when the
    // key's parameter must change its type it reopens the query and ends the refresh silently
    // (KvThrowAbort).
    void TranslateHandler();
    void KeyRefreshHandler();
    void ErrorCapture(const EDatabaseError &error) { m_lastError = error.Message(); }

private:
    QString m_lastError;
};

// The unit-wide Unicode switch of the dialect-translating query: while it is on, the SQL
// Server translation marks string literals as national (N'...') and turns VARCHAR into
// NVARCHAR. The general component's DBIsUnicode property sets it.
extern bool KvAdQueryDBIsUnicode;
