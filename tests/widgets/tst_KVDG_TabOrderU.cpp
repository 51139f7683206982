// The grid's custom Enter-key order: its file (name, reading, writing, failures), the
// tab-order dialog on an offscreen grid, and Enter following an order read from a file.
#include "GridFixture.h"
#include "KVAlphaControl.h"
#include "KVDG_TabOrderU.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvFirebird.h"
#include "KvFormControls.h"
#include "KvGridDialogSet.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

// A window class of its own: the order's file is named after it.
class TFormCari : public KvTestWindow
{
    Q_OBJECT
};

class TestTabOrder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fileName_data();
    void fileName();
    void loadTabOrder_data();
    void loadTabOrder();
    void saveWritesSwitchAndNames();
    void saveFailureKeepsTheOrderClean();
    void saveWithoutGeneralComponentKeepsTheOrder();
    void dialogListsVisibleColumnsNotInTheOrder_data();
    void dialogListsVisibleColumnsNotInTheOrder();
    void switchedOffDisablesTheGroup();
    void transfer_data();
    void transfer();
    void transferAll();
    void moveUpAndDown();
    void okSavesTheOrder();
    void escapeStoresNothing();
    void readOnlyGridOpensNoDialog();
    void gridWithoutDialogSetOpensNothing();
    void enterFollowsTheOrderFile_data();
    void enterFollowsTheOrderFile();

private:
    // The file name joins the window class, the grid's object name and "_TabOrder.ini" in the grid
    // folder. Here that is TFormCari_GridCari_TabOrder.ini, the "plain" row of fileName.
    QString orderFile() const { return m_genel->GridDizini() + QStringLiteral("TFormCari_GridCari_TabOrder.ini"); }
    void setColumns(const QStringList &visible, const QStringList &hidden = QStringList());
    // A dialog for the grid, shown, with the order given.
    std::unique_ptr<TKVDG_TabOrderF> showDialog(const QStringList &order, bool custom = true);
    static QStringList items(const QListWidget *list);

    kvtest::GridFixture m_rig;
    TFormCari *m_window = nullptr;
    KvGenelServices *m_genel = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

// The window is a TFormCari and the grid is renamed GridCari before any file name is built, so
// orderFile matches what the grid uses. Removing the file keeps one test's saved order from being
// loaded in the next.
void TestTabOrder::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_window = new TFormCari;
    m_rig.createWindow(m_window);
    m_genel = m_rig.services();
    m_grid = m_rig.grid();
    m_grid->setObjectName(QStringLiteral("GridCari"));
    QFile::remove(orderFile());
}

void TestTabOrder::cleanup()
{
    m_rig.reset();
    m_dialogs.reset();
}

// Each name serves as both field and caption. The last member marks a column visible or hidden;
// hidden columns are never offered by the dialog.
void TestTabOrder::setColumns(const QStringList &visible, const QStringList &hidden)
{
    QList<TKvGridColumn> columns;
    for (const QString &name : visible)
        columns << TKvGridColumn{name, name, QColor(), true};
    for (const QString &name : hidden)
        columns << TKvGridColumn{name, name, QColor(), false};
    m_grid->SetColumns(columns);
}

// The grid's order lines have the same layout as the file: the switch "1" or "0" first, then the
// names. The dialog is given the grid and the order separately, and the returned pointer owns it,
// so it is deleted when the test ends.
std::unique_ptr<TKVDG_TabOrderF> TestTabOrder::showDialog(const QStringList &order, bool custom)
{
    m_grid->SetGenelCmp(m_genel);
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetTabOrderLines(QStringList{custom ? QStringLiteral("1") : QStringLiteral("0")} + order);
    auto dialog = std::make_unique<TKVDG_TabOrderF>();
    dialog->Grid = m_grid;
    dialog->SetOrderedFields(order);
    dialog->show();
    return dialog;
}

QStringList TestTabOrder::items(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

void TestTabOrder::fileName_data()
{
    QTest::addColumn<bool>("genel");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << true << QString() << QStringLiteral("TFormCari_GridCari_TabOrder.ini");
    QTest::newRow("with suffix") << true << QStringLiteral("2") << QStringLiteral("TFormCari_GridCari2_TabOrder.ini");
    QTest::newRow("no general component") << false << QString() << QString();
}

// A suffix goes straight after the grid name: "2" gives GridCari2. Without a general component
// there is no folder, and the name is empty.
void TestTabOrder::fileName()
{
    QFETCH(bool, genel);
    QFETCH(QString, suffix);
    QFETCH(QString, expected);
    m_grid->SetKV_IniEkParam(suffix);
    if (genel)
        m_grid->SetGenelCmp(m_genel);
    QCOMPARE(m_grid->TabOrderFileName(), expected.isEmpty() ? QString() : m_genel->GridDizini() + expected);
    if (genel)
        QVERIFY(m_grid->TabOrderFileName().startsWith(m_rig.programDir().filePath("Settings/Ini/Grid/")));
}

void TestTabOrder::loadTabOrder_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("customProperty");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("order");
    // The UTF-8 byte order mark, optional at the start of the file.
    const QByteArray bom("\xEF\xBB\xBF");
    // Only a first line of exactly "1" turns the order on. "yes" and "1 " leave it off, but the
    // names after the switch are still read. An empty file, or one with only the mark, gives no
    // names. With the property off, even "1" gives no custom order.
    QTest::newRow("missing") << false << QByteArray() << true << false << QStringList();
    QTest::newRow("empty") << true << QByteArray() << true << false << QStringList();
    QTest::newRow("only the mark") << true << bom << true << false << QStringList();
    QTest::newRow("on") << true << bom + "1\r\nA\r\nC\r\nB\r\n" << true << true << QStringList{"A", "C", "B"};
    QTest::newRow("on, no mark, LF") << true << QByteArray("1\nA\nB") << true << true << QStringList{"A", "B"};
    QTest::newRow("on, no names") << true << QByteArray("1") << true << true << QStringList();
    QTest::newRow("off") << true << bom + "0\r\nA\r\n" << true << false << QStringList{"A"};
    QTest::newRow("other switch text") << true << QByteArray("yes\r\nA\r\n") << true << false << QStringList{"A"};
    QTest::newRow("switch with blank") << true << QByteArray("1 \r\nA\r\n") << true << false << QStringList{"A"};
    QTest::newRow("Turkish names") << true << bom + "1\r\nŞUBE_KODU\r\nİL\r\n" << true << true
                                   << QStringList{"ŞUBE_KODU", "İL"};
    QTest::newRow("on, property off") << true << QByteArray("1\r\nA\r\n") << false << false << QStringList{"A"};
}

void TestTabOrder::loadTabOrder()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, content);
    QFETCH(bool, customProperty);
    QFETCH(bool, enabled);
    QFETCH(QStringList, order);
    // Starts from a different order, "OLD", so each row shows that loading replaces it. A missing
    // file leaves no names at all.
    m_grid->SetTabOrderLines({"1", "OLD"});
    if (exists)
        QVERIFY(writeFile(orderFile(), content));
    m_grid->SetKv_CustomTabOrder(customProperty);
    m_grid->SetGenelCmp(m_genel); // assigning the general component loads the order
    QCOMPARE(m_grid->GetIsCustomTabOrder(), enabled);
    QCOMPARE(m_grid->TabOrder(), order);
    if (exists)
        QCOMPARE(readFile(orderFile()), content); // reading changes nothing
}

void TestTabOrder::saveWritesSwitchAndNames()
{
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetGenelCmp(m_genel);
    // The list passed to SetTabOrder starts with the switch. Saving writes the mark, then the
    // switch and each name, each line ending in CRLF. Afterwards TabOrder holds only the names.
    m_grid->SetTabOrder({"1", "A", "ŞUBE"});
    m_grid->SaveTabOrder();
    QCOMPARE(readFile(orderFile()), QByteArray("\xEF\xBB\xBF" "1\r\nA\r\nŞUBE\r\n"));
    QCOMPARE(m_grid->TabOrder(), (QStringList{"A", "ŞUBE"}));
    QVERIFY(m_grid->GetIsCustomTabOrder());
}

void TestTabOrder::saveFailureKeepsTheOrderClean()
{
    m_grid->SetGenelCmp(m_genel);
    // A folder at the file's path makes the write fail with EKvFileError. Even so, the switch is
    // taken off the list and no custom order is switched on. The folder is removed afterwards so
    // later tests can write the file.
    QVERIFY(QDir().mkpath(orderFile())); // a folder where the file should be
    m_grid->SetTabOrder({"1", "A"});
    QVERIFY_THROWS_EXCEPTION(EKvFileError, m_grid->SaveTabOrder());
    QVERIFY(!m_grid->TabOrder().contains(QStringLiteral("1")));
    QVERIFY(!m_grid->GetIsCustomTabOrder());
    QVERIFY(QFileInfo(orderFile()).isDir());
    QVERIFY(QDir(orderFile()).removeRecursively());
}

void TestTabOrder::saveWithoutGeneralComponentKeepsTheOrder()
{
    // Without a general component, there is no file name and nothing is written, but the switch is
    // still taken off the list and applied.
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetTabOrder({"1", "A", "B"});
    m_grid->SaveTabOrder();
    QCOMPARE(m_grid->TabOrder(), (QStringList{"A", "B"}));
    QVERIFY(m_grid->GetIsCustomTabOrder());
    QVERIFY(!QFile::exists(orderFile()));
}

namespace {

// The tab-order dialog's controls, found by their component names.
struct TabOrderControls {
    // Control pointers are initialised after form, which is declared first, so each lookup sees
    // the form.
    explicit TabOrderControls(const QObject *shown) : form(shown) {}
    const QObject *form;
    QCheckBox *CheckCUST = kvControl<QCheckBox>(form, "CheckCUST");
    QListWidget *ListKaynak = kvControl<QListWidget>(form, "ListKaynak");
    QListWidget *ListHedef = kvControl<QListWidget>(form, "ListHedef");
    QPushButton *IncBtn = kvControl<QPushButton>(form, "IncBtn");
    QPushButton *IncAllBtn = kvControl<QPushButton>(form, "IncAllBtn");
    QPushButton *ExclBtn = kvControl<QPushButton>(form, "ExclBtn");
    QPushButton *ExclAllBtn = kvControl<QPushButton>(form, "ExclAllBtn");
    TsBitBtnKV *BtnMoveUp = kvControl<TsBitBtnKV>(form, "BtnMoveUp");
    TsBitBtnKV *BtnMoveDown = kvControl<TsBitBtnKV>(form, "BtnMoveDown");
};

TabOrderControls controls(const QObject *form) { return TabOrderControls(form); }

} // namespace

void TestTabOrder::dialogListsVisibleColumnsNotInTheOrder_data()
{
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("available");
    // The fields list offers visible columns not in the order, matched without regard to case, so
    // "b" removes B. The hidden GIZLI is never offered but stays in the order list when the order
    // names it.
    QTest::newRow("empty order") << QStringList() << QStringList{"A", "B", "C"};
    QTest::newRow("name in other case") << QStringList{"b"} << QStringList{"A", "C"};
    QTest::newRow("all in the order") << QStringList{"C", "A", "B"} << QStringList();
    QTest::newRow("hidden column in the order") << QStringList{"GIZLI", "A"} << QStringList{"B", "C"};
}

void TestTabOrder::dialogListsVisibleColumnsNotInTheOrder()
{
    QFETCH(QStringList, order);
    QFETCH(QStringList, available);
    setColumns({"A", "B", "C"}, {"GIZLI"});
    auto dialog = showDialog(order);
    QCOMPARE(items(controls(dialog.get()).ListKaynak), available);
    QCOMPARE(items(controls(dialog.get()).ListHedef), order);
    QVERIFY(controls(dialog.get()).CheckCUST->isChecked());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Tab Sıralaması"));
}

void TestTabOrder::switchedOffDisablesTheGroup()
{
    setColumns({"A", "B", "C"});
    auto dialog = showDialog({"A", "B"}, false);
    const TabOrderControls ui = controls(dialog.get());
    // With the switch "0", the box is unchecked and every list and button is disabled, even with
    // rows selected. Checking the box enables them. MoveUp stays disabled because the order's
    // current row is its first.
    QVERIFY(!ui.CheckCUST->isChecked());
    ui.ListKaynak->setCurrentRow(0);
    ui.ListHedef->setCurrentRow(0);
    for (QWidget *w : QList<QWidget *>{ui.ListKaynak, ui.ListHedef, ui.IncBtn, ui.IncAllBtn, ui.ExclBtn,
                                       ui.ExclAllBtn, ui.BtnMoveUp, ui.BtnMoveDown})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    ui.CheckCUST->click();
    QVERIFY(ui.ListKaynak->isEnabled());
    QVERIFY(ui.IncAllBtn->isEnabled());
    QVERIFY(ui.ExclAllBtn->isEnabled());
    QVERIFY(ui.BtnMoveDown->isEnabled());
    QVERIFY(!ui.BtnMoveUp->isEnabled());
}

void TestTabOrder::transfer_data()
{
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<QStringList>("target");
    QTest::addColumn<int>("selectedAfter");
    // Worked example: with columns X, A, B, C, D and order X, the fields list is A, B, C, D.
    // Selecting rows 1 and 3 (B and D) appends them to the order as X, B, D. The selection moves
    // to row 1, now C. Taking the last row selects the new last row, 2. With nothing selected, the
    // button is disabled, and the direct call moves nothing and selects row 0.
    QTest::newRow("two entries") << QList<int>{1, 3} << QStringList{"A", "C"} << QStringList{"X", "B", "D"} << 1;
    QTest::newRow("the last entry") << QList<int>{3} << QStringList{"A", "B", "C"} << QStringList{"X", "D"} << 2;
    QTest::newRow("nothing selected") << QList<int>() << QStringList{"A", "B", "C", "D"} << QStringList{"X"} << 0;
}

void TestTabOrder::transfer()
{
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, source);
    QFETCH(QStringList, target);
    QFETCH(int, selectedAfter);
    setColumns({"X", "A", "B", "C", "D"});
    auto dialog = showDialog({"X"});
    const TabOrderControls ui = controls(dialog.get());
    ui.ListKaynak->clearSelection();
    QVERIFY(!ui.IncBtn->isEnabled());
    for (int row : selected)
        ui.ListKaynak->item(row)->setSelected(true);
    QCOMPARE(ui.IncBtn->isEnabled(), !selected.isEmpty());
    dialog->IncBtnClick();
    QCOMPARE(items(ui.ListKaynak), source);
    QCOMPARE(items(ui.ListHedef), target);
    QCOMPARE(ui.ListKaynak->selectedItems().size(), 1);
    QCOMPARE(ui.ListKaynak->row(ui.ListKaynak->selectedItems().first()), selectedAfter);

    // and back with "<": the first selected entry of the order goes to the end of the fields
    ui.ListHedef->clearSelection();
    ui.ListHedef->item(0)->setSelected(true);
    QVERIFY(ui.ExclBtn->isEnabled());
    ui.ExclBtn->click();
    // X goes to the end of the fields list, not back to its column's place.
    QCOMPARE(items(ui.ListKaynak), source + QStringList{"X"});
    QCOMPARE(items(ui.ListHedef), target.mid(1));
}

void TestTabOrder::transferAll()
{
    setColumns({"A", "B", "C"});
    auto dialog = showDialog({"B"});
    const TabOrderControls ui = controls(dialog.get());
    ui.IncAllBtn->click();
    // The remaining fields are appended after B in list order. Moving all back then keeps the
    // order's sequence, B, A, C. Empty lists disable the buttons that act on them.
    QCOMPARE(items(ui.ListHedef), (QStringList{"B", "A", "C"}));
    QCOMPARE(ui.ListKaynak->count(), 0);
    QVERIFY(!ui.IncBtn->isEnabled());
    QVERIFY(!ui.IncAllBtn->isEnabled());
    ui.ExclAllBtn->click();
    QCOMPARE(items(ui.ListKaynak), (QStringList{"B", "A", "C"}));
    QCOMPARE(ui.ListHedef->count(), 0);
    QVERIFY(!ui.ExclBtn->isEnabled());
    QVERIFY(!ui.ExclAllBtn->isEnabled());
    QVERIFY(!ui.BtnMoveUp->isEnabled());
    QVERIFY(!ui.BtnMoveDown->isEnabled());
}

void TestTabOrder::moveUpAndDown()
{
    setColumns({"A", "B", "C"});
    auto dialog = showDialog({"A", "B", "C"});
    const TabOrderControls ui = controls(dialog.get());
    ui.ListHedef->setCurrentRow(0);
    QVERIFY(!ui.BtnMoveUp->isEnabled()); // the first entry is not moved up
    QVERIFY(ui.BtnMoveDown->isEnabled());
    // One handler serves both buttons, and passing BtnMoveDown as the sender moves the entry down.
    // The current row follows the moved entry, from 0 to 1.
    dialog->BtnMoveUpClick(ui.BtnMoveDown);
    QCOMPARE(items(ui.ListHedef), (QStringList{"B", "A", "C"}));
    QCOMPARE(ui.ListHedef->currentRow(), 1);
    dialog->BtnMoveUpClick(ui.BtnMoveDown);
    QCOMPARE(items(ui.ListHedef), (QStringList{"B", "C", "A"}));
    QVERIFY(!ui.BtnMoveDown->isEnabled()); // nor the last one down
    QVERIFY(ui.BtnMoveUp->isEnabled());
    // On the last row, a direct call with BtnMoveDown leaves the list as it is.
    dialog->BtnMoveUpClick(ui.BtnMoveDown); // not offered: nothing moves
    QCOMPARE(items(ui.ListHedef), (QStringList{"B", "C", "A"}));
    ui.BtnMoveUp->click();
    QCOMPARE(items(ui.ListHedef), (QStringList{"B", "A", "C"}));
}

void TestTabOrder::okSavesTheOrder()
{
    setColumns({"A", "B", "C"});
    // Assigning the general component loads this file: switch on, with A and C as the order.
    QVERIFY(writeFile(orderFile(), QByteArray("1\r\nA\r\nC\r\n")));
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetGenelCmp(m_genel);
    bool seen = false;
    // Runs instead of the real exec. It checks that the dialog is the one held in the global
    // pointer and starts from the loaded order. It then moves B across, unchecks the switch and
    // accepts.
    m_dialogs->onModal(QStringLiteral("TKVDG_TabOrderF"), [&](QDialog *d) {
        auto *dialog = qobject_cast<TKVDG_TabOrderF *>(d);
        seen = dialog && dialog == KVDG_TabOrderF;
        dialog->show();
        const TabOrderControls ui = controls(dialog);
        seen = seen && items(ui.ListHedef) == QStringList{"A", "C"} && items(ui.ListKaynak) == QStringList{"B"}
               && ui.CheckCUST->isChecked();
        ui.IncAllBtn->click();
        ui.CheckCUST->click();
        return int(QDialog::Accepted);
    });
    m_grid->ExecuteTabOrderDialog();
    QVERIFY(seen);
    QVERIFY(!KVDG_TabOrderF);
    // Accepting writes the switch "0" and the names A, C, B. The global pointer is cleared
    // afterwards.
    QCOMPARE(readFile(orderFile()), QByteArray("\xEF\xBB\xBF" "0\r\nA\r\nC\r\nB\r\n"));
    QCOMPARE(m_grid->TabOrder(), (QStringList{"A", "C", "B"}));
    QVERIFY(!m_grid->GetIsCustomTabOrder());
}

void TestTabOrder::escapeStoresNothing()
{
    setColumns({"A", "B"});
    const QByteArray content("1\r\nB\r\n");
    QVERIFY(writeFile(orderFile(), content));
    m_grid->SetGenelCmp(m_genel);
    bool closedByKapat = false;
    // A real exec is needed so that Esc goes to the dialog. The single-shot runs once exec's event
    // loop is up, moves every field across, then presses Esc.
    m_dialogs->onModal(QStringLiteral("TKVDG_TabOrderF"), [&closedByKapat](QDialog *d) {
        auto *dialog = qobject_cast<TKVDG_TabOrderF *>(d);
        QObject::connect(dialog->Kapat, &QAction::triggered, [&closedByKapat] { closedByKapat = true; });
        QTimer::singleShot(0, dialog, [dialog] {
            controls(dialog).IncAllBtn->click();
            dialog->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        return dialog->exec();
    });
    m_grid->ExecuteTabOrderDialog();
    // Esc ran the Kapat action. The file and the loaded order B stay as they were, even though
    // every field had been moved across before Esc was pressed.
    QVERIFY(closedByKapat);
    QCOMPARE(m_dialogs->modalShown, QStringList{"TKVDG_TabOrderF"});
    QCOMPARE(readFile(orderFile()), content);
    QCOMPARE(m_grid->TabOrder(), QStringList{"B"});
}

void TestTabOrder::readOnlyGridOpensNoDialog()
{
    m_grid->SetGenelCmp(m_genel);
    // A read-only grid opens no dialog and writes no file.
    m_grid->SetReadOnly(true);
    m_grid->ExecuteTabOrderDialog();
    QVERIFY(m_dialogs->modalShown.isEmpty());
    QVERIFY(!QFile::exists(orderFile()));
}

void TestTabOrder::gridWithoutDialogSetOpensNothing()
{
    KvGridDialogs *installed = KvGridDialogs::Installed();
    QVERIFY(installed); // by the fixture
    KvGridDialogs::Install(nullptr);
    m_grid->SetGenelCmp(m_genel);
    m_grid->ExecuteTabOrderDialog();
    // The set is restored before the checks, so a failing check cannot leave later tests without
    // it.
    KvGridDialogs::Install(installed);
    QVERIFY(m_dialogs->modalShown.isEmpty());
    QVERIFY(!QFile::exists(orderFile()));
    // Calling the install again keeps the set already installed instead of replacing it.
    KvInstallGridDialogs(); // keeps the set installed
    QCOMPARE(KvGridDialogs::Installed(), installed);
}

void TestTabOrder::enterFollowsTheOrderFile_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // columns: ID 0, A 1, B 2, C 3; the order file: A, C, B, Y (no such column)
    QTest::newRow("A to C") << 1 << 3;
    QTest::newRow("C to B") << 3 << 2;
    QTest::newRow("B: next name has no column, moves like Tab") << 2 << 3;
    QTest::newRow("ID: not in the order, moves like Tab") << 0 << 1;
}

void TestTabOrder::enterFollowsTheOrderFile()
{
    QFETCH(int, from);
    QFETCH(int, to);
    kvtest::FirebirdDb db(QStringList{"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER, B INTEGER, C INTEGER)",
                                      "INSERT INTO T VALUES (1, 2, 3, 4)", "INSERT INTO T VALUES (2, 3, 4, 5)"});
    QVERIFY2(db.ok(), qPrintable(db.error()));
    QVERIFY(writeFile(orderFile(), QByteArray("\xEF\xBB\xBF" "1\r\na\r\nC\r\nB\r\nY\r\n")));
    auto *query = new TKvAdQuery(m_window);
    query->SetConnection(db.connection());
    query->SetSQLText(QStringLiteral("SELECT ID, A, B, C FROM T ORDER BY ID"));
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetDataSource(query);
    m_grid->SetGenelCmp(m_genel);
    // The order must be loaded before the query opens. Here, assigning the general component after
    // SetKv_CustomTabOrder reads the file.
    query->Open();
    m_window->show();
    m_window->activateWindow();
    // Key events reach the grid only in an active window with the grid focused.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    QVERIFY(kvFocus(m_grid));
    m_grid->SetSelectedIndex(from);
    QTest::keyClick(m_grid, Qt::Key_Return);
    // QTRY_COMPARE keeps polling until the column matches or the timeout passes.
    QTRY_COMPARE(m_grid->currentIndex().column(), to);
    query->Close();
    delete query;
    // Rolls back the transaction if it is still open, so none is left behind when the database
    // goes away.
    if (db.connection()->Transaction()->Active())
        db.connection()->Transaction()->Rollback();
}

QTEST_MAIN(TestTabOrder)
#include "tst_KVDG_TabOrderU.moc"
