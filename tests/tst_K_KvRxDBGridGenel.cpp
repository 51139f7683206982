// The grids' shared popup menu: which entries a grid is offered, the multi-select toggle, the
// layout files it saves and loads, and the export password event.
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvDBMemo.h"
#include "KvDataSet.h"
#include "K_KvRxDBGridGenelU.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include "TestSupport.h"

#include <QTest>
#include <QVBoxLayout>

// An otherwise empty window subclass with its own meta-object. saveAndLoadWithHashUseOneName
// expects the layout file names to carry this class name: "TFormCari_" in the hashed name and
// "TFormCari_GridCari.agr" in the plain one.
class TFormCari : public KvTestWindow
{
    Q_OBJECT
};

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

private:
    kvtest::GridFixture m_rig;
    TFormCari *m_window = nullptr;
    KvGenelServices *m_genel = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    TK_KvRxDBGridGenelF *m_form = nullptr;
};

// Each test starts from a new window. It holds a two-field dataset, a grid showing both fields,
// and a menu form attached to that grid. The menu form and the grid share the fixture's services
// object, so files the menu saves land where GridDizini() points.
void TestGridPopupMenu::init()
{
    m_window = new TFormCari;
    m_rig.createWindow(m_window);
    m_genel = m_rig.services();
    auto *data = new TKvDataSet(m_window);
    // Fields are added before CreateDataSet. The grid below binds columns to these two names, ID
    // and AD.
    data->AddField(QStringLiteral("ID"), ftInteger);
    data->AddField(QStringLiteral("AD"), ftString, 20);
    data->CreateDataSet();
    m_grid = m_rig.grid();
    // The object name becomes part of the unhashed layout file name, "TFormCari_GridCari.agr",
    // which the hash test checks is not written.
    m_grid->setObjectName(QStringLiteral("GridCari"));
    m_grid->SetDataSource(data);
    TKvGridColumn id;
    id.FieldName = QStringLiteral("ID");
    TKvGridColumn ad;
    ad.FieldName = QStringLiteral("AD");
    m_grid->SetColumns({id, ad});
    m_grid->SetGenelCmp(m_genel);
    m_form = new TK_KvRxDBGridGenelF(m_window);
    m_form->GenelCmp = m_genel;
    // The popup component is the grid here. passwordEventRunsForAnyComponent swaps it for a label.
    m_form->SetPopupComponent(m_grid);
}

// The fixture reset is the only teardown. The member pointers are left as they are until the next
// init() assigns fresh ones.
void TestGridPopupMenu::cleanup() { m_rig.reset(); }

void TestGridPopupMenu::entriesInMenuOrder()
{
    QStringList names;
    for (const QAction *a : m_form->PopupGrid->actions())
        names << a->objectName();
    // The object names are compared as they stand, in menu order: sixteen actions, four of them
    // separators (N9, N12, N13, N1).
    QCOMPARE(names, QStringList({"TabloYerleiminiKaydet1", "KayitliTabloYerlesiminiYukle1", "N9",
                                 "OrjinalTabloYerleiminiYukle1", "N12", "ExceleAktar1", "OpenOfficeAktar1",
                                 "HTMLyeAktar1", "SeciliCikti1", "N13", "CokluSecim1", "Ozelletir1",
                                 "TabCustomize1", "N1", "TamEkran1", "AlanAl1"}));
    QVERIFY(m_form->N9->isSeparator());
    QCOMPARE(m_form->ExceleAktar1->text(), QStringLiteral("Excel' e Aktar"));
}

void TestGridPopupMenu::fullMenuShowsEverything()
{
    // Both conditions that can hide entries are met: a non-blank field origin and a custom tab
    // order on a writable grid. So every action, separators included, must be visible after the
    // popup handler runs.
    m_grid->SetF_FieldOrigin(QStringLiteral("CARI"));
    m_grid->SetKv_CustomTabOrder(true);
    m_form->PopupGridPopup(m_form->PopupGrid);
    for (const QAction *a : m_form->PopupGrid->actions())
        QVERIFY2(a->isVisible(), qPrintable(a->objectName()));
}

void TestGridPopupMenu::excelMenuShowsExportsOnly()
{
    // The Excel menu type cuts the menu down to the export, multi-select, tab-order and field
    // entries. The layout entries, selected output, customize and full screen stay hidden even
    // with origin and tab order set.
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

void TestGridPopupMenu::multiSelectNeedsFieldOrigin_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("shown");
    // A null string and a string of blanks both count as no origin. The blank row shows that the
    // origin is judged after trimming spaces.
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

void TestGridPopupMenu::readOnlyGridHasNoTabOrderEntry()
{
    m_grid->SetKv_CustomTabOrder(true);
    // Read-only outranks the custom tab order flag. The tab-order entry is hidden even though
    // SetKv_CustomTabOrder(true) was set.
    m_grid->SetReadOnly(true);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QVERIFY(!m_form->TabCustomize1->isVisible());
}

void TestGridPopupMenu::multiSelectToggles()
{
    // The flag is cleared first so the test knows the starting state, whatever options the grid
    // was created with.
    m_grid->SetOptions(m_grid->Options() & ~dgMultiSelect);
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(m_form->CokluSecim1->text(), QStringLiteral("Çoklu Seçim Yap"));
    m_form->CokluSecim1->trigger();
    QVERIFY(m_grid->Options() & dgMultiSelect);
    // The caption is chosen when the menu pops up, from the grid's current options. The handler is
    // run again before reading the new caption.
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(m_form->CokluSecim1->text(), QStringLiteral("Çoklu Seçimi Kaldır"));
    m_form->CokluSecim1->trigger();
    QVERIFY(!(m_grid->Options() & dgMultiSelect));
}

void TestGridPopupMenu::selectedOutputOpensItsDialog()
{
    ScriptedDialogs dialogs;
    bool opened = false;
    // ScriptedDialogs catches the modal dialog by class name. Returning 0 closes it at once, so
    // the trigger returns and `opened` can be read.
    dialogs.onModal(QStringLiteral("TKv_SecCiktiF"), [&](QDialog *) {
        opened = true;
        return 0;
    });
    m_form->PopupGridPopup(m_form->PopupGrid);
    QVERIFY(m_form->SeciliCikti1->isEnabled());
    m_form->SeciliCikti1->trigger();
    QVERIFY(opened);
}

void TestGridPopupMenu::popupFiresMenuPopup()
{
    QObject *sender = nullptr;
    // The callback receives the menu itself as sender, not the grid it belongs to.
    m_form->OnMenuPopup = [&](QObject *s) { sender = s; };
    m_form->PopupGridPopup(m_form->PopupGrid);
    QCOMPARE(sender, m_form->PopupGrid);
}

void TestGridPopupMenu::saveAndLoadWithHashUseOneName()
{
    m_grid->SetGridSaveMD5(true);
    // Section 1 is the AD column. Its width of 77 is what the load below must bring back after the
    // column is narrowed to 40.
    m_grid->horizontalHeader()->resizeSection(1, 77);
    m_form->TabloYerleiminiKaydet1->trigger();
    const QString hashed = m_grid->MD5LayoutFileName();
    QVERIFY(hashed.contains(QStringLiteral("TFormCari_")));
    // MD5LayoutFileName ends in a four-character extension. Swapping it for ".agr" gives the file
    // the save wrote, so saving and naming agree on the hashed name.
    QVERIFY(QFile::exists(hashed.chopped(4) + QStringLiteral(".agr")));
    QVERIFY(!QFile::exists(m_genel->GridDizini() + QStringLiteral("TFormCari_GridCari.agr")));

    m_grid->horizontalHeader()->resizeSection(1, 40);
    m_form->KayitliTabloYerlesiminiYukle1->trigger();
    // Loading with hashing on reads the same hashed file the save wrote. The width goes back from
    // 40 to 77.
    QCOMPARE(m_grid->CurrentColumns().at(1).Width, 77);
}

void TestGridPopupMenu::loadFiresCustomize()
{
    // One OnCustomize signal is expected per load, saved or original. The two triggers below must
    // give exactly 2.
    QSignalSpy spy(m_grid, &TKVRXDBGrid::OnCustomize);
    m_form->KayitliTabloYerlesiminiYukle1->trigger();
    m_form->OrjinalTabloYerleiminiYukle1->trigger();
    QCOMPARE(spy.count(), 2);
}

void TestGridPopupMenu::passwordEventRunsForAnyComponent()
{
    auto *label = new QLabel(m_window);
    // The popup component is a plain label here. The password event still runs and passes the
    // label as its widget argument.
    m_form->SetPopupComponent(label);
    QWidget *seen = nullptr;
    m_form->ExportPassword = QStringLiteral("eski");
    // The password arrives by reference. Assigning "yeni" in the handler replaces the "eski"
    // stored on the form, as the last comparison checks.
    m_form->OnExportPassword = [&](QObject *, QWidget *grid, QString &password) {
        seen = grid;
        password = QStringLiteral("yeni");
    };
    m_form->OpenOfficeAktar1->trigger();
    QCOMPARE(seen, label);
    QCOMPARE(m_form->ExportPassword, QStringLiteral("yeni"));
}

void TestGridPopupMenu::escapeInTheMemoClosesItsWindow()
{
    QWidget holder;
    auto *layout = new QVBoxLayout(&holder);
    // The BLOB panel is lent to a stand-alone holder so it can be shown and given keys outside the
    // menu form.
    layout->addWidget(m_form->PanelBLOB);
    m_form->PanelBLOB->show();
    holder.show();
    QTest::keyClick(m_form->MemoBLOB, Qt::Key_A);
    // An ordinary letter just types into the memo. Only Escape hides the window holding the panel.
    QCOMPARE(m_form->MemoBLOB->toPlainText(), QStringLiteral("a"));
    QVERIFY(holder.isVisible());
    QTest::keyClick(m_form->MemoBLOB, Qt::Key_Escape);
    QVERIFY(!holder.isVisible());
    // The panel goes back to the form before `holder` leaves scope. Otherwise the stack widget
    // would delete the form's panel as its own child.
    m_form->PanelBLOB->setParent(m_form);
}

QTEST_MAIN(TestGridPopupMenu)
#include "tst_K_KvRxDBGridGenel.moc"
