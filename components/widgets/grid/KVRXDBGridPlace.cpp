// The data grid: laying the in-grid editors over the focused cell.
#include "KVRXDBGrid.h"

#include "KVRXDBGridEditors.h"
#include "KvDataSet.h"
#include "KvGenelServices.h"

namespace {

// Binds an editor to the column's field and gives it the column's colours.
template <class Editor>
void bindEditor(Editor *editor, TKvDataSet *dataSet, const QString &fieldName, const TKvGridColumn &column,
                const QColor &fontColor)
{
    editor->SetDataSource(dataSet);
    editor->SetDataField(fieldName);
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
    editor->setAutoFillBackground(true);
}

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

void TKVRXDBGrid::PlaceEditors()
{
    const QModelIndex current = currentIndex();
    TKvField *field = current.isValid() ? m_model->FieldAt(current.column()) : nullptr;
    if (!gridEditable() || !field)
        return;
    QRect rect = visualRect(current);
    if (!rect.isValid())
        return;
    if (!viewport()->rect().intersects(rect)) {
        HideEditors(); // the focused cell was scrolled out of sight
        return;
    }
    rect.translate(viewport()->geometry().topLeft());
    const QString name = field->FieldName();
    const TKvGridColumn column = m_model->ShownColumn(current.column());
    const QColor fontColor = palette().color(QPalette::Text);
    const TFieldType type = field->DataType();
    const bool timeColumn = ColumnDropDownRows(name) == 99;
    const bool listedStamp = m_tstampControls.contains(name, Qt::CaseInsensitive);

    if (m_dateEditor && (type == ftDate || (type == ftTimeStamp && !listedStamp && !timeColumn))) {
        bindEditor(m_dateEditor.data(), DataSource(), name, column, fontColor);
        showAt(m_dateEditor, rect, false);
    } else if (m_timeEditor && (type == ftTime || (type == ftTimeStamp && timeColumn))) {
        bindEditor(m_timeEditor.data(), DataSource(), name, column, fontColor);
        showAt(m_timeEditor, rect, false);
    } else if (m_checkEditor && m_boolControls.contains(name, Qt::CaseInsensitive)) {
        const bool boolean = type == ftBoolean;
        m_checkEditor->SetValueChecked(boolean ? QStringLiteral("True") : QStringLiteral("1"));
        m_checkEditor->SetValueUnchecked(boolean ? QStringLiteral("False") : QStringLiteral("0"));
        bindEditor(m_checkEditor.data(), DataSource(), name, column, fontColor);
        showAt(m_checkEditor, rect.adjusted(2, 2, 2, 2), true);
    } else if (m_comboEditor && HasComboList(name)) {
        m_comboEditor->SetDataSource(DataSource());
        if (m_comboEditor->DataField() != name)
            m_comboEditor->FillFrom(name, ComboListValue(name));
        bindEditor(m_comboEditor.data(), DataSource(), name, column, fontColor);
        QPointer<KvGenelServices> genel = m_genelCmp;
        m_comboEditor->OnDropDown = [genel](QObject *sender) {
            if (genel)
                genel->ComboDropDown(sender);
        };
        showAt(m_comboEditor, rect, false);
    }
}

bool TKVRXDBGrid::HasComboList(const QString &fieldName) const
{
    const QString prefix = fieldName + QLatin1Char('=');
    for (const QString &line : m_comboList)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

QString TKVRXDBGrid::ComboListValue(const QString &fieldName) const
{
    const QString prefix = fieldName + QLatin1Char('=');
    for (const QString &line : m_comboList)
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    return QString();
}
