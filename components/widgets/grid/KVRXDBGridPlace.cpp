// The data grid: laying the in-grid editors over the focused cell.
#include "KVRXDBGrid.h"

#include "KVRXDBGridEditors.h"
#include "KVRXDBGridViews_p.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvGenelServices.h"

#include <QTimer>

namespace {

// Binds an editor to the column's field and gives it the column's colours.
template <class Editor>
void bindEditor(Editor *editor, TKvDataSet *dataSet, const TKvField *field, const TKvGridColumn &column,
                const QColor &fontColor)
{
    // The data source is set before the field name, and the field index is set after both.
    editor->SetDataSource(dataSet);
    editor->SetDataField(field->FieldName());
    // The column's own field, also where another field shares its name.
    editor->DataLink()->SetFieldIndex(dataSet ? dataSet->FieldIndex(field) : -1);
    // Background roles change only when the column has a colour of its own. The text roles always
    // take fontColor, so the editor's text matches the grid's even over its default background.
    QPalette palette = editor->palette();
    if (column.Color.isValid()) {
        palette.setColor(QPalette::Base, column.Color);
        palette.setColor(QPalette::Button, column.Color);
        palette.setColor(QPalette::Window, column.Color);
    }
    palette.setColor(QPalette::Text, fontColor);
    palette.setColor(QPalette::WindowText, fontColor);
    palette.setColor(QPalette::ButtonText, fontColor);
    editor->setPalette(palette);
    // Auto-fill makes the widget paint its Window colour behind itself, so the column colour set
    // above actually shows.
    editor->setAutoFillBackground(true);
}

// With fullHeight false the editor keeps its own height and takes only the cell's left, top and
// width. raise puts it above the views it is laid over.
void showAt(QWidget *editor, const QRect &rect, bool fullHeight)
{
    if (fullHeight)
        editor->setGeometry(rect);
    else
        editor->setGeometry(rect.left(), rect.top(), rect.width(), editor->height());
    editor->show();
    editor->raise();
}

} // namespace

// At most one editor is shown, chosen by field type and by the name lists, in the order of the
// branches below. A cell that fits no branch gets no overlay editor.
void TKVRXDBGrid::PlaceEditors()
{
    const QModelIndex current = currentIndex();
    TKvField *field = current.isValid() ? m_model->FieldAt(current.column()) : nullptr;
    // Cells without a field and columns that cannot be edited get no overlay editor.
    if (!field || !ColumnEditable(current.column()))
        return;
    // The cell as it is seen: in the frozen view for a fixed column, else in the grid, where
    // the fixed columns cover the left edge.
    const bool fixed = m_frozen && !m_frozen->isHidden() && isFrozenColumn(current.column());
    const QAbstractItemView *view = fixed ? static_cast<const QAbstractItemView *>(m_frozen) : this;
    QRect rect = view->visualRect(current);
    if (!rect.isValid())
        return;
    // For a cell of the main grid, covered is the strip hidden under the fixed columns. With
    // covered 80, a cell whose left edge is at 30 counts as out of sight.
    const int covered = fixed ? 0 : frozenWidth();
    if (!view->viewport()->rect().intersects(rect) || (covered > 0 && rect.left() < covered)) {
        HideEditors(); // the focused cell was scrolled out of sight
        return;
    }
    // visualRect is in viewport coordinates. Adding the viewport's offset, and for a fixed cell
    // the frozen view's position, brings it into the grid's own coordinates.
    rect.translate(view->viewport()->geometry().topLeft() + (fixed ? m_frozen->pos() : QPoint()));
    const QString name = field->FieldName();
    const TKvGridColumn column = m_model->ShownColumn(current.column());
    const QColor fontColor = palette().color(QPalette::Text);
    const TFieldType type = field->DataType();
    // A column whose drop-down row count is 99 sends timestamp fields to the time editor instead
    // of the date editor.
    const bool timeColumn = ColumnDropDownRows(name) == 99;
    // A listed timestamp field skips the date editor, but it still reaches the time editor when
    // its column is a 99 column.
    const bool listedStamp = m_tstampControls.contains(name, Qt::CaseInsensitive);

    // The branches are tried in order, so a date field that is also named in m_boolControls gets
    // the date editor and not the check box.
    if (m_dateEditor && (type == ftDate || (type == ftTimeStamp && !listedStamp && !timeColumn))) {
        bindEditor(m_dateEditor.data(), DataSource(), field, column, fontColor);
        showAt(m_dateEditor, rect, false);
    } else if (m_timeEditor && (type == ftTime || (type == ftTimeStamp && timeColumn))) {
        bindEditor(m_timeEditor.data(), DataSource(), field, column, fontColor);
        showAt(m_timeEditor, rect, false);
    } else if (m_checkEditor && m_boolControls.contains(name, Qt::CaseInsensitive)) {
        const bool boolean = type == ftBoolean;
        // The checked and unchecked texts follow the field type: True and False for boolean
        // fields, 1 and 0 for any other field named in m_boolControls.
        m_checkEditor->SetValueChecked(boolean ? QStringLiteral("True") : QStringLiteral("1"));
        m_checkEditor->SetValueUnchecked(boolean ? QStringLiteral("False") : QStringLiteral("0"));
        bindEditor(m_checkEditor.data(), DataSource(), field, column, fontColor);
        // The check box takes the full cell height, shifted 2 pixels right and down.
        showAt(m_checkEditor, rect.adjusted(2, 2, 2, 2), true);
    } else if (m_comboEditor && HasComboList(name)) {
        const QString list = ComboListValue(name);
        if (!TKvDGComboBox::ValidList(list)) { // the column keeps the grid's own editor
            reportComboList(name, list);
            return;
        }
        m_comboEditor->SetDataSource(DataSource());
        // DataField is compared before bindEditor sets it. The items are refilled only when the
        // editor comes to another field; the same field keeps the items it already has.
        if (m_comboEditor->DataField() != name)
            m_comboEditor->FillFrom(name, list);
        bindEditor(m_comboEditor.data(), DataSource(), field, column, fontColor);
        // The handler holds a guarded pointer, so a drop-down after the general component is gone
        // does nothing.
        QPointer<KvGenelServices> genel = m_genelCmp;
        m_comboEditor->OnDropDown = [genel](QObject *sender) {
            if (genel)
                genel->ComboDropDown(sender);
        };
        showAt(m_comboEditor, rect, false);
    }
}

// m_comboList lines have the form name=list. The field name is matched without regard to case, so
// field "city" matches a line "City=xyz".
bool TKVRXDBGrid::HasComboList(const QString &fieldName) const
{
    const QString prefix = fieldName + QLatin1Char('=');
    for (const QString &line : m_comboList)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

// Returns the text after the first matching prefix: for "Kind=xyz" and field "kind" it gives
// "xyz". With no match it gives an empty string, the same as for a line with nothing after "=".
QString TKVRXDBGrid::ComboListValue(const QString &fieldName) const
{
    const QString prefix = fieldName + QLatin1Char('=');
    for (const QString &line : m_comboList)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return QString();
}

void TKVRXDBGrid::reportComboList(const QString &fieldName, const QString &value)
{
    const QString line = fieldName + QLatin1Char('=') + value;
    // Each distinct name=value line is reported only once per grid.
    if (m_reportedComboLines.contains(line))
        return;
    m_reportedComboLines << line;
    // Said after the cell was drawn: the grid may be in the middle of moving its cursor.
    QTimer::singleShot(0, this, [this, line] {
        const QString text = QStringLiteral("Kv_ComboList satırında her metnin bir değeri olmalı: %1");
        if (m_genelCmp)
            kvGuard([&] { m_genelCmp->MesajBilgi(m_genelCmp->_(text).arg(line), 1, nullptr); });
        else
            qWarning("%s", qPrintable(text.arg(line)));
    });
}
