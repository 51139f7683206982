#pragma once
// The data-aware edits: the field link that binds an edit to one field of a data set (shared
// with the grid's in-grid editors), the data-aware time edit TKvDBTimeEdit and the
// data-aware date edit TsDBDateEdit.
#include "KvData.h"
#include "KvDateEdit.h"
#include "KvEdit.h"

#include <QPointer>
#include <functional>

class TKvDataSet;

// Binds an edit to one field. The edit is read-only exactly while the data set does not
// edit; the edit shows the field through Show (changes it makes meanwhile are not user
// changes); editing keys ask the data set to edit; on leaving, the record is written and a
// failure is reported, leaving the focus in the edit with all its text selected.
class TKvEditDataLink : public TKvFieldDataLink
{
    Q_OBJECT
public:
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

private:
    QPointer<TKvCustomEdit> m_edit;
    bool m_showing = false;
};

// A time edit bound to a date-time field: it edits the time part and keeps the date part.
class TKvDBTimeEdit : public TKvTimeEdit
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TKvDBTimeEdit(QWidget *parent = nullptr);

    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet) { m_link->SetDataSet(dataSet); }
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link->SetReadOnly(readOnly); }
    TKvEditDataLink *DataLink() const { return m_link; }

protected:
    bool KeyDown(QKeyEvent *event) override;
    void KeyPress(QChar &key) override;
    void Change() override;
    void DoExit() override;
    // Writes the edited time into the field (the data link asks for it).
    void UpdateData();
    void DataChange(TKvField *field);

private:
    TKvEditDataLink *m_link;
};

// The pack's data-aware date edit: the date of a field; on leaving it checks the date when
// CheckOnExit is on and writes the record. The typed-key state is kept over leaving.
class TsDBDateEdit : public TsCustomDateEdit
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)

public:
    explicit TsDBDateEdit(QWidget *parent = nullptr);

    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet) { m_link->SetDataSet(dataSet); }
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly) { m_link->SetReadOnly(readOnly); }
    TKvEditDataLink *DataLink() const { return m_link; }

protected:
    bool KeyDown(QKeyEvent *event) override;
    void KeyPress(QChar &key) override;
    void Change() override;
    void DoExit() override;
    void UpdateData();
    void DataChange(TKvField *field);

private:
    TKvEditDataLink *m_link;
};
