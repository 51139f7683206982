#pragma once
// The library's data set: a statement's rows buffered in memory with fields, a current record,
// edit states, bookmarks, locate, a disable-controls counter, parameters, the events that the
// library hooks and a cached-update log. Without SQL it is a memory data set (AddField, then
// CreateDataSet).
#include "KvField.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QSqlQuery;
class QSqlRecord;

using TBookmark = qint64; // 0 is no bookmark

class TKvDataSet : public QObject
{
    Q_OBJECT
public:
    explicit TKvDataSet(QObject *parent = nullptr);
    ~TKvDataSet() override;

    // ---- controls -----------------------------------------------------------------------------
    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }
    int DisableCount() const { return m_disableCount; }

    // ---- connection and statement ---------------------------------------------------------------
    TKvConnection *Connection() const { return m_connection; }
    void SetConnection(TKvConnection *connection);
    // The transaction the data set works in; the connection's when none was set.
    TKvTransaction *Transaction() const;
    void SetTransaction(TKvTransaction *transaction) { m_transaction = transaction; }
    QString SQLText() const { return m_sql; }
    void SetSQLText(const QString &sql); // closes the data set, keeps values of named parameters
    QStringList SQLLines() const;
    void SetSQLLines(const QStringList &lines) { SetSQLText(lines.join(QLatin1Char('\n'))); }
    // Whether ":NAME" in the SQL text makes parameters (off for PSQL bodies by default).
    bool ParamCheck() const { return m_paramCheck; }
    void SetParamCheck(bool check);
    TKvParams &Params() { return m_params; }
    const TKvParams &Params() const { return m_params; }
    TKvParam &ParamByName(const QString &name) { return m_params.ParamByName(name); }
    int ParamCount() const { return m_params.Count(); }

    bool Unidirectional() const { return m_unidirectional; }
    void SetUnidirectional(bool value) { m_unidirectional = value; }
    bool FetchAll() const { return m_fetchAll; }
    void SetFetchAll(bool value) { m_fetchAll = value; }

    // ---- open and close ---------------------------------------------------------------------------
    bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active);
    void Open();
    void Close();
    // Memory data set: opens the fields added with AddField without a statement.
    void CreateDataSet();
    // Runs the statement without a result set; raises EDatabaseError.
    void ExecSQL();
    int RowsAffected() const { return m_rowsAffected; }
    // Reads the rows again and keeps the position on the same key where it can.
    virtual void Refresh();

    // ---- fields --------------------------------------------------------------------------------------
    int FieldCount() const { return int(m_fields.size()); }
    TKvField *Fields(int index) const { return m_fields.value(index); }
    QList<TKvField *> FieldList() const { return m_fields; }
    TKvField *FindField(const QString &name) const;
    TKvField *FieldByName(const QString &name) const; // raises EDatabaseError when missing
    // A persistent field (kept over close and open); on an open data set it takes the place of
    // the field of the same name.
    TKvField *AddField(const QString &name, TFieldType type, int size = 0);
    // Replaces a field by a new one of another type (same name, index, settings and handlers).
    TKvField *ReplaceField(TKvField *field, TFieldType type);
    void RemoveField(TKvField *field);
    QStringList FieldNames() const;

    // ---- navigation ----------------------------------------------------------------------------------
    TDataSetState State() const { return m_state; }
    int RecordCount() const { return int(m_ids.size()); }
    int RecNo() const { return m_ids.empty() ? 0 : m_cursor + 1; } // 1-based; 0 when empty
    void SetRecNo(int recNo);
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }
    bool IsEmpty() const { return m_ids.empty(); }
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);

    // ---- bookmarks and search ----------------------------------------------------------------------------
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark bookmark) const;
    void GotoBookmark(TBookmark bookmark); // raises EDatabaseError for an invalid bookmark
    void FreeBookmark(TBookmark) {}
    // Moves to the first record whose fields (names separated by ";") equal the values.
    bool Locate(const QString &keyFields, const QVariantList &values, TLocateOptions options = 0);
    bool Locate(const QString &keyField, const QVariant &value, TLocateOptions options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    QVariant Lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields);

    // ---- editing ---------------------------------------------------------------------------------------
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }
    bool CanModify() const { return !m_readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool value) { m_readOnly = value; }
    // Calls the field links' UpdateData (controls write their pending values).
    void UpdateRecord();
    // The table that posts and applied updates write; from the fields' origin when empty.
    QString UpdateTableName() const;
    void SetUpdateTableName(const QString &table) { m_updateTable = table; }
    // Key fields for updates (";"-separated); from the catalogue's primary key when empty.
    QString KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &fields) { m_keyFields = fields; }

    // ---- cached updates ----------------------------------------------------------------------------------
    bool CachedUpdates() const { return m_cachedUpdates; }
    void SetCachedUpdates(bool value);
    bool UpdatesPending() const;
    int ChangeCount() const { return int(m_changes.size()); }
    TUpdateStatus UpdateStatus() const;
    // Writes the pending changes to the database; returns the number of failed changes.
    // maxErrors < 0 means no limit; reaching it stops the run.
    virtual int ApplyUpdates(int maxErrors = -1);
    void CommitUpdates();  // merges the applied changes and clears the change log
    void CancelUpdates();  // discards every pending change
    void RevertRecord();   // discards the pending change of the current record

    // ---- events --------------------------------------------------------------------------------------------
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
    QVariant FieldValue(const TKvField *field) const;
    QVariant FieldOldValue(const TKvField *field) const;
    void SetFieldValue(TKvField *field, const QVariant &value);
    // The record that fields read while a grid draws or shows it (0-based; -1 is the current
    // record). The record being edited always reads from the edit buffer.
    int DisplayRecord() const { return m_displayRecord; }
    void SetDisplayRecord(int index) { m_displayRecord = index; }
    void AttachLink(TKvFieldDataLink *link);
    void DetachLink(TKvFieldDataLink *link);
    int FieldIndex(const TKvField *field) const { return int(m_fields.indexOf(const_cast<TKvField *>(field))); }
    void MoveField(TKvField *field, int index);

signals:
    void ActiveChanged();
    void StateChanged();
    // The current record changed (scroll, post, cancel, refresh) or all data did.
    void DataSetChanged();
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
    void fetchRows(QSqlQuery &query);
    void setCursor(int index, bool scroll);
    void setState(TDataSetState state);
    void beginEdit(TDataSetState state, bool append);
    QVariant *row(int index) { return m_values.data() + size_t(index) * size_t(m_columns); }
    const QVariant *row(int index) const { return m_values.data() + size_t(index) * size_t(m_columns); }
    int indexOfId(qint64 id) const;
    Change *changeOf(qint64 id);
    void writeChange(TUpdateKind kind, const std::vector<QVariant> &oldValues, const QVariant *newValues);
    bool execWithParams(QSqlQuery &query, const QString &sql);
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
    bool m_fetchAll = true;
    bool m_readOnly = false;
    bool m_cachedUpdates = false;
    QString m_updateTable;
    QString m_keyFields;
    int m_rowsAffected = -1;

    TDataSetState m_state = dsInactive;
    QList<TKvField *> m_fields;
    int m_columns = 0;
    std::vector<QVariant> m_values; // row-major, m_columns per row
    std::vector<qint64> m_ids;      // record identity per row (bookmarks)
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
