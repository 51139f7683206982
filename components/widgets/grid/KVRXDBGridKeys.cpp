// The data grid's keys, double-click and multi-select filter. The panels that keys and
// double-clicks open are implemented with the grids' shared form (K_KvRxDBGridGenelU.cpp).
#include "KVRXDBGrid.h"

#include "KVRXDBGridEditors.h"
#include "KVRXDBGridViews_p.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvGenelServices.h"
#include "KvSQLText.h"

#include <QApplication>
#include <QKeyEvent>

// ---- keys ----------------------------------------------------------------------------------------

bool TKVRXDBGrid::canTakeFocus(QWidget *w) const
{
    // Only a shown, enabled widget that accepts focus counts.
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

// Returns the first editor bound to the field that can take the focus, or null.
TKvDGEditor *TKVRXDBGrid::editorOf(const QString &fieldName) const
{
    for (TKvDGEditor *e : editors())
        if (e->EditorDataField() == fieldName && canTakeFocus(e->EditorWidget()))
            return e;
    return nullptr;
}

// Returns true when the key is used up here. Ctrl+End is swallowed unless m_keyVkEnd is set. F2 on
// an editable cell goes to the field's editor, or else opens the date-time panel for the names in
// m_tstampControls (case-insensitive).
bool TKVRXDBGrid::KeyDown(QKeyEvent *event)
{
    if (!m_keyVkEnd && (event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_End)
        return true;
    TKvField *field = SelectedField();
    if (field && !m_readOnly && !m_model->ShownColumn(SelectedIndex()).ReadOnly && event->key() == Qt::Key_F2) {
        if (TKvDGEditor *e = editorOf(field->FieldName())) {
            e->EditorWidget()->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (m_tstampControls.contains(field->FieldName(), Qt::CaseInsensitive)) {
            ShowDateTimePanel();
            return true;
        }
    }
    return false;
}

// Returns true when the key is used up; key '\r' stands for Enter.
bool TKVRXDBGrid::KeyPress(QChar key, bool editorMode)
{
    const bool enter = key == QLatin1Char('\r');
    TKvField *field = SelectedField();
    // The editors of a read-only grid or column take no keys; Enter still moves on.
    if (!m_readOnly && field && !m_model->ShownColumn(SelectedIndex()).ReadOnly) {
        const QString name = field->FieldName();
        if (!enter) {
            // The first matching editor gets the focus and a synthetic key press with key code 0
            // that carries the character as its text. The check box is skipped here because it is
            // handled just below.
            for (TKvDGEditor *e : editors()) {
                QWidget *w = e->EditorWidget();
                if (w == m_checkEditor.data() || e->EditorDataField() != name || !canTakeFocus(w))
                    continue;
                w->setFocus(Qt::OtherFocusReason);
                w->raise();
                QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
                QApplication::sendEvent(w, &typed);
                return true;
            }
        }
        // The check box of the cell takes the focus for any key (Enter too); a space clicks it.
        if (m_checkEditor && m_checkEditor->EditorDataField() == name && canTakeFocus(m_checkEditor)) {
            m_checkEditor->setFocus(Qt::OtherFocusReason);
            if (key == QLatin1Char(' '))
                m_checkEditor->click();
            return true;
        }
        // The date-time panel opens on a typed key only in editor mode.
        if (!enter && m_tstampControls.contains(name, Qt::CaseInsensitive) && editorMode) {
            ShowDateTimePanel();
            return true;
        }
        if (enter && GetIsCustomTabOrder()) {
            moveByTabOrder();
            return true;
        }
    }
    // Any other key, or Enter with no current cell, is left to the caller.
    if (!enter || !currentIndex().isValid())
        return false;
    // Enter on a plain cell moves on as Tab does: to the next column, after the last one to the
    // first column of the next record.
    moveLikeTab();
    return true;
}

void TKVRXDBGrid::moveLikeTab()
{
    // The Tab is posted, not sent, so it is handled after the current key event returns. It
    // reaches keyPressEvent, where KeyDown and typedChar pass it on, and QTableView moves the
    // cell.
    QApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

// The field is looked up case-insensitively in m_tabOrder, and the column of the next entry is
// selected. For example, with A,B,C and B current, C is selected. With C current, an absent field,
// or a next entry that has no column, the method moves like Tab.
void TKVRXDBGrid::moveByTabOrder()
{
    if (TKvField *field = SelectedField()) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < m_tabOrder.size() && found < 0; ++i)
            if (m_tabOrder.at(i).compare(field->FieldName(), Qt::CaseInsensitive) == 0)
                found = i;
        if (found >= 0 && found + 1 < m_tabOrder.size()) {
            const int column = m_model->ColumnOfField(m_tabOrder.at(found + 1));
            if (column >= 0) {
                SetSelectedIndex(column);
                return;
            }
        }
    }
    moveLikeTab();
}

namespace {

// Both Return and keypad Enter map to '\r'. Any other key gives a character only when its text is
// exactly one printable character; otherwise the result is null.
QChar typedChar(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return QLatin1Char('\r');
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return QChar();
    return text.at(0);
}

} // namespace

void TKVRXDBGrid::keyPressEvent(QKeyEvent *event)
{
    bool consumed = false;
    // The order is KeyDown first, then the typed character, then Escape, which cancels an edit or
    // insert in progress.
    kvGuard([&] {
        consumed = KeyDown(event);
        if (!consumed) {
            const QChar key = typedChar(event);
            if (!key.isNull())
                consumed = KeyPress(key, EditorMode());
        }
        if (!consumed && event->key() == Qt::Key_Escape && DataSource()
            && (DataSource()->State() == dsEdit || DataSource()->State() == dsInsert)) {
            DataSource()->Cancel();
            consumed = true;
        }
    });
    if (consumed) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TKVRXDBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses in a cell editor of either view run KeyPress in editor mode; keys not used up go
    // on to the base filter.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && isCellEditor(static_cast<QWidget *>(watched))) {
        const QChar key = typedChar(static_cast<QKeyEvent *>(event));
        bool consumed = false;
        if (!key.isNull())
            kvGuard([&] { consumed = KeyPress(key, true); });
        if (consumed)
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

// ---- double-click and the BLOB panel's size file ----------------------------------------------

bool TKVRXDBGrid::isCellEditor(const QWidget *widget) const
{
    const QWidget *parent = widget->parentWidget();
    // A cell editor is a direct child of the grid's viewport or the frozen view's viewport.
    return parent && (parent == viewport() || (m_frozen && parent == m_frozen->viewport()));
}

void TKVRXDBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (blobDoubleClick()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// Returns true only for a BLOB field, after opening its panel; otherwise the caller handles the
// double-click normally.
bool TKVRXDBGrid::blobDoubleClick()
{
    TKvField *field = SelectedField();
    if (!field || !field->IsBlob())
        return false;
    kvGuard([this] { ShowBlobPanel(); });
    return true;
}

QString TKVRXDBGrid::BlobSizeFileName(const QString &fieldName) const
{
    TKvDataSet *ds = DataSource();
    if (!m_genelCmp || !ds)
        return QString();
    const QString owner = ds->parent() ? ds->parent()->objectName() : QString();
    // For example, owner Form1, grid Grid1 and field NOTE give the directory plus
    // Form1_Grid1_NOTE.ini. A data set with no parent gives _Grid1_NOTE.ini.
    return m_genelCmp->IniDizini() + owner + QLatin1Char('_') + objectName() + QLatin1Char('_') + fieldName
           + QStringLiteral(".ini");
}

// ---- multi-select filter -------------------------------------------------------------------------

QList<int> TKVRXDBGrid::SelectedRows() const
{
    QList<int> rows;
    // The result is empty unless dgMultiSelect is set. Rows are sorted, so records are visited in
    // row order.
    if (!(m_options & dgMultiSelect))
        return rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TKVRXDBGrid::buildMultiSelectFilter(TKvDataSet *dataSet)
{
    // The filter is cleared first, so every early return leaves it empty.
    m_multiSelectFilter.clear();
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty() || m_fieldOrigin.trimmed().isEmpty())
        return;
    TKvField *field = nullptr;
    // The field is matched by an exact Origin, not by its name.
    for (TKvField *f : dataSet->FieldList())
        if (f->Origin() == m_fieldOrigin) {
            field = f;
            break;
        }
    if (!field)
        return;
    // Numbers go in as they are; other values as quoted literals, so that a text key can
    // neither break nor extend the statement. Empty values match nothing and are left out.
    const bool numeric = field->IsNumeric();
    auto literal = [numeric](const QString &text) {
        return numeric ? text : QLatin1Char('\'') + QString(text).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    };
    QString values;
    for (int row : rows) {
        const int record = m_model->RecordOfRow(row); // the new record's row is no record yet
        if (record < 0 || record >= dataSet->FetchedCount())
            continue;
        // SetRecNo counts from 1, so row record 0 is record number 1. This moves the data set's
        // current record.
        dataSet->SetRecNo(record + 1);
        if (!field->IsNull())
            values += QLatin1Char(',') + literal(field->AsString());
    }
    // Firebird takes at most 1500 values in one IN list: a longer list becomes groups of IN
    // lists joined with OR.
    m_multiSelectFilter =
        QStringLiteral(" AND ") + kv::sqltext::inCondition(m_fieldOrigin, literal(QStringLiteral("-1")) + values);
}

// The filter built by buildMultiSelectFilter is returned only for the grid's own filter group, and
// only when an origin is set.
QString TKVRXDBGrid::GetMultiSelectFilter(const QString &Group) const
{
    TKvDataSet *ds = DataSource();
    if (!ds || Group != m_filterGroup || m_fieldOrigin.trimmed().isEmpty())
        return QString();
    return m_multiSelectFilter;
}
