// The grids' shared popup menu: which entries a grid is offered, the multi-select toggle, the
// layout files it saves and loads, and the export password event.
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvDBMemo.h"
#include "KvDataSet.h"
#include "K_KvRxDBGridGenelU.h"
#include "CodePage.h"
#include "KVAlphaControl.h"
#include "TestServices.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include "TestSupport.h"

#include <QTest>
#include <QVBoxLayout>

// Adds nothing to KvTestWindow; the layout test expects the saved file name to contain this class
// name as the prefix "TFormCari_".
class TFormCari : public KvTestWindow
{
    Q_OBJECT
};

// Each test function gets a freshly built window, grid and popup form from init, and cleanup
// resets the fixture afterwards, so no state carries over between tests.
class TestGridPopupMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entriesInMenuOrder();
    void fullMenuShowsEverything();
    void excelMenuShowsExportsOnly();
    void multiSelectNeedsFieldOrigin_data();
    void multiSelectNeedsFieldOrigin();
    void readOnlyGridHasNoTabOrderEntry();
    void multiSelectToggles();
    void selectedOutputOpensItsDialog();
    void popupFiresMenuPopup();
    void saveAndLoadWithHashUseOneName();
    void loadFiresCustomize();
    void passwordEventRunsForAnyComponent();
    void escapeInTheMemoClosesItsWindow();
    void entriesHaveTheirIcons();
    void captionsAreTranslated();
    void fieldDumpWritesBelowTheProgram();
    void fieldDumpRefusesPaths_data();
    void fieldDumpRefusesPaths();
    void okButtonsCloseThePanelsWindow_data();
    void okButtonsCloseThePanelsWindow();

private:
    // Fixture that creates the window, supplies the general services and the grid; cleanup calls
    // its reset after every test.
    kvtest::GridFixture m_rig;
    // The raw pointers below are reassigned by every init call and are only valid during the
    // current test.
    TFormCari *m_window = nullptr;
    KvGenelServices *m_genel = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    TK_KvRxDBGridGenelF *m_form = nullptr;
};

// Builds a data set with an integer ID field and a 20-character AD field, binds it to the grid
// with one column per field, then creates the popup form and attaches it to the grid.
void TestGridPopupMenu::init()
{
    m_window = new TFormCari;
    m_rig.createWindow(m_window);
    m_genel = m_rig.services();
    auto *data = new TKvDataSet(m_window);
    data->AddField(QStringLiteral("ID"), ftInteger);
    data->AddField(QStringLiteral("AD"), ftString, 20);
    data->CreateDataSet();
    m_grid = m_rig.grid();
    // The layout file names are built from this name together with the window class, as in
    // TFormCari_GridCari.agr.
    m_grid->setObjectName(QStringLiteral("GridCari"));
    m_grid->SetDataSource(data);
    TKvGridColumn id;
    id.FieldName = QStringLiteral("ID");
    TKvGridColumn ad;
    ad.FieldName = QStringLiteral("AD");
    m_grid->SetColumns({id, ad});
    m_grid->SetGenelCmp(m_genel);
    m_form = new TK_KvRxDBGridGenelF(m_window);
    // The form's services are assigned before the grid is attached as the popup component.
    m_form->GenelCmp = m_genel;
    m_form->SetPopupComponent(m_grid);
}

void TestGridPopupMenu::cleanup() { m_rig.reset(); }

// Reads the action object names in order. The N-prefixed entries sit between groups, but only N9
// is checked here for being a separator.
void TestGridPopupMenu::entriesInMenuOrder()
{
    QStringList names;
    for (const QAction *a : m_form->PopupGrid->actions())
        names << a->objectName();
    QCOMPARE(names, QStringList({"TabloYerleiminiKaydet1", "KayitliTabloYerlesiminiYukle1", "N9",
                                 "OrjinalTabloYerleiminiYukle1", "N12", "ExceleAktar1", "OpenOfficeAktar1",
                                 "HTMLyeAktar1", "SeciliCikti1", "N13", "CokluSecim1", "Ozelletir1",
                                 "TabCustomize1", "N1", "TamEkran1", "AlanAl1"}));
    QVERIFY(m_form->N9->isSeparator());
    QCOMPARE(m_form->ExceleAktar1->text(), QStringLiteral("Excel' e Aktar"));
}

// With a field origin set and custom tab order on, no condition hides an entry, so every action,
// separators included, must be visible after the popup runs.
void TestGridPopupMenu::fullMenuShowsEverything()
{
    m_grid->SetF_FieldOrigin(QStringLiteral("CARI"));
    m_grid->SetKv_CustomTabOrder(true);
    m_form->PopupGridPopup(m_form->PopupGrid);
    for (const QAction *a : m_form->PopupGrid->actions())
        QVERIFY2(a->isVisible(), qPrintable(a->objectName()));
}

// Separators are left out of the comparison, so the Excel menu type is checked only on which real
// entries remain visible.
void TestGridPopupMenu::excelMenuShowsExportsOnly()
{
    m_grid->SetKv_PopupMenuType(gptExcel);
    m_grid->SetF_FieldOrigin(QStringLiteral("CARI"));
    m_grid->SetKv_CustomTabOrder(true);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QStringList visible;
    for (const QAction *a : m_form->PopupGrid->actions())
        if (a->isVisible() && !a->isSeparator())
            visible << a->objectName();
    QCOMPARE(visible, QStringList({"ExceleAktar1", "OpenOfficeAktar1", "HTMLyeAktar1", "CokluSecim1",
                                   "TabCustomize1", "AlanAl1"}));
}

// A null string, a string of blanks and a real origin. Blanks count the same as no origin, so the
// multi-select entry stays hidden in both of the first two rows.
void TestGridPopupMenu::multiSelectNeedsFieldOrigin_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("shown");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blanks") << QStringLiteral("   ") << false;
    QTest::newRow("set") << QStringLiteral("CARI") << true;
}

void TestGridPopupMenu::multiSelectNeedsFieldOrigin()
{
    QFETCH(QString, origin);
    QFETCH(bool, shown);
    m_grid->SetF_FieldOrigin(origin);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(m_form->CokluSecim1->isVisible(), shown);
}

// Read-only hides the tab-order entry even though custom tab order is switched on.
void TestGridPopupMenu::readOnlyGridHasNoTabOrderEntry()
{
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetReadOnly(true);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QVERIFY(!m_form->TabCustomize1->isVisible());
}

// Clears dgMultiSelect first so the starting caption is known. The caption is chosen on each popup
// from the current flag, and each trigger flips the flag.
void TestGridPopupMenu::multiSelectToggles()
{
    m_grid->SetOptions(m_grid->Options() & ~dgMultiSelect);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(m_form->CokluSecim1->text(), QStringLiteral("Çoklu Seçim Yap"));
    m_form->CokluSecim1->trigger();
    QVERIFY(m_grid->Options() & dgMultiSelect);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(m_form->CokluSecim1->text(), QStringLiteral("Çoklu Seçimi Kaldır"));
    m_form->CokluSecim1->trigger();
    QVERIFY(!(m_grid->Options() & dgMultiSelect));
}

// The scripted handler matches the modal dialog by its class name and returns 0, so the dialog
// closes at once and the test only records that it opened.
void TestGridPopupMenu::selectedOutputOpensItsDialog()
{
    ScriptedDialogs dialogs;
    bool opened = false;
    dialogs.onModal(QStringLiteral("TKv_SecCiktiF"), [&](QDialog *) {
        opened = true;
        return 0;
    });
    m_form->PopupGridPopup(m_form->PopupGrid);
    QVERIFY(m_form->SeciliCikti1->isEnabled());
    m_form->SeciliCikti1->trigger();
    QVERIFY(opened);
}

// The menu-popup callback receives the popup menu itself as its sender argument.
void TestGridPopupMenu::popupFiresMenuPopup()
{
    QObject *sender = nullptr;
    m_form->OnMenuPopup = [&](QObject *s) { sender = s; };
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(sender, m_form->PopupGrid);
}

// With hashing on, saving must write only under the hashed name: chopped(4) drops the
// four-character extension and .agr is added, while the plain TFormCari_GridCari.agr must not
// appear. Narrowing the column from 77 to 40 and loading back to 77 shows that loading reads that
// same hashed file.
void TestGridPopupMenu::saveAndLoadWithHashUseOneName()
{
    m_grid->SetGridSaveMD5(true);
    m_grid->horizontalHeader()->resizeSection(1, 77);
    m_form->TabloYerleiminiKaydet1->trigger();
    const QString hashed = m_grid->MD5LayoutFileName();
    QVERIFY(hashed.contains(QStringLiteral("TFormCari_")));
    QVERIFY(QFile::exists(hashed.chopped(4) + QStringLiteral(".agr")));
    QVERIFY(!QFile::exists(m_genel->GridDizini() + QStringLiteral("TFormCari_GridCari.agr")));

    m_grid->horizontalHeader()->resizeSection(1, 40);
    m_form->KayitliTabloYerlesiminiYukle1->trigger();
    QCOMPARE(m_grid->CurrentColumns().at(1).Width, 77);
}

// Loading the saved layout and loading the original layout each emit OnCustomize once, giving a
// count of 2.
void TestGridPopupMenu::loadFiresCustomize()
{
    QSignalSpy spy(m_grid, &TKVRXDBGrid::OnCustomize);
    m_form->KayitliTabloYerlesiminiYukle1->trigger();
    m_form->OrjinalTabloYerleiminiYukle1->trigger();
    QCOMPARE(spy.count(), 2);
}

// The popup component is switched to a plain QLabel, yet the export password event still reaches
// the handler with the label as its widget. The handler replaces "eski" with "yeni" through its
// reference parameter, and that value ends up in ExportPassword.
void TestGridPopupMenu::passwordEventRunsForAnyComponent()
{
    auto *label = new QLabel(m_window);
    m_form->SetPopupComponent(label);
    QWidget *seen = nullptr;
    m_form->ExportPassword = QStringLiteral("eski");
    m_form->OnExportPassword = [&](QObject *, QWidget *grid, QString &password) {
        seen = grid;
        password = QStringLiteral("yeni");
    };
    m_form->OpenOfficeAktar1->trigger();
    QCOMPARE(seen, label);
    QCOMPARE(m_form->ExportPassword, QStringLiteral("yeni"));
}

// The memo panel is placed in a stand-alone window. An ordinary key is typed into the memo as
// normal, while Escape hides the window that contains it.
void TestGridPopupMenu::escapeInTheMemoClosesItsWindow()
{
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    layout->addWidget(m_form->PanelBLOB);
    m_form->PanelBLOB->show();
    holder.show();
    QTest::keyClick(m_form->MemoBLOB, Qt::Key_A);
    QCOMPARE(m_form->MemoBLOB->toPlainText(), QStringLiteral("a"));
    QVERIFY(holder.isVisible());
    QTest::keyClick(m_form->MemoBLOB, Qt::Key_Escape);
    QVERIFY(!holder.isVisible());
    // Puts the panel back under the form, so it is not deleted along with the stack-local holder
    // that owns it through the layout.
    m_form->PanelBLOB->setParent(m_form);
}

// Eleven entries share ten images: Ozelletir1 and TabCustomize1 both use index 7, CokluSecim1 uses
// 9, and AlanAl1 has no icon. Equal cache keys show that each action holds the list's own icon
// data, and each image's first size is 32 by 32.
void TestGridPopupMenu::entriesHaveTheirIcons()
{
    QCOMPARE(m_form->sAlphaImageList1.size(), 10);
    const QList<QPair<QAction *, int>> icons{
        {m_form->TabloYerleiminiKaydet1, 0}, {m_form->KayitliTabloYerlesiminiYukle1, 1},
        {m_form->OrjinalTabloYerleiminiYukle1, 2}, {m_form->ExceleAktar1, 3}, {m_form->OpenOfficeAktar1, 4},
        {m_form->HTMLyeAktar1, 5}, {m_form->SeciliCikti1, 6}, {m_form->CokluSecim1, 9},
        {m_form->Ozelletir1, 7}, {m_form->TabCustomize1, 7}, {m_form->TamEkran1, 8}};
    for (const auto &[entry, index] : icons) {
        QVERIFY2(!entry->icon().isNull(), qPrintable(entry->objectName()));
        QCOMPARE(entry->icon().cacheKey(), m_form->sAlphaImageList1.at(index).cacheKey());
        QCOMPARE(m_form->sAlphaImageList1.at(index).availableSizes().value(0), QSize(32, 32));
    }
    QVERIFY(m_form->AlanAl1->icon().isNull());
}

namespace {

// A general component whose language marks every text it translates.
class MarkingServices : public kvtest::TestServices
{
public:
    using TestServices::TestServices;
    // Wrapping the text in « and » makes a second translation of already-translated text visible
    // as a «« prefix.
    QString _(const QString &text) override { return QStringLiteral("«") + text + QStringLiteral("»"); }
};

} // namespace

void TestGridPopupMenu::captionsAreTranslated()
{
    m_form->GenelCmp = new MarkingServices(m_window);
    m_grid->SetF_FieldOrigin(QStringLiteral("CARI"));
    for (int popup = 0; popup < 2; ++popup) { // translated from the entries' own texts each time
        m_form->PopupGridPopup(m_form->PopupGrid);
        for (const QAction *a : m_form->PopupGrid->actions()) {
            if (a->isSeparator())
                continue;
            // Text starting with «« would mean the second popup translated the text produced by
            // the first.
            QVERIFY2(a->text().startsWith(QStringLiteral("«")) && !a->text().startsWith(QStringLiteral("««")),
                     qPrintable(a->text()));
        }
    }
    // The multi-select caption is chosen from the grid's state first and then translated, so the
    // marked form appears.
    QCOMPARE(m_form->ExceleAktar1->text(), QStringLiteral("«Excel' e Aktar»"));
    QCOMPARE(m_form->CokluSecim1->text(), QStringLiteral("«Çoklu Seçim Yap»"));
}

// The four input dialogs are answered in order and each one records title:label:prefilled text;
// every prefill is empty. ID is given the title No and the AD column is removed, so the dump
// writes one CRLF line per data-set field: the four answers, then the field name, then the column
// title, which is empty for AD. The file is ANSI-encoded, and no message dialog is shown.
void TestGridPopupMenu::fieldDumpWritesBelowTheProgram()
{
    ScriptedDialogs dialogs;
    QStringList answers{QStringLiteral("Cari"), QStringLiteral("Cariler Ş"), QStringLiteral("QCari"),
                        QStringLiteral("Dump1")};
    QStringList asked;
    dialogs.anyModal = [&](QDialog *dialog) {
        auto *box = qobject_cast<QInputDialog *>(dialog);
        asked << box->windowTitle() + QLatin1Char(':') + box->labelText() + QLatin1Char(':') + box->textValue();
        box->setTextValue(answers.takeFirst());
        return int(QDialog::Accepted);
    };
    QList<TKvGridColumn> columns = m_grid->Columns();
    columns[0].Title = QStringLiteral("No");
    columns.removeLast(); // AD has no column
    m_grid->SetColumns(columns);
    m_form->AlanAl1->trigger();
    QCOMPARE(asked, (QStringList{"K_KvRxDBGridGenelF:Grup Adı:", "K_KvRxDBGridGenelF:Grup Adı Display:",
                                 "K_KvRxDBGridGenelF:DataSet Adı:", "K_KvRxDBGridGenelF:DataSet Adı Display:"}));
    // The dump goes to the Developer folder under the program directory, named from the last
    // answer with .txt appended.
    const QString file = m_genel->ProgramDizini() + QStringLiteral("Developer/Dump1.txt");
    QCOMPARE(TK_KvRxDBGridGenelF::FieldDumpFileName(m_genel, QStringLiteral("Dump1")), file);
    QCOMPARE(readFile(file), kv::codepage::encodeAnsi(QStringLiteral("Cari|Cariler Ş|QCari|Dump1|ID|No|\r\n"
                                                                     "Cari|Cariler Ş|QCari|Dump1|AD||\r\n")));
    QVERIFY(dialogs.shown.isEmpty());
}

void TestGridPopupMenu::fieldDumpRefusesPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a sub-folder") << "sub/Dump";
    QTest::newRow("up and out") << "../../Dump";
    QTest::newRow("an absolute path") << "/tmp/Dump";
    QTest::newRow("a Windows path") << "C:\\Dump";
}

void TestGridPopupMenu::fieldDumpRefusesPaths()
{
    QFETCH(QString, name);
    // Removes the Developer folder first, so the final check can prove that a refused name creates
    // no folder.
    QDir(m_genel->ProgramDizini() + QStringLiteral("Developer")).removeRecursively();
    ScriptedDialogs dialogs;
    dialogs.anyModal = [&](QDialog *dialog) {
        qobject_cast<QInputDialog *>(dialog)->setTextValue(name);
        return int(QDialog::Accepted);
    };
    // A refused name gives an empty path. Triggering the entry then shows exactly one message, the
    // separator warning.
    QCOMPARE(TK_KvRxDBGridGenelF::FieldDumpFileName(m_genel, name), QString());
    m_form->AlanAl1->trigger();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.texts().value(0), QStringLiteral("Dosya adında klasör ayırıcı (/ veya \\) olamaz."));
    QVERIFY(!QFileInfo::exists(m_genel->ProgramDizini() + QStringLiteral("Developer")));
}

// Runs the memo panel with its BtnOK and the date group with its sButton1.
void TestGridPopupMenu::okButtonsCloseThePanelsWindow_data()
{
    QTest::addColumn<QString>("panel");
    QTest::newRow("memo") << "PanelBLOB";
    QTest::newRow("date") << "GroupDATE";
}

// Each OK button must sit directly on its panel. Placing the panel in a QDialog shows that a click
// accepts that dialog and hides it.
void TestGridPopupMenu::okButtonsCloseThePanelsWindow()
{
    QFETCH(QString, panel);
    QWidget *shown = panel == QLatin1String("PanelBLOB") ? m_form->PanelBLOB : static_cast<QWidget *>(m_form->GroupDATE);
    QPushButton *ok = panel == QLatin1String("PanelBLOB") ? static_cast<QPushButton *>(m_form->BtnOK) : m_form->sButton1;
    QCOMPARE(ok->text(), QStringLiteral("Tamam"));
    QCOMPARE(ok->parentWidget(), shown);
    QDialog holder; // the panel display's window
    auto *layout = new QVBoxLayout(&holder);
    layout->addWidget(shown);
    shown->show();
    holder.show();
    // The click is only sent after the dialog is exposed, so it reaches a visible button.
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(holder.result(), int(QDialog::Accepted));
    QVERIFY(!holder.isVisible());
    // Returns the panel to the form before the stack dialog destroys its children.
    shown->setParent(m_form);
}

// The moc include after this line is required because the Q_OBJECT classes are declared in this
// source file.
QTEST_MAIN(TestGridPopupMenu)
#include "tst_K_KvRxDBGridGenelU.moc"
