#pragma once
// The library's data set: a statement's rows buffered in memory with fields, a current record,
// edit states, bookmarks, locate, a disable-controls counter, parameters, the events that the
// library hooks and a cached-update log. Without SQL it is a memory data set (AddField, then
// CreateDataSet). The two query components (KvAdQuery.h, KvIBQuery.h) build on it.
//
// A data set, its fields, its parameters and its field links are one family: this header
// brings them all. The data set's sources are KvDataSet.cpp (statement, rows, navigation,
// search, editing), KvDataSetFields.cpp (fields, their column types and keys, and the field's
// access to its value), KvDataSetUpdates.cpp (cached updates and the statements that write a
// change) and KvDataSetLinks.cpp (the field links).
//
// The data set is where the quirks of the Qt drivers are met:
//  - Firebird (QIBASE) reports no row count: a data set reads its rows as they are needed
//    (the first ones when it opens, more as it moves on, a grid scrolls or a Locate searches
//    past them; all of them where every row is needed: Last, RecordCount, FetchAll). Before
//    its connection's transaction ends or the connection closes, a data set whose cursor is
//    still open reads its remaining rows (see TKvConnection::HoldCursor), so a commit never
//    loses them. On SQL Server (QODBC) a connection serves one open result at a time, so
//    there a data set reads all its rows when it opens;
//  - CHAR values come back padded with blanks (by bytes, so a UTF-8 CHAR(10) carries up
//    to 40): the data set trims trailing blanks of CHAR fields;
//  - text BLOBs come back as bytes: the data set decodes them as UTF-8.
//
// Failures: an operation on a closed data set, a database error (with the driver's text) and
// a refused change raise EDatabaseError; every event handler may raise too, which ends the
// operation there. Pointers to fields are owned by the data set (see each declaration for
// how long they stay valid); connections, transactions and links are never owned by it.
#include "KvConnection.h"
#include "KvDataSetRows.h"
#include "KvErrors.h"
#include "KvField.h"
#include "KvFieldDataLink.h"
#include "KvFieldType.h"
#include "KvParams.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class QSqlRecord;

enum TDataSetState : int { dsInactive = 0, dsBrowse = 1, dsEdit = 2, dsInsert = 3, dsSetKey = 4 };
enum TUpdateKind : int { ukModify = 0, ukInsert = 1, ukDelete = 2 };
enum TUpdateStatus : int { usUnmodified = 0, usModified = 1, usInserted = 2, usDeleted = 3 };
// What an error handler asks for: fail (raise), abort (silently) or go on.
enum TDataAction : int { daFail = 0, daAbort = 1, daRetry = 2, daContinue = 3 };
enum TLocateOption : int { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = int;

using TBookmark = qint64; // 0 is no bookmark

class TKvDataSet : public QObject
{
    Q_OBJECT
public:
    // parent is the Qt parent and owns the data set; the data set owns its fields.
    explicit TKvDataSet(QObject *parent = nullptr);
    ~TKvDataSet() override;

    // ---- controls -----------------------------------------------------------------------------
    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    int DisableCount() const { return m_disableCount; }

    // ---- connection and statement ---------------------------------------------------------------
    // The connection is not owned: the data set forgets one that is deleted (null then).
    TKvConnection *Connection() const { return m_connection; }
    void SetConnection(TKvConnection *connection); // closes the data set when it changes
    // The transaction the data set works in; the connection's when none was set, null when
    // there is neither. Not owned; a deleted one is forgotten.
    TKvTransaction *Transaction() const;
    void SetTransaction(TKvTransaction *transaction) { m_transaction = transaction; }
    QString SQLText() const { return m_sql; }
    void SetSQLText(const QString &sql); // closes the data set, keeps values of named parameters
    // The SQL text's lines, cut where SetSQLLines joins them: at LF (with a CR before it);
    // no SQL text gives no lines.
    QStringList SQLLines() const;
    void SetSQLLines(const QStringList &lines) { SetSQLText(lines.join(QLatin1Char('\n'))); }
    // Whether ":NAME" in the SQL text makes parameters (off for PSQL bodies by default).
    bool ParamCheck() const { return m_paramCheck; }
    void SetParamCheck(bool check);
    TKvParams &Params() { return m_params; }
    const TKvParams &Params() const { return m_params; }
    // Raises EDatabaseError when there is no such parameter.
    TKvParam &ParamByName(const QString &name) { return m_params.ParamByName(name); }
    int ParamCount() const { return m_params.Count(); }

    bool Unidirectional() const { return m_unidirectional; }
    void SetUnidirectional(bool value) { m_unidirectional = value; }
    // Whether opening reads all rows at once (off: rows are read as they are needed).
    bool FetchAll() const { return m_fetchAll; }
    void SetFetchAll(bool value) { m_fetchAll = value; }

    // ---- reading rows ---------------------------------------------------------------------------
    // The rows read so far (RecordCount reads them all first).
    int FetchedCount() const { return int(m_ids.size()); }
    // Whether every row of the statement has been read (always for a closed data set).
    bool SourceEof() const { return !m_openCursor; }
    // Reads up to rows more rows; returns how many came. Raises EDatabaseError when the
    // server fails (the rows read stay; the cursor is given up).
    int FetchNext(int rows = kFetchRows);
    // Reads every remaining row; raises as FetchNext.
    void FetchAllRows();
    static constexpr int kFetchRows = 256;

    // ---- open and close ---------------------------------------------------------------------------
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active); // as Open and Close
    // Runs the statement and reads its first rows (all of them with FetchAll, on SQL Server or
    // for a unidirectional query). Raises EDatabaseError when no connection is
    // assigned, the statement fails or returns no result set, or a persistent data field has
    // no column; the data set then stays closed. Opening an open data set does nothing.
    void Open();
    void Close(); // deletes the fields made for this opening; pointers to them dangle after
    // Memory data set: opens the fields added with AddField without a statement.
    void CreateDataSet();
    // Runs the statement without a result set. Raises EDatabaseError when it fails, unless
    // OnExecuteError asks for a silent abort (KvAbort.h). A COMMIT or ROLLBACK goes through
    // the connection's transaction object (TKvConnection::RunTransactionStep).
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }
    // Reads the rows again and keeps the position on the same key where it can; the field
    // objects stay. Raises as Open.
    virtual void Refresh();

    // ---- fields --------------------------------------------------------------------------------------
    // Every field pointer below is owned by the data set. A field made for one opening stays
    // valid until the data set closes; a persistent one until it is replaced or removed, or
    // the data set goes.
    int FieldCount() const { return int(m_fields.size()); }
    TKvField *Fields(int index) const { return m_fields.value(index); } // null out of range
    QList<TKvField *> FieldList() const { return m_fields; }
    TKvField *FindField(const QString &name) const; // without regard to case; null when missing
    TKvField *FieldByName(const QString &name) const; // raises EDatabaseError when missing
    // A persistent field (kept over close and open). A field of the same name is replaced:
    // the new one takes its place, settings and column, and the old one is deleted.
    TKvField *AddField(const QString &name, TFieldType type, int size = 0);
    // Replaces a field of this data set by a new one of another type (same name, index,
    // settings and handlers; values converted) and deletes the old one. Null, and nothing
    // changes, when field is not one of this data set's. Raises EDatabaseError, and nothing
    // changes, when a value cannot be converted (TKvField::Convert).
    TKvField *ReplaceField(TKvField *field, TFieldType type);
    void RemoveField(TKvField *field); // deletes it when it is one of this data set's
    QStringList FieldNames() const;

    // ---- navigation ----------------------------------------------------------------------------------
    // Moving raises EDatabaseError on a closed data set; a pending edit is posted first (and
    // may fail as Post does).
    TDataSetState State() const { return m_state; }
    // The number of records: every row is read first (an exact count). Raises as FetchNext.
    int RecordCount() const;
    int RecNo() const { return m_ids.empty() ? 0 : m_cursor + 1; } // 1-based; 0 when empty
    void SetRecNo(int recNo); // reads rows up to recNo first
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const;
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    // ---- bookmarks and search ----------------------------------------------------------------------------
    TBookmark GetBookmark() const;
    // The bookmark of a record read so far (0-based); 0 out of range.
    TBookmark BookmarkAt(int index) const;
    // The 0-based record of a bookmark; -1 when no record read so far has it.
    int IndexOfBookmark(TBookmark bookmark) const { return bookmark == 0 ? -1 : indexOfId(bookmark); }
    bool BookmarkValid(TBookmark bookmark) const;
    void GotoBookmark(TBookmark bookmark); // raises EDatabaseError for an invalid bookmark
    void FreeBookmark(TBookmark) {}
    // Moves to the first record whose fields (names separated by ";") equal the values; false
    // when none does. Rows not read yet are read as the search goes on. Locate and Lookup raise EDatabaseError for a field name that is missing.
    bool Locate(const QString &keyFields, const QVariantList &values, TLocateOptions options = 0);
    bool Locate(const QString &keyField, const QVariant &value, TLocateOptions options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    // The result fields' values (one value, or a list for several names) of the first record
    // that matches, without moving; null when none matches.
    QVariant Lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields);

    // ---- editing ---------------------------------------------------------------------------------------
    // These raise EDatabaseError on a closed or read-only data set, for a required field
    // without a value (Post), on an empty data set (Delete) and when the server refuses the
    // change; the error events
    // (OnPostError, OnDeleteError) may retry instead or end it silently. Without cached
    // updates Post and Delete write to the database at once.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }
    // Where (0-based, among the records read so far) the record being inserted stands once it
    // is posted: at the end after Append, at the current record after Insert; -1 outside
    // insert state. Views show the new record there while it is being edited.
    int InsertRecordIndex() const { return m_state == dsInsert ? qBound(0, m_insertAt, int(m_ids.size())) : -1; }
    bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    // Calls the field links' UpdateData (controls write their pending values; they may raise).
    void UpdateRecord();
    // The table that posts and applied updates write; from the fields' origin when empty.
    QString UpdateTableName() const;
    void SetUpdateTableName(const QString &table) { m_updateTable = table; }
    // Key fields for updates (";"-separated); from the catalogue's primary key when empty.
    QString KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &fields) { m_keyFields = fields; }

    // ---- cached updates ----------------------------------------------------------------------------------
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool value); // raises EDatabaseError while updates are pending
    bool UpdatesPending() const;
    int ChangeCount() const { return int(m_changes.size()); }
    TUpdateStatus UpdateStatus() const;
    // Writes the pending changes to the database; returns the number of failed changes (a
    // failed change raises nothing; OnUpdateError may ask for a retry). maxErrors < 0 means no
    // limit; reaching it stops the run.
    virtual int ApplyUpdates(int maxErrors = -1);
    void CommitUpdates();  // merges the applied changes and clears the change log
    void CancelUpdates();  // discards every pending change
    void RevertRecord();   // discards the pending change of the current record

    // ---- events (each gets this data set) ------------------------------------------------------------------
    using TDataSetNotifyEvent = std::function<void(TKvDataSet *)>;
    using TDataSetErrorEvent = std::function<void(TKvDataSet *, const EDatabaseError &, TDataAction &)>;
    using TUpdateErrorEvent =
        std::function<void(TKvDataSet *, const EDatabaseError &, TUpdateKind, TDataAction &)>;
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeEdit, AfterEdit, BeforeInsert, AfterInsert, OnNewRecord;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh, BeforeExecute, AfterExecute;
    TDataSetNotifyEvent BeforeApplyUpdates, AfterApplyUpdates;
    TDataSetErrorEvent OnPostError, OnDeleteError, OnEditError, OnExecuteError;
    TUpdateErrorEvent OnUpdateError;

    // ---- for fields and links -------------------------------------------------------------------------------
    // field is one of this data set's (not checked); a null field reads as null.
    QVariant FieldValue(const TKvField *field) const;
    QVariant FieldOldValue(const TKvField *field) const;
    // As TKvField::SetValue: raises EDatabaseError outside edit and insert state or for a
    // read-only field.
    void SetFieldValue(TKvField *field, const QVariant &value);
    // The record that fields read while a grid draws or shows it (0-based; -1 is the current
    // record). The record being edited always reads from the edit buffer.
    int DisplayRecord() const { return m_displayRecord; }
    void SetDisplayRecord(int index) { m_displayRecord = index; }
    // Links are not owned; the data set forgets one that is deleted. The link's SetDataSet
    // calls these.
    void AttachLink(TKvFieldDataLink *link);
    void DetachLink(TKvFieldDataLink *link);
    // The field's place in the field list; -1 when it is not one of this data set's.
    int FieldIndex(const TKvField *field) const { return int(m_fields.indexOf(const_cast<TKvField *>(field))); }
    void MoveField(TKvField *field, int index); // to index, bounded; nothing for a stranger

signals:
    void ActiveChanged();
    void StateChanged();
    // The current record changed (scroll, post, cancel, refresh) or all data did.
    void DataSetChanged();
    // Records came (rows read, a record inserted or appended) or went (deleted, or an inserted
    // record given up): count records from first on, 0-based, as they stand after the change.
    // Sent whether or not controls are disabled, before the data set tells its links; rows
    // read while they are disabled make EnableControls tell the links (DataSetChanged).
    void RecordsInserted(int first, int count);
    void RecordsRemoved(int first, int count);
    void RecordChanged(TKvField *field); // one field's value changed in the edit buffer

protected:
    // Runs a statement on the data set's connection; the hooks run around it.
    virtual void InternalOpen();
    void InternalExec();
    // The SQL text as it goes to the server (after the before-open / before-execute events).
    virtual QString StatementText() const { return m_sql; }

    void fireEvent(const TDataSetNotifyEvent &event) { if (event) event(this); }
    void notifyLinks(int kind, TKvField *field = nullptr);
    void checkActive() const;
    void checkBrowseMode();
    void raise(const QString &message) const;

private:
    struct Change {
        qint64 id;
        TUpdateKind kind;
        std::vector<QVariant> oldValues; // the values before the first change (not for inserts)
        int deletedAt = -1;              // where a deleted row stood
    };

    void clearBuffer();
    // A forward-only query on the opened connection; raises when no connection is assigned.
    QSqlQuery connectedQuery();
    void buildFields(const QSqlRecord &record);
    void resetStore();
    // Reads up to limit rows (all for a negative limit) from the open cursor; gives the cursor
    // up at its end and when the server fails (and then raises).
    int fetchRows(int limit);
    void releaseCursor();
    // Reads rows until the record index exists or the rows run out; whether it exists.
    bool ensureFetched(int index);
    void setCursor(int index, bool scroll);
    void setState(TDataSetState state);
    void beginEdit(TDataSetState state, bool append);
    // The values of a record read so far, and one of them.
    std::vector<QVariant> rowValues(int index) const { return m_store.Row(m_slots[size_t(index)]); }
    QVariant cell(int index, int column) const { return m_store.Value(m_slots[size_t(index)], column); }
    // Writes a record's values anew (m_columns values).
    void setRow(int index, const QVariant *values) { m_slots[size_t(index)] = m_store.Append(values, m_columns); }
    void insertRecord(int at, qint64 id, const QVariant *values);
    void eraseRecord(int at);
    int indexOfId(qint64 id) const;
    Change *changeOf(qint64 id);
    void writeChange(TUpdateKind kind, const std::vector<QVariant> &oldValues, const QVariant *newValues);
    bool execWithParams(QSqlQuery &query, const QString &sql);
    bool prepareWithParams(QSqlQuery &query, const QString &sql, QVariantList &values, QStringList &labels);
    void writeChangeAsking(const TDataSetErrorEvent &onError, TUpdateKind kind,
                           const std::vector<QVariant> &oldValues, const QVariant *newValues);
    QStringList keyFieldList() const;
    void assignKeys();
    bool recordMatches(int index, const QList<TKvField *> &fields, const QVariantList &values,
                       TLocateOptions options) const;

    int m_disableCount = 0;
    bool m_pendingNotify = false;
    QPointer<TKvConnection> m_connection;
    QPointer<TKvTransaction> m_transaction;
    QString m_sql;
    bool m_paramCheck = true;
    TKvParams m_params;
    bool m_unidirectional = false;
    bool m_fetchAll = false;
    bool m_readOnly = false;
    bool m_cachedUpdates = false;
    QString m_updateTable;
    QString m_keyFields;
    int m_rowsAffected = -1;

    TDataSetState m_state = dsInactive;
    QList<TKvField *> m_fields;
    int m_columns = 0;
    TKvRecordStore m_store;            // the rows' values
    std::vector<std::uint32_t> m_slots; // each record's row in the store
    std::vector<qint64> m_ids;         // record identity per record (bookmarks)
    // The statement's cursor while rows are still to be read, and how its rows are read.
    std::unique_ptr<QSqlQuery> m_openCursor;
    QPointer<TKvConnection> m_cursorConnection;
    int m_resultColumns = 0;
    std::vector<int> m_trimColumns, m_textBlobColumns, m_dateTimeColumns, m_decimalColumns, m_floatColumns;
    std::vector<TKvField *> m_decimalFields; // the fields of m_decimalColumns
    std::vector<QVariant> m_fetchRow;
    qint64 m_nextId = 1;
    int m_cursor = -1;
    int m_displayRecord = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    std::vector<QVariant> m_editBuffer;
    std::vector<QVariant> m_editOld;
    int m_insertAt = -1;
    bool m_memory = false;
    std::vector<Change> m_changes;
    QList<QPointer<TKvFieldDataLink>> m_links;
};
