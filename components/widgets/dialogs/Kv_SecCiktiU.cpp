/*
 * Lets the user pick fields of a grid's dataset into a second list and prints those fields as a
 * list report. FormShow fills the source list with the field names, each item holding its field's
 * position, and sets the fields' display widths from the grid's columns. The four buttons move
 * entries through transferSelection and then refresh which buttons are enabled. The print button
 * builds the report from the chosen positions, in the chosen list's order. It shows the report in
 * a print preview whose toolbar gains text and CSV save actions, which are enabled only while the
 * preview is open.
 */
#include "Kv_SecCiktiU.h"

#include "ui_Kv_SecCiktiU.h"

#include "Dialogs.h"
#include "KVRXDBGrid.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvGenelServices.h"
#include "KvListReport.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QToolBar>

#include <memory>

namespace {

// Moves the selected entries of source to target in their order; sorted targets sort them in.
// Each list is gone through once, and a sorted list is sorted once, whatever the number of
// entries moved.
void transferSelection(QListWidget *source, QListWidget *target)
{
    // Items are only taken out and added back, never deleted: takeItem hands back ownership and
    // addItem gives it to a list again. For example, a, b, c with b selected leaves a, c in the
    // source and appends b to the target.
    QList<QListWidgetItem *> moved;
    QList<QListWidgetItem *> kept;
    for (int row = 0; row < source->count(); ++row)
        (source->item(row)->isSelected() ? moved : kept) << source->item(row);
    if (moved.isEmpty())
        return;
    const bool sourceSorted = source->isSortingEnabled();
    const bool targetSorted = target->isSortingEnabled();
    // Sorting is off while items are added, so each item lands where it is added; the sorting is
    // then restored and applied once at the end.
    source->setSortingEnabled(false);
    target->setSortingEnabled(false);
    while (source->count() > 0)
        source->takeItem(source->count() - 1); // from the end: nothing behind it moves
    for (QListWidgetItem *item : std::as_const(kept))
        source->addItem(item);
    for (QListWidgetItem *item : std::as_const(moved))
        target->addItem(item);
    for (QListWidget *list : {source, target}) {
        const bool sorted = list == source ? sourceSorted : targetSorted;
        list->setSortingEnabled(sorted);
        if (sorted)
            list->sortItems();
    }
}

} // namespace

TKv_SecCiktiF::TKv_SecCiktiF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TKv_SecCiktiF>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // sortItems only sorts the current items; whether later moves sort entries in depends on each
    // list's sorting setting, which transferSelection reads.
    ui->SrcList->sortItems();

    connect(ui->IncludeBtn, &QPushButton::clicked, this, kvGuarded([this] { IncludeBtnClick(); }));
    connect(ui->ExcludeBtn, &QPushButton::clicked, this, kvGuarded([this] { ExcludeBtnClick(); }));
    connect(ui->IncAllBtn, &QPushButton::clicked, this, kvGuarded([this] { IncAllBtnClick(); }));
    connect(ui->ExAllBtn, &QPushButton::clicked, this, kvGuarded([this] { ExcAllBtnClick(); }));
    connect(ui->BitBtn2, &QPushButton::clicked, this, kvGuarded([this] { BitBtn2Click(); }));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    for (QAction *save : {ui->QRTextFilter1, ui->QRCSVFilter1}) {
        save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
        save->setEnabled(false); // while a preview shows
        // The untranslated text and tooltip are kept in the action's data, so each preview
        // translates from them rather than from an earlier translation.
        save->setData(QStringList{save->text(), save->toolTip()}); // the texts to translate
    }
    connect(ui->QRTextFilter1, &QAction::triggered, this, kvGuarded([this] { saveList(ListFile::Text); }));
    connect(ui->QRCSVFilter1, &QAction::triggered, this, kvGuarded([this] { saveList(ListFile::Csv); }));
}

TKv_SecCiktiF::~TKv_SecCiktiF() = default;

void TKv_SecCiktiF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        kvGuard([this] { FormShow(); });
}

void TKv_SecCiktiF::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TKv_SecCiktiF::FormShow()
{
    if (GenelCmp)
        GenelCmp->ControlDilYukle(this);
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget)) {
            setWindowTitle(widget->windowTitle());
            break;
        }
    }
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    ui->SrcList->clear();
    // Without a grid or dataset the source list stays empty and no widths are set.
    TKvDataSet *dataSet = Grid ? Grid->DataSource() : nullptr;
    if (dataSet) {
        // Each entry keeps the place of its field: two fields may carry one name.
        const QList<TKvField *> fields = dataSet->FieldList();
        for (int i = 0; i < fields.size(); ++i) {
            auto *item = new QListWidgetItem(fields.at(i)->FieldName());
            item->setData(Qt::UserRole, i);
            ui->SrcList->addItem(item);
        }
        // Runs only when there is a dataset, because applyColumnWidths reads the fields from the
        // grid's data source.
        applyColumnWidths();
    }
    SeTsButtons();
}

void TKv_SecCiktiF::applyColumnWidths()
{
    const QFontMetrics metrics(Grid->font());
    // At least 1, so the division below never divides by zero. With 7 here and a column 64 pixels
    // wide, the width is (64 + 3 - 0 - 3) / 7 = 9 characters.
    const int charWidth = qMax(1, metrics.averageCharWidth());
    const int overhang = 0; // Qt fonts report no overhang
    // The first column made for each field gives its width: a column shows the field it was
    // made for, not another that shares its name.
    const QList<TKvGridColumn> columns = Grid->CurrentColumns();
    for (TKvField *field : Grid->DataSource()->FieldList()) {
        const int at = Grid->CurrentColumnOfField(field);
        // A field with no current column keeps its display width.
        if (at < 0)
            continue;
        const TKvGridColumn &column = columns.at(at);
        const int pixels = column.Width >= 0 ? column.Width : Grid->horizontalHeader()->defaultSectionSize();
        // Never below one character: a zero width would fall back to the field's size.
        field->SetDisplayWidth(qMax(1, (pixels + charWidth / 2 - overhang - 3) / charWidth));
    }
}

void TKv_SecCiktiF::moveSelected(QListWidget *source, QListWidget *target)
{
    // The current row is clamped to the shortened list: row 2 of 3 with one entry moved becomes
    // row 1, and no current row (-1) becomes row 0.
    const int index = source->currentRow();
    transferSelection(source, target);
    if (source->count() > 0)
        source->setCurrentRow(qMin(qMax(index, 0), source->count() - 1), QItemSelectionModel::ClearAndSelect);
    SeTsButtons();
}

void TKv_SecCiktiF::moveAll(QListWidget *source, QListWidget *target)
{
    // The first entry goes with those already selected, then the others in their order: what
    // moving the first entry again and again until the list is empty gives.
    if (source->count() > 0) {
        // The second transfer moves everything that is left, so the source ends empty.
        source->item(0)->setSelected(true);
        transferSelection(source, target);
        source->selectAll();
        transferSelection(source, target);
    }
    SeTsButtons();
}

void TKv_SecCiktiF::IncludeBtnClick() { moveSelected(ui->SrcList, ui->DstList); }
void TKv_SecCiktiF::ExcludeBtnClick() { moveSelected(ui->DstList, ui->SrcList); }
void TKv_SecCiktiF::IncAllBtnClick() { moveAll(ui->SrcList, ui->DstList); }
void TKv_SecCiktiF::ExcAllBtnClick() { moveAll(ui->DstList, ui->SrcList); }

// A button is enabled exactly when the list it takes from has entries.
void TKv_SecCiktiF::SeTsButtons()
{
    const bool source = ui->SrcList->count() > 0;
    const bool chosen = ui->DstList->count() > 0;
    ui->IncludeBtn->setEnabled(source);
    ui->IncAllBtn->setEnabled(source);
    ui->ExcludeBtn->setEnabled(chosen);
    ui->ExAllBtn->setEnabled(chosen);
}

void TKv_SecCiktiF::BitBtn2Click()
{
    // With nothing chosen, a message is shown and nothing is printed; the message goes through the
    // general component's translation when there is one.
    if (ui->DstList->count() == 0) {
        const QString text = QStringLiteral("Seçili çıktı için en az 1 alan seçilmelidir");
        if (GenelCmp)
            GenelCmp->MesajBilgi(GenelCmp->_(text), 1, this);
        else
            kv::dialogs::messageBox(this, text, windowTitle(), kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION);
        return;
    }
    TKvDataSet *dataSet = Grid ? Grid->DataSource() : nullptr;
    if (!dataSet || !dataSet->Active())
        return;
    // The stored positions, not the names, identify the fields, and they are passed on in
    // DstList's order.
    QList<int> fields;
    for (int i = 0; i < ui->DstList->count(); ++i)
        fields << ui->DstList->item(i)->data(Qt::UserRole).toInt();

    // Controls stay disabled while the report and the preview run. Reenable turns them back on at
    // any exit from this function, an exception included, and does nothing if the dataset is gone
    // by then.
    dataSet->DisableControls();
    struct Reenable {
        QPointer<TKvDataSet> dataSet;
        ~Reenable()
        {
            if (dataSet)
                dataSet->EnableControls();
        }
    } reenable{dataSet};

    // The report has the form as parent, but the unique_ptr deletes it at the end of the call; it
    // is declared before the preview, so the preview is destroyed first.
    auto *report = new TKvListReport(this);
    report->setObjectName(QStringLiteral("QuickRep"));
    const std::unique_ptr<TKvListReport> owned(report);
    report->SetFontSize(8);
    report->Build(dataSet, QStringLiteral("Liste"), fields);

    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The preview calls Print each time it needs its pages drawn.
    connect(&preview, &QPrintPreviewDialog::paintRequested, report, &TKvListReport::Print);
    // Beside printing (and PDF through the printer), the preview saves the list as a file.
    if (auto *tools = preview.findChild<QToolBar *>()) {
        tools->addSeparator();
        for (QAction *save : {ui->QRTextFilter1, ui->QRCSVFilter1}) {
            const QStringList texts = save->data().toStringList();
            save->setText(translated(texts.value(0)));
            save->setToolTip(translated(texts.value(1)));
            // The toolbar does not take ownership, so the actions stay the form's and the next
            // preview reuses them.
            tools->addAction(save);
        }
    }
    // saveList uses these pointers while the preview is open; EndPreview disables the actions
    // again when the call ends, so they can't be triggered without a preview.
    m_report = report;
    m_preview = &preview;
    ui->QRTextFilter1->setEnabled(true);
    ui->QRCSVFilter1->setEnabled(true);
    struct EndPreview {
        Ui::TKv_SecCiktiF *ui;
        ~EndPreview()
        {
            ui->QRTextFilter1->setEnabled(false);
            ui->QRCSVFilter1->setEnabled(false);
        }
    } endPreview{ui.get()};
    kv::dialogs::execModal(&preview);
}

QString TKv_SecCiktiF::translated(const QString &text) const { return GenelCmp ? GenelCmp->_(text) : text; }

void TKv_SecCiktiF::saveList(ListFile kind)
{
    // Only a report built by the print button can be saved.
    if (!m_report)
        return;
    const QString extension = kind == ListFile::Csv ? QStringLiteral("csv") : QStringLiteral("txt");
    // The file dialog is parented to the preview while the preview still exists.
    const QString fileName = kv::dialogs::saveFile(m_preview ? m_preview.data() : this,
                                                   QStringLiteral("Liste.") + extension, extension);
    // An empty name ends the call without writing anything.
    if (fileName.isEmpty())
        return;
    QString error;
    const bool saved = kind == ListFile::Csv ? m_report->SaveAsCsv(fileName, &error) : m_report->SaveAsText(fileName, &error);
    if (saved)
        return;
    if (GenelCmp)
        GenelCmp->MesajBilgi(error, 1, m_preview ? m_preview.data() : this);
    else
        kv::dialogs::messageBox(this, error, windowTitle(), kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION);
}

// ---- the grid's entry -------------------------------------------------------------------------

void TKv_SecCiktiF::ExecuteForGrid(TKVRXDBGrid *grid)
{
    // grid must not be null; the dialog is freed when the modal run returns.
    auto dialog = std::make_unique<TKv_SecCiktiF>();
    dialog->Grid = grid;
    dialog->GenelCmp = grid->GenelCmp();
    kv::dialogs::execModal(dialog.get());
}
