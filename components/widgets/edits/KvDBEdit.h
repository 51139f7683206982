#pragma once
// The data-aware edits: the field link that binds an edit to one field of a data set (shared
// with the grid's in-grid editors), the data-aware time edit TKvDBTimeEdit and the
// data-aware date edit TsDBDateEdit.
#include "KvDataSet.h"
#include "KvDateEdit.h"
#include "KvEdit.h"
#include "KvTimeEdit.h"

#include <QKeyEvent>
#include <QPointer>
#include <functional>

// Binds an edit to one field. The edit is read-only exactly while the data set does not
// edit; the edit shows the field through Show (changes it makes meanwhile are not user
// changes); editing keys ask the data set to edit; on leaving, the record is written and a
// failure is reported, leaving the focus in the edit with all its text selected.
class TKvEditDataLink : public TKvFieldDataLink
{
    Q_OBJECT
public:
    // Owned by edit (its QObject parent), which must not be null.
    explicit TKvEditDataLink(TKvCustomEdit *edit);

    // Shows the field's value in the edit; the field is null when there is none.
    std::function<void(TKvField *field)> Show;

    // The edit's text changed.
    void ControlChanged();
    // An editing key: the data set enters edit state unless the link is read-only.
    void EditKey();
    // Writes the record on leaving the edit; false (after reporting) when that failed.
    bool WriteOnExit();
    // Shows the field again now.
    void ShowField();
    // The edit takes input exactly while the data set edits and the field may be changed.
    void UpdateEditState();

    // Keys that change the text of a time or date edit: Delete and Shift+Insert on key down,
    // Backspace, Ctrl+V, Ctrl+X and the digits as characters.
    static bool IsEditingKeyDown(const QKeyEvent *event);
    static bool IsEditingChar(QChar key);

private:
    QPointer<TKvCustomEdit> m_edit;
    bool m_showing = false;
};

// An edit of class Edit bound to one field through a TKvEditDataLink: the data field, data
// source and read-only switch, editing keys that start the edit, text changes reported to the
// link. The concrete class shows the field (DataChange) and writes it (UpdateData).
template <class Edit>
class TKvDataAwareEdit : public Edit
{
public:
    explicit TKvDataAwareEdit(QWidget *parent) : Edit(parent), m_link(new TKvEditDataLink(this))
    {
        m_link->Show = [this](TKvField *field) { DataChange(field); };
        m_link->UpdateData = [this] { UpdateData(); };
    }
    ~TKvDataAwareEdit() override
    {
        m_link->Show = nullptr;
        m_link->UpdateData = nullptr;
    }

    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    // The data set is not owned; null when none is set or it has gone away.
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet) { m_link->SetDataSet(dataSet); }
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly)
    {
        m_link->SetReadOnly(readOnly);
        m_link->UpdateEditState();
    }
    // The edit's own link (a child of the edit); never null.
    TKvEditDataLink *DataLink() const { return m_link; }

protected:
    // Shows the field's value; the field is null when there is none.
    virtual void DataChange(TKvField *field) = 0;
    // Writes the edited value into the field (the data link asks for it).
    virtual void UpdateData() = 0;
    // A character that starts the edit.
    virtual bool IsEditingChar(QChar key) const { return TKvEditDataLink::IsEditingChar(key); }

    bool KeyDown(QKeyEvent *event) override
    {
        if (Edit::KeyDown(event))
            return true;
        if (TKvEditDataLink::IsEditingKeyDown(event))
            m_link->EditKey();
        return false;
    }
    void KeyPress(QChar &key) override
    {
        if (IsEditingChar(key))
            m_link->EditKey();
        Edit::KeyPress(key);
    }
    void Change() override
    {
        m_link->ControlChanged();
        Edit::Change();
    }
    // Writes the record on leaving; the exit event follows only when that worked.
    void WriteRecordAndExit()
    {
        if (m_link->WriteOnExit())
            emit this->OnExit();
    }

private:
    TKvEditDataLink *m_link;
};

// A time edit bound to a date-time field: it edits the time part and keeps the date part.
class TKvDBTimeEdit : public TKvDataAwareEdit<TKvTimeEdit>
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TKvDBTimeEdit(QWidget *parent = nullptr) : TKvDataAwareEdit(parent) {}

protected:
    void DoExit() override;
    void UpdateData() override;
    void DataChange(TKvField *field) override;
};

// The pack's data-aware date edit: the date of a field; on leaving it checks the date when
// CheckOnExit is on and writes the record. The typed-key state is kept over leaving.
class TsDBDateEdit : public TKvDataAwareEdit<TsCustomDateEdit>
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TsDBDateEdit(QWidget *parent = nullptr) : TKvDataAwareEdit(parent) {}

protected:
    // 'T' and 't' set today's date.
    bool IsEditingChar(QChar key) const override;
    // Opening the calendar starts the edit as typing does; on a record that cannot be edited
    // the calendar stays shut.
    bool CanDropDown() override;
    void DoExit() override;
    // An edit the user emptied stores no date. Any other text must be a date: a half-typed
    // one is completed as on leaving (CheckValidDate); one that is no date raises
    // EKvConvertError("Invalid date") and the field keeps its value.
    void UpdateData() override;
    void DataChange(TKvField *field) override;
};
