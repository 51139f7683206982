/*
 * Wires its own handlers into the dataset's events at construction. Before open and execute, it
 * translates the SQL text for the connection's driver and, when SQL debugging is on, dumps the
 * statement with its parameter values filled in. Before refresh, it copies the current record's
 * key value into the parameter that the SQL compares the key with. Execute, post and update errors
 * store their message for GetLastError; ApplyUpdates clears that message first.
 */
#include "KvAdQuery.h"

#include "KvAbort.h"
#include "KvSqlScript.h"
#include "LineSplit.h"

// ---- the query ------------------------------------------------------------------------------------

TKvAdQuery::TKvAdQuery(QObject *owner) : TKvDataSet(owner)
{
    // These assignments replace any handler set earlier, and a handler assigned later replaces the
    // translation or error capture.
    BeforeOpen = [this](TKvDataSet *) { TranslateHandler(); };
    BeforeExecute = [this](TKvDataSet *) { TranslateHandler(); };
    BeforeRefresh = [this](TKvDataSet *) { KeyRefreshHandler(); };
    // The action is left as it came, so capturing the message does not change how the error is
    // handled.
    auto capture = [this](TKvDataSet *, const EDatabaseError &error, TDataAction &) { ErrorCapture(error); };
    OnExecuteError = capture;
    OnPostError = capture;
    OnUpdateError = [this](TKvDataSet *, const EDatabaseError &error, TUpdateKind, TDataAction &) {
        ErrorCapture(error);
    };
}

QString TKvAdQuery::GetPrimaryKey() const
{
    for (TKvField *f : FieldList())
        if (f->IsKey())
            return f->FieldName();
    return QString();
}

int TKvAdQuery::ApplyUpdates(int maxErrors)
{
    m_lastError.clear();
    return TKvDataSet::ApplyUpdates(maxErrors);
}

namespace {
// Apostrophes are doubled, so O'Brien becomes 'O''Brien'.
QString quoted(const QString &s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\''); }
} // namespace

void TKvAdQuery::TranslateHandler()
{
    if (TKvConnection *connection = Connection()) {
        const QString driver = connection->DriverName();
        QString sql = SQLText();
        if (driver == QLatin1String("IB"))
            sql.remove(QStringLiteral("#003"));
        const QString translated = TranslateSQL(driver, sql);
        // Translation gives the same text when run again, so a reopened query finds nothing to
        // change and its SQL text is not reset.
        if (translated != SQLText())
            SetSQLText(translated);
        // Parameter values are data, never SQL: they reach the server exactly as given.
    }
    // The statement as it goes to the server, for the developer.
    if (!kvSqlDebugOn())
        return;
    try {
        QString text = SQLText();
        for (int i = Params().Count() - 1; i >= 0; --i) {
            const TKvParam &p = Params()[i];
            // String parameters are quoted; all others are inserted as their AsString text.
            const bool quote = p.DataType() == ftString || p.DataType() == ftWideString;
            text.replace(QLatin1Char(':') + p.Name(), quote ? quoted(p.AsString()) : p.AsString());
        }
        kvSqlDebugWrite(QStringLiteral("sqlquery.txt"), text);
    } catch (...) {
        // the dump never stops the statement
    }
}

void TKvAdQuery::KeyRefreshHandler()
{
    const QString key = GetPrimaryKey();
    if (key.trimmed().isEmpty())
        return;
    const qint64 value = FieldByName(key)->AsLargeInt();
    // The statement on one line: every line break becomes a blank.
    const QString sql = kv::splitLines(SQLText(), kv::LineSplit::KeepTrailingEmptyLine).join(QLatin1Char(' '));
    // The key must be written directly before "=:"; for example, "ID=:PID" yields the parameter
    // PID, which ends at the next blank or at the end of the text.
    const QString marker = key + QStringLiteral("=:");
    const qsizetype at = sql.indexOf(marker);
    if (at < 0)
        return;
    const qsizetype start = at + marker.size();
    qsizetype end = sql.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = sql.size();
    const QString paramName = sql.mid(start, end - start);
    TKvParam *param = paramName.isEmpty() ? nullptr : Params().FindParam(paramName);
    if (!param)
        return;
    bool reopen = false;
    // A key above 255 while the parameter still holds at most 255 resets the parameter's type and
    // reopens the query, e.g. 300 after 12.
    if (value > 255 && param->Value().toLongLong() <= 255) {
        param->SetDataType(ftUnknown);
        reopen = true;
    }
    param->SetValue(value);
    if (reopen) {
        Close();
        Open();
        KvThrowAbort();
    }
}
