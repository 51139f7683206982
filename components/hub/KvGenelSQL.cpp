// SQL execution: one statement with one value, statements that open data sets, scripts, and the
// commit and rollback rules (Firebird commits retaining, SQL Server ends the transaction).
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "Application.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvIBQuery.h"
#include "KvSqlScript.h"
#include "KvSqlStatementText.h"

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

// Screen cursor 1 is the wait cursor while a long operation runs, 0 the default one.
void kvSetScreenCursor(int cursor)
{
    static bool waiting = false;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (cursor == 1 && !waiting) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        waiting = true;
    } else if (cursor == 0 && waiting) {
        QApplication::restoreOverrideCursor();
        waiting = false;
    }
}

namespace {

// Shows screen cursor 1 for its lifetime when asked to, and cursor 0 again afterwards.
class WaitCursor
{
public:
    explicit WaitCursor(bool show) : m_show(show)
    {
        if (m_show)
            kvSetScreenCursor(1);
    }
    ~WaitCursor()
    {
        if (m_show)
            kvSetScreenCursor(0);
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_show;
};

// Takes the lines of every list, each followed by the terminator, and empties the lists.
QStringList takeScriptLines(const QList<QStringList *> &lists, const QString &terminator)
{
    QStringList lines;
    for (QStringList *list : lists) {
        if (!list)
            continue;
        for (const QString &line : std::as_const(*list))
            lines << line + terminator;
        list->clear();
    }
    return lines;
}

void debugDumpScript(const QString &text)
{
    if (kvSqlDebugOn())
        kvSqlDebugWrite(QStringLiteral("sqlquery2.txt"), text);
}

// A savepoint before a script that is asked to commit: when one of its statements fails, only
// the script's own statements since its start, or since its own last COMMIT or ROLLBACK, are
// undone, and whatever the caller did earlier in the same transaction stays as it was, still to
// be committed or rolled back by the caller.
class ScriptSavepoint
{
public:
    // Takes the savepoint when guard is set (the connection's transaction must be active);
    // raises EDatabaseError when the server refuses it.
    ScriptSavepoint(TKvConnection *connection, bool guard) : m_connection(guard ? connection : nullptr) { take(); }

    // Takes the savepoint again in the transaction that follows the script's own COMMIT or
    // ROLLBACK; raises EDatabaseError as the constructor.
    void take()
    {
        // SQL Server opens its transaction with the first statement that reads or writes a
        // table: before that there is nothing of the caller's to keep, and no savepoint to take.
        if (m_connection)
            exec(m_connection->IsFirebird() ? QStringLiteral("SAVEPOINT KV_SCRIPT")
                                            : QStringLiteral("IF @@TRANCOUNT > 0 SAVE TRANSACTION KV_SCRIPT"));
    }

    // Undoes the script's statements. When the server cannot go back to the savepoint (SQL
    // Server took none, or ended the transaction itself), the transaction is rolled back through
    // rollBackAll, as nothing in it is the caller's or sound anymore.
    void rollBack(const std::function<void()> &rollBackAll)
    {
        if (!m_connection)
            return;
        try {
            exec(m_connection->IsFirebird() ? QStringLiteral("ROLLBACK TO SAVEPOINT KV_SCRIPT")
                                            : QStringLiteral("ROLLBACK TRANSACTION KV_SCRIPT"));
        } catch (const EDatabaseError &) {
            rollBackAll();
        }
    }

private:
    void exec(const QString &sql)
    {
        QSqlQuery query(m_connection->Database());
        if (!query.exec(sql))
            throw EDatabaseError(TKvConnection::ErrorText(query.lastError()));
    }

    TKvConnection *m_connection;
};

// How a script run meets its caller: the first failure's message goes to onError; the script's
// own COMMIT and ROLLBACK go to commit and rollback, which end the connection's transaction
// through the library's transaction object and leave the next one active (the server's view and
// the library's never part).
struct ScriptRun {
    std::function<void(const QString &)> onError;
    std::function<void()> commit;
    std::function<void()> rollback;
};

// Runs the statements one after the other; the first failure stops the run. A statement that
// would start a transaction of its own stops the script before any statement runs.
void runScript(TKvConnection *connection, const QString &text, const QString &terminator, ScriptSavepoint &savepoint,
               const ScriptRun &run)
{
    const QStringList statements = kvSplitSqlScript(text, terminator);
    const bool firebird = connection->IsFirebird();
    std::vector<KvSqlTransactionStep> steps;
    steps.reserve(size_t(statements.size()));
    for (const QString &statement : statements) {
        QString reason;
        steps.push_back(kvSqlTransactionStep(statement, firebird, &reason));
        if (steps.back() == KvSqlTransactionStep::Refused) {
            run.onError(reason);
            return;
        }
    }
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const KvSqlTransactionStep step = steps[size_t(i)];
        if (step != KvSqlTransactionStep::None) {
            try {
                if (step == KvSqlTransactionStep::Commit)
                    run.commit();
                else
                    run.rollback();
                savepoint.take();
            } catch (const EDatabaseError &e) {
                run.onError(e.Message());
                return;
            }
            continue;
        }
        const QString &statement = statements.at(i);
        QSqlQuery query(connection->Database());
        query.setForwardOnly(true);
        if (!query.exec(firebird ? statement : TKvAdQuery::DeclareSqlServerVariables(statement))) {
            run.onError(TKvConnection::ErrorText(query.lastError()));
            return;
        }
    }
}

// Connects the database when it is not connected and starts the transaction when it is not active.
void connectAndStart(TKvConnection *database, TKvTransaction *transaction)
{
    if (database && !database->Connected())
        database->Open();
    if (transaction && !transaction->Active())
        transaction->StartTransaction();
}

// A statement that commits or rolls back goes through the library's transaction object (by
// commit and rollBack), so the library's view of the transaction stays the server's; true when
// the statement was one. One that would start a transaction of its own raises EDatabaseError.
bool takeTransactionStep(const QString &sql, bool sqlServer, const std::function<void()> &commit,
                         const std::function<void()> &rollBack)
{
    QString reason;
    switch (kvSqlTransactionStep(sql, !sqlServer, &reason)) {
    case KvSqlTransactionStep::None: return false;
    case KvSqlTransactionStep::Commit: commit(); return true;
    case KvSqlTransactionStep::Rollback: rollBack(); return true;
    case KvSqlTransactionStep::Refused: break;
    }
    throw EDatabaseError(reason);
}

bool isRunnerStatement(const QString &lower)
{
    return lower.left(11) == QLatin1String("insert into") || lower.left(11) == QLatin1String("delete from")
           || lower.left(7) == QLatin1String("update ");
}

} // namespace

// ---- commit and rollback ------------------------------------------------------------------------------

void TKvGenelCmp::TrsCommit(TKvConnection *Connection)
{
    TKvTransaction *t = Connection ? Connection->Transaction() : nullptr;
    if (!t || !t->Active())
        return;
    if (DatabaseType == dbtFirebird)
        t->CommitRetaining();
    else
        t->Commit();
}

void TKvGenelCmp::TrsRollBack(TKvConnection *Connection)
{
    TKvTransaction *t = Connection ? Connection->Transaction() : nullptr;
    if (!t || !t->Active())
        return;
    t->RollbackRetaining();
}

void TKvGenelCmp::TrsCommitIB(TKvTransaction *Transaction)
{
    if (Transaction && Transaction->Active())
        Transaction->CommitRetaining();
}

void TKvGenelCmp::TrsRollbackIB(TKvTransaction *Transaction)
{
    if (Transaction && Transaction->Active())
        Transaction->RollbackRetaining();
}

// ---- single statements --------------------------------------------------------------------------------------

void TKvGenelCmp::SQLCalistir1(TKvConnection *Connection, const QString &SQL, const QVariant &Default,
                               QVariant &Value)
{
    Value = Default;
    TKvAdQuery query;
    query.SetConnection(Connection);
    if (!Connection->Connected())
        Connection->Open();
    if (!Connection->Transaction()->Active())
        Connection->Transaction()->StartTransaction();
    query.SetSQLText(SQL);
    const QString lower = query.SQLText().toLower();
    bool succeeded = false;
    try {
        if (takeTransactionStep(SQL, !Connection->IsFirebird(), [&] { TrsCommit(Connection); },
                                [&] { TrsRollBack(Connection); }))
            return; // a statement that ends the transaction has no value to give
        if (isRunnerStatement(lower))
            query.ExecSQL();
        else if (lower.contains(QLatin1String("select")))
            query.Open();
        else
            query.ExecSQL();
        succeeded = true;
    } catch (const std::exception &) {
        // the statement's failure gives the default value
    }
    // Only a statement that ran commits: a failed one leaves the transaction as it was, so the
    // caller's earlier work is neither committed nor lost behind its back.
    if (succeeded)
        TrsCommit(Connection);
    if (query.Active() && query.FieldCount() > 0 && !query.IsEmpty()) {
        Value = query.Fields(0)->Value();
        if (Value.isNull())
            Value = Default;
    }
}

bool TKvGenelCmp::SQLCalistir2(TKvDataSet *Query, const QString &SQL)
{
    TKvTransaction *t = Query->Transaction();
    if (t && !t->Active() && t->DefaultDatabase() && t->DefaultDatabase()->Connected())
        t->StartTransaction();
    Query->Close();
    Query->SetSQLText(SQL);
    Query->Open();
    return Query->RecordCount() > 0;
}

void TKvGenelCmp::SQLCalistirIB1(TKvIBSQL *IBSQL, const QString &SQL, const QVariant &Default, bool CloseAfter,
                                 bool Commit, QVariant &Value)
{
    Value = Default;
    TKvTransaction *t = IBSQL->Transaction();
    connectAndStart(IBSQL->Database(), t);
    IBSQL->Close();
    IBSQL->SetSQL(SQL);
    try {
        if (takeTransactionStep(SQL, false, [&] { TrsCommitIB(t); }, [&] { TrsRollbackIB(t); }))
            return;
        IBSQL->ExecQuery();
        if (IBSQL->FieldCount() > 0) {
            Value = IBSQL->Fields(0);
            if (Value.isNull())
                Value = Default;
        }
        if (Commit)
            TrsCommitIB(t);
    } catch (const std::exception &) {
        // a failing statement gives the default and is not committed
    }
    if (CloseAfter)
        IBSQL->Close();
}

bool TKvGenelCmp::SQLCalistirIB2(TKvDataSet *DataSet, const QString &SQL)
{
    connectAndStart(DataSet->Connection(), DataSet->Transaction());
    DataSet->Close();
    DataSet->SetSQLText(SQL);
    DataSet->Open();
    if (!DataSet->Unidirectional()) {
        DataSet->Next();
        DataSet->First();
    }
    return DataSet->RecordCount() > 0;
}

void TKvGenelCmp::SQLCalistirIB3(TKvTransaction *Transaction, const QString &SQL, const QVariant &Default,
                                 bool Commit, QVariant &Value)
{
    auto *ibsql = new TKvIBSQL(this);
    ibsql->SetDatabase(Transaction->DefaultDatabase());
    ibsql->SetTransaction(Transaction);
    SQLCalistirIB1(ibsql, SQL, Default, true, Commit, Value);
    delete ibsql;
}

bool TKvGenelCmp::SQLCalistirIB4(TKvIBDataSet *DataSet, const QString &SQL)
{
    return SQLCalistirIB2(DataSet, SQL);
}

// ---- scripts ------------------------------------------------------------------------------------------------

bool TKvGenelCmp::SQLCalistirScr(TKvConnection *Connection, const QList<QStringList *> &Lists, bool Commit,
                                 const QString &Terminator, bool ShowCursor)
{
    if (!Connection || !Connection->Connected() || Lists.isEmpty())
        return false;
    const WaitCursor waitCursor(ShowCursor);
    TKvTransaction *t = Connection->Transaction();
    if (t && !t->Active())
        t->StartTransaction();
    const QStringList lines = takeScriptLines(Lists, Terminator);
    ScriptHataMetni.clear();
    QString text = TKvAdQuery::TranslateSQL(Connection->DriverName(), lines.join(QLatin1Char('\n')));
    if (DatabaseType == dbtSQLServer)
        text.prepend(QStringLiteral("SET NOCOUNT ON;\n"));
    debugDumpScript(text);
    // Asked to commit, the script's half-done work goes back rather than being committed later
    // by whatever runs next in the transaction; the caller's earlier work stays.
    ScriptSavepoint savepoint(Connection, Commit && t && t->Active());
    runScript(Connection, text, Terminator, savepoint,
              {[this](const QString &message) { ScriptErrorEvent(message); },
               [&] {
                   TrsCommit(Connection); // on SQL Server this ends the transaction: the next one starts here
                   if (t && !t->Active())
                       t->StartTransaction();
               },
               [&] { TrsRollBack(Connection); }});
    if (!ScriptHataMetni.isEmpty()) {
        savepoint.rollBack([&] { TrsRollBack(Connection); });
        throw EDatabaseError(ScriptHataMetni);
    }
    if (Commit && t)
        TrsCommit(Connection);
    return true;
}

bool TKvGenelCmp::SQLCalistirScrIB(TKvTransaction *Transaction, const QList<QStringList *> &Lists, bool Commit,
                                   const QString &Terminator, bool ShowCursor)
{
    TKvConnection *db = Transaction ? Transaction->DefaultDatabase() : nullptr;
    if (!db || !db->Connected() || Lists.isEmpty())
        return false;
    const WaitCursor waitCursor(ShowCursor);
    if (!Transaction->Active())
        Transaction->StartTransaction();
    const QStringList lines = takeScriptLines(Lists, Terminator);
    ScriptHataMetni.clear();
    const QString text = lines.join(QLatin1Char('\n'));
    debugDumpScript(text);
    ScriptSavepoint savepoint(db, Commit);
    runScript(db, text, Terminator, savepoint,
              {[this](const QString &message) { IBScriptErrorEvent(message); },
               [&] { TrsCommitIB(Transaction); }, [&] { TrsRollbackIB(Transaction); }});
    if (!ScriptHataMetni.isEmpty()) {
        savepoint.rollBack([&] { TrsRollbackIB(Transaction); });
        throw EDatabaseError(ScriptHataMetni);
    }
    if (Commit)
        TrsCommitIB(Transaction);
    return true;
}

void TKvGenelCmp::ExecProc(TKvDataSet *Query)
{
    TKvConnection *c = Query->Connection();
    connectAndStart(c, c ? c->Transaction() : nullptr);
    Query->ExecSQL();
    if (DatabaseType == dbtSQLServer)
        TrsCommit(c);
}

// ---- cached updates with statements ---------------------------------------------------------------------------

void TKvGenelCmp::TrsCommitA(TKvConnection *Connection, const QList<TKvDataSet *> &DataSets,
                             const QList<QStringList *> &Lists, bool ShowCursor, bool Commit)
{
    try {
        if (ShowCursor)
            kvSetScreenCursor(1);
        if (!Connection->Transaction()->Active())
            Connection->Transaction()->StartTransaction();
        for (TKvDataSet *ds : DataSets) {
            if (ds && ds->Active() && ds->UpdatesPending()) {
                if (ds->ApplyUpdates(-1) > 0) {
                    auto *query = qobject_cast<TKvAdQuery *>(ds);
                    throw EDatabaseError(query ? query->GetLastError() : QStringLiteral("Applying updates failed"));
                }
            }
        }
        SQLCalistirScr(Connection, Lists, false, QStringLiteral(";"), false);
        for (TKvDataSet *ds : DataSets)
            if (ds && ds->Active())
                ds->CommitUpdates();
        if (Commit)
            TrsCommit(Connection);
        if (ShowCursor)
            kvSetScreenCursor(0);
    } catch (const std::exception &e) {
        if (ShowCursor)
            kvSetScreenCursor(0);
        TKvTransaction *t = Connection->Transaction();
        if (t->Active())
            t->Rollback();
        if (!DataSets.isEmpty() && DataSets.first() && DataSets.first()->Active()
            && DataSets.first()->UpdatesPending())
            DataSets.first()->Edit();
        throw EDatabaseError(QString::fromUtf8(e.what()));
    }
}

void TKvGenelCmp::TrsCommitB(TKvConnection *Connection, const QList<TKvDataSet *> &DataSets,
                             const QList<QStringList *> &Lists, TKvConnection *Connection2, QStringList *Statements2)
{
    kvSetScreenCursor(1);
    try {
        TrsCommitA(Connection, DataSets, Lists, false, false);
        if (Connection2 && Connection2->Connected())
            TrsCommitA(Connection2, {}, {Statements2}, false, false);
        TrsCommit(Connection);
        if (Connection2)
            TrsCommit(Connection2);
        kvSetScreenCursor(0);
    } catch (const std::exception &e) {
        kvSetScreenCursor(0);
        if (Connection->Transaction()->Active())
            Connection->Transaction()->Rollback();
        if (!DataSets.isEmpty() && DataSets.first() && DataSets.first()->Active())
            DataSets.first()->Edit();
        if (Connection2 && Connection2->Transaction()->Active())
            TrsRollBack(Connection2);
        throw EDatabaseError(QString::fromUtf8(e.what()));
    }
}

void TKvGenelCmp::TrsRollbackA(const QList<TKvDataSet *> &DataSets)
{
    for (TKvDataSet *ds : DataSets) {
        if (ds && ds->Active()) {
            ds->Cancel();
            ds->CancelUpdates();
        }
    }
}
