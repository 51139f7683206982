#pragma once
// The grid's in-grid editors and the data-aware memo of its BLOB panel. Each editor is bound
// to one field through the data-aware edits' field link; the grid finds the editor of a cell
// by its DataField. Placing an editor over its cell is done by the grid's cell drawing.
#include "KVRXDBGrid.h"
#include "KvDBEdit.h"
#include "KvDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>

class TKVRXDBGrid;

// Common face of the four in-grid editors.
class TKvDGEditor
{
public:
    virtual ~TKvDGEditor() = default;
    virtual QString EditorDataField() const = 0;
    QWidget *EditorWidget() { return dynamic_cast<QWidget *>(this); }
};

class TKvDGDateEdit : public TsDBDateEdit, public TKvDGEditor
{
    Q_OBJECT
public:
    explicit TKvDGDateEdit(QWidget *parent = nullptr) : TsDBDateEdit(parent) {}
    QString EditorDataField() const override { return DataField(); }
};

class TKvDGTimeEdit : public TKvDBTimeEdit, public TKvDGEditor
{
    Q_OBJECT
public:
    explicit TKvDGTimeEdit(QWidget *parent = nullptr) : TKvDBTimeEdit(parent) {}
    QString EditorDataField() const override { return DataField(); }
};

// A field link for the plain Qt editors below.
class TKvDGLinked
{
public:
    explicit TKvDGLinked(QObject *owner) : m_link(new TKvFieldDataLink(owner)) {}
    TKvFieldDataLink *DataLink() const { return m_link; }

protected:
    TKvFieldDataLink *m_link;
};

class TKvDGCheckBox : public QCheckBox, public TKvDGEditor, public TKvDGLinked
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
public:
    explicit TKvDGCheckBox(TKVRXDBGrid *grid, QWidget *parent = nullptr);
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet) { m_link->SetDataSet(dataSet); }
    QString EditorDataField() const override { return DataField(); }
    TKVRXDBGrid *Grid() const { return m_grid; }

private:
    QPointer<TKVRXDBGrid> m_grid;
};

class TKvDGComboBox : public QComboBox, public TKvDGEditor, public TKvDGLinked
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
public:
    explicit TKvDGComboBox(QWidget *parent = nullptr);
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name) { m_link->SetFieldName(name); }
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet) { m_link->SetDataSet(dataSet); }
    QString EditorDataField() const override { return DataField(); }
};

// A memo bound to a text field: it shows the field, typing starts the edit, and the text is
// written into the field when the data set asks (before it posts) or when WriteBack is called.
class TKvDBMemo : public QPlainTextEdit, public TKvDGLinked
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TKvDBMemo(QWidget *parent = nullptr);
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name);
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet);
    bool ReadOnly() const { return m_link->ReadOnly(); }
    void SetReadOnly(bool readOnly);
    // Writes a changed text into the field now.
    void WriteBack() { m_link->UpdateRecord(); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void showField();
    void userChange();
    bool m_showing = false;
};
