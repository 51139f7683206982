// Grid and field helpers of the general component: columns by field name, grid sizing, the
// pick-list popup, the full-screen grid, title clicks in a sort selector, the point below the
// current cell, number precision of fields and calculator edits, and choice fields edited in
// the dual list dialog.
#include "KvGenelU.h"

#include "Dialogs.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvCalcEdit.h"
#include "KvDataSet.h"
#include "KvDualListDialog.h"
#include "KvIBQuery.h"
#include "KvTextLines.h"
#include "KvTimer.h"

#include <QApplication>
#include <QScopeGuard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The grid's column list: its own columns, or one per field of its data set.
QList<TKvGridColumn> gridColumns(const TKVRXDBGrid *grid)
{
    // When the grid has columns of its own, they are returned unchanged and the data set's fields
    // are not consulted; only a grid with an empty column list gets the generated one-per-field
    // list.
    QList<TKvGridColumn> columns = grid->Columns();
    if (!columns.isEmpty())
        return columns;
    // A grid with neither columns nor a data set yields an empty list, so every lookup by name
    // below returns -1 for it.
    if (TKvDataSet *ds = grid->DataSource()) {
        const QList<TKvField *> fields = ds->FieldList();
        for (int i = 0; i < fields.size(); ++i) {
            TKvGridColumn column;
            column.FieldName = fields.at(i)->FieldName();
            column.FieldIndex = i; // the field itself, also where another shares its name
            // The generated column copies the field's own Visible flag, so a lookup with
            // OnlyVisible follows the fields' visibility for such grids.
            column.Visible = fields.at(i)->Visible();
            columns << column;
        }
    }
    return columns;
}

// The vertical header's default section height is taken as the height of every row; both the grid
// sizing and the point below the current cell are computed from it.
int rowsHeight(const TKVRXDBGrid *grid) { return grid->verticalHeader()->defaultSectionSize(); }

// A sort selector: a combo box or a list widget.
QStringList selectorItems(QWidget *selector)
{
    // Any widget other than a combo box or list widget gives an empty list, so indexOfText finds
    // nothing for it and setSelectorIndex leaves it untouched.
    QStringList items;
    if (auto *combo = qobject_cast<QComboBox *>(selector))
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
    else if (auto *list = qobject_cast<QListWidget *>(selector))
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
    return items;
}

int selectorIndex(QWidget *selector)
{
    // A combo box or list with no current item also gives -1, the same value as an unsupported
    // widget, so GridTitleClick sees both as "nothing selected".
    if (auto *combo = qobject_cast<QComboBox *>(selector))
        return combo->currentIndex();
    if (auto *list = qobject_cast<QListWidget *>(selector))
        return list->currentRow();
    return -1;
}

void setSelectorIndex(QWidget *selector, int index)
{
    if (auto *combo = qobject_cast<QComboBox *>(selector))
        combo->setCurrentIndex(index);
    else if (auto *list = qobject_cast<QListWidget *>(selector))
        list->setCurrentRow(index);
}

// The index of text among the items, compared without regard to case; -1 when absent.
int indexOfText(const QStringList &items, const QString &text)
{
    // The first match wins, so with items that differ only in case the lower index is returned.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].compare(text, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The open cell editor of a grid (Qt puts it on the viewport); null when none is open.
QWidget *inplaceEditor(const TKVRXDBGrid *grid)
{
    // EditorMode is checked first, so that a visible child of the viewport is not mistaken for an
    // editor while no cell is being edited.
    if (!grid->EditorMode())
        return nullptr;
    // Only direct children of the viewport are searched and the first visible one is taken; with
    // several visible children their order decides which one is returned.
    const auto children = grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget *child : children)
        if (child->isVisible())
            return child;
    return nullptr;
}

// Scan codes of the keys that open a drop-down list (PC keyboard, set 1).
constexpr quint32 kScanAlt = 0x38;
// These scan codes are put into the key events that GridPickListAutoPopup posts, so that handlers
// reading the native scan code see the same keys as those reading the Qt key.
constexpr quint32 kScanDown = 0x50;
} // namespace

// ---- columns by field name ------------------------------------------------------------------

std::optional<TKvGridColumn> TKvGenelCmp::GriddeAlanBulCol(TKVRXDBGrid *Grid, const QString &FieldName)
{
    // The lookup runs with OnlyVisible false, so a hidden column is returned as well; the column
    // list is built a second time here and matches the index as long as the grid is not changed
    // between the two calls.
    const int index = GriddeAlanBulIndex(Grid, FieldName, false);
    if (index < 0)
        return std::nullopt;
    return gridColumns(Grid).at(index);
}

// Field names are compared exactly, with case, and the first column with that name wins, so a
// second column bound to the same field name is never found by name.
int TKvGenelCmp::GriddeAlanBulIndex(TKVRXDBGrid *Grid, const QString &FieldName, bool OnlyVisible)
{
    if (!Grid)
        return -1;
    const QList<TKvGridColumn> columns = gridColumns(Grid);
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].FieldName == FieldName && (!OnlyVisible || columns[i].Visible))
            return i;
    return -1;
}

// On a grid without its own columns, the generated one-per-field list is written back through
// SetColumns, so from then on the grid has explicit columns.
void TKvGenelCmp::GriddeAlanSakla(TKVRXDBGrid *Grid, const QString &FieldName, bool Visible)
{
    const int index = GriddeAlanBulIndex(Grid, FieldName, false);
    if (index < 0)
        return;
    QList<TKvGridColumn> columns = gridColumns(Grid);
    columns[index].Visible = Visible;
    Grid->SetColumns(columns);
}

// Every column whose name is in FieldNames is changed, duplicates included; SetColumns is called
// only when at least one column matched, so a list of unknown names leaves the grid untouched.
void TKvGenelCmp::GriddeAlanSaklaA(TKVRXDBGrid *Grid, const QStringList &FieldNames, bool Visible)
{
    if (!Grid)
        return;
    QList<TKvGridColumn> columns = gridColumns(Grid);
    bool changed = false;
    for (TKvGridColumn &column : columns)
        if (KvIn(column.FieldName, FieldNames)) {
            column.Visible = Visible;
            changed = true;
        }
    if (changed)
        Grid->SetColumns(columns);
}

void TKvGenelCmp::GriddeAlanSil(TKVRXDBGrid *Grid, const QStringList &FieldNames)
{
    if (!Grid)
        return;
    QList<TKvGridColumn> columns = gridColumns(Grid);
    bool changed = false;
    // The walk goes from the end, so removeAt only shifts columns that have already been visited
    // and no column is skipped.
    for (qsizetype i = columns.size() - 1; i >= 0; --i)
        if (KvIn(columns[i].FieldName, FieldNames)) {
            columns.removeAt(i);
            changed = true;
        }
    if (changed)
        Grid->SetColumns(columns);
}

// ---- sizing, popups and the full-screen grid ----------------------------------------------------

void TKvGenelCmp::GridParentYukseklikAyarla(TKVRXDBGrid *Grid, bool ForParent, int Extra, int MaxHeight)
{
    if (!Grid)
        return;
    TKvDataSet *ds = Grid->DataSource();
    if (qobject_cast<TKvAdQuery *>(ds) || qobject_cast<TKvIBQuery *>(ds)) {
        // The queries read their records as they are needed: every record is read here, with
        // the controls held, so that the count is complete.
        ds->DisableControls();
        // The guard re-enables the controls when the scope ends, also when FetchAllRows throws.
        const auto enable = qScopeGuard([ds] { ds->EnableControls(); });
        ds->FetchAllRows();
    }
    // A grid without a data set is sized as if it had no records.
    const int records = ds ? ds->RecordCount() : 0;
    // One row is for the titles and one for each record; an empty set still gets room for one
    // blank row, so 0 records give 2 rows and 5 records give 6.
    const int rows = records == 0 ? 2 : records + 1;
    // Each row counts its section height plus one pixel, then 15 pixels and the caller's Extra are
    // added; for example, a height of 20 with 5 records and Extra 0 gives 21 * 6 + 15 = 141.
    const int height = (rowsHeight(Grid) + 1) * rows + 15 + Extra;
    QWidget *sized = ForParent ? Grid->parentWidget() : Grid;
    if (!sized)
        return;
    // For the parent, the grid's top offset inside it is added, so the parent reaches down to the
    // grid's bottom; a MaxHeight of zero or less means no cap.
    int newHeight = ForParent ? height + Grid->y() : height;
    if (MaxHeight > 0)
        newHeight = qMin(newHeight, MaxHeight);
    // Only the height changes; the widget keeps its current width.
    sized->resize(sized->width(), newHeight);
}

void TKvGenelCmp::GridPickListAutoPopup(TKVRXDBGrid *Grid)
{
    // F2 is posted to an open cell editor, then Alt+Down to the focus widget; all the events are
    // queued, so they are handled in posting order after this returns, and they go to the widget
    // that had focus at the time of the call.
    if (Grid)
        if (QWidget *editor = inplaceEditor(Grid))
            QCoreApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier));
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return;
    const auto key = [target](QEvent::Type type, int code, Qt::KeyboardModifiers modifiers, quint32 scan) {
        QCoreApplication::postEvent(target, new QKeyEvent(type, code, modifiers, scan, 0, 0));
    };
    // The sequence presses Alt, presses Down with Alt held, then releases Down and finally Alt, so
    // that both keys end up released.
    key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier, kScanAlt);
    key(QEvent::KeyPress, Qt::Key_Down, Qt::AltModifier, kScanDown);
    key(QEvent::KeyRelease, Qt::Key_Down, Qt::AltModifier, 0);
    key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, 0);
}

void TKvGenelCmp::GridTamEkran(TKVRXDBGrid *Grid)
{
    if (!Grid)
        return;
    // The dialog is frameless and is set to the full geometry of the primary screen; without a
    // primary screen it keeps its default size.
    QDialog form(nullptr, Qt::FramelessWindowHint);
    form.setObjectName(QStringLiteral("FormTamEkran"));
    if (QScreen *screen = QGuiApplication::primaryScreen())
        form.setGeometry(0, 0, screen->geometry().width(), screen->geometry().height());
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *grid = new TKVRXDBGrid(&form);
    grid->setObjectName(QStringLiteral("GridTamEkran"));
    // The copy shares the original grid's data source, columns and cell and title-click handlers,
    // so moves and sorting there act on the same data set; it is read-only and shows no context
    // menu.
    grid->OnGetCellParams = Grid->OnGetCellParams;
    grid->SetDataSource(Grid->DataSource());
    grid->SetColumns(Grid->Columns());
    grid->SetTitleButtons(true);
    grid->OnTitleBtnClick = Grid->OnTitleBtnClick;
    grid->SetDefaultPopupMenu(false);
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    grid->SetReadOnly(true);
    grid->SetGenelCmp(Grid->GenelCmp());
    layout->addWidget(grid);
    // The Cancel button is moved far outside the visible area; it is there only to carry the
    // Escape shortcut, which rejects the dialog.
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &form);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setAutoDefault(false);
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    cancel->move(-5000, 0);
    // The dialog lives on the stack, so it and the grid it owns are destroyed when the modal run
    // returns.
    kv::dialogs::execModal(&form);
}

// ---- sort selector and cell position ----------------------------------------------------------------

QString TKvGenelCmp::GetOrigin(const QString &Origin)
{
    // Every double quote is removed, so an origin such as "STOK"."KODU" becomes STOK.KODU, the
    // form in which the selector items are compared.
    QString clean = Origin;
    return clean.remove(QLatin1Char('"'));
}

void TKvGenelCmp::GridTitleClick(TKvDataSet *DataSet, QWidget *SortSelector, TKvField *Field, TKvTimer *Timer)
{
    if (!SortSelector || !Field)
        return;
    const QString origin = GetOrigin(Field->Origin());
    const int oldIndex = selectorIndex(SortSelector);
    const QStringList items = selectorItems(SortSelector);
    int index = indexOfText(items, origin);
    const QString name = Field->FieldName();
    // An empty origin can only match an empty first item; in that case, for a field whose name
    // ends in _C, the field named without the suffix (TUTAR_C gives TUTAR) is looked up and its
    // origin is used instead.
    if (index == 0 && origin.isEmpty() && name.endsWith(QLatin1String("_C")) && DataSet)
        if (TKvField *base = DataSet->FindField(name.left(name.size() - 2)))
            index = indexOfText(items, GetOrigin(base->Origin()));
    // When nothing matches, the index -1 clears the selection of a combo box or list.
    setSelectorIndex(SortSelector, index);
    // The check uses the field's own origin, not the base field's; the timer's handler gets the
    // selector as its argument and runs only when the selected index differs from the one before
    // the click.
    if (indexOfText(items, origin) >= 0 && Timer && Timer->OnTimer && selectorIndex(SortSelector) != oldIndex)
        Timer->OnTimer(SortSelector);
}

void TKvGenelCmp::GridXY(TKVRXDBGrid *Grid, bool Screen, QPoint &Point)
{
    if (!Grid)
        return;
    // The point lies 2 pixels right of the current cell's left edge and one row height plus 2
    // pixels below its top, that is just under the cell; it is mapped from the viewport to the
    // grid, then to screen or parent coordinates.
    const QRect cell = Grid->visualRect(Grid->currentIndex());
    const QPoint inViewport(cell.left() + 2, cell.top() + rowsHeight(Grid) + 2);
    const QPoint inGrid = Grid->viewport()->mapTo(Grid, inViewport);
    Point = Screen ? Grid->mapToGlobal(inGrid) : Grid->mapToParent(inGrid);
}

// ---- number precision ------------------------------------------------------------------------------

void TKvGenelCmp::HassasiyetBul(QString &DisplayFormat, QString &EditFormat, quint16 &Hassasiyet, int Precision)
{
    // The formats get one zero per decimal place, capped at ten; for example, 2 gives
    // ",0.00;-,0.00" and "0.00;-0.00". Hassasiyet keeps the number as it was passed in.
    const QString zeros = QStringLiteral("0000000000").left(qMax(Precision, 0));
    DisplayFormat = QStringLiteral(",0.%1;-,0.%1").arg(zeros);
    EditFormat = QStringLiteral("0.%1;-0.%1").arg(zeros);
    Hassasiyet = quint16(Precision);
}

// Only float fields are copied, matched by field name; fields that the target lacks are skipped.
void TKvGenelCmp::HassasiyetKopyala(TKvDataSet *Source, TKvDataSet *Target)
{
    if (!Source || !Target)
        return;
    for (TKvField *field : Source->FieldList()) {
        if (field->DataType() != ftFloat)
            continue;
        if (TKvField *target = Target->FindField(field->FieldName())) {
            target->SetDisplayFormat(field->DisplayFormat());
            target->SetEditFormat(field->EditFormat());
        }
    }
}

// The objects are reached through Qt properties, so any object with a DisplayFormat property is
// set, whatever its class; EditFormat is set only where that property exists too. Null objects and
// objects without DisplayFormat are skipped.
void TKvGenelCmp::FieldHassAyarla(const QList<QObject *> &Objects, const QString &DisplayFormat,
                                  const QString &EditFormat)
{
    for (QObject *object : Objects) {
        if (!object || object->metaObject()->indexOfProperty("DisplayFormat") < 0)
            continue;
        object->setProperty("DisplayFormat", DisplayFormat);
        if (object->metaObject()->indexOfProperty("EditFormat") >= 0)
            object->setProperty("EditFormat", EditFormat);
    }
}

// Only TKvCalcEdit objects are changed, each getting the decimal places and then the display
// format; all other objects are passed over.
void TKvGenelCmp::JvCalcHassAyarla(const QList<QObject *> &Objects, const QString &DisplayFormat, int DecimalPlaces)
{
    for (QObject *object : Objects)
        if (auto *edit = qobject_cast<TKvCalcEdit *>(object)) {
            edit->SetDecimalPlaces(DecimalPlaces);
            edit->SetDisplayFormat(DisplayFormat);
        }
}

// ---- choice fields ------------------------------------------------------------------------------------

void TKvGenelCmp::DualListAyarla(const QStringList &Choices, TKvField *Field, const QString &PartName,
                                 const QString &Title, const QString &LeftHeading, const QString &RightHeading)
{
    if (!Field)
        return;
    TKvDualListDialog dialog;
    dialog.GenelCmp = this;
    dialog.SetTitle(Title);
    dialog.SetLabel1Caption(LeftHeading);
    dialog.SetLabel2Caption(RightHeading);
    dialog.SetCaption_BtnOK(_(QStringLiteral("Tamam")));
    dialog.SetCaption_BtnCnc(_(QStringLiteral("İptal")));
    // The value comes either from the whole field or from one named part of a blob field; it holds
    // the chosen entries, each followed by '|', so A and B are stored as "A|B|".
    const QString stored = PartName.isEmpty() ? Field->AsString() : BlobGetPart(Field, PartName);
    QString current = stored;
    // Each '|' becomes a CR LF and the text is split into lines, which gives the list shown on the
    // right.
    const QStringList chosen = KvTextLines(current.replace(QLatin1Char('|'), QLatin1String("\r\n")));
    QStringList free = Choices;
    // Chosen entries are removed from the free list ignoring case, one occurrence each, so a
    // choice that is already chosen is offered only on the right; a stored entry that is not among
    // Choices still appears on the right.
    for (const QString &choice : chosen)
        if (const int i = indexOfText(free, choice); i >= 0)
            free.removeAt(i);
    dialog.SetList1(free);
    dialog.SetList2(chosen);
    // The dialog runs the event loop: the field may go meanwhile (its window closed, its data
    // set re-opened with new fields); then the choice has nowhere to go.
    const QPointer<TKvField> field(Field);
    if (!dialog.Execute() || !field)
        return;
    // Every entry is followed by '|', the last one too, matching the stored form read above; an
    // empty right list stores an empty string.
    QString text;
    for (const QString &entry : dialog.List2())
        text += entry + QLatin1Char('|');
    // The data set is put into edit mode before the write and is not posted here, so saving is
    // left to the caller.
    if (TKvDataSet *ds = field->DataSet())
        ds->Edit();
    if (PartName.isEmpty())
        field->SetAsString(text);
    else
        BlobSetPart(field, PartName, text);
}
