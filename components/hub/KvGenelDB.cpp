// Database connections, query creation and data-set helpers of the general component.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "Application.h"
#include "Dialogs.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvIBQuery.h"
#include "KvSqlStatementText.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <unistd.h>

namespace {
// Opens a query just created for the caller when it has SQL; a query that fails to open is freed.
void openCreatedQuery(TKvDataSet *query, const QString &sql)
{
    // A blank or whitespace-only SQL leaves the query closed, so the caller gets an unopened query
    // whose SQL it can set and open itself.
    if (sql.trimmed().isEmpty())
        return;
    // The caller never receives the pointer when Open fails, so the query is deleted here before
    // the error goes on. Its parent is the application object, so without this it would live until
    // the application ends.
    try {
        query->Open();
    } catch (...) {
        delete query;
        throw;
    }
}
} // namespace

// Source and Target must both be non-null. Target is closed first so its parameters are replaced
// while it is idle. It takes all of Source's parameters, then only Database is overridden. A
// transaction is started only when Connect is set and none is active yet.
void TKvGenelCmp::ConnectDatabase(TKvConnection *Source, TKvConnection *Target, const QString &Database, bool Connect)
{
    Target->Close();
    Target->Params() = Source->Params();
    Target->SetParam(QStringLiteral("Database"), Database);
    Target->SetDriverName(Source->DriverName());
    Target->SetPack(Source->Pack());
    Target->SetConnected(Connect);
    if (Connect && !Target->Transaction()->Active())
        Target->Transaction()->StartTransaction();
}

// The match is made on the lowercased message, so case does not matter. Any message that matches
// none of the three texts returns false at once, leaving the error to the caller.
bool TKvGenelCmp::ConnectionLost(QObject *, const QString &Msg)
{
    const QString lower = Msg.toLower();
    if (!lower.contains(QLatin1String("connection lost")) && !lower.contains(QStringLiteral("zorla kapatıldı"))
        && !lower.contains(QLatin1String("session provider: physical connection is not usable")))
        return false;
    MesajBilgi(_(QStringLiteral("Dikkat : Veritabanı bağlantısı koptu!.^MŞimdi program kapatılacaktır.")), 1, nullptr);
    // The program cannot go on without its database: it ends at once, as a forced end would,
    // with a failure status; nothing of the caller runs on the lost connection.
    kv::app::terminateNow(1);
    return true;
}

// The query's parent is the application object; the caller owns it and must delete it, as the
// combo and pick-list fillers do with unique_ptr. Unidirectional also turns fetch-all on. A null
// Connection gives a query with no transaction.
TKvAdQuery *TKvGenelCmp::QueryCreate(TKvConnection *Connection, const QString &SQL, bool Unidirectional)
{
    auto *query = new TKvAdQuery(QCoreApplication::instance());
    query->SetSQLText(SQL);
    query->SetUnidirectional(Unidirectional);
    if (Unidirectional)
        query->SetFetchAll(true);
    query->SetConnection(Connection);
    query->SetTransaction(Connection ? Connection->Transaction() : nullptr);
    openCreatedQuery(query, SQL);
    return query;
}

// This works as QueryCreate does for the IB query class, but fetch-all is never set here, even for
// a unidirectional query.
TKvIBQuery *TKvGenelCmp::QueryCreateIB(TKvConnection *Database, const QString &SQL, bool Unidirectional)
{
    auto *query = new TKvIBQuery(QCoreApplication::instance());
    query->SetSQLText(SQL);
    query->SetUnidirectional(Unidirectional);
    query->SetDatabase(Database);
    query->SetTransaction(Database ? Database->Transaction() : nullptr);
    openCreatedQuery(query, SQL);
    return query;
}

// Rewrites a statement in two ways. A statement without a row limit loses its first ORDER BY line,
// its first GROUP BY line and one DESC line of the ORDER BY tail. A row-limited statement is
// wrapped as a derived table named MTH instead. Lines ends up changed too, and Text receives the
// lines joined with newlines.
void TKvGenelCmp::QueryMathAyarlaBase(QStringList &Lines, QString &Text)
{
    const QString all = Lines.join(QLatin1Char('\n'));
    bool limited;
    // The limit test is a plain, case-sensitive substring search over the whole text, and it is
    // chosen by database type. For example, "SELECT TOP 10 ..." counts as limited on SQL Server,
    // and "select first 5" counts as unlimited on Firebird.
    if (DatabaseType == dbtFirebird)
        limited = all.contains(QLatin1String("FIRST ")) || all.contains(QLatin1String("ROWS "));
    else
        limited = all.contains(QLatin1String("TOP "));
    if (!limited) {
        // Only lines that begin in code count: a line of a string literal or comment that
        // happens to read ORDER BY, GROUP BY or DESC stays.
        std::vector<bool> code = kvSqlCodeLines(Lines);
        // A line matches only when its first eight characters are exactly "ORDER BY", so an
        // indented line is not matched. After the removal, orderBy still holds the old index,
        // which now names the line that followed ORDER BY. The DESC search starts there.
        int orderBy = -1;
        for (int i = 0; i < Lines.size(); ++i)
            if (Lines.at(i).left(8) == QLatin1String("ORDER BY") && code[size_t(i)]) {
                orderBy = i;
                break;
            }
        if (orderBy >= 0) {
            Lines.removeAt(orderBy);
            code.erase(code.begin() + orderBy);
        }
        // When the removed GROUP BY line came before the ORDER BY position, orderBy moves down one
        // so it still names the same line. For example, with ORDER BY removed at 5 and GROUP BY
        // removed at 3, orderBy becomes 4.
        for (int i = 0; i < Lines.size(); ++i)
            if (Lines.at(i).left(8) == QLatin1String("GROUP BY") && code[size_t(i)]) {
                Lines.removeAt(i);
                code.erase(code.begin() + i);
                if (i < orderBy)
                    --orderBy;
                break;
            }
        // A DESC line only goes when it is part of the ORDER BY tail: the ORDER BY line
        // removed above, or a line that continues it. A WHERE or select line that merely
        // names a column like DESCRIPTION stays.
        if (orderBy >= 0) {
            // The scan stops at the first GROUP BY, HAVING, UNION or WHERE line, or after removing
            // one DESC line. A DESC on the ORDER BY line itself already went with that line.
            for (int i = orderBy; i < Lines.size(); ++i) {
                const QString trimmed = Lines.at(i).trimmed();
                if (trimmed.startsWith(QLatin1String("GROUP BY")) || trimmed.startsWith(QLatin1String("HAVING"))
                    || trimmed.startsWith(QLatin1String("UNION")) || trimmed.startsWith(QLatin1String("WHERE")))
                    break;
                // The word boundaries keep a column such as DESCRIPTION from matching. The match
                // is case-sensitive, so "desc" stays. The expression is built once and shared
                // between calls.
                static const QRegularExpression descWord(QStringLiteral("\\bDESC\\b"));
                if (code[size_t(i)] && descWord.match(Lines.at(i)).hasMatch()) {
                    Lines.removeAt(i);
                    break;
                }
            }
        }
    } else {
        // The statement stands in brackets: a ";" that ends it goes.
        Lines = kvSqlWithoutTerminator(all).split(QLatin1Char('\n'));
        // For example, "SELECT FIRST 5 A FROM T" becomes the lines "SELECT * FROM ", "( ", "SELECT
        // FIRST 5 A FROM T" and ") MTH".
        Lines.insert(0, QStringLiteral("SELECT * FROM "));
        Lines.insert(1, QStringLiteral("( "));
        // On SQL Server a last line starting with ORDER BY is dropped from inside the brackets.
        // Only that one line goes, so the part of an ORDER BY clause on the lines above it stays.
        if (DatabaseType == dbtSQLServer && !Lines.isEmpty() && Lines.last().startsWith(QLatin1String("ORDER BY")))
            Lines.removeLast();
        Lines.append(QStringLiteral(") MTH"));
    }
    Text = Lines.join(QLatin1Char('\n'));
}

// The round trip reads the data set's SQL lines, rewrites them through QueryMathAyarlaBase, and
// stores the result as the new SQL text.
void TKvGenelCmp::QueryMathAyarla(TKvDataSet *Query)
{
    QStringList lines = Query->SQLLines();
    QString text;
    QueryMathAyarlaBase(lines, text);
    Query->SetSQLText(text);
}

// The IB query is handled by the same shared rewrite, with no rule of its own.
void TKvGenelCmp::QueryMathAyarlaIB(TKvIBQuery *Query) { QueryMathAyarla(Query); }

// This check is looser than the one in QueryMathAyarlaBase and ignores the database type. FIRST
// and TOP need a space on both sides, ROWS needs one only after it, and all are case-sensitive.
bool TKvGenelCmp::IsSQLFirst(const QString &SQL)
{
    return SQL.contains(QLatin1String(" FIRST ")) || SQL.contains(QLatin1String(" TOP "))
           || SQL.contains(QLatin1String("ROWS "));
}

// Parameters are set by position. Extra values beyond ParamCount are ignored, and parameters
// beyond the values keep their old values. Each data type is reset to unknown so it follows the
// new value. The result says whether the reopened set has any record.
bool TKvGenelCmp::DataSetAcInt(TKvDataSet *DataSet, const QVariantList &Params)
{
    DataSet->Close();
    for (int i = 0; i < Params.size() && i < DataSet->ParamCount(); ++i) {
        TKvParam &p = DataSet->Params()[i];
        p.SetDataType(ftUnknown);
        p.SetValue(Params.at(i));
    }
    DataSet->Open();
    return DataSet->RecordCount() > 0;
}

// The data set is reopened unless it is active, Params is not empty and the current primary-key
// field equals the first value. Any error while reading that key also forces a reopen. For
// example, an active set at key 42 with Params {42} is kept as it is.
bool TKvGenelCmp::DataSetAcIntA(TKvAdQuery *DataSet, const QVariantList &Params, bool Force)
{
    bool reopen = Force || !DataSet->Active() || Params.isEmpty();
    if (!reopen) {
        try {
            const qint64 key = DataSet->FieldByName(DataSet->GetPrimaryKey())->AsLargeInt();
            reopen = key != Params.first().toLongLong();
        } catch (...) {
            reopen = true;
        }
    }
    if (reopen)
        return DataSetAcInt(DataSet, Params);
    return DataSet->RecordCount() > 0;
}

// Unlike DataSetAcInt, the parameters' data types are not reset here.
bool TKvGenelCmp::DataSetAcIntIB(TKvDataSet *DataSet, const QVariantList &Params)
{
    DataSet->Close();
    for (int i = 0; i < Params.size() && i < DataSet->ParamCount(); ++i) {
        TKvParam &p = DataSet->Params()[i];
        const QVariant &v = Params.at(i);
        // A one-byte signed value is handed over as a floating-point value.
        if (qobject_cast<TKvIBDataSet *>(DataSet) && v.typeId() == QMetaType::SChar)
            p.SetAsFloat(double(v.value<signed char>()));
        else
            p.SetValue(v);
    }
    DataSet->Open();
    return DataSet->RecordCount() > 0;
}

// Only the edit state blocks; a data set in insert state passes.
bool TKvGenelCmp::DataSetDeleteEditKontrol(TKvDataSet *DataSet, QWidget *ACtrl)
{
    if (DataSet->State() == dsEdit) {
        MesajBilgi(QStringLiteral("Öncelikle kaydı tamamlayınız."), MesajTipi, ACtrl);
        return false;
    }
    return true;
}

// This is paired with DataSetFirstBitir. Controls stay disabled until that call, and AfterScroll
// is cleared only when asked, so First does not fire it.
void TKvGenelCmp::DataSetFirstBasla(TKvDataSet *DataSet, bool ClearAfterScroll)
{
    DataSet->DisableControls();
    if (ClearAfterScroll)
        DataSet->AfterScroll = nullptr;
    DataSet->First();
}

// AfterScroll is replaced by whatever is passed, an empty function included. The loop undoes every
// nested DisableControls, not just the one made by DataSetFirstBasla.
void TKvGenelCmp::DataSetFirstBitir(TKvDataSet *DataSet, bool CallIt,
                                    const std::function<void(TKvDataSet *)> &AfterScroll)
{
    DataSet->AfterScroll = AfterScroll;
    if (AfterScroll && CallIt)
        AfterScroll(DataSet);
    while (DataSet->ControlsDisabled())
        DataSet->EnableControls();
}

// The loop walks a copy of the field list taken before any replacement, from last to first.
void TKvGenelCmp::DataSetTimeStampToDate(TKvDataSet *DataSet, TFieldType FieldClass)
{
    const QList<TKvField *> fields = DataSet->FieldList();
    for (int i = int(fields.size()) - 1; i >= 0; --i)
        if (fields.at(i)->DataType() == ftTimeStamp)
            DataSet->ReplaceField(fields.at(i), FieldClass);
}

// The first field's name and current value serve as the key. After the reopen, DsLocate returns to
// that record, and AfterScroll runs once. With no fields the name is empty, and on an inactive set
// the value is null.
void TKvGenelCmp::DataSetYenile(TKvDataSet *DataSet)
{
    QString keyName;
    QVariant keyValue;
    if (DataSet->FieldCount() > 0) {
        keyName = DataSet->Fields(0)->FieldName();
        if (DataSet->Active())
            keyValue = DataSet->Fields(0)->Value();
    }
    DsLocate(DataSet, keyName, {keyValue}, true);
}

// A zero or negative day number gives a null variant, so an empty date is stored as NULL rather
// than 0.
void TKvGenelCmp::DBDateValueAktar(QVariant &V, double D)
{
    V = D > 0 ? QVariant(D) : QVariant();
}

// Deleting always takes the current record after First. The destructor of restore puts SoruSor
// back even when Delete raises.
void TKvGenelCmp::DetayDsTemizle(TKvDataSet *DataSet, bool Quiet)
{
    // The ask-questions switch comes back also when a delete fails.
    struct Restore {
        TKvGenelCmp *self;
        bool quiet;
        bool old;
        ~Restore() { if (quiet) self->SoruSor = old; }
    } restore{this, Quiet, SoruSor};
    if (Quiet)
        SoruSor = false;
    DataSet->First();
    while (!DataSet->IsEmpty() && !DataSet->Eof())
        DataSet->Delete();
}

// Kind 0 means edit or insert, 1 means edit only and 2 means insert only. Any other Kind gives
// false.
bool TKvGenelCmp::DsKontrol(TKvDataSet *DataSet, int Kind)
{
    const TDataSetState s = DataSet->State();
    switch (Kind) {
    case 0: return s == dsEdit || s == dsInsert;
    case 1: return s == dsEdit;
    case 2: return s == dsInsert;
    default: return false;
    }
}

void TKvGenelCmp::DsCancel(TKvDataSet *DataSet)
{
    if (DsKontrol(DataSet, 0))
        DataSet->Cancel();
}

void TKvGenelCmp::DsPost(TKvDataSet *DataSet)
{
    if (DsKontrol(DataSet, 0))
        DataSet->Post();
}

// The order is: run both statement lists, commit Connection, then commit Connection2, then close
// the data set. Only a std::exception is caught. It resets the cursor, rolls back both connections
// and is raised again as an EDatabaseError with the same text.
void TKvGenelCmp::DsKayitSil(TKvDataSet *DataSet, TKvConnection *Connection, TKvConnection *Connection2,
                             QStringList &Statements, QStringList &Statements2)
{
    try {
        kvSetScreenCursor(1);
        SQLCalistirScr(Connection, {&Statements}, false, QStringLiteral(";"), false);
        if (Connection2)
            SQLCalistirScr(Connection2, {&Statements2}, false, QStringLiteral(";"), false);
        TrsCommit(Connection);
        if (Connection2)
            TrsCommit(Connection2);
        kvSetScreenCursor(0);
        DataSet->Close();
    } catch (const std::exception &e) {
        kvSetScreenCursor(0);
        TrsRollBack(Connection);
        if (Connection2)
            TrsRollBack(Connection2);
        throw EDatabaseError(QString::fromUtf8(e.what()));
    }
}

// AfterScroll is suspended so that reopening and locating do not fire it on each move. It is
// restored on error as well, and otherwise called once after Locate, whether or not the record was
// found.
bool TKvGenelCmp::DsLocate(TKvDataSet *DataSet, const QString &KeyFields, const QVariantList &Values, bool Reopen)
{
    const auto afterScroll = DataSet->AfterScroll;
    DataSet->AfterScroll = nullptr;
    bool found = false;
    try {
        if (Reopen) {
            DataSet->Close();
            DataSet->Open();
        }
        found = DataSet->Locate(KeyFields, Values, 0);
    } catch (...) {
        DataSet->AfterScroll = afterScroll;
        throw;
    }
    DataSet->AfterScroll = afterScroll;
    if (afterScroll)
        afterScroll(DataSet);
    return found;
}

// Firebird gets no suffix. Elsewhere the suffix is "_" and the id, so 7 gives "_7".
QString TKvGenelCmp::GetTableSuffix(qint64 UserID)
{
    return DatabaseType == dbtFirebird ? QString() : QLatin1Char('_') + QString::number(UserID);
}

// A zero or negative id does nothing. On SQL Server the per-user table is dropped, so TMP with 7
// gives "DROP TABLE TMP_7". On other databases the user's rows of the shared table are deleted.
void TKvGenelCmp::EmptyTempTable(TKvConnection *Connection, const QString &TableName, qint64 UserID)
{
    if (UserID <= 0)
        return;
    const QString sql = DatabaseType == dbtSQLServer
                            ? QStringLiteral("DROP TABLE %1%2").arg(TableName, GetTableSuffix(UserID))
                            : QStringLiteral("DELETE FROM %1 WHERE USERID=%2").arg(TableName).arg(UserID);
    QVariant value;
    SQLCalistir1(Connection, sql, 0, value);
}

// With Mode -1 the field's current integer value is the fallback; any other Mode falls back to 0.
int TKvGenelCmp::FieldOldValueInt(TKvField *Field, int Mode)
{
    // The library's one rule for a variant as an integer: an old value beyond the integer
    // range raises (never cut to fit), halves round as VarToInteger rounds them.
    return VarToInteger(Field->OldValue(), Mode == -1 ? Field->AsInteger() : 0);
}

// This runs only for a Unicode database or when Force is set. It looks at every TKvAdQuery under
// Form, at any depth, and turns its string fields into wide-string fields. A query that was active
// and got closed by the replacement is opened again.
void TKvGenelCmp::FieldToUnicode(QObject *Form, bool Force)
{
    if (!GetDBIsUnicode() && !Force)
        return;
    if (!Form)
        return;
    for (TKvAdQuery *query : Form->findChildren<TKvAdQuery *>()) {
        const bool active = query->Active();
        const QList<TKvField *> fields = query->FieldList();
        for (int i = int(fields.size()) - 1; i >= 0; --i)
            if (fields.at(i)->DataType() == ftString)
                query->ReplaceField(fields.at(i), ftWideString);
        if (active && !query->Active())
            query->Open();
    }
}

// SQL Server parameter names carry an "@" prefix, so "ID" is looked up as "@ID".
TKvParam &TKvGenelCmp::ParamByName(TKvDataSet *Query, const QString &Name)
{
    return Query->ParamByName(DatabaseType == dbtSQLServer ? QLatin1Char('@') + Name : Name);
}

// This works only when Target is in edit, insert or set-key state. A field is skipped when its
// name is in Except (an exact, case-sensitive match), or when Target has no such field or it is
// read-only. A timestamp is copied only if it is valid and later than 1899-12-30 00:00, so a zero
// date leaves the target unchanged.
void TKvGenelCmp::AssignDsRecord(TKvDataSet *Source, TKvDataSet *Target, const QStringList &Except)
{
    const TDataSetState s = Target->State();
    if (s != dsEdit && s != dsInsert && s != dsSetKey)
        return;
    for (TKvField *source : Source->FieldList()) {
        if (Except.contains(source->FieldName()))
            continue;
        TKvField *target = Target->FindField(source->FieldName());
        if (!target || target->ReadOnly())
            continue;
        if (target->DataType() == ftTimeStamp) {
            const QDateTime dt = source->AsDateTime();
            if (dt.isValid() && dt > QDateTime(QDate(1899, 12, 30), QTime(0, 0)))
                target->SetAsDateTime(dt);
            continue;
        }
        target->SetValue(source->Value());
    }
}

// With no pending edit or insert the answer is true without asking. Otherwise Yes posts and No
// cancels, and both give true; any other answer gives false and leaves the record as it is. The
// answer is kept in Cevap.
bool TKvGenelCmp::FormClose_DsKontrol(TKvDataSet *DataSet)
{
    if (!DsKontrol(DataSet, 0))
        return true;
    const int answer = MesajGosterONAY(1, 0);
    Cevap = quint16(answer);
    if (answer == kv::dialogs::IDYES) {
        DataSet->Post();
        return true;
    }
    if (answer == kv::dialogs::IDNO) {
        DataSet->Cancel();
        return true;
    }
    return false;
}

// On SQL Server, Connection must be a TKvConnection; the batch walks every non-clustered index of
// user tables and either rebuilds or disables it. Any other object type does nothing.
void TKvGenelCmp::DBIndexSetEnabled(QObject *Connection, bool Enable)
{
    if (DatabaseType == dbtSQLServer) {
        auto *connection = qobject_cast<TKvConnection *>(Connection);
        if (!connection)
            return;
        const QString action = Enable ? QStringLiteral("REBUILD") : QStringLiteral("DISABLE");
        const QString sql =
            QStringLiteral("DECLARE @INDEXES TABLE( NUM INT IDENTITY(1,1) PRIMARY KEY CLUSTERED, TABLENAME "
                           "NVARCHAR(255), INDEXNAME NVARCHAR(255)) INSERT INTO @INDEXES(TABLENAME,INDEXNAME) SELECT "
                           "SYS.OBJECTS.NAME TABLENAME,SYS.indexes.NAME INDEXNAME FROM SYS.indexes JOIN SYS.OBJECTS ON "
                           "SYS.indexes.OBJECT_ID = SYS.OBJECTS.OBJECT_ID WHERE SYS.indexes.TYPE_DESC = 'NONCLUSTERED' "
                           "AND SYS.OBJECTS.TYPE_DESC = 'USER_TABLE' DECLARE @MAX INT,@I INT; SET @MAX = @@ROWCOUNT; "
                           "SET @I = 1; DECLARE @TBLNAME NVARCHAR(255), @IDXNAME NVARCHAR(255), @SQL NVARCHAR(MAX); "
                           "WHILE @I <= @MAX BEGIN SELECT @TBLNAME = TABLENAME, @IDXNAME = INDEXNAME FROM @INDEXES "
                           "WHERE NUM = @I ")
            + QStringLiteral("SELECT @SQL = N'ALTER INDEX ' + @IDXNAME + N' ON ' + @TBLNAME + ' %1 ';").arg(action)
            + QStringLiteral("EXEC SP_SQLEXEC @SQL ") + QStringLiteral("SET @I = @I + 1 ") + QStringLiteral("END ");
        connection->ExecSQL(sql);
        return;
    }
    // For other database types, Connection must be a TKvIBSQL. Only user indexes that are neither
    // unique nor behind a constraint are switched.
    auto *ibsql = qobject_cast<TKvIBSQL *>(Connection);
    if (!ibsql)
        return;
    const QString action = Enable ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    const QString sql = QStringLiteral("EXECUTE BLOCK AS DECLARE VARIABLE STMT VARCHAR(1000); BEGIN ")
                        + QStringLiteral("FOR SELECT 'ALTER INDEX ' || RDB$INDEX_NAME || ' %1;' FROM RDB$INDICES ")
                              .arg(action)
                        + QStringLiteral("WHERE COALESCE(RDB$SYSTEM_FLAG,0)=0 AND COALESCE(RDB$UNIQUE_FLAG,0)=0 ")
                        // An index behind a constraint (a foreign key) cannot be switched off:
                        // one such index would make the whole block fail.
                        + QStringLiteral("AND NOT EXISTS (SELECT 1 FROM RDB$RELATION_CONSTRAINTS C WHERE "
                                         "C.RDB$INDEX_NAME=RDB$INDICES.RDB$INDEX_NAME) ")
                        + QStringLiteral("INTO :STMT DO ") + QStringLiteral("EXECUTE STATEMENT :STMT; ")
                        + QStringLiteral("END;");
    QVariant value;
    SQLCalistirIB1(ibsql, sql, true, true, false, value);
}

// This only works on Firebird with a connection. It recomputes statistics for every index, system
// ones included. A std::exception gives false rather than raising.
bool TKvGenelCmp::ReBuildIndexInFB(TKvConnection *Connection)
{
    if (DatabaseType != dbtFirebird || !Connection)
        return false;
    try {
        Connection->ExecSQL(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE VARIABLE INDEX_NAME varchar(31); BEGIN FOR SELECT RDB$INDEX_NAME FROM "
            "RDB$INDICES INTO :INDEX_NAME DO EXECUTE STATEMENT 'set STATISTICS index ' || :INDEX_NAME || ';'; END"));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// If Connection is not a TKvConnection, value stays null and Version becomes empty.
void TKvGenelCmp::GetDBEngineVersion(QObject *Connection, QString &Version)
{
    QVariant value;
    if (DatabaseType == dbtSQLServer) {
        if (auto *c = qobject_cast<TKvConnection *>(Connection))
            SQLCalistir1(c, QStringLiteral("SELECT CAST(SERVERPROPERTY('PRODUCTVERSION') AS VARCHAR(100))"),
                         QString(), value);
    } else {
        // A connection of the IBX pack is queried through its transaction; any other connection is
        // queried directly.
        const QString sql = QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') FROM RDB$DATABASE;");
        if (auto *c = qobject_cast<TKvConnection *>(Connection)) {
            if (c->Pack() == TKvPack::IBX)
                SQLCalistirIB3(c->Transaction(), sql, QString(), false, value);
            else
                SQLCalistir1(c, sql, QString(), value);
        }
    }
    Version = value.toString().trimmed();
}
