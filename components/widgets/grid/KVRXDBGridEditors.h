#pragma once
// The data grid's in-grid editors. Each editor is bound to one field through the data-aware
// edits' field link; the grid finds the editor of a cell by its DataField. Placing an editor
// over its cell is done by the grid (TKVRXDBGrid::PlaceEditors).
//
// An editor needs its grid only as the widget that takes the focus and the keys it hands
// back (Enter as Tab, Tab and the vertical arrows), so that keyboard entry flows from cell to
// cell; it holds the grid as a plain widget and does not depend on the grid's class.
#include "KvDBEdit.h"
#include "KvDataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

#include <functional>

// Common face of the four in-grid editors.
class TKvDGEditor
{
public:
    virtual ~TKvDGEditor() = default;
    virtual QString EditorDataField() const = 0;
    // The editor itself as a widget; never null.
    QWidget *EditorWidget() { return dynamic_cast<QWidget *>(this); }
};

// The editors' constructors take the grid (not owned; the grid is normally also the parent)
// and the parent that owns the editor. Grid() is that grid, null once it was destroyed.

// The date editor of date and time-stamp cells. Leaving it writes the date while the data set
// edits (an empty date clears the field); Up and Down complete the typed date and move the
// grid; Enter completes the date and moves the grid to the next column; Tab writes, then acts
// as Enter.
class TKvDGDateEdit : public TsDBDateEdit, public TKvDGEditor
{
    Q_OBJECT
public:
    explicit TKvDGDateEdit(QWidget *grid, QWidget *parent = nullptr);
    QString EditorDataField() const override { return DataField(); }
    QWidget *Grid() const { return m_grid; }

protected:
    bool event(QEvent *event) override;
    bool KeyDown(QKeyEvent *event) override;
    void KeyPress(QChar &key) override;
    void DoExit() override;

private:
    QPointer<QWidget> m_grid;
};

// The time editor of time cells and of time-stamp cells whose column asks for it.
class TKvDGTimeEdit : public TKvDBTimeEdit, public TKvDGEditor
{
    Q_OBJECT
public:
    explicit TKvDGTimeEdit(QWidget *grid, QWidget *parent = nullptr);
    QString EditorDataField() const override { return DataField(); }
    QWidget *Grid() const { return m_grid; }

protected:
    bool event(QEvent *event) override;
    bool KeyDown(QKeyEvent *event) override;
    void KeyPress(QChar &key) override;

private:
    QPointer<QWidget> m_grid;
};

// A field link for the plain Qt editors below.
class TKvDGLinked
{
public:
    // The link is owned by owner (the editor itself).
    explicit TKvDGLinked(QObject *owner) : m_link(new TKvFieldDataLink(owner)) {}
    // Owned by the editor; never null.
    TKvFieldDataLink *DataLink() const { return m_link; }

protected:
    TKvFieldDataLink *m_link;
};

// The check box of flag fields: checked while the field holds ValueChecked. Caption2 holds
// the caption while checked and the caption while unchecked, separated by ";".
class TKvDGCheckBox : public QCheckBox, public TKvDGEditor, public TKvDGLinked
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QString Caption2 READ Caption2 WRITE SetCaption2)
    Q_PROPERTY(QString ValueChecked READ ValueChecked WRITE SetValueChecked)
    Q_PROPERTY(QString ValueUnchecked READ ValueUnchecked WRITE SetValueUnchecked)
public:
    explicit TKvDGCheckBox(QWidget *grid, QWidget *parent = nullptr);
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name);
    // The data set is not owned; null without one.
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet);
    QString EditorDataField() const override { return DataField(); }
    QWidget *Grid() const { return m_grid; }
    QString Caption2() const { return m_caption2; }
    void SetCaption2(const QString &value) { m_caption2 = value; }
    QString ValueChecked() const { return m_valueChecked; }
    void SetValueChecked(const QString &value);
    QString ValueUnchecked() const { return m_valueUnchecked; }
    void SetValueUnchecked(const QString &value);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void nextCheckState() override;
    void checkStateSet() override;

private:
    void showField();
    void showCaption();
    QPointer<QWidget> m_grid;
    QString m_caption2;
    QString m_valueChecked = QStringLiteral("True");
    QString m_valueUnchecked = QStringLiteral("False");
    bool m_showing = false;
};

// The combo box of coded fields: it lists display texts and stores the matching values.
class TKvDGComboBox : public QComboBox, public TKvDGEditor, public TKvDGLinked
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(QStringList Values READ Values)
public:
    explicit TKvDGComboBox(QWidget *grid, QWidget *parent = nullptr);
    QString DataField() const { return m_link->FieldName(); }
    void SetDataField(const QString &name);
    // The data set is not owned; null without one.
    TKvDataSet *DataSource() const { return m_link->DataSet(); }
    void SetDataSource(TKvDataSet *dataSet);
    QString EditorDataField() const override { return DataField(); }
    QWidget *Grid() const { return m_grid; }
    // The stored values, one per display item.
    QStringList Values() const { return m_values; }
    // Whether list ("text|value|text|value...") pairs every text with a value: an even
    // number of parts.
    static bool ValidList(const QString &list);
    // Unbinds, takes display texts and stored values from list and binds to the field again.
    // A list that is not ValidList is refused: false, and the combo box stays empty and unbound
    // (otherwise a text would store the next text).
    bool FillFrom(const QString &fieldName, const QString &list);
    // Runs when the list is about to drop down; Sender is this combo box.
    std::function<void(QObject *Sender)> OnDropDown;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showPopup() override;

private:
    void showField();
    void userChoice(int index);
    QPointer<QWidget> m_grid;
    QStringList m_values;
    bool m_showing = false;
};
