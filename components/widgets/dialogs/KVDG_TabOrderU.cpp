/*
 * Edits the order in which Enter moves through a grid's fields, using two lists: ListKaynak holds
 * the visible fields not yet chosen and ListHedef the chosen ones in order. The transfer buttons
 * move entries between the lists, the arrows reorder ListHedef, and applyRules recomputes which
 * buttons may be used after each change; CheckCUST switches the whole group on or off.
 * ExecuteForGrid makes a fresh dialog for each call, seeds ListHedef from the grid and reads the
 * results only after OK.
 */
#include "KVDG_TabOrderU.h"

#include "ui_KVDG_TabOrderU.h"

#include "Dialogs.h"
#include "KVRXDBGrid.h"
#include "KvAbort.h"
#include "KvGenelServices.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QShowEvent>
#include <QStyle>

#include <memory>

QPointer<TKVDG_TabOrderF> KVDG_TabOrderF;

namespace {

int firstSelectedRow(const QListWidget *list)
{
    // The lowest selected row, or -1 when nothing is selected.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected())
            return i;
    return -1;
}

bool containsText(const QListWidget *list, const QString &text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

TKVDG_TabOrderF::TKVDG_TabOrderF(QWidget *parent)
    : QDialog(parent), Kapat(new QAction(QStringLiteral("Kapat"), this)),
      ui(std::make_unique<Ui::TKVDG_TabOrderF>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    ui->BtnMoveUp->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ui->BtnMoveDown->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // The OK button is the default, so Enter accepts the dialog.
    ui->sBitBtnKV1->setDefault(true);

    Kapat->setObjectName(QStringLiteral("Kapat"));
    Kapat->setShortcut(QKeySequence(Qt::Key_Escape));
    Kapat->setShortcutContext(Qt::WindowShortcut);
    addAction(Kapat);
    connect(Kapat, &QAction::triggered, this, kvGuarded([this] { KapatExecute(); }));

    connect(ui->CheckCUST, &QCheckBox::toggled, this, kvGuarded([this] { CheckCUSTClick(); }));
    connect(ui->ListKaynak, &QListWidget::itemSelectionChanged, this, kvGuarded([this] { ListKaynakClick(); }));
    connect(ui->ListHedef, &QListWidget::itemSelectionChanged, this, kvGuarded([this] { ListHedefClick(); }));
    // A change of ListHedef's current row also re-runs the rules, because the arrows depend on
    // that row, not on the selection.
    connect(ui->ListHedef, &QListWidget::currentRowChanged, this, kvGuarded([this] { ListHedefClick(); }));
    connect(ui->IncBtn, &QPushButton::clicked, this, kvGuarded([this] { IncBtnClick(); }));
    connect(ui->IncAllBtn, &QPushButton::clicked, this, kvGuarded([this] { IncAllBtnClick(); }));
    connect(ui->ExclBtn, &QPushButton::clicked, this, kvGuarded([this] { ExclBtnClick(); }));
    connect(ui->ExclAllBtn, &QPushButton::clicked, this, kvGuarded([this] { ExclAllBtnClick(); }));
    // Up and down go to one handler, told apart by the button passed.
    connect(ui->BtnMoveUp, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BtnMoveUpClick(ui->BtnMoveUp); }));
    connect(ui->BtnMoveDown, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BtnMoveUpClick(ui->BtnMoveDown); }));
    // OK and Cancel close the dialog directly; ExecuteForGrid reads the result afterwards.
    connect(ui->sBitBtnKV1, &TsBitBtnKV::OnClick, this, &QDialog::accept);
    connect(ui->sBitBtnKV2, &TsBitBtnKV::OnClick, this, &QDialog::reject);
}

TKVDG_TabOrderF::~TKVDG_TabOrderF() = default;

QStringList TKVDG_TabOrderF::OrderedFields() const
{
    QStringList fields;
    for (int i = 0; i < ui->ListHedef->count(); ++i)
        fields << ui->ListHedef->item(i)->text();
    return fields;
}

void TKVDG_TabOrderF::SetOrderedFields(const QStringList &fields)
{
    ui->ListHedef->clear();
    // Replaces the order; FormShow then leaves these names out of ListKaynak.
    ui->ListHedef->addItems(fields);
}

bool TKVDG_TabOrderF::CustomOrder() const { return ui->CheckCUST->isChecked(); }

void TKVDG_TabOrderF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        kvGuard([this] { FormShow(); });
}

void TKVDG_TabOrderF::FormShow()
{
    ui->ListKaynak->clear();
    // ListKaynak gets the grid's visible fields in shown order, except those already in ListHedef,
    // compared without case.
    for (const QString &name : visibleFieldNames())
        if (!containsText(ui->ListHedef, name))
            ui->ListKaynak->addItem(name);
    // setChecked emits toggled only on a change, so CheckCUSTClick runs directly to set the group
    // and buttons either way.
    ui->CheckCUST->setChecked(Grid && Grid->GetIsCustomTabOrder());
    CheckCUSTClick();
    if (Grid && Grid->GenelCmp())
        Grid->GenelCmp()->ControlDilYukle(this);
    centreOnMainForm();
}

QStringList TKVDG_TabOrderF::visibleFieldNames() const
{
    QStringList names;
    if (!Grid)
        return names;
    const QHeaderView *header = Grid->horizontalHeader();
    // Walks visual positions, so moved columns come out where the user sees them; hidden sections
    // and columns without a field name are skipped.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QString name = Grid->Model()->ShownColumn(logical).FieldName;
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

void TKVDG_TabOrderF::centreOnMainForm()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible()) {
            move(widget->frameGeometry().center() - rect().center());
            return;
        }
    }
}

void TKVDG_TabOrderF::CheckCUSTClick()
{
    const bool on = ui->CheckCUST->isChecked();
    if (Grid && Grid->GenelCmp()) {
        // With services, the group's enabling goes through them; without, every direct child
        // widget other than a label follows the switch.
        Grid->GenelCmp()->ControlsEnabled(ui->GroupLIST, on);
    } else {
        for (QWidget *w : ui->GroupLIST->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!qobject_cast<QLabel *>(w))
                w->setEnabled(on);
    }
    applyRules(true);
}

void TKVDG_TabOrderF::ListKaynakClick() { applyRules(false); }

void TKVDG_TabOrderF::ListHedefClick() { applyRules(true); }

void TKVDG_TabOrderF::applyRules(bool all)
{
    const bool on = ui->CheckCUST->isChecked();
    const QListWidget *source = ui->ListKaynak;
    const QListWidget *target = ui->ListHedef;
    // Example: switched on, with three entries in ListKaynak and none selected, IncBtn is off and
    // IncAllBtn on. Switched off, all four are off.
    ui->IncBtn->setEnabled(on && source->count() > 0 && firstSelectedRow(source) >= 0);
    ui->IncAllBtn->setEnabled(on && source->count() > 0);
    ui->ExclBtn->setEnabled(on && target->count() > 0 && firstSelectedRow(target) >= 0);
    ui->ExclAllBtn->setEnabled(on && target->count() > 0);
    if (!all)
        return;
    // A switched-off order is not edited: the arrows follow the switch as the group does.
    const int current = target->currentRow();
    // Row 0 cannot move up and the last row cannot move down; with no current row both arrows are
    // off.
    ui->BtnMoveUp->setEnabled(on && current > 0);
    ui->BtnMoveDown->setEnabled(on && current >= 0 && current < target->count() - 1);
}

void TKVDG_TabOrderF::transfer(QListWidget *source, QListWidget *target)
{
    int firstMoved = -1;
    // The lowest selected row is taken again and again until none is selected, so the entries
    // reach the end of target in their source order.
    for (int row = firstSelectedRow(source); row >= 0; row = firstSelectedRow(source)) {
        if (firstMoved < 0)
            firstMoved = row;
        QListWidgetItem *item = source->takeItem(row);
        // Only the text moves: a new item is added to target and the taken one deleted.
        target->addItem(item->text());
        delete item;
    }
    source->setFocus(Qt::OtherFocusReason);
    if (source->count() > 0) {
        // Example: five entries with rows 1 and 3 selected leave three, and row 1, where the first
        // moved entry was, is selected again. Past the end the last row is taken, and with nothing
        // moved row 0.
        const int row = firstMoved < 0 ? 0 : qMin(firstMoved, source->count() - 1);
        source->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    applyRules(true);
}

void TKVDG_TabOrderF::IncBtnClick() { transfer(ui->ListKaynak, ui->ListHedef); }

void TKVDG_TabOrderF::IncAllBtnClick()
{
    // Selecting everything first lets transfer move every entry.
    ui->ListKaynak->selectAll();
    transfer(ui->ListKaynak, ui->ListHedef);
}

void TKVDG_TabOrderF::ExclBtnClick() { transfer(ui->ListHedef, ui->ListKaynak); }

void TKVDG_TabOrderF::ExclAllBtnClick()
{
    ui->ListHedef->selectAll();
    transfer(ui->ListHedef, ui->ListKaynak);
}

void TKVDG_TabOrderF::BtnMoveUpClick(QObject *Sender)
{
    QListWidget *list = ui->ListHedef;
    const int current = list->currentRow();
    // Down adds one to the row and up subtracts one; a move past either end, or with no current
    // row, does nothing.
    const int to = current + (Sender == ui->BtnMoveDown ? 1 : -1);
    if (current < 0 || to < 0 || to >= list->count())
        return;
    // The same item is taken out and put back at its new row.
    list->insertItem(to, list->takeItem(current));
    list->setCurrentRow(to, QItemSelectionModel::ClearAndSelect);
    applyRules(true);
}

void TKVDG_TabOrderF::KapatExecute() { reject(); }

// ---- the grid's entry -------------------------------------------------------------------------

bool TKVDG_TabOrderF::ExecuteForGrid(TKVRXDBGrid *grid, bool &customOrder, QStringList &orderedFields)
{
    // Each call makes its own dialog, deleted on return; KVDG_TabOrderF follows it and becomes
    // null along with it.
    auto dialog = std::make_unique<TKVDG_TabOrderF>();
    KVDG_TabOrderF = dialog.get();
    dialog->Grid = grid;
    dialog->SetOrderedFields(grid->TabOrder());
    // The results are read only after OK; the dialog still exists then even if the grid went while
    // it was open.
    if (kv::dialogs::execModal(dialog.get()) != QDialog::Accepted)
        return false;
    customOrder = dialog->CustomOrder();
    orderedFields = dialog->OrderedFields();
    return true;
}
