// The grid's selected-output dialog over a memory data set: the field lists and their buttons,
// the display widths taken from the grid's columns, and the list the preview prints.
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvDataSet.h"
#include "KvFirebird.h"
#include "KvFormControls.h"
#include "KvListReport.h"
#include "KvWidgetTestSupport.h"
#include "Kv_SecCiktiU.h"
#include "TestSupport.h"

#include <QAction>
#include <QFileInfo>
#include <QHeaderView>
#include <QFontMetrics>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <memory>

// Drives the selected-output dialog against a three-row in-memory data set with the fields KOD,
// AD, TUTAR and BOLGE. The grid has only AD and KOD columns, 40 and 100 pixels wide. Each test
// opens the dialog through showDialog, moves fields between SrcList and DstList with its buttons,
// and opens the preview with BitBtn2. ScriptedDialogs records message texts and answers modal
// dialogs by class name through onModal, so the preview is inspected and closed inside those
// handlers. init rebuilds every fixture before each test, and cleanup tears them down.
class TestSecCikti : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showListsFieldsSortedAndSetsWidths();
    void includeKeepsThePositionAndButtonStates();
    void excludeSortsBackAndTargetKeepsArrivalOrder();
    void includeAllTakesSelectedEntriesWithTheFirst();
    void previewWithoutFieldsShowsMessage();
    void previewListsChosenFieldsInOrder();
    void previewSavesTheListAsText();
    void previewSavesTheListAsCsv();
    void twoFieldsOfOneNameAreTwoEntries();
    void failedSaveIsReportedWithTheFileName();
    void escapeCloses();
    void gridOpensDialogOnlyWithActiveDataSet();

private:
    // Creates a dialog with no parent, wired to the fixture's grid and services, and shows it
    // non-modally so tests can click its buttons; the returned pointer deletes it when the test
    // ends.
    std::unique_ptr<TKv_SecCiktiF> showDialog();
    // Chooses the fields in this order, opens the preview and triggers its save command
    // (action) with the save dialog answering fileName; the save command must be on the
    // preview's tool bar.
    void saveFromPreview(const QStringList &fields, const char *action, const QString &fileName);
    // Returns the entries' texts in row order.
    static QStringList items(const QListWidget *list);
    // Leaves exactly the entries whose text is in names selected; if several entries share a name,
    // all of them are selected.
    static void select(QListWidget *list, const QStringList &names);

    // Owns the test window and the grid; m_data is parented to that window, so it goes away with
    // it.
    kvtest::GridFixture m_rig;
    KvTestWindow *m_window = nullptr;
    KvGenelServices *m_genel = nullptr;
    TKvDataSet *m_data = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    // Recreated in each init, so handlers and recorded texts never carry over between tests.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

void TestSecCikti::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_rig.createWindow();
    m_window = m_rig.window();
    m_genel = m_rig.services();
    m_data = new TKvDataSet(m_window);
    m_data->AddField("KOD", ftString, 10);
    m_data->AddField("AD", ftString, 40);
    m_data->AddField("TUTAR", ftInteger);
    m_data->AddField("BOLGE", ftString, 20);
    // The fields must all be added before CreateDataSet, and rows can only be appended after it.
    m_data->CreateDataSet();
    const QList<QVariantList> rows{{"K1", "Ali", 10, "Ege"}, {"K2", "Veli", 20, "Marmara"}, {"K3", "Ayşe", 30, "Akdeniz"}};
    for (const QVariantList &row : rows) {
        m_data->Append();
        for (int i = 0; i < row.size(); ++i)
            m_data->Fields(i)->SetValue(row.at(i));
        m_data->Post();
    }
    // The cursor returns to the first record; previewListsChosenFieldsInOrder moves it and expects
    // the preview to restore it.
    m_data->First();
    m_grid = m_rig.grid();
    m_grid->SetDataSource(m_data);
    TKvGridColumn kod{"KOD", "Kod", QColor(), true};
    kod.Width = 100;
    TKvGridColumn ad{"AD", "Ad", QColor(), true};
    ad.Width = 40;
    // TUTAR and BOLGE have no grid column, so their display widths are left alone; the pixel
    // widths here feed the width checks.
    m_grid->SetColumns({ad, kod});
    m_grid->SetGenelCmp(m_genel);
}

void TestSecCikti::cleanup()
{
    // The rig is reset first, so the scripted dialogs stay in place while the window and grid are
    // torn down.
    m_rig.reset();
    m_dialogs.reset();
}

std::unique_ptr<TKv_SecCiktiF> TestSecCikti::showDialog()
{
    auto dialog = std::make_unique<TKv_SecCiktiF>();
    dialog->Grid = m_grid;
    dialog->GenelCmp = m_genel;
    dialog->show();
    return dialog;
}

QStringList TestSecCikti::items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void TestSecCikti::select(QListWidget *list, const QStringList &names)
{
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(names.contains(list->item(i)->text()));
}

namespace {

// The selected-output dialog's controls, found by their component names.
struct SecCiktiControls {
    // Members are initialised in declaration order, so form is set before each control is looked
    // up by name.
    explicit SecCiktiControls(const QObject *shown) : form(shown) {}
    const QObject *form;
    QListWidget *SrcList = kvControl<QListWidget>(form, "SrcList");
    QListWidget *DstList = kvControl<QListWidget>(form, "DstList");
    QPushButton *IncludeBtn = kvControl<QPushButton>(form, "IncludeBtn");
    QPushButton *ExcludeBtn = kvControl<QPushButton>(form, "ExcludeBtn");
    QPushButton *IncAllBtn = kvControl<QPushButton>(form, "IncAllBtn");
    QPushButton *ExAllBtn = kvControl<QPushButton>(form, "ExAllBtn");
    // The button that opens the preview.
    QPushButton *BitBtn2 = kvControl<QPushButton>(form, "BitBtn2");
};

// Each call searches the form afresh, so the controls are found again after lists change.
SecCiktiControls controls(const QObject *form) { return SecCiktiControls(form); }

} // namespace

void TestSecCikti::showListsFieldsSortedAndSetsWidths()
{
    // TUTAR has no grid column, so the width set here should survive the dialog opening.
    m_data->FieldByName("TUTAR")->SetDisplayWidth(7);
    const auto dialog = showDialog();
    // The source list is sorted by name, not by field order.
    QCOMPARE(items(controls(dialog.get()).SrcList), (QStringList{"AD", "BOLGE", "KOD", "TUTAR"}));
    QVERIFY(items(controls(dialog.get()).DstList).isEmpty());
    // Expected widths are computed from the grid font's average character width as (pixels + cw /
    // 2 - 3) / cw; with cw 7, KOD gives (100 + 3 - 3) / 7 = 14 and AD gives 40 / 7 = 5.
    const int cw = QFontMetrics(m_grid->font()).averageCharWidth();
    QCOMPARE(m_data->FieldByName("KOD")->DisplayWidth(), (100 + cw / 2 - 3) / cw);
    QCOMPARE(m_data->FieldByName("AD")->DisplayWidth(), (40 + cw / 2 - 3) / cw);
    QCOMPARE(m_data->FieldByName("TUTAR")->DisplayWidth(), 7);
    // With an empty target, Exclude and ExAll are disabled while Include is enabled.
    QVERIFY(controls(dialog.get()).IncludeBtn->isEnabled());
    QVERIFY(!controls(dialog.get()).ExcludeBtn->isEnabled());
    QVERIFY(!controls(dialog.get()).ExAllBtn->isEnabled());
}

void TestSecCikti::includeKeepsThePositionAndButtonStates()
{
    const auto dialog = showDialog();
    QListWidget *src = controls(dialog.get()).SrcList;
    // Row 1 of the sorted list AD, BOLGE, KOD, TUTAR.
    src->setCurrentRow(1, QItemSelectionModel::ClearAndSelect); // BOLGE
    controls(dialog.get()).IncludeBtn->click();
    QCOMPARE(items(controls(dialog.get()).DstList), QStringList{"BOLGE"});
    // After the move, the entry that took over the removed row becomes current.
    QCOMPARE(src->currentItem()->text(), QStringLiteral("KOD"));
    QVERIFY(controls(dialog.get()).ExcludeBtn->isEnabled());

    // In AD, KOD, TUTAR the last row is removed, so the current entry moves back one row, to KOD.
    src->setCurrentRow(2, QItemSelectionModel::ClearAndSelect); // TUTAR, the last one
    controls(dialog.get()).IncludeBtn->click();
    QCOMPARE(src->currentItem()->text(), QStringLiteral("KOD"));

    select(src, {"AD", "KOD"});
    controls(dialog.get()).IncludeBtn->click();
    // Several selected entries move together, and an empty source disables both Include and
    // IncAll.
    QCOMPARE(src->count(), 0);
    QVERIFY(!controls(dialog.get()).IncludeBtn->isEnabled());
    QVERIFY(!controls(dialog.get()).IncAllBtn->isEnabled());
    // The target keeps arrival order, and a multi-selection arrives in source order.
    QCOMPARE(items(controls(dialog.get()).DstList), (QStringList{"BOLGE", "TUTAR", "AD", "KOD"}));
}

void TestSecCikti::excludeSortsBackAndTargetKeepsArrivalOrder()
{
    const auto dialog = showDialog();
    const QStringList order{"TUTAR", "AD", "KOD"};
    for (const QString &name : order) {
        select(controls(dialog.get()).SrcList, {name});
        controls(dialog.get()).IncludeBtn->click();
    }
    QCOMPARE(items(controls(dialog.get()).DstList), (QStringList{"TUTAR", "AD", "KOD"}));
    select(controls(dialog.get()).DstList, {"TUTAR"});
    controls(dialog.get()).ExcludeBtn->click();
    // An excluded entry goes back to its sorted place among what is left in the source.
    QCOMPARE(items(controls(dialog.get()).SrcList), (QStringList{"BOLGE", "TUTAR"}));
    controls(dialog.get()).ExAllBtn->click();
    QCOMPARE(items(controls(dialog.get()).SrcList), (QStringList{"AD", "BOLGE", "KOD", "TUTAR"}));
    QVERIFY(!controls(dialog.get()).ExcludeBtn->isEnabled());
    QVERIFY(!controls(dialog.get()).ExAllBtn->isEnabled());
}

void TestSecCikti::includeAllTakesSelectedEntriesWithTheFirst()
{
    const auto dialog = showDialog();
    select(controls(dialog.get()).SrcList, {"KOD", "TUTAR"});
    controls(dialog.get()).IncAllBtn->click();
    // From the sorted source, the first entry and the selected ones lead in source order and the
    // rest follow: AD, KOD, TUTAR, then BOLGE.
    QCOMPARE(items(controls(dialog.get()).DstList), (QStringList{"AD", "KOD", "TUTAR", "BOLGE"}));
    QVERIFY(!controls(dialog.get()).IncAllBtn->isEnabled());
    QVERIFY(controls(dialog.get()).ExAllBtn->isEnabled());
}

void TestSecCikti::previewWithoutFieldsShowsMessage()
{
    const auto dialog = showDialog();
    controls(dialog.get()).BitBtn2->click();
    // Previewing with an empty target only shows this message; no modal preview opens.
    QCOMPARE(m_dialogs->texts(), QStringList{"Seçili çıktı için en az 1 alan seçilmelidir"});
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

void TestSecCikti::previewListsChosenFieldsInOrder()
{
    // Moves to the second record so the test can check that the preview restores it.
    m_data->Next();
    const auto dialog = showDialog();
    const QStringList order{"TUTAR", "BOLGE", "AD"};
    for (const QString &name : order) {
        select(controls(dialog.get()).SrcList, {name});
        controls(dialog.get()).IncludeBtn->click();
    }
    QString title;
    QStringList fields;
    QList<QStringList> rows;
    bool disabled = false;
    QString pdf = m_rig.programDir().filePath("liste.pdf");
    m_dialogs->onModal("QPrintPreviewDialog", [&](QDialog *preview) {
        // The report is found as a child of the preview's parent; printing to a PDF file exercises
        // the report's own print path.
        const auto *report = preview->parentWidget()->findChild<TKvListReport *>();
        title = report->Title();
        fields = report->FieldNames();
        rows = report->Rows();
        // Recorded while the preview is open: the data set's controls are disabled during the
        // preview.
        disabled = m_data->ControlsDisabled();
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        report->Print(&printer);
        return int(QDialog::Accepted);
    });
    controls(dialog.get()).BitBtn2->click();
    QCOMPARE(title, QStringLiteral("Liste"));
    QCOMPARE(fields, (QStringList{"TUTAR", "BOLGE", "AD"}));
    // All records are listed, in the chosen field order, even though the cursor was on the second
    // one.
    QCOMPARE(rows, (QList<QStringList>{{"10", "Ege", "Ali"}, {"20", "Marmara", "Veli"}, {"30", "Akdeniz", "Ayşe"}}));
    QVERIFY(disabled);
    QVERIFY(!m_data->ControlsDisabled());
    // After the preview, controls are enabled again and the cursor is back on record 2.
    QCOMPARE(m_data->RecNo(), 2);
    QVERIFY(QFileInfo(pdf).size() > 0);
    // The report exists only while the preview is open.
    QVERIFY(!dialog->findChild<TKvListReport *>());
}

void TestSecCikti::saveFromPreview(const QStringList &fields, const char *action, const QString &fileName)
{
    const auto dialog = showDialog();
    for (const QString &name : fields) {
        select(controls(dialog.get()).SrcList, {name});
        controls(dialog.get()).IncludeBtn->click();
    }
    // The answer the scripted save dialog gives.
    m_dialogs->saveFileName = fileName;
    bool offered = false;
    m_dialogs->onModal("QPrintPreviewDialog", [&](QDialog *preview) {
        // Looks at the preview's first tool bar and triggers only an enabled action with the given
        // object name.
        const auto *tools = preview->findChild<QToolBar *>();
        for (QAction *entry : tools->actions())
            if (entry->objectName() == QLatin1String(action) && entry->isEnabled()) {
                offered = true;
                entry->trigger();
            }
        return int(QDialog::Accepted);
    });
    controls(dialog.get()).BitBtn2->click();
    QVERIFY(offered);
    // The dialog keeps the action, but it is enabled only while the preview is open.
    QVERIFY(!dialog->findChild<QAction *>(QLatin1String(action))->isEnabled()); // only while previewing
}

void TestSecCikti::previewSavesTheListAsText()
{
    m_data->FieldByName("TUTAR")->SetDisplayWidth(4);
    m_data->FieldByName("BOLGE")->SetDisplayWidth(7);
    const QString file = m_rig.programDir().filePath("liste.txt");
    saveFromPreview({"TUTAR", "BOLGE", "AD"}, "QRTextFilter1", file);
    // The save dialog is offered a default name and suffix.
    QCOMPARE(m_dialogs->saveFileAsked, (QStringList{"Liste.txt", "txt"}));
    const QByteArray bytes = readFile(file);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The file starts with a UTF-8 byte order mark and uses CRLF line ends. Each column is cut or
    // padded to its display width, with one space between columns: TUTAR becomes TUTA (width 4)
    // and BOLGE is padded to 7.
    QCOMPARE(lines.mid(0, 3), (QStringList{"Liste", "", "TUTA BOLGE   AD"})); // cut to the column widths
    // The rule under the header is all dashes; only its length is left open.
    QVERIFY(!lines.at(3).isEmpty() && lines.at(3) == QString(lines.at(3).size(), u'-'));
    // The last element is empty because the final row also ends with CRLF.
    QCOMPARE(lines.mid(4), (QStringList{"10   Ege     Ali", "20   Marmara Veli", "30   Akdeniz Ayşe", ""}));
}

void TestSecCikti::previewSavesTheListAsCsv()
{
    m_data->First();
    m_data->Edit();
    m_data->FieldByName("AD")->SetValue(QStringLiteral("Ali, \"Usta\""));
    m_data->FieldByName("BOLGE")->SetValue(QStringLiteral("=1+1"));
    m_data->Post();
    const QString file = m_rig.programDir().filePath("liste.csv");
    saveFromPreview({"TUTAR", "BOLGE", "AD"}, "QRCSVFilter1", file);
    QCOMPARE(m_dialogs->saveFileAsked, (QStringList{"Liste.csv", "csv"}));
    // A value holding a comma or quotes is quoted with its quotes doubled, a value starting with =
    // gets an apostrophe in front, and text is UTF-8 after a byte order mark.
    QCOMPARE(readFile(file), QByteArray("\xEF\xBB\xBF"
                                        "TUTAR,BOLGE,AD\r\n"
                                        "10,'=1+1,\"Ali, \"\"Usta\"\"\"\r\n"
                                        "20,Marmara,Veli\r\n"
                                        "30,Akdeniz,Ay\xC5\x9F" "e\r\n"));
}

// A join whose tables both have AD: the list offers both fields, and the list of them shows
// each field's own values (the CSV's first record "Ali,'=cmd,1", never "Ali,Ali,1").
void TestSecCikti::twoFieldsOfOneNameAreTwoEntries()
{
    kvtest::FirebirdDb db(kvtest::twoTablesWithOneColumnName());
    // Stops the test with the database error if the fixture database could not be set up.
    QVERIFY2(db.ok(), qPrintable(db.error()));
    auto *query = new TKvAdQuery(m_window);
    query->SetConnection(db.connection());
    query->SetSQLText(QStringLiteral("SELECT K.AD, M.AD, K.ID FROM K JOIN M ON M.ID = K.ID"));
    query->Open();
    // With no columns set, the grid shows the query's own fields, so section 1 is the second AD.
    m_grid->SetColumns({});
    m_grid->SetDataSource(query);
    m_grid->horizontalHeader()->resizeSection(1, 200); // the second AD's own column
    const auto dialog = showDialog();
    QListWidget *src = controls(dialog.get()).SrcList;
    QCOMPARE(items(src), (QStringList{"AD", "AD", "ID"}));
    const int cw = QFontMetrics(m_grid->font()).averageCharWidth();
    QCOMPARE(query->Fields(1)->DisplayWidth(), (200 + cw / 2 - 3) / cw);
    // The entries in the fields' order: the first AD, the second AD, ID.
    for (int field = 0; field < 3; ++field) {
        for (int i = 0; i < src->count(); ++i)
            src->item(i)->setSelected(src->item(i)->data(Qt::UserRole).toInt() == field);
        controls(dialog.get()).IncludeBtn->click();
    }
    QString csv;
    m_dialogs->onModal("QPrintPreviewDialog", [&](QDialog *preview) {
        csv = preview->parentWidget()->findChild<TKvListReport *>()->ToCsv();
        return int(QDialog::Accepted);
    });
    controls(dialog.get()).BitBtn2->click();
    // The joined query yields one record, and each AD column carries its own table's value.
    QCOMPARE(csv, QStringLiteral("AD,AD,ID\r\nAli,'=cmd,1\r\n"));
    // The grid is detached before the query it shows is deleted.
    m_grid->SetDataSource(nullptr);
    delete query;
}

void TestSecCikti::failedSaveIsReportedWithTheFileName()
{
    const QString file = m_rig.programDir().filePath("no/such/folder/liste.csv");
    saveFromPreview({"AD"}, "QRCSVFilter1", file);
    // The failed save is reported in a single message naming the file, and no file is created.
    QCOMPARE(m_dialogs->texts().size(), 1);
    QVERIFY(m_dialogs->texts().at(0).contains(file));
    QVERIFY(!QFileInfo::exists(file));
}

void TestSecCikti::escapeCloses()
{
    const auto dialog = showDialog();
    // Escape hides the dialog.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

void TestSecCikti::gridOpensDialogOnlyWithActiveDataSet()
{
    bool opened = false;
    m_dialogs->onModal("TKv_SecCiktiF", [&](QDialog *dialog) {
        const auto *output = static_cast<TKv_SecCiktiF *>(dialog);
        // The grid opens the dialog modally with its own Grid and GenelCmp set.
        opened = output->Grid == m_grid && output->GenelCmp == m_genel;
        return int(QDialog::Accepted);
    });
    m_grid->ExecuteSelectedOutputDialog();
    QVERIFY(opened);
    m_data->Close();
    // Cleared so that only the second call is checked: with the data set closed, no dialog opens.
    m_dialogs->modalShown.clear();
    m_grid->ExecuteSelectedOutputDialog();
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

QTEST_MAIN(TestSecCikti)
#include "tst_Kv_SecCiktiU.moc"
