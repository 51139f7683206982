// The grid's customisation dialog over a Firebird table: the entries it shows, ticking,
// moving columns with their attributes, colours, and what OK and Vazgeç write to the grid.
#include "DBGCustomize.h"
#include "GridFixture.h"
#include "KVAlphaControl.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvCalcEdit.h"
#include "KvDataSetModel.h"
#include "KvFormControls.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QHeaderView>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

// initTestCase creates the database once; init builds a fresh window, query and grid for every
// test, and cleanup takes them down again.
class TestCustomize : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showListsTheColumns();
    void tickAllOrNone();
    void noTickedEntryKeepsTheDialogOpen();
    void move_data();
    void move();
    void colourOfTheSelectedColumn();
    void fontOfTheSelectedColumn();
    void fixedColumns_data();
    void fixedColumns();
    void widthsAreKept();
    void okWritesTheColumnsAndFiresOnCustomize();
    void cancelChangesNothing();
    void noActiveDataSetOpensNothing();

private:
    // Runs the grid's dialog; script acts on the shown dialog and gives its result.
    void runDialog(const std::function<int(TCustomizeForm *)> &script);
    // Returns the text of each row of the dialog's list, in list order.
    static QStringList entries(const TCustomizeForm *form);
    // Returns, for each list row in order, whether its box is ticked.
    static QList<bool> ticks(const TCustomizeForm *form);
    static void click(TsBitBtnKV *button) { button->Click(); }

    kvtest::GridFixture m_rig;
    KvTestWindow *m_window = nullptr;
    TKvAdQuery *m_query = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    // Made anew in init before the window, so each test starts with no handlers and no recorded
    // dialogs.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // The columns init gives the grid: ID yellow and visible, AD with no colour and hidden, KOD
    // green and visible; the tests compare what the grid ends up with against these.
    const QList<TKvGridColumn> m_columns{{"ID", "No", QColor(Qt::yellow), true},
                                         {"AD", "Adı", QColor(), false},
                                         {"KOD", "Kodu", QColor(Qt::green), true}};
};

namespace {

// The customisation dialog's controls, found by their component names.
struct CustomizeControls {
    // The control pointers use form in their default initialisers, so form must stay declared
    // before them; members are initialised in declaration order.
    explicit CustomizeControls(const QObject *shown) : form(shown) {}
    const QObject *form;
    QListWidget *CheckListBox1 = kvControl<QListWidget>(form, "CheckListBox1");
    QCheckBox *CheckBox1 = kvControl<QCheckBox>(form, "CheckBox1");
    TsBitBtnKV *BitBtn1 = kvControl<TsBitBtnKV>(form, "BitBtn1");
    TsBitBtnKV *BitBtn2 = kvControl<TsBitBtnKV>(form, "BitBtn2");
    TsBitBtnKV *BitBtn3 = kvControl<TsBitBtnKV>(form, "BitBtn3");
    TsBitBtnKV *BitBtn4 = kvControl<TsBitBtnKV>(form, "BitBtn4");
    TsBitBtnKV *BitBtn5 = kvControl<TsBitBtnKV>(form, "BitBtn5");
    TsBitBtnKV *BitBtn6 = kvControl<TsBitBtnKV>(form, "BitBtn6");
    TKvCalcEdit *RxCalcEdit1 = kvControl<TKvCalcEdit>(form, "RxCalcEdit1");
};

// Builds a new lookup on every call, so each use searches the form's children again.
CustomizeControls controls(const QObject *form) { return CustomizeControls(form); }

} // namespace

void TestCustomize::initTestCase()
{
    // A single table with a single row, created once for the whole run.
    QVERIFY2(m_rig.createDatabase(
                 {QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), KOD VARCHAR(20))"),
                  QStringLiteral("INSERT INTO T VALUES (1, 'Elma', 'K1')")}),
             qPrintable(m_rig.error()));
}

void TestCustomize::init()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_rig.createWindow();
    m_window = m_rig.window();
    m_query = m_rig.query();
    m_grid = m_rig.grid();
    // The SQL, the binding and the columns are all set before Open, so the grid opens with these
    // three columns.
    m_query->SetSQLText(QStringLiteral("SELECT ID, AD, KOD FROM T"));
    m_rig.bind();
    m_grid->SetColumns(m_columns);
    m_query->Open();
    QVERIFY(m_window->showActive());
}

void TestCustomize::cleanup()
{
    m_rig.reset();
    m_dialogs.reset();
}

// The handler shows the form so that visibility checks and clicks behave as they do on screen; a
// script result of -1 hands back whatever result the form's own buttons set, and any other value
// is returned as it is.
void TestCustomize::runDialog(const std::function<int(TCustomizeForm *)> &script)
{
    bool ran = false;
    m_dialogs->onModal(QStringLiteral("TCustomizeForm"), [&](QDialog *dialog) {
        ran = true;
        auto *form = qobject_cast<TCustomizeForm *>(dialog);
        form->show();
        const int result = script(form);
        return result == -1 ? form->result() : result;
    });
    // ExecuteCustomizeDialog opens the form modally, and ScriptedDialogs routes it to the handler
    // above.
    m_grid->ExecuteCustomizeDialog();
    // ran fails the test if the grid never opened the dialog.
    QVERIFY(ran);
}

QStringList TestCustomize::entries(const TCustomizeForm *form)
{
    QStringList texts;
    for (int i = 0; i < controls(form).CheckListBox1->count(); ++i)
        texts << controls(form).CheckListBox1->item(i)->text();
    return texts;
}

QList<bool> TestCustomize::ticks(const TCustomizeForm *form)
{
    QList<bool> states;
    for (int i = 0; i < controls(form).CheckListBox1->count(); ++i)
        states << (controls(form).CheckListBox1->item(i)->checkState() == Qt::Checked);
    return states;
}

void TestCustomize::showListsTheColumns()
{
    // AD is hidden, so the shown columns are ID and KOD, and index 1 selects KOD, which is row 2
    // of the dialog's list.
    m_grid->SetSelectedIndex(1); // the second shown column: KOD
    runDialog([&](TCustomizeForm *form) {
        // The checks run inside a lambda called on the spot, because a failing QCOMPARE returns
        // void while the script itself has to return an int.
        [&] {
            QCOMPARE(form->windowTitle(), QStringLiteral("Tablo Özelleştirme"));
            // Each entry reads as the title, a dash, then the field name, and the ticks follow
            // each column's Visible flag.
            QCOMPARE(entries(form), (QStringList{"No-ID", "Adı-AD", "Kodu-KOD"}));
            QCOMPARE(ticks(form), (QList<bool>{true, false, true}));
            QCOMPARE(form->FieldNames, (QStringList{"ID", "AD", "KOD"}));
            QCOMPARE(controls(form).CheckListBox1->currentRow(), 2);
            QVERIFY(controls(form).BitBtn3->isEnabled());
            QVERIFY(controls(form).CheckBox1->isChecked());
            QCOMPARE(controls(form).CheckBox1->text(), QStringLiteral("Hepsini Kaldır"));
            QCOMPARE(form->findChild<QLabel *>(QStringLiteral("StatusPanel1"))->text(), QStringLiteral("3"));
            QCOMPARE(form->WorkingGrid()->height(), 1);
        }();
        // Rejecting closes the dialog without writing anything back to the grid.
        return int(QDialog::Rejected);
    });
}

void TestCustomize::tickAllOrNone()
{
    runDialog([&](TCustomizeForm *form) {
        [&] {
            // The first click unticks every entry and switches the label to the tick-all text; the
            // second click reverses both.
            controls(form).CheckBox1->click();
            QCOMPARE(ticks(form), (QList<bool>{false, false, false}));
            QCOMPARE(controls(form).CheckBox1->text(), QStringLiteral("Hepsini İşaretle"));
            controls(form).CheckBox1->click();
            QCOMPARE(ticks(form), (QList<bool>{true, true, true}));
            QCOMPARE(controls(form).CheckBox1->text(), QStringLiteral("Hepsini Kaldır"));
        }();
        return int(QDialog::Rejected);
    });
}

void TestCustomize::noTickedEntryKeepsTheDialogOpen()
{
    QSignalSpy customized(m_grid, &TKVRXDBGrid::OnCustomize);
    runDialog([&](TCustomizeForm *form) {
        controls(form).CheckBox1->click();
        // OK with nothing ticked shows the information message through m_dialogs; the form stays
        // open and its result is still Rejected.
        click(controls(form).BitBtn1);
        [&] {
            QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("En az bir tane alan seçmelisiniz")});
            QCOMPARE(m_dialogs->shown.value(0).caption, QStringLiteral("Bilgi"));
            QCOMPARE(m_dialogs->shown.value(0).style, int(kv::dialogs::MB_ICONINFORMATION));
            QVERIFY(form->isVisible());
            QCOMPARE(form->result(), int(QDialog::Rejected));
            QCOMPARE(ticks(form), (QList<bool>{false, false, false}));
        }();
        return int(QDialog::Rejected);
    });
    // Because the dialog was rejected in the end, OnCustomize never fires and the columns keep
    // their visibility.
    QCOMPARE(customized.count(), 0);
    QCOMPARE(m_grid->Columns().value(1).Visible, false);
    QCOMPARE(m_grid->Columns().value(0).Visible, true);
}

void TestCustomize::move_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("selected");
    // Moving the first row up or the last row down changes nothing; in every other row the
    // selection follows the moved entry, for example "last up" moves KOD to row 1 and selects it.
    QTest::newRow("first up") << 0 << true << QStringList{"ID", "AD", "KOD"} << 0;
    QTest::newRow("last down") << 2 << false << QStringList{"ID", "AD", "KOD"} << 2;
    QTest::newRow("second up") << 1 << true << QStringList{"AD", "ID", "KOD"} << 0;
    QTest::newRow("first down") << 0 << false << QStringList{"AD", "ID", "KOD"} << 1;
    QTest::newRow("last up") << 2 << true << QStringList{"ID", "KOD", "AD"} << 1;
}

void TestCustomize::move()
{
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(QStringList, order);
    QFETCH(int, selected);
    runDialog([&](TCustomizeForm *form) {
        controls(form).CheckListBox1->setCurrentRow(row);
        // BitBtn3 moves the selected entry up and BitBtn4 moves it down.
        click(up ? controls(form).BitBtn3 : controls(form).BitBtn4);
        [&] {
            QCOMPARE(form->FieldNames, order);
            QCOMPARE(controls(form).CheckListBox1->currentRow(), selected);
        }();
        click(controls(form).BitBtn1);
        return -1;
    });
    // Each column keeps its own title, colour and visibility.
    const QList<TKvGridColumn> columns = m_grid->Columns();
    QCOMPARE(columns.size(), order.size());
    for (int i = 0; i < columns.size(); ++i) {
        // Each column's starting attributes are found by field name, so the check shows that
        // title, colour and visibility travelled with the moved column.
        const auto original = std::find_if(m_columns.begin(), m_columns.end(),
                                           [&](const TKvGridColumn &c) { return c.FieldName == order[i]; });
        QCOMPARE(columns[i].FieldName, order[i]);
        QCOMPARE(columns[i].Title, original->Title);
        QCOMPARE(columns[i].Color, original->Color);
        QCOMPARE(columns[i].Visible, original->Visible);
    }
}

void TestCustomize::colourOfTheSelectedColumn()
{
    QColor offered;
    // Records the colour the dialog offers, then picks red and accepts.
    m_dialogs->onModal(QStringLiteral("QColorDialog"), [&](QDialog *dialog) {
        auto *colours = qobject_cast<QColorDialog *>(dialog);
        offered = colours->currentColor();
        colours->setCurrentColor(Qt::red);
        return int(QDialog::Accepted);
    });
    runDialog([&](TCustomizeForm *form) {
        controls(form).CheckListBox1->setCurrentRow(2);
        click(controls(form).BitBtn6);
        click(controls(form).BitBtn1);
        return -1;
    });
    // The offered colour is KOD's own green, and only the selected column, KOD, turns red.
    QCOMPARE(offered, QColor(Qt::green));
    QCOMPARE(m_grid->Columns().value(2).Color, QColor(Qt::red));
    QCOMPARE(m_grid->Columns().value(0).Color, QColor(Qt::yellow));
}

void TestCustomize::fontOfTheSelectedColumn()
{
    QFont offered;
    QFont chosen = m_grid->font();
    chosen.setFamily(QStringLiteral("Courier"));
    chosen.setPointSize(15);
    chosen.setItalic(true);
    // Records the font offered, then picks Courier 15 italic and accepts.
    m_dialogs->onModal(QStringLiteral("QFontDialog"), [&](QDialog *dialog) {
        auto *fonts = qobject_cast<QFontDialog *>(dialog);
        offered = fonts->currentFont();
        fonts->setCurrentFont(chosen);
        return int(QDialog::Accepted);
    });
    runDialog([&](TCustomizeForm *form) {
        controls(form).CheckListBox1->setCurrentRow(2);
        [&] { QVERIFY(controls(form).BitBtn5->isEnabled()); }();
        click(controls(form).BitBtn5);
        click(controls(form).BitBtn1);
        return -1;
    });
    QCOMPARE(m_dialogs->modalShown.count(QStringLiteral("QFontDialog")), 1);
    QCOMPARE(offered.pointSize(), m_grid->font().pointSize()); // a column without a font: the grid's
    const QFont font = m_grid->Columns().value(2).Font;
    QCOMPARE(font.pointSize(), 15);
    QVERIFY(font.italic());
    // A resolve mask of zero means the column's font sets no attributes of its own.
    QCOMPARE(m_grid->Columns().value(0).Font.resolveMask(), 0u); // the others keep the grid's
    // The grid draws the column's cells in it.
    QFont drawn;
    QColor fontColor;
    QColor background;
    // The existing comment's mapping holds only because AD is hidden, which makes KOD the second
    // shown column.
    m_grid->GetCellParams(0, 1, false, drawn, fontColor, background); // KOD: the second shown column
    QCOMPARE(drawn.pointSize(), 15);
    QVERIFY(drawn.italic());
}

void TestCustomize::fixedColumns_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("after");
    // "cancelled" types 2 and then presses Vazgeç, so the grid keeps 1.
    QTest::newRow("set") << 0 << "2" << true << 2;
    QTest::newRow("changed") << 1 << "0" << true << 0;
    QTest::newRow("unchanged") << 1 << "1" << true << 1;
    QTest::newRow("cancelled") << 1 << "2" << false << 1;
    // A count that is no number is refused: the dialog stays open and the grid keeps its own.
    QTest::newRow("no number") << 1 << "2a" << true << 1;
}

void TestCustomize::fixedColumns()
{
    QFETCH(int, before);
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    QFETCH(int, after);
    m_grid->SetFixedCols(before);
    int shown = -1;
    runDialog([&](TCustomizeForm *form) {
        // Records the count the dialog starts with, rounded because the editor holds a floating
        // value.
        shown = qRound(controls(form).RxCalcEdit1->Value());
        controls(form).RxCalcEdit1->setText(typed);
        click(ok ? controls(form).BitBtn1 : controls(form).BitBtn2);
        // Only the "no number" row leaves the form open after OK; its message is checked and the
        // form is then closed with Vazgeç.
        if (form->isVisible()) { // refused: the message, and the dialog is still open
            [&] { QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("'2a' is not a valid floating point value")}); }();
            click(controls(form).BitBtn2);
        }
        return -1;
    });
    QCOMPARE(shown, before);
    QCOMPARE(m_grid->FixedCols(), after);
    if (after > 0)
        QVERIFY(m_grid->FrozenView()->isVisible());
}

void TestCustomize::widthsAreKept()
{
    // The width of 123 must reach the dialog's working grid and come back to the grid after OK.
    m_grid->horizontalHeader()->resizeSection(0, 123);
    runDialog([&](TCustomizeForm *form) {
        [&] { QCOMPARE(form->WorkingGrid()->Columns().value(0).Width, 123); }();
        click(controls(form).BitBtn1);
        return -1;
    });
    QCOMPARE(m_grid->columnWidth(0), 123);
}

void TestCustomize::okWritesTheColumnsAndFiresOnCustomize()
{
    QSignalSpy customized(m_grid, &TKVRXDBGrid::OnCustomize);
    runDialog([&](TCustomizeForm *form) {
        // Ticks AD and unticks ID, leaving AD and KOD visible, hence a model with two columns.
        controls(form).CheckListBox1->item(1)->setCheckState(Qt::Checked);
        controls(form).CheckListBox1->item(0)->setCheckState(Qt::Unchecked);
        click(controls(form).BitBtn1);
        return -1;
    });
    QCOMPARE(customized.count(), 1);
    // The signal's first argument is the grid that ran the dialog.
    QCOMPARE(customized.value(0).value(0).value<TKVRXDBGrid *>(), m_grid);
    const QList<TKvGridColumn> columns = m_grid->Columns();
    QCOMPARE(columns.value(0).Visible, false);
    QCOMPARE(columns.value(1).Visible, true);
    QCOMPARE(m_grid->Model()->columnCount(), 2);
    // The choice is kept in the grid's layout file at once.
    QString layout = m_grid->LayoutFileName();
    // The layout file's name with .ini replaced by .agr must already exist right after OK.
    layout.replace(QStringLiteral(".ini"), QStringLiteral(".agr"));
    QVERIFY2(QFileInfo::exists(layout), qPrintable(layout));
}

void TestCustomize::cancelChangesNothing()
{
    QSignalSpy customized(m_grid, &TKVRXDBGrid::OnCustomize);
    runDialog([&](TCustomizeForm *form) {
        // Unticks every entry and moves the first one down, then presses Vazgeç; neither change
        // reaches the grid.
        controls(form).CheckBox1->click();
        controls(form).CheckListBox1->setCurrentRow(0);
        click(controls(form).BitBtn4);
        click(controls(form).BitBtn2);
        return -1;
    });
    QCOMPARE(customized.count(), 0);
    const QList<TKvGridColumn> columns = m_grid->Columns();
    for (int i = 0; i < m_columns.size(); ++i) {
        QCOMPARE(columns[i].FieldName, m_columns[i].FieldName);
        QCOMPARE(columns[i].Visible, m_columns[i].Visible);
    }
}

void TestCustomize::noActiveDataSetOpensNothing()
{
    // With the query closed, ExecuteCustomizeDialog opens no modal dialog at all.
    m_query->Close();
    m_grid->ExecuteCustomizeDialog();
    QVERIFY(m_dialogs->modalShown.isEmpty());
}

QTEST_MAIN(TestCustomize)
#include "tst_DBGCustomize.moc"
