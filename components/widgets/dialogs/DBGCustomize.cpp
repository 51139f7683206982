/*
 * Lets the user edit a grid's columns on a working copy. ExecuteForGrid creates the dialog and
 * links it to the grid; FormShow copies the grid's data source and current columns into the hidden
 * RxDBGrid1 and fills CheckListBox1 with one checkable entry per column, keeping FieldNames in the
 * same order. The move, font and colour buttons change the working columns, and applyEntries
 * copies names and ticks from the list onto them. Only BitBtn1Click writes the columns and the
 * fixed-column count back to the grid; BitBtn2 rejects without touching it. List rows, FieldNames
 * and working columns must stay index-aligned throughout.
 */
#include "DBGCustomize.h"

#include "ui_DBGCustomize.h"

#include "Dialogs.h"
#include "KVRXDBGrid.h"
#include "KvAbort.h"
#include "KvDataSetModel.h"
#include "KvGenelServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QLabel>
#include <QMainWindow>
#include <QShowEvent>

#include <memory>

namespace {

// A column titled "Ad" over the field "NAME" shows as "Ad-NAME".
QString entryText(const TKvGridColumn &column) { return column.Title + QLatin1Char('-') + column.FieldName; }

} // namespace

TCustomizeForm::TCustomizeForm(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TCustomizeForm>())
{
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    ui->RxCalcEdit1->SetDecimalPlaces(0);
    ui->RxCalcEdit1->SetDisplayFormat(QStringLiteral("0"));
    // Two fixed-width status bar labels: a caption and the column count that FormShow fills in.
    m_totalCaption = new QLabel(QStringLiteral("Toplam Sütun Sayısı : "), ui->StatusBar1);
    m_totalCaption->setObjectName(QStringLiteral("StatusPanel0"));
    m_totalCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_totalCaption->setFixedWidth(150);
    m_total = new QLabel(ui->StatusBar1);
    m_total->setObjectName(QStringLiteral("StatusPanel1"));
    m_total->setFixedWidth(75);
    ui->StatusBar1->addWidget(m_totalCaption);
    ui->StatusBar1->addWidget(m_total);
    ui->BitBtn1->setDefault(true);

    connect(ui->CheckListBox1, &QListWidget::currentRowChanged, this, kvGuarded([this] { CheckListBox1Click(); }));
    connect(ui->CheckBox1, &QCheckBox::clicked, this, kvGuarded([this] { CheckBox1Click(); }));
    connect(ui->BitBtn1, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BitBtn1Click(); }));
    // Cancel rejects directly, leaving the grid untouched.
    connect(ui->BitBtn2, &TsBitBtnKV::OnClick, this, &QDialog::reject);
    connect(ui->BitBtn3, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BitBtn3Click(); }));
    connect(ui->BitBtn4, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BitBtn4Click(); }));
    connect(ui->BitBtn5, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BitBtn5Click(); }));
    connect(ui->BitBtn6, &TsBitBtnKV::OnClick, this, kvGuarded([this] { BitBtn6Click(); }));
}

TCustomizeForm::~TCustomizeForm() = default;

TKVRXDBGrid *TCustomizeForm::WorkingGrid() const { return ui->RxDBGrid1; }

void TCustomizeForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program, not one from the window system such as restoring from
    // minimised, rebuilds the entries; otherwise unsaved edits would be lost.
    if (!event->spontaneous())
        kvGuard([this] {
            FormShow();
            FormActivate();
        });
}

void TCustomizeForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Runs each time the dialog becomes the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        kvGuard([this] { FormActivate(); });
}

void TCustomizeForm::FormShow()
{
    // Everything is rebuilt from the grid on each show, so nothing from an earlier show lingers.
    FieldNames.clear();
    if (GenelCmp)
        GenelCmp->ControlDilYukle(this);
    centreOnMainForm();
    ui->CheckListBox1->clear();
    ui->CheckBox1->setChecked(true);
    ui->CheckBox1->setText(QStringLiteral("Hepsini Kaldır"));
    // Without a grid the list stays empty and the working grid keeps no columns.
    if (!Grid)
        return;
    ui->RxDBGrid1->SetDataSource(Grid->DataSource());
    // The grid's columns with the widths they have now (the data set's fields when the grid
    // has no columns of its own).
    const QList<TKvGridColumn> columns = Grid->CurrentColumns();
    ui->RxDBGrid1->SetColumns(columns);

    // The entry of the column that shows the selected field (not one sharing its name).
    const int remembered = qMax(0, Grid->CurrentColumnOfField(Grid->SelectedField()));
    for (int i = 0; i < columns.size(); ++i) {
        auto *item = new QListWidgetItem(entryText(columns[i]), ui->CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(columns[i].Visible ? Qt::Checked : Qt::Unchecked);
        FieldNames << columns[i].FieldName;
    }
    m_total->setText(QString::number(columns.size()));
    if (ui->CheckListBox1->count() > 0)
        ui->CheckListBox1->setCurrentRow(remembered < ui->CheckListBox1->count() ? remembered : 0);
    // Called directly as well, so the buttons follow the selection even when no row change was
    // signalled, such as on an empty list.
    CheckListBox1Click();
    ui->RxCalcEdit1->SetValue(Grid->FixedCols());
}

void TCustomizeForm::FormActivate()
{
    // The working grid is squeezed to one pixel at the top and pushed behind the other widgets,
    // keeping it out of sight while it holds the columns.
    ui->RxDBGrid1->setGeometry(0, 0, width(), 1);
    ui->RxDBGrid1->lower();
}

void TCustomizeForm::CheckListBox1Click()
{
    const bool selected = ui->CheckListBox1->currentRow() >= 0;
    for (QWidget *button : {static_cast<QWidget *>(ui->BitBtn3), static_cast<QWidget *>(ui->BitBtn4),
                            static_cast<QWidget *>(ui->BitBtn5), static_cast<QWidget *>(ui->BitBtn6)})
        button->setEnabled(selected);
}

void TCustomizeForm::applyEntries()
{
    QList<TKvGridColumn> columns = ui->RxDBGrid1->Columns();
    // Stops at the shorter of the column list and the entry list.
    for (int i = 0; i < columns.size() && i < ui->CheckListBox1->count(); ++i) {
        columns[i].FieldName = FieldNames.value(i);
        columns[i].Visible = ui->CheckListBox1->item(i)->checkState() == Qt::Checked;
    }
    ui->RxDBGrid1->SetColumns(columns);
}

void TCustomizeForm::moveSelected(int delta)
{
    QListWidget *list = ui->CheckListBox1;
    const int from = list->currentRow();
    const int to = from + delta;
    // Nothing moves without a selection or past either end of the list.
    if (from < 0 || to < 0 || to >= list->count())
        return;
    QList<TKvGridColumn> columns = ui->RxDBGrid1->Columns();
    if (from < columns.size() && to < columns.size()) {
        columns.move(from, to); // the column goes with all its attributes
        ui->RxDBGrid1->SetColumns(columns);
    }
    // The entry and its field name move with the column, so applyEntries, run last, pairs each
    // working column with the right name and tick.
    list->insertItem(to, list->takeItem(from));
    FieldNames.move(from, to);
    list->setCurrentRow(to);
    applyEntries();
}

void TCustomizeForm::BitBtn3Click() { moveSelected(-1); }

void TCustomizeForm::BitBtn4Click() { moveSelected(+1); }

void TCustomizeForm::BitBtn5Click()
{
    const int row = ui->CheckListBox1->currentRow();
    QList<TKvGridColumn> columns = ui->RxDBGrid1->Columns();
    if (row < 0 || row >= columns.size())
        return;
    // A column without a font of its own shows the grid's.
    const QFont gridFont = Grid ? Grid->font() : font();
    // A column font with any attribute of its own is completed from the grid's font; otherwise the
    // grid's font seeds the dialog.
    QFontDialog dialog(columns[row].Font.resolveMask() ? columns[row].Font.resolve(gridFont) : gridFont, this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    if (kv::dialogs::execModal(&dialog) != QDialog::Accepted)
        return;
    columns[row].Font = dialog.currentFont();
    ui->RxDBGrid1->SetColumns(columns);
}

void TCustomizeForm::BitBtn6Click()
{
    const int row = ui->CheckListBox1->currentRow();
    QList<TKvGridColumn> columns = ui->RxDBGrid1->Columns();
    if (row < 0 || row >= columns.size())
        return;
    // A column without a valid colour starts the dialog from the base colour.
    QColorDialog dialog(columns[row].Color.isValid() ? columns[row].Color : palette().color(QPalette::Base), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (kv::dialogs::execModal(&dialog) != QDialog::Accepted)
        return;
    columns[row].Color = dialog.currentColor();
    ui->RxDBGrid1->SetColumns(columns);
}

void TCustomizeForm::CheckBox1Click()
{
    const bool on = ui->CheckBox1->isChecked();
    ui->CheckBox1->setText(on ? QStringLiteral("Hepsini Kaldır") : QStringLiteral("Hepsini İşaretle"));
    // The check box ticks or unticks every entry at once, its caption flipping to the opposite
    // action.
    for (int i = 0; i < ui->CheckListBox1->count(); ++i)
        ui->CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TCustomizeForm::BitBtn1Click()
{
    ui->RxCalcEdit1->CheckNumber(); // a count of fixed columns that is no number is refused
    // Ticks are written onto the working columns before checking that at least one is ticked; with
    // none the message shows and the dialog stays open.
    applyEntries();
    bool anyTicked = false;
    for (int i = 0; i < ui->CheckListBox1->count() && !anyTicked; ++i)
        anyTicked = ui->CheckListBox1->item(i)->checkState() == Qt::Checked;
    if (!anyTicked) {
        kv::dialogs::messageBox(this, QStringLiteral("En az bir tane alan seçmelisiniz"), QStringLiteral("Bilgi"),
                                kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION);
        return;
    }
    if (Grid) {
        Grid->SetColumns(ui->RxDBGrid1->Columns());
        // Rounded and clamped so a negative value becomes 0; SetFixedCols runs only on a change.
        const int fixedCols = qMax(0, qRound(ui->RxCalcEdit1->Value()));
        if (fixedCols != Grid->FixedCols())
            Grid->SetFixedCols(fixedCols);
        // Repaints the grid so the new columns show at once.
        Grid->viewport()->update();
    }
    accept();
}

void TCustomizeForm::centreOnMainForm()
{
    // Centres on the first visible main window among the top-level widgets; with none the dialog
    // stays where it is.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible()) {
            move(widget->frameGeometry().center() - rect().center());
            return;
        }
}

// ---- the grid's entry -------------------------------------------------------------------------

bool TCustomizeForm::ExecuteForGrid(TKVRXDBGrid *grid)
{
    // Created without a parent and deleted when the function returns.
    auto dialog = std::make_unique<TCustomizeForm>();
    dialog->Grid = grid;
    dialog->GenelCmp = grid->GenelCmp();
    TKVRXDBGrid *working = dialog->WorkingGrid();
    QPalette palette = working->palette();
    // Only the base colour of the grid's palette is copied into the working grid.
    palette.setColor(QPalette::Base, grid->palette().color(QPalette::Base));
    working->setPalette(palette);
    // True only when the dialog closed through accept, that is OK with at least one ticked entry.
    return kv::dialogs::execModal(dialog.get()) == QDialog::Accepted;
}
