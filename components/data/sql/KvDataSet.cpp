// The data set's statement, rows, navigation, search and editing. Its fields (and the column
// typing of an opened statement) are in KvDataSetFields.cpp, its cached updates and the
// statements that write a change in KvDataSetUpdates.cpp, its field links in KvDataSetLinks.cpp.
#include "KvDataSet.h"
#include "KvDataSet_p.h"

#include "CodePage.h"
#include "KvAbort.h"
#include "KvDataSetBinding.h"
#include "KvDateValue.h"
#include "KvFloatText.h"
#include "KvSqlStatementText.h"
#include "LineSplit.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>
#include <optional>

namespace {
// Statements whose body is PSQL: their ":NAME" are variables, not parameters.
bool isPsqlStatement(const QString &sql)
{
    // The keyword must come first, after optional whitespace, in any letter case; "execute block
    // ..." matches, and so does "CREATE OR ALTER" through its CREATE prefix, but "SELECT" does
    // not.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(EXECUTE\\s+BLOCK|CREATE|ALTER|RECREATE|CREATE\\s+OR\\s+ALTER|SET\\s+TERM)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(sql).hasMatch();
}
} // namespace

TKvDataSet::TKvDataSet(QObject *parent) : QObject(parent) {}

TKvDataSet::~TKvDataSet()
{
    // The hold is dropped first so the connection cannot call this object's reader after it is
    // gone; each link still attached loses its back pointer.
    releaseCursor();
    for (const auto &link : std::as_const(m_links))
        if (link)
            link->m_dataSet = nullptr;
}

void TKvDataSet::EnableControls()
{
    // Never goes below zero, so an extra EnableControls does no harm.
    if (m_disableCount > 0)
        --m_disableCount;
    // Updates that came while controls were disabled are delivered as a single notification once
    // the count gets back to zero.
    if (m_disableCount == 0 && m_pendingNotify) {
        m_pendingNotify = false;
        notifyLinks(0);
    }
}

void TKvDataSet::SetConnection(TKvConnection *connection)
{
    if (m_connection == connection)
        return;
    // The rows and the open cursor belong to the old connection, so the set is closed before the
    // switch.
    Close();
    m_connection = connection;
}

TKvTransaction *TKvDataSet::Transaction() const
{
    // A transaction set on the data set wins; otherwise the connection's own is used, and the
    // result is null when neither is set.
    if (m_transaction)
        return m_transaction;
    return m_connection ? m_connection->Transaction() : nullptr;
}

void TKvDataSet::SetSQLText(const QString &sql)
{
    if (Active())
        Close();
    m_sql = sql;
    // With parameter checking off, or for a PSQL statement, the parameter list is rebuilt empty,
    // so ":NAME" text in it is sent as written.
    m_params.Rebuild(m_paramCheck && !isPsqlStatement(sql) ? kvSqlParamNames(sql) : QStringList());
}

QStringList TKvDataSet::SQLLines() const
{
    // The lines SetSQLLines joined with LF come back as they were.
    return kv::splitLines(m_sql, kv::LineSplit::KeepLoneCrAndTrailingEmptyLine);
}

void TKvDataSet::SetParamCheck(bool check)
{
    m_paramCheck = check;
    // Re-applies the current statement so the parameter list follows the new setting; this closes
    // an active set.
    SetSQLText(m_sql);
}

void TKvDataSet::SetActive(bool active)
{
    if (active)
        Open();
    else
        Close();
}

void TKvDataSet::raise(const QString &message) const { throw EDatabaseError(message); }

void TKvDataSet::checkActive() const
{
    if (!Active())
        raise(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

void TKvDataSet::checkBrowseMode()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert) {
        // Values are pulled from the links first, so a change typed into a control counts; an edit
        // with nothing changed is cancelled rather than written.
        UpdateRecord();
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

// ---- open, close, execute -------------------------------------------------------------------------------

void TKvDataSet::Open()
{
    if (Active())
        return;
    fireEvent(BeforeOpen);
    // The state is set only after InternalOpen succeeds, so an open that raises leaves the set
    // inactive.
    InternalOpen();
    setState(dsBrowse);
    // The cursor starts on the first row, or at -1 when the statement gave none; EOF is set only
    // when there are no rows.
    m_cursor = m_ids.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_ids.empty();
    fireEvent(AfterOpen);
    fireEvent(AfterScroll);
    notifyLinks(3);
}

void TKvDataSet::CreateDataSet()
{
    Close();
    // A memory set has no statement: Post and Delete change only its rows, and Refresh does not
    // re-read it.
    m_memory = true;
    clearBuffer();
    m_columns = 0;
    // Columns are numbered in field order, so three fields get columns 0, 1 and 2.
    for (TKvField *f : std::as_const(m_fields))
        f->m_column = m_columns++;
    resetStore();
    setState(dsBrowse);
    m_cursor = -1;
    m_bof = m_eof = true;
    fireEvent(AfterOpen);
    notifyLinks(3);
}

// Prepares the statement, its ":NAME" parameters bound by position from the parameter list,
// every value exactly (see KvDataSetBinding.h); false when the server refuses the statement.
bool TKvDataSet::prepareWithParams(QSqlQuery &query, const QString &sql, QVariantList &values, QStringList &labels)
{
    values.clear();
    labels.clear();
    // Without a connection the binding follows Firebird's rules.
    const bool firebird = !m_connection || m_connection->IsFirebird();
    if (m_params.IsEmpty())
        return kv::dataset::prepareBound(query, sql, values, labels, firebird);
    QString positional;
    // Rewrites the named parameters into positional ones and collects their names in order; a name
    // with no matching parameter binds a null value.
    kvSqlParamNames(sql, &positional, &labels);
    for (const QString &name : std::as_const(labels)) {
        TKvParam *p = m_params.FindParam(name);
        values << (p ? p->Value() : QVariant());
    }
    return kv::dataset::prepareBound(query, positional, values, labels, firebird);
}

bool TKvDataSet::execWithParams(QSqlQuery &query, const QString &sql)
{
    QVariantList values;
    QStringList labels;
    // exec runs only if the prepare succeeded; either failure returns false and leaves the reason
    // in the query's lastError.
    return prepareWithParams(query, sql, values, labels) && query.exec();
}

QSqlQuery TKvDataSet::connectedQuery()
{
    if (!m_connection)
        raise(QStringLiteral("%1: Connection not assigned").arg(objectName()));
    m_connection->Open();
    QSqlQuery query(m_connection->Database());
    // Rows are read only once, in order, so the driver does not have to keep rows already read.
    query.setForwardOnly(true);
    // Exact numeric columns as text where the driver can (SQL Server); see fetchRows.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return query;
}

void TKvDataSet::InternalOpen()
{
    // Kept on the heap so the exact read can replace it and the open cursor can be stored in
    // m_openCursor.
    auto query = std::make_unique<QSqlQuery>(connectedQuery());
    const QString sql = StatementText();
    // A COMMIT or ROLLBACK has no rows to read, and never runs behind the transaction object.
    if (kvSqlTransactionStep(sql, m_connection->IsFirebird()) != KvSqlTransactionStep::None)
        raise(QStringLiteral("%1: the statement returns no result set").arg(objectName()));
    QVariantList values;
    QStringList labels;
    if (!prepareWithParams(*query, sql, values, labels))
        raise(TKvConnection::ErrorText(query->lastError()));
    // Exact numbers wider than a double come as text through a read of their own.
    QSqlRecord original;
    if (m_connection && m_connection->IsFirebird()) {
        // The exact read replaces the query only when one is returned; original keeps the columns
        // of the first prepare so their types can be restored below.
        if (auto exact = kv::dataset::prepareExactRead(*query, values, labels, original))
            query = std::move(exact);
    }
    if (!query->exec())
        raise(TKvConnection::ErrorText(query->lastError()));
    // An EXECUTE BLOCK without output is reported as a select without columns.
    if (!query->isSelect() || query->record().count() == 0)
        raise(QStringLiteral("%1: the statement returns no result set").arg(objectName()));
    // The old rows and cursor are dropped only after the new statement has run, so an open or
    // refresh that fails keeps the rows it had.
    clearBuffer();
    const QSqlRecord record =
        original.isEmpty() ? query->record() : kv::dataset::exactColumns(query->record(), original);
    buildFields(record);
    resetStore();
    // How the rows are read: CHAR values lose their padding, text BLOBs are decoded.
    m_resultColumns = record.count();
    m_trimColumns.clear();
    m_textBlobColumns.clear();
    m_dateTimeColumns.clear();
    m_decimalColumns.clear();
    m_decimalFields.clear();
    m_floatColumns.clear();
    // Each column joins at most one list, the first test that fits; CHAR padding is stripped only
    // on Firebird.
    for (TKvField *f : std::as_const(m_fields)) {
        if (f->m_column < 0 || f->m_column >= m_resultColumns)
            continue;
        if (f->m_nativeType == kv::dataset::FB_TEXT && (!m_connection || m_connection->IsFirebird()))
            m_trimColumns.push_back(f->m_column);
        else if (f->DataType() == ftMemo || f->DataType() == ftWideMemo)
            m_textBlobColumns.push_back(f->m_column);
        else if (f->DataType() == ftDateTime || f->DataType() == ftTimeStamp)
            m_dateTimeColumns.push_back(f->m_column);
        else if (f->DataType() == ftBCD) {
            m_decimalColumns.push_back(f->m_column);
            m_decimalFields.push_back(f);
        }
        else if (f->DataType() == ftFloat)
            m_floatColumns.push_back(f->m_column);
    }
    // A single row buffer is reused for every fetched row, so fetching does not allocate per row.
    m_fetchRow.assign(size_t(m_resultColumns), QVariant());
    m_openCursor = std::move(query);
    // A SQL Server connection serves one open result at a time: its rows are read at once.
    const bool all = m_fetchAll || (m_connection && !m_connection->IsFirebird());
    // On Firebird the first batch is kFetchRows rows; when it already reaches the end, fetchRows
    // releases the cursor and no hold is taken below.
    fetchRows(all ? -1 : kFetchRows);
    if (m_openCursor && m_connection) {
        m_cursorConnection = m_connection;
        // The hold makes the connection read the remaining rows before a commit, a roll-back or a
        // close cuts the cursor off.
        m_connection->HoldCursor(this, [this] { FetchAllRows(); });
    }
}

void TKvDataSet::ExecSQL()
{
    fireEvent(BeforeExecute);
    if (Active())
        Close();
    InternalExec();
    fireEvent(AfterExecute);
}

void TKvDataSet::InternalExec()
{
    QSqlQuery query = connectedQuery();
    const QString sql = StatementText();
    // The host's own COMMIT or ROLLBACK ends the transaction through its object, never behind it.
    std::optional<EDatabaseError> stepError;
    try {
        if (m_connection->RunTransactionStep(sql)) {
            m_rowsAffected = -1;
            return;
        }
    } catch (const EDatabaseError &e) {
        stepError = e;
    }
    if (stepError || !execWithParams(query, sql)) {
        const EDatabaseError error = stepError ? *stepError : EDatabaseError(TKvConnection::ErrorText(query.lastError()));
        // Only a handler that sets daAbort changes the outcome, through KvThrowAbort; every other
        // action rethrows the error.
        TDataAction action = daFail;
        if (OnExecuteError)
            OnExecuteError(this, error, action);
        if (action == daAbort)
            KvThrowAbort();
        throw error;
    }
    m_rowsAffected = kvSqlChangesRows(sql) ? query.numRowsAffected() : -1;
}

void TKvDataSet::Close()
{
    if (!Active())
        return;
    fireEvent(BeforeClose);
    // The state is set directly rather than through setState, and the signals are emitted below
    // once the buffer and fields are gone.
    m_state = dsInactive;
    clearBuffer();
    m_changes.clear();
    // Fields made for this open go; persistent ones stay.
    for (int i = int(m_fields.size()) - 1; i >= 0; --i) {
        TKvField *f = m_fields.at(i);
        if (!f->m_persistent) {
            m_fields.removeAt(i);
            delete f;
        }
    }
    m_memory = false;
    fireEvent(AfterClose);
    emit StateChanged();
    emit ActiveChanged();
    notifyLinks(3);
}

void TKvDataSet::clearBuffer()
{
    releaseCursor();
    m_store.Reset({});
    m_slots.clear();
    // shrink_to_fit hands back the memory a large result used, not just its contents.
    m_slots.shrink_to_fit();
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_editBuffer.clear();
    m_editOld.clear();
    m_cursor = -1;
    m_bof = m_eof = true;
    m_modified = false;
}

void TKvDataSet::resetStore()
{
    // Columns with no field, and types not listed below, keep the Variant kind.
    std::vector<TKvRecordStore::Kind> kinds(size_t(m_columns), TKvRecordStore::Kind::Variant);
    for (TKvField *f : std::as_const(m_fields)) {
        if (f->m_column < 0 || f->m_column >= m_columns)
            continue;
        int metaType = QMetaType::UnknownType;
        switch (f->DataType()) {
        case ftString: case ftWideString: case ftMemo: case ftWideMemo: metaType = QMetaType::QString; break;
        case ftSmallint: case ftInteger: metaType = QMetaType::Int; break;
        case ftLargeint: metaType = QMetaType::LongLong; break;
        case ftBoolean: metaType = QMetaType::Bool; break;
        case ftFloat: metaType = QMetaType::Double; break;
        case ftBCD: metaType = QMetaType::QString; break; // exact decimal text
        case ftDate: metaType = QMetaType::QDate; break;
        case ftTime: metaType = QMetaType::QTime; break;
        case ftDateTime: case ftTimeStamp: metaType = QMetaType::QDateTime; break;
        default: break;
        }
        kinds[size_t(f->m_column)] = TKvRecordStore::KindOf(metaType);
    }
    m_store.Reset(std::move(kinds));
}

int TKvDataSet::fetchRows(int limit)
{
    if (!m_openCursor)
        return 0;
    QSqlQuery &query = *m_openCursor;
    // The index of the first new row, sent with RecordsInserted.
    const int first = int(m_ids.size());
    int count = 0;
    bool end = false;
    QVariant *r = m_fetchRow.data();
    // A negative limit reads to the end of the result.
    while (limit < 0 || count < limit) {
        if (!query.next()) {
            end = true;
            break;
        }
        for (int c = 0; c < m_resultColumns; ++c)
            r[c] = query.value(c);
        // Only trailing spaces go: "AB  " becomes "AB", and a null stays null.
        for (int c : m_trimColumns) {
            if (!r[c].isNull()) {
                QString s = r[c].toString();
                int len = int(s.size());
                while (len > 0 && s.at(len - 1) == QLatin1Char(' '))
                    --len;
                if (len != s.size()) {
                    s.truncate(len);
                    r[c] = s;
                }
            }
        }
        // Qt's Firebird driver makes a local date-time of the stored reading: one that the
        // local time zone skips comes invalid, though it keeps its date and time.
        for (int c : m_dateTimeColumns)
            if (!r[c].isNull() && r[c].typeId() == QMetaType::QDateTime && !r[c].toDateTime().isValid()
                && r[c].toDateTime().date().isValid())
                r[c] = kvWallClock(r[c].toDateTime());
        // Exact numbers: the text of an exact read, or the driver's double, made the column's
        // exact decimal (a double of a column of 32 bits or less gives every digit back).
        for (size_t k = 0; k < m_decimalColumns.size(); ++k) {
            const int c = m_decimalColumns[k];
            if (r[c].isNull())
                continue;
            try {
                // A value that cannot be converted keeps the driver's form rather than failing the
                // fetch.
                r[c] = m_decimalFields[k]->Convert(r[c]);
            } catch (const EDatabaseError &) {
                // kept as the driver gave it
            }
        }
        // Under the high precision policy SQL Server gives floating-point columns as text.
        for (int c : m_floatColumns) {
            double d = 0;
            // Text that does not read as a number stays text; "1.5" becomes the double 1.5.
            if (r[c].typeId() == QMetaType::QString && KvReadPointNumber(r[c].toString(), d))
                r[c] = d;
        }
        for (int c : m_textBlobColumns)
            if (!r[c].isNull() && r[c].typeId() == QMetaType::QByteArray)
                r[c] = kv::codepage::decodeUtf8Piece(r[c].toByteArray());
        m_slots.push_back(m_store.Append(r, m_resultColumns));
        m_ids.push_back(m_nextId++);
        ++count;
    }
    // The error is read before releaseCursor destroys the query, and only when the end was
    // reached.
    const QSqlError error = end ? query.lastError() : QSqlError();
    if (end)
        releaseCursor();
    // Rows read while opening are no inserts: the data set becomes active with them. Rows read
    // while the controls are disabled are news for the controls when they come back.
    if (count > 0 && Active()) {
        if (m_disableCount > 0)
            m_pendingNotify = true;
        emit RecordsInserted(first, count);
    }
    // Raised only after the rows already read are stored and announced, so they stay in the set.
    if (error.isValid())
        raise(TKvConnection::ErrorText(error));
    return count;
}

void TKvDataSet::releaseCursor()
{
    // The hold goes before the query is finished, so the connection never calls a reader whose
    // cursor is gone.
    if (m_cursorConnection)
        m_cursorConnection->ReleaseCursor(this);
    m_cursorConnection = nullptr;
    if (m_openCursor) {
        m_openCursor->finish();
        m_openCursor.reset();
    }
}

int TKvDataSet::FetchNext(int rows)
{
    // Zero or a negative count reads nothing, so FetchNext cannot be used to read to the end.
    if (rows <= 0)
        return 0;
    return fetchRows(rows);
}

void TKvDataSet::FetchAllRows() { fetchRows(-1); }

bool TKvDataSet::ensureFetched(int index)
{
    while (index >= int(m_ids.size()) && m_openCursor) {
        // Each round reads the rows still missing, at least kFetchRows and at most INT_MAX; the
        // loop stops when the index is reached or the cursor runs out.
        const qint64 missing = qint64(index) + 1 - qint64(m_ids.size());
        fetchRows(int(qBound<qint64>(qint64(kFetchRows), missing, qint64(std::numeric_limits<int>::max()))));
    }
    // A negative index gives false without reading anything.
    return index >= 0 && index < int(m_ids.size());
}

int TKvDataSet::RecordCount() const
{
    // Counting needs every row; reading them changes nothing a caller sees.
    const_cast<TKvDataSet *>(this)->fetchRows(-1);
    return int(m_ids.size());
}

bool TKvDataSet::IsEmpty() const
{
    // When rows are already loaded no fetch happens; otherwise at most one batch is read to find
    // out.
    if (m_ids.empty())
        const_cast<TKvDataSet *>(this)->ensureFetched(0);
    return m_ids.empty();
}

void TKvDataSet::insertRecord(int at, qint64 id, const QVariant *values)
{
    // values must hold m_columns entries; the row is stored and its id inserted at the same
    // position, so m_slots and m_ids stay aligned.
    m_slots.insert(m_slots.begin() + at, m_store.Append(values, m_columns));
    m_ids.insert(m_ids.begin() + at, id);
    emit RecordsInserted(at, 1);
}

void TKvDataSet::eraseRecord(int at)
{
    m_slots.erase(m_slots.begin() + at);
    m_ids.erase(m_ids.begin() + at);
    emit RecordsRemoved(at, 1);
}

void TKvDataSet::Refresh()
{
    checkBrowseMode();
    fireEvent(BeforeRefresh);
    if (!m_memory) {
        // Come back to the same key where the record still exists, else to the same number.
        const QStringList keys = keyFieldList();
        QVariantList keyValues;
        QList<TKvField *> keyFieldsList;
        if (m_cursor >= 0)
            for (const QString &k : keys)
                if (TKvField *f = FindField(k)) {
                    keyFieldsList << f;
                    keyValues << cell(m_cursor, f->m_column);
                }
        const int oldCursor = m_cursor;
        // The same field objects stay over the re-read (links and callers hold them).
        const QList<TKvField *> keep = m_fields;
        QList<bool> wasPersistent;
        // Marking every field persistent for the re-read keeps the same field objects; the
        // original flags come back whether it succeeds or raises.
        for (TKvField *f : keep) {
            wasPersistent << f->m_persistent;
            f->m_persistent = true;
        }
        auto restoreFlags = [&]() {
            for (int i = 0; i < keep.size(); ++i)
                keep[i]->m_persistent = wasPersistent[i];
        };
        m_changes.clear();
        try {
            InternalOpen();
        } catch (...) {
            restoreFlags();
            throw;
        }
        restoreFlags();
        // The old position is loaded first, so the cursor can return to the same row number.
        ensureFetched(oldCursor);
        // Falls back to the old row number, clamped: a cursor at 5 with only 3 rows now lands on
        // 2.
        m_cursor = m_ids.empty() ? -1 : qBound(0, oldCursor, int(m_ids.size()) - 1);
        // The key search runs only when every key field was found; it reads further batches as
        // needed and stops at the first row with equal key values.
        if (!keyFieldsList.isEmpty() && keyFieldsList.size() == keys.size()) {
            for (int i = 0; i < int(m_ids.size()) || ensureFetched(i); ++i)
                if (recordMatches(i, keyFieldsList, keyValues, 0)) {
                    m_cursor = i;
                    break;
                }
        }
        // True on the first row and, with the cursor at -1, on an empty set.
        m_bof = m_cursor <= 0;
        m_eof = m_ids.empty();
    }
    fireEvent(AfterRefresh);
    fireEvent(AfterScroll);
    notifyLinks(0);
}

// ---- navigation ------------------------------------------------------------------------------------------

void TKvDataSet::setCursor(int index, bool scroll)
{
    checkBrowseMode();
    if (scroll)
        fireEvent(BeforeScroll);
    // Clamped to the loaded rows: index 10 with 4 rows gives 3; an empty set gives -1.
    m_cursor = m_ids.empty() ? -1 : qBound(0, index, int(m_ids.size()) - 1);
    if (scroll)
        fireEvent(AfterScroll);
    notifyLinks(0);
}

void TKvDataSet::First()
{
    checkBrowseMode();
    setCursor(0, true);
    m_bof = true;
    m_eof = m_ids.empty();
}

void TKvDataSet::Last()
{
    checkBrowseMode();
    // Every row is read first, so the cursor lands on the true last row.
    fetchRows(-1);
    setCursor(int(m_ids.size()) - 1, true);
    m_eof = true;
    m_bof = m_ids.empty();
}

void TKvDataSet::Next()
{
    checkBrowseMode();
    // At the last row the cursor does not move and no scroll events fire; only EOF is set.
    if (ensureFetched(m_cursor + 1)) {
        fireEvent(BeforeScroll);
        ++m_cursor;
        m_bof = false;
        m_eof = false;
        fireEvent(AfterScroll);
        notifyLinks(0);
    } else {
        m_eof = true;
        m_bof = m_ids.empty();
    }
}

void TKvDataSet::Prior()
{
    checkBrowseMode();
    // On the first row only BOF is set; the cursor and events stay as they are.
    if (m_cursor > 0) {
        fireEvent(BeforeScroll);
        --m_cursor;
        m_bof = false;
        m_eof = false;
        fireEvent(AfterScroll);
        notifyLinks(0);
    } else {
        m_bof = true;
        m_eof = m_ids.empty();
    }
}

int TKvDataSet::MoveBy(int distance)
{
    checkBrowseMode();
    const int from = m_cursor;
    if (m_ids.empty()) {
        m_bof = m_eof = true;
        return 0;
    }
    // A zero distance returns before the flags change.
    if (distance == 0)
        return 0;
    const int wanted = m_cursor + distance;
    // Only forward moves read further; example: cursor 2, distance 10, 5 rows in all gives wanted
    // 12, target 4, EOF true and a return of 2.
    if (distance > 0)
        ensureFetched(wanted);
    const int last = int(m_ids.size()) - 1;
    const int target = qBound(0, wanted, last);
    if (target != m_cursor)
        setCursor(target, true);
    // Running into either end sets that end's flag, as Next and Prior do.
    m_bof = wanted < 0;
    m_eof = wanted > last;
    return m_cursor - from;
}

void TKvDataSet::SetRecNo(int recNo)
{
    checkActive();
    // recNo counts from 1; a number past the end lands on the last row, and 0 or less lands on the
    // first.
    ensureFetched(recNo - 1);
    if (m_ids.empty())
        return;
    setCursor(recNo - 1, true);
    m_bof = false;
    m_eof = false;
}

// ---- bookmarks and search ----------------------------------------------------------------------------------

TBookmark TKvDataSet::GetBookmark() const
{
    // 0 stands for no bookmark: a closed set, no current row, or a row being inserted that has no
    // id yet.
    if (!Active() || m_cursor < 0 || m_state == dsInsert)
        return 0;
    return m_ids[size_t(m_cursor)];
}

TBookmark TKvDataSet::BookmarkAt(int index) const
{
    return index >= 0 && index < int(m_ids.size()) ? m_ids[size_t(index)] : 0;
}

int TKvDataSet::indexOfId(qint64 id) const
{
    // The current row is checked first; otherwise only the loaded rows are searched.
    if (m_cursor >= 0 && m_cursor < int(m_ids.size()) && m_ids[size_t(m_cursor)] == id)
        return m_cursor;
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == id)
            return int(i);
    return -1;
}

bool TKvDataSet::BookmarkValid(TBookmark bookmark) const
{
    return Active() && bookmark != 0 && indexOfId(bookmark) >= 0;
}

void TKvDataSet::GotoBookmark(TBookmark bookmark)
{
    checkBrowseMode();
    const int index = indexOfId(bookmark);
    if (index < 0)
        raise(QStringLiteral("%1: Record not found").arg(objectName()));
    setCursor(index, true);
    m_bof = m_eof = false;
}

bool TKvDataSet::recordMatches(int index, const QList<TKvField *> &fields, const QVariantList &values,
                               TLocateOptions options) const
{
    for (int k = 0; k < fields.size(); ++k) {
        const QVariant have = cell(index, fields[k]->m_column);
        const QVariant want = k < values.size() ? values[k] : QVariant();
        // A null matches only a null; a missing entry in values counts as null.
        if (have.isNull() || want.isNull()) {
            if (have.isNull() != want.isNull())
                return false;
            continue;
        }
        // The wanted value is converted to the field's exact decimal first, so "1.50" and 1.5 can
        // compare equal.
        if (fields[k]->DataType() == ftBCD) { // exact decimals: compared by their exact text
            if (!kv::dataset::sameValue(have, fields[k]->Convert(want)))
                return false;
            continue;
        }
        if (have.typeId() == QMetaType::QString) {
            const QString h = have.toString();
            const QString w = want.toString();
            const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
            // The options apply only to string columns; with loPartialKey, "Sm" matches "Smith".
            if ((options & loPartialKey) ? !h.startsWith(w, cs) : h.compare(w, cs) != 0)
                return false;
            continue;
        }
        // Other types compare after converting the wanted value to the field's type.
        if (!kv::dataset::sameValue(have, fields[k]->Convert(want)))
            return false;
    }
    return true;
}

bool TKvDataSet::Locate(const QString &keyFields, const QVariantList &values, TLocateOptions options)
{
    checkBrowseMode();
    QList<TKvField *> fields;
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields << FieldByName(name.trimmed());
    // The scan starts from the first row and reads more as it goes; when nothing matches, the
    // cursor stays where it was.
    for (int i = 0; i < int(m_ids.size()) || ensureFetched(i); ++i) {
        if (recordMatches(i, fields, values, options)) {
            setCursor(i, true);
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

QVariant TKvDataSet::Lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields)
{
    // Only checkActive is called, so a pending edit stays as it is, and the cursor never moves.
    checkActive();
    QList<TKvField *> fields;
    for (const QString &name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields << FieldByName(name.trimmed());
    const QStringList results = resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < int(m_ids.size()) || ensureFetched(i); ++i) {
        if (!recordMatches(i, fields, values, 0))
            continue;
        // One result field gives its value, several give a list in the order named, and no match
        // gives a null QVariant.
        if (results.size() == 1)
            return cell(i, FieldByName(results.first().trimmed())->m_column);
        QVariantList out;
        for (const QString &name : results)
            out << cell(i, FieldByName(name.trimmed())->m_column);
        return out;
    }
    return QVariant();
}

// ---- editing ------------------------------------------------------------------------------------------------

void TKvDataSet::setState(TDataSetState state)
{
    // Worked out before the early return and the assignment, from the old and new states.
    const bool activeChange = (m_state == dsInactive) != (state == dsInactive);
    if (m_state == state)
        return;
    m_state = state;
    emit StateChanged();
    if (activeChange)
        emit ActiveChanged();
    notifyLinks(2);
}

void TKvDataSet::Edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    // Editing an empty set starts an insert instead.
    if (m_ids.empty()) {
        Insert();
        return;
    }
    if (m_readOnly)
        raise(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    fireEvent(BeforeEdit);
    m_editBuffer = rowValues(m_cursor);
    m_editOld = m_editBuffer;
    m_modified = false;
    setState(dsEdit);
    fireEvent(AfterEdit);
    notifyLinks(0);
}

void TKvDataSet::beginEdit(TDataSetState state, bool append)
{
    checkBrowseMode();
    if (m_readOnly)
        raise(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    // An appended record comes after every row of the statement.
    if (append || m_cursor < 0)
        fetchRows(-1);
    fireEvent(BeforeInsert);
    if (append)
        fireEvent(BeforeScroll);
    m_editBuffer.assign(size_t(m_columns), QVariant());
    m_editOld = m_editBuffer;
    m_insertAt = append || m_cursor < 0 ? int(m_ids.size()) : m_cursor;
    m_modified = false;
    setState(state);
    if (OnNewRecord)
        OnNewRecord(this);
    // Reset again after OnNewRecord, so default values set there do not count as user changes.
    m_modified = false;
    fireEvent(AfterInsert);
    notifyLinks(0);
}

void TKvDataSet::Insert() { beginEdit(dsInsert, false); }
void TKvDataSet::Append() { beginEdit(dsInsert, true); }

void TKvDataSet::UpdateRecord()
{
    // A copy, so links that come or go during the calls do not upset the loop.
    const auto links = m_links;
    for (const auto &link : links)
        if (link)
            link->UpdateRecord();
}

void TKvDataSet::Post()
{
    checkActive();
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    UpdateRecord();
    fireEvent(BeforePost);
    for (TKvField *f : std::as_const(m_fields))
        if (f->Required() && !f->ReadOnly() && f->FieldKind() == fkData && m_editBuffer[size_t(f->m_column)].isNull())
            raise(QStringLiteral("Field '%1' must have a value").arg(f->DisplayLabel()));
    const bool inserting = m_state == dsInsert;
    // The change is written to the server before the rows change, so if it raises the set stays in
    // its edit state with the buffer intact.
    if (!m_memory && !m_cachedUpdates)
        writeChangeAsking(OnPostError, inserting ? ukInsert : ukModify, m_editOld, m_editBuffer.data());
    if (inserting) {
        const qint64 id = m_nextId++;
        // Clamped, because the rows may have changed since the insert began.
        const int at = qBound(0, m_insertAt, int(m_ids.size()));
        insertRecord(at, id, m_editBuffer.data());
        m_cursor = at;
        if (m_cachedUpdates)
            m_changes.push_back(Change{id, ukInsert, {}, -1});
    } else {
        const qint64 id = m_ids[size_t(m_cursor)];
        // Only the first change of a row is recorded, so its old values stay those read from the
        // server.
        if (m_cachedUpdates && !changeOf(id))
            m_changes.push_back(Change{id, ukModify, m_editOld, -1});
        setRow(m_cursor, m_editBuffer.data());
    }
    m_editBuffer.clear();
    m_editOld.clear();
    m_modified = false;
    m_bof = m_eof = false;
    setState(dsBrowse);
    fireEvent(AfterPost);
    notifyLinks(0);
}

void TKvDataSet::Cancel()
{
    if (m_state != dsEdit && m_state != dsInsert)
        return;
    fireEvent(BeforeCancel);
    m_editBuffer.clear();
    m_editOld.clear();
    m_modified = false;
    setState(dsBrowse);
    fireEvent(AfterCancel);
    notifyLinks(0);
}

void TKvDataSet::Delete()
{
    checkActive();
    // Deleting a record that has not been posted just cancels it.
    if (m_state == dsInsert) {
        Cancel();
        return;
    }
    if (m_ids.empty())
        raise(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    if (m_readOnly)
        raise(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
    if (m_state == dsEdit)
        Cancel();
    fireEvent(BeforeDelete);
    const int at = m_cursor;
    const qint64 id = m_ids[size_t(at)];
    std::vector<QVariant> current = rowValues(at);
    if (!m_memory && !m_cachedUpdates)
        writeChangeAsking(OnDeleteError, ukDelete, current, nullptr);
    // With cached updates, deleting a cached insert simply drops it; otherwise any earlier modify
    // is replaced by a delete that keeps its first old values, along with the row's position.
    if (m_cachedUpdates) {
        Change *c = changeOf(id);
        if (c && c->kind == ukInsert) {
            m_changes.erase(m_changes.begin() + (c - m_changes.data()));
        } else {
            std::vector<QVariant> old = c ? c->oldValues : current;
            if (c)
                m_changes.erase(m_changes.begin() + (c - m_changes.data()));
            m_changes.push_back(Change{id, ukDelete, old, at});
        }
    }
    eraseRecord(at);
    // The row after the deleted one is loaded so the cursor can land on it; deleting row 4 of 5
    // leaves the cursor on row 3.
    ensureFetched(at);
    m_cursor = m_ids.empty() ? -1 : qMin(at, int(m_ids.size()) - 1);
    m_bof = m_cursor <= 0;
    m_eof = m_ids.empty();
    fireEvent(AfterDelete);
    fireEvent(AfterScroll);
    notifyLinks(0);
}
