/*
 * Implements the grid's four in-grid editors: a date editor, a time editor, a check box and a
 * combo box. Each one hands Enter (as Tab), a plain Tab and unmodified Up or Down back to the grid
 * through kvGridTakeKey, so the grid's own key handling moves the current cell. The check box and
 * the combo box read their field through the inherited field link: its DataChange and ActiveChange
 * signals repaint the editor through showField, and its UpdateData callback writes the editor's
 * state into the field. While showField sets the widget, an m_showing flag is raised so those
 * changes are not taken as user edits.
 */
#include "KVRXDBGridEditors.h"

#include "KvAbort.h"
#include "KvDataSet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <functional>

namespace {

// Gives the grid back the focus and the key: the editors hand Enter (as Tab), Tab and the
// vertical arrows to the grid so that keyboard entry flows from cell to cell.
void kvGridTakeKey(QWidget *grid, int key)
{
    // A grid already destroyed leaves a null QPointer, and the key is then dropped.
    if (!grid)
        return;
    // The focus moves first so that the grid, not the editor, is focused while it handles the key;
    // sendEvent delivers the press at once, and no key release follows.
    grid->setFocus(Qt::OtherFocusReason);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(grid, &down);
}

bool isVertical(int key) { return key == Qt::Key_Up || key == Qt::Key_Down; }
// Enter reaches KeyPress as the character '\r'.
bool isEnter(QChar key) { return key == QLatin1Char('\r'); }

// A plain Tab key press: the editors claim it instead of the window's focus chain.
bool isPlainTab(QEvent *event)
{
    // Both the shortcut override and the key press are claimed, but only the key press acts.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    return key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// Tab in a date or time editor writes the field, then acts like Enter (writeThenEnter).
// Returns whether the event was a plain Tab, and so handled.
bool tabWritesThenEnter(QEvent *event, const std::function<void()> &writeThenEnter)
{
    if (!isPlainTab(event))
        return false;
    // Accepting the shortcut override only keeps the Tab for this widget; the write and the move
    // run on the key press alone.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        kvGuard(writeThenEnter);
    return true;
}

// Only the edit and insert states count; no data set or browsing gives false.
bool dataSetEditing(TKvDataSet *ds) { return ds && (ds->State() == dsEdit || ds->State() == dsInsert); }

} // namespace

// ---- date editor ---------------------------------------------------------------------------------

TKvDGDateEdit::TKvDGDateEdit(QWidget *grid, QWidget *parent) : TsDBDateEdit(parent), m_grid(grid) {}

bool TKvDGDateEdit::event(QEvent *event)
{
    // DoExit writes the field first; the synthetic '\r' then goes through KeyPress, which
    // completes the date and hands a Tab to the grid unless the calendar is open.
    const bool tab = tabWritesThenEnter(event, [this] {
        DoExit();
        QChar enter(u'\r');
        KeyPress(enter);
    });
    // Returning true for a Tab keeps the base handler, and so the window's focus chain, from
    // seeing it.
    return tab || TsDBDateEdit::event(event);
}

bool TKvDGDateEdit::KeyDown(QKeyEvent *event)
{
    // Alt with Up or Down, and any arrow while the calendar is open, stays with the base editor.
    if (isVertical(event->key()) && !(event->modifiers() & Qt::AltModifier) && !CalendarOpen()) {
        // The typed date is completed before the grid moves away from the cell.
        SetTarih();
        kvGridTakeKey(m_grid, event->key());
        return true;
    }
    return TsDBDateEdit::KeyDown(event);
}

void TKvDGDateEdit::KeyPress(QChar &key)
{
    if (isEnter(key) && !CalendarOpen()) {
        SetTarih();
        kvGridTakeKey(m_grid, Qt::Key_Tab);
        // The cleared key marks the Enter as used up, and the base editor never sees it.
        key = QChar();
        return;
    }
    TsDBDateEdit::KeyPress(key);
}

void TKvDGDateEdit::DoExit()
{
    // Outside edit or insert, leaving the editor writes nothing.
    if (!dataSetEditing(DataSource()))
        return;
    // An empty date clears the field; any other date is written, keeping the time of day the
    // field held.
    UpdateData();
}

// ---- time editor ---------------------------------------------------------------------------------

TKvDGTimeEdit::TKvDGTimeEdit(QWidget *grid, QWidget *parent) : TKvDBTimeEdit(parent), m_grid(grid) {}

bool TKvDGTimeEdit::event(QEvent *event)
{
    const bool tab = tabWritesThenEnter(event, [this] {
        DoExit();
        QChar enter(u'\r');
        KeyPress(enter);
    });
    return tab || TKvDBTimeEdit::event(event);
}

bool TKvDGTimeEdit::KeyDown(QKeyEvent *event)
{
    // Unlike the date editor, there is no calendar to check and nothing is completed before the
    // grid takes the key.
    if (isVertical(event->key()) && !(event->modifiers() & Qt::AltModifier)) {
        kvGridTakeKey(m_grid, event->key());
        return true;
    }
    return TKvDBTimeEdit::KeyDown(event);
}

void TKvDGTimeEdit::KeyPress(QChar &key)
{
    if (isEnter(key)) {
        kvGridTakeKey(m_grid, Qt::Key_Tab);
        key = QChar();
        return;
    }
    TKvDBTimeEdit::KeyPress(key);
}

// ---- check box -----------------------------------------------------------------------------------

TKvDGCheckBox::TKvDGCheckBox(QWidget *grid, QWidget *parent)
    : QCheckBox(parent), TKvDGLinked(this), m_grid(grid)
{
    connect(m_link, &TKvFieldDataLink::DataChange, this, &TKvDGCheckBox::showField);
    connect(m_link, &TKvFieldDataLink::ActiveChange, this, &TKvDGCheckBox::showField);
    // A boolean field takes the checked state directly; any other field stores the text
    // ValueChecked or ValueUnchecked, "True" or "False" by default.
    m_link->UpdateData = [this] {
        TKvField *field = m_link->Field();
        if (field && field->DataType() == ftBoolean)
            field->SetAsBoolean(isChecked());
        else if (field)
            field->SetAsString(isChecked() ? m_valueChecked : m_valueUnchecked);
    };
}

void TKvDGCheckBox::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
    showField();
}

void TKvDGCheckBox::SetDataSource(TKvDataSet *dataSet)
{
    m_link->SetDataSet(dataSet);
    showField();
}

void TKvDGCheckBox::SetValueChecked(const QString &value)
{
    m_valueChecked = value;
    showField();
}

void TKvDGCheckBox::SetValueUnchecked(const QString &value)
{
    m_valueUnchecked = value;
    showField();
}

void TKvDGCheckBox::showField()
{
    TKvField *field = m_link->Field();
    // A missing field and a null value both show as empty text.
    const QString value = field && !field->IsNull() ? field->AsString() : QString();
    m_showing = true;
    // The comparison ignores case: with ValueChecked "True", a field holding "TRUE" shows checked.
    setChecked(value.compare(m_valueChecked, Qt::CaseInsensitive) == 0);
    m_showing = false;
}

void TKvDGCheckBox::showCaption()
{
    // With Caption2 "Yes;No" the box reads "Yes" while checked and "No" while unchecked; without
    // ";" the caption is left as it is.
    const qsizetype split = m_caption2.indexOf(QLatin1Char(';'));
    if (split < 0)
        return;
    setText(isChecked() ? m_caption2.left(split) : m_caption2.mid(split + 1));
}

void TKvDGCheckBox::checkStateSet()
{
    QCheckBox::checkStateSet();
    showCaption();
}

void TKvDGCheckBox::nextCheckState()
{
    // A click changes the field: the data set edits first; a field that cannot change keeps
    // the box as it is.
    bool ok = false;
    // With no field the box toggles freely; when Edit returns false, ok stays false and the box
    // keeps its state.
    kvGuard([&] { ok = !m_link->Field() || m_link->Edit(); });
    if (!ok)
        return;
    QCheckBox::nextCheckState();
    showCaption();
    // Only a user click with a bound field marks the link modified and asks it to update the
    // record.
    if (m_link->Field() && !m_showing) {
        m_link->Modified();
        kvGuard([this] { m_link->UpdateRecord(); });
    }
}

bool TKvDGCheckBox::event(QEvent *event)
{
    // Same Tab handling as the date and time editors, but nothing is written first.
    if (!isPlainTab(event))
        return QCheckBox::event(event);
    event->accept();
    if (event->type() == QEvent::KeyPress)
        kvGridTakeKey(m_grid, Qt::Key_Tab);
    return true;
}

void TKvDGCheckBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        kvGridTakeKey(m_grid, event->key());
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        kvGridTakeKey(m_grid, Qt::Key_Tab);
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The horizontal arrows are swallowed, so they neither move the grid nor reach QCheckBox.
        event->accept(); // the check box keeps the horizontal arrows
        return;
    default:
        QCheckBox::keyPressEvent(event);
    }
}

// ---- combo box -----------------------------------------------------------------------------------

TKvDGComboBox::TKvDGComboBox(QWidget *grid, QWidget *parent)
    : QComboBox(parent), TKvDGLinked(this), m_grid(grid)
{
    connect(m_link, &TKvFieldDataLink::DataChange, this, &TKvDGComboBox::showField);
    connect(m_link, &TKvFieldDataLink::ActiveChange, this, &TKvDGComboBox::showField);
    connect(this, &QComboBox::activated, this, &TKvDGComboBox::userChoice);
    m_link->UpdateData = [this] {
        TKvField *field = m_link->Field();
        const int index = currentIndex();
        // An index of -1, or one past the stored values, writes nothing.
        if (field && index >= 0 && index < m_values.size())
            field->SetAsString(m_values.at(index));
    };
}

void TKvDGComboBox::SetDataField(const QString &name)
{
    m_link->SetFieldName(name);
    showField();
}

void TKvDGComboBox::SetDataSource(TKvDataSet *dataSet)
{
    m_link->SetDataSet(dataSet);
    showField();
}

// "A|1|B|2" splits into four parts and is valid; "A|1|B" gives three and is refused, and so does
// an empty list, which splits into one part.
bool TKvDGComboBox::ValidList(const QString &list) { return list.split(QLatin1Char('|')).size() % 2 == 0; }

bool TKvDGComboBox::FillFrom(const QString &fieldName, const QString &list)
{
    // Unbinding first also runs showField with no field, so the old value cannot be shown against
    // the new items.
    SetDataField(QString());
    m_showing = true;
    clear();
    m_values.clear();
    m_showing = false;
    if (!ValidList(list))
        return false;
    m_showing = true;
    const QStringList parts = list.split(QLatin1Char('|'));
    // Even parts become display texts and odd parts their values: "Yes|1|No|0" lists Yes and No
    // and stores 1 and 0.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 0)
            addItem(parts.at(i));
        else
            m_values << parts.at(i);
    }
    m_showing = false;
    // Rebinding runs showField, which selects the item whose value the field holds.
    SetDataField(fieldName);
    return true;
}

void TKvDGComboBox::showField()
{
    TKvField *field = m_link->Field();
    const QString value = field && !field->IsNull() ? field->AsString() : QString();
    m_showing = true;
    // A value missing from m_values gives index -1, so no item is shown as selected.
    setCurrentIndex(field ? int(m_values.indexOf(value)) : -1);
    m_showing = false;
}

void TKvDGComboBox::userChoice(int index)
{
    // Changes made by showField, and choices with no bound field, are not edits.
    if (m_showing || !m_link->Field() || index < 0)
        return;
    bool ok = false;
    kvGuard([&] { ok = m_link->Edit(); });
    if (!ok) {
        // Edit was refused, so the shown item goes back to the field's value.
        showField();
        return;
    }
    // Entering the edit shows the field again; the choice stands.
    m_showing = true;
    // The user's index is set again, because entering the edit may have run showField and moved
    // the selection back to the stored value.
    setCurrentIndex(index);
    m_showing = false;
    m_link->Modified();
    kvGuard([this] { m_link->UpdateRecord(); });
}

void TKvDGComboBox::showPopup()
{
    // OnDropDown runs before QComboBox::showPopup, so the popup lists the items as they stand
    // after it.
    if (OnDropDown)
        kvGuard([this] { OnDropDown(this); });
    QComboBox::showPopup();
}

bool TKvDGComboBox::event(QEvent *event)
{
    if (!isPlainTab(event))
        return QComboBox::event(event);
    event->accept();
    if (event->type() == QEvent::KeyPress)
        kvGridTakeKey(m_grid, Qt::Key_Tab);
    return true;
}

void TKvDGComboBox::keyPressEvent(QKeyEvent *event)
{
    // With no view, or a hidden one, the list counts as closed; while it is open, Up and Down stay
    // with QComboBox.
    const bool listClosed = !view() || !view()->isVisible();
    if (isVertical(event->key()) && !(event->modifiers() & Qt::AltModifier) && listClosed) {
        kvGridTakeKey(m_grid, event->key());
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        kvGridTakeKey(m_grid, Qt::Key_Tab);
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}
