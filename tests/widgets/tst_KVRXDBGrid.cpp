// The data grid on a real Firebird table: cell colours, the multi-select filter, keys, the
// custom Enter order, editing through the data set, reading rows as the grid scrolls and the
// selection. The panels the grid opens through the general component are tested with it
// (hub/tst_KvGenelPopup).
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

// Qt Test runs each private slot as a test: initTestCase once, then init before and cleanup after
// every test, and each slot that has a _data twin once per row the twin adds. All tests share one
// Firebird database built in initTestCase, while the window, query and grid are made new for each
// test.
class TestKVRXDBGrid : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void publishedProperties();
    void alternateRowColour_data();
    void alternateRowColour();
    void ownCellHandlerGetsNoAlternateColour();
    void gridNotLoadedHasNoAlternateColour();
    void multiSelectFilter_data();
    void multiSelectFilter();
    void multiSelectFilterQuotesTextKeys();
    void multiSelectFilterKeepsUserBeforeClose();
    void multiSelectFilterOfManyRows_data();
    void multiSelectFilterOfManyRows();
    void ctrlEnd_data();
    void ctrlEnd();
    void f2FocusesTheEditorOfTheCell();
    void typingStartsTheEditor();
    void customEnterOrder_data();
    void customEnterOrder();
    void editingPostsWhenTheRowChanges();
    void editingFailureKeepsTheRow();
    void newRecordIsARowOfItsOwn_data();
    void newRecordIsARowOfItsOwn();
    void blinkTimer();
    void gridFollowsTheDataSet();
    void statusBarIsClearedWhenItGoes();
    void largeTableIsReadAsTheGridScrolls();
    void walkWithDisabledControlsReachesTheViewAtOnce();
    void rowsReadWhileDisabledThenAChange_data();
    void rowsReadWhileDisabledThenAChange();
    void selectionStaysOnItsRecords();
    void selectionComesBackAfterAReset();

private:
    // The default query gives four columns in this order, so the tests use column 0 for ID, 1 for
    // AD, 2 for the NOTLAR text BLOB and 3 for the ZAMAN timestamp.
    void openGrid(const QString &sql = QStringLiteral("SELECT ID, AD, NOTLAR, ZAMAN FROM T ORDER BY ID"));
    // Asks the grid for the colours it would draw a cell with and keeps only the background;
    // highlight is passed on unchanged, and with it set the tests expect the palette's Highlight
    // colour.
    QColor background(int row, int column, bool highlight = false);
    // Adds whole rows to the selection with one select call per row, keeping what was selected
    // before; an empty list selects nothing.
    void selectRows(const QList<int> &rows);
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = QString());

    // The IDs the selected rows show, in row order.
    QList<int> selectedIds() const;

    // Size of table BIG. 3000 rows is more than the 1500 values the multi-select filter puts in
    // one IN list, and more than the grid reads for its first paint, so scrolling has to read
    // more.
    static constexpr int kBigRows = 3000;
    // Builds the database, window, query and grid; the raw pointers below are taken from it in
    // initTestCase and init, and the tests do not delete them except where a test deletes the grid
    // on purpose.
    kvtest::GridFixture m_rig;
    kvtest::FirebirdDb *m_db = nullptr;
    KvTestWindow *m_window = nullptr;
    TKvAdQuery *m_query = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
};

void TestKVRXDBGrid::initTestCase()
{
    // ID is the primary key, so a duplicate ID makes posting fail; NOTLAR is a text BLOB, which
    // the grid does not edit in the cell; KOD is text, so its filter values are quoted.
    QStringList schema{QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20), "
                                      "NOTLAR BLOB SUB_TYPE TEXT, ZAMAN TIMESTAMP, KOD VARCHAR(10))")};
    // IDs with gaps keep row numbers and IDs apart: row 0 is ID 2, row 1 is ID 5, row 3 is ID 9,
    // so a test can tell a row from a record.
    const int ids[] = {2, 5, 7, 9, 12};
    // The doubled quote is SQL's escape, so KOD holds K'2, K'5 and so on; the filter test expects
    // that quote doubled again in its IN list.
    for (int id : ids)
        schema << QStringLiteral("INSERT INTO T VALUES (%1, 'Ad %1', 'Not %1', '2020-01-05 09:05:00', 'K''%1')").arg(id);
    // The EXECUTE BLOCK loop runs on the server and fills BIG with IDs 1 to kBigRows in one
    // statement, so row n of a grid on BIG holds ID n+1.
    schema << QStringLiteral("CREATE TABLE BIG (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))")
           << QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                             "INSERT INTO BIG VALUES (:I, 'Satır ' || :I); I = I + 1; END END")
                  .arg(kBigRows);
    // The fixture's error text is shown on failure; a failure in initTestCase makes Qt Test skip
    // every test of the class.
    QVERIFY2(m_rig.createDatabase(schema), qPrintable(m_rig.error()));
    m_db = m_rig.db();
}

void TestKVRXDBGrid::init()
{
    // Every test starts from a fresh window, query and grid handed out by the fixture.
    m_rig.createWindow();
    m_window = m_rig.window();
    m_window->resize(600, 300);
    m_window->setObjectName(QStringLiteral("ListeF"));
    m_query = m_rig.query();
    m_query->setObjectName(QStringLiteral("Query1"));
    m_grid = m_rig.grid();
    m_grid->setObjectName(QStringLiteral("Grid1"));
}

// Hands the per-test objects back to the fixture; the member pointers are stale until the next
// init sets them again.
void TestKVRXDBGrid::cleanup() { m_rig.reset(); }

void TestKVRXDBGrid::openGrid(const QString &sql)
{
    // Besides an open data set the grid needs the focus, because the tests send keys to it with
    // QTest::keyClick.
    QVERIFY(m_rig.openGrid(sql));
    QVERIFY(kvFocus(m_grid));
}

QColor TestKVRXDBGrid::background(int row, int column, bool highlight)
{
    QFont font;
    QColor fontColor;
    QColor back;
    // Font and font colour come back through the same out-parameters but are not used here.
    m_grid->GetCellParams(row, column, highlight, font, fontColor, back);
    return back;
}

void TestKVRXDBGrid::selectRows(const QList<int> &rows)
{
    // Select together with Rows selects the whole row, and earlier selections stay.
    for (int row : rows)
        m_grid->selectionModel()->select(m_grid->model()->index(row, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void TestKVRXDBGrid::press(int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(m_grid->focusWidget() ? m_grid->focusWidget() : m_grid, &event);
}

void TestKVRXDBGrid::publishedProperties()
{
    // About reads back a fixed text; setting the property by name leaves it unchanged.
    QCOMPARE(m_grid->property("About").toString(), QStringLiteral("s1.09"));
    m_grid->setProperty("About", QStringLiteral("x"));
    QCOMPARE(m_grid->About(), QStringLiteral("s1.09"));
    QCOMPARE(m_grid->property("KeyVK_END").toBool(), true);
    QCOMPARE(m_grid->property("DefaultPopupMenu").toBool(), true);
    QCOMPARE(m_grid->property("Kv_PopupMenuType").toInt(), int(gptFullMenu));
    QCOMPARE(m_grid->AltRowColor(), QColor(234, 244, 255));
    // The grid keeps its own copy of the list: adding OTHER to the local list afterwards does not
    // reach it.
    QStringList list{QStringLiteral("ZAMAN")};
    m_grid->setProperty("TStampControlsList", list);
    list << QStringLiteral("OTHER");
    QCOMPARE(m_grid->TStampControlsList(), QStringList{QStringLiteral("ZAMAN")});
    // SetHideScroll(true) switches both scroll bars to always off.
    m_grid->SetHideScroll(true);
    QCOMPARE(m_grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(m_grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The four in-grid editors exist as soon as the grid does, hidden and placed at x = -1000.
    for (QWidget *editor : {static_cast<QWidget *>(m_grid->DateEditor()), static_cast<QWidget *>(m_grid->TimeEditor()),
                            static_cast<QWidget *>(m_grid->CheckEditor()), static_cast<QWidget *>(m_grid->ComboEditor())}) {
        QVERIFY(editor);
        QVERIFY(editor->isHidden());
        QCOMPARE(editor->x(), -1000);
    }
}

void TestKVRXDBGrid::alternateRowColour_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("coloured");
    // Rows 0, 2 and 4 (records 1, 3 and 5) get the alternate colour, rows 1 and 3 the palette's
    // Base colour.
    QTest::newRow("record 1") << 0 << true;
    QTest::newRow("record 2") << 1 << false;
    QTest::newRow("record 3") << 2 << true;
    QTest::newRow("record 4") << 3 << false;
    QTest::newRow("record 5") << 4 << true;
}

void TestKVRXDBGrid::alternateRowColour()
{
    QFETCH(int, row);
    QFETCH(bool, coloured);
    // Loaded() comes before opening; gridNotLoadedHasNoAlternateColour shows that without it every
    // row, even one drawn highlighted, gets the Base colour.
    m_grid->Loaded();
    // Column AD is given yellow as its own colour, which wins over both the alternate colour and
    // Base on every row.
    m_grid->SetColumns({{QStringLiteral("ID"), QString(), QColor(), true},
                        {QStringLiteral("AD"), QString(), QColor(Qt::yellow), true}});
    openGrid();
    // Expected colours are read from the grid's palette, so the checks hold for whatever style is
    // in use.
    const QColor window = m_grid->palette().color(QPalette::Base);
    QCOMPARE(background(row, 0), coloured ? QColor(234, 244, 255) : window);
    QCOMPARE(background(row, 1), QColor(Qt::yellow)); // a column of its own colour keeps it
    QCOMPARE(background(row, 0, true), m_grid->palette().color(QPalette::Highlight));
    // Asking for the colours of any row leaves the data set on record 1.
    QCOMPARE(m_query->RecNo(), 1); // drawing does not move the data set
}

void TestKVRXDBGrid::ownCellHandlerGetsNoAlternateColour()
{
    // Collects the background the grid hands to the handler on each call.
    QList<QColor> seen;
    // The handler gets the field of the row being drawn, so AsInteger reads that row's record even
    // though the data set stays on record 1.
    m_grid->OnGetCellParams = [&](TKVRXDBGrid *, TKvField *field, QFont &, QColor &fontColor, QColor &back, bool) {
        seen << back;
        // Only ID 7, row 2, gets a red font.
        if (field && field->FieldName() == QLatin1String("ID") && field->AsInteger() == 7)
            fontColor = Qt::red;
    };
    m_grid->Loaded();
    openGrid();
    // Opening and painting call the handler too; clearing here leaves just the two calls made
    // below.
    seen.clear();
    // With a handler set, row 0 stays on Base even though Loaded() was called.
    QCOMPARE(background(0, 0), m_grid->palette().color(QPalette::Base));
    QCOMPARE(background(1, 0, true), m_grid->palette().color(QPalette::Highlight));
    // Two calls, the second highlighted: the handler is given the Highlight colour already in
    // back.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.last(), m_grid->palette().color(QPalette::Highlight)); // it sees the grid's colours
    QFont font;
    QColor fontColor;
    QColor back;
    // Row 2 is ID 7, the one record the handler paints red.
    m_grid->GetCellParams(2, 0, false, font, fontColor, back); // the handler reads the drawn record
    QCOMPARE(fontColor, QColor(Qt::red));
}

void TestKVRXDBGrid::gridNotLoadedHasNoAlternateColour()
{
    openGrid();
    QCOMPARE(background(0, 0), m_grid->palette().color(QPalette::Base));
    QCOMPARE(background(0, 0, true), m_grid->palette().color(QPalette::Base));
}

void TestKVRXDBGrid::multiSelectFilter_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("filter");
    // Rows 1, 3 and 4 hold IDs 5, 9 and 12, listed after -1. The origin must equal the field's
    // origin exactly, case included; a blank origin, an empty selection or a group other than G1
    // give an empty string.
    QTest::newRow("three rows") << "T.ID" << QList<int>{1, 3, 4} << "G1" << " AND T.ID IN (-1,5,9,12)";
    QTest::newRow("no rows") << "T.ID" << QList<int>{} << "G1" << "";
    QTest::newRow("no such origin") << "X.ID" << QList<int>{1, 3} << "G1" << "";
    QTest::newRow("origin compared with case") << "t.id" << QList<int>{1, 3} << "G1" << "";
    QTest::newRow("other group") << "T.ID" << QList<int>{1, 3} << "G2" << "";
    QTest::newRow("blank origin") << "" << QList<int>{1, 3} << "G1" << "";
}

void TestKVRXDBGrid::multiSelectFilter()
{
    QFETCH(QString, origin);
    QFETCH(QList<int>, rows);
    QFETCH(QString, group);
    QFETCH(QString, filter);
    // The origin comes from the row, the filter group is fixed to G1, and the row's group is the
    // one asked for below.
    m_grid->SetF_FieldOrigin(origin);
    m_grid->SetF_FilterGroup(QStringLiteral("G1"));
    // The filter needs a loaded grid with multi-select, a data source and an origin; each data row
    // changes one of the inputs.
    m_grid->SetOptions(dgEditing | dgMultiSelect);
    m_grid->SetDataSource(m_query);
    m_grid->Loaded();
    openGrid();
    selectRows(rows);
    // Selecting rows alone builds nothing; the filter is made from the selection when the data set
    // closes.
    QCOMPARE(m_grid->GetMultiSelectFilter(QStringLiteral("G1")), QString()); // built when the data set closes
    m_query->Close();
    QCOMPARE(m_grid->GetMultiSelectFilter(group), filter);
    m_query->Open();
    // Reopening the data set clears the selection, since its rows are new records.
    QCOMPARE(m_grid->SelectedRows(), QList<int>());
}

void TestKVRXDBGrid::multiSelectFilterQuotesTextKeys()
{
    // KOD is a text column, so each key goes into the IN list quoted.
    m_grid->SetF_FieldOrigin(QStringLiteral("T.KOD"));
    m_grid->SetOptions(dgEditing | dgMultiSelect);
    m_grid->SetDataSource(m_query);
    m_grid->Loaded();
    openGrid(QStringLiteral("SELECT ID, KOD FROM T ORDER BY ID"));
    selectRows({0, 2});
    m_query->Close();
    // Rows 0 and 2 hold K'2 and K'7; the quote inside each is doubled and -1 is quoted like the
    // keys. An empty group is asked for, and this grid has no F_FilterGroup set.
    QCOMPARE(m_grid->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.KOD IN ('-1','K''2','K''7')"));
}

// Firebird refuses an IN list of more than 1500 values: a longer selection still gives a
// condition the server takes, and it selects exactly the selected records.
void TestKVRXDBGrid::multiSelectFilterOfManyRows_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("lists"); // the IN lists of the condition ("-1" is one more value)
    // 1499 IDs plus -1 make 1500 values, which still fit in one IN list.
    QTest::newRow("numbers, 1499 rows") << "BIG.ID" << 1499 << 1;
    // 1500 IDs plus -1 make 1501 values, so a second IN list is started.
    QTest::newRow("numbers, 1500 rows") << "BIG.ID" << 1500 << 2;
    // 3000 texts plus '-1' make 3001 values, split into three lists of at most 1500.
    QTest::newRow("texts, every row") << "BIG.AD" << kBigRows << 3;
}

void TestKVRXDBGrid::multiSelectFilterOfManyRows()
{
    QFETCH(QString, origin);
    QFETCH(int, rows);
    QFETCH(int, lists);
    m_grid->SetF_FieldOrigin(origin);
    m_grid->SetOptions(dgEditing | dgMultiSelect);
    m_grid->SetDataSource(m_query);
    m_grid->Loaded();
    openGrid(QStringLiteral("SELECT ID, AD FROM BIG ORDER BY ID"));
    // Reading to the last record puts all 3000 rows in the model, so the range selected below has
    // rows to cover.
    m_query->Last(); // every row read
    m_query->First();
    const QAbstractItemModel *model = m_grid->model();
    // One QItemSelection spans rows 0 to rows-1 instead of thousands of single selects.
    m_grid->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(rows - 1, 0)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_query->Close();
    const QString filter = m_grid->GetMultiSelectFilter(QString());
    // ID > 0 matches every row of BIG; it gives the WHERE clause that the filter's leading AND
    // extends, and the server's count must equal the number of rows selected.
    QCOMPARE(m_db->committedRows(QStringLiteral("BIG"), QStringLiteral("WHERE ID > 0") + filter), rows);
    // Each IN list starts with the origin, so counting that prefix counts the lists.
    QCOMPARE(filter.count(origin + QStringLiteral(" IN (")), lists);
}

void TestKVRXDBGrid::multiSelectFilterKeepsUserBeforeClose()
{
    int recNoSeen = 0;
    // The application's own handler, set before the grid hooks the data set's close.
    m_query->BeforeClose = [&](TKvDataSet *ds) { recNoSeen = ds->RecNo(); };
    m_grid->SetF_FieldOrigin(QStringLiteral("T.ID"));
    m_grid->SetOptions(dgEditing | dgMultiSelect);
    m_grid->SetDataSource(m_query);
    m_grid->Loaded();
    openGrid();
    // Rows 3 and 1 hold IDs 9 and 5.
    selectRows({3, 1});
    m_query->Close();
    QCOMPARE(recNoSeen, 4); // the data set stays on the last selected row
    QCOMPARE(m_grid->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.ID IN (-1,5,9)"));
    // Deleting the grid must leave the query with a BeforeClose that still reaches the
    // application's lambda.
    delete m_grid;
    m_grid = nullptr;
    QVERIFY(m_query->BeforeClose); // the application's handler is given back
    m_query->Open();
    // Last puts the data set on record 5, which the application's handler records on close.
    m_query->Last();
    m_query->Close();
    QCOMPARE(recNoSeen, 5);
}

void TestKVRXDBGrid::ctrlEnd_data()
{
    QTest::addColumn<bool>("keyVkEnd");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // With KeyVK_END on, Ctrl+End goes to the last record's last column (row 4, column 3); with it
    // off Ctrl+End moves nothing, while a plain End still reaches column 3 of the same row.
    QTest::newRow("Ctrl+End jumps") << true << int(Qt::ControlModifier) << 4 << 3;
    QTest::newRow("Ctrl+End swallowed") << false << int(Qt::ControlModifier) << 0 << 0;
    QTest::newRow("End still works") << false << int(Qt::NoModifier) << 0 << 3;
}

void TestKVRXDBGrid::ctrlEnd()
{
    QFETCH(bool, keyVkEnd);
    QFETCH(int, modifiers);
    QFETCH(int, row);
    QFETCH(int, column);
    m_grid->SetKeyVK_END(keyVkEnd);
    openGrid();
    QTest::keyClick(m_grid, Qt::Key_End, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_grid->currentIndex().row(), row);
    QCOMPARE(m_grid->currentIndex().column(), column);
    // The data set follows the grid's row: RecNo is row + 1.
    QCOMPARE(m_query->RecNo(), row + 1);
}

void TestKVRXDBGrid::f2FocusesTheEditorOfTheCell()
{
    openGrid();
    // Column 1 is AD, the field both editors are bound to below.
    m_grid->SetSelectedIndex(1);
    TKvDGComboBox *combo = m_grid->ComboEditor();
    combo->SetDataField(QStringLiteral("AD"));
    combo->move(10, 10); // laid over the cell
    combo->show();
    // The date editor is bound to the same field but stays hidden, so F2 has to pick the visible
    // combo box.
    m_grid->DateEditor()->SetDataField(QStringLiteral("AD")); // hidden: cannot take the focus
    QTest::keyClick(m_grid, Qt::Key_F2);
    // The focus arrives through the event loop, so the check waits up to two seconds.
    QVERIFY(QTest::qWaitFor([combo] { return combo->hasFocus(); }, 2000));
    QVERIFY(kvFocus(m_grid)); // leaving the column hides the editors
    // Column 2 is NOTLAR, not the combo's field, and moving there hides the combo.
    m_grid->SetSelectedIndex(2);
    QVERIFY(combo->isHidden());
}

void TestKVRXDBGrid::typingStartsTheEditor()
{
    openGrid();
    // Column 1 is AD, the field the check box is bound to.
    m_grid->SetSelectedIndex(1);
    TKvDGCheckBox *check = m_grid->CheckEditor();
    check->SetDataField(QStringLiteral("AD"));
    check->show();
    QSignalSpy clicked(check, &QCheckBox::clicked);
    // A space typed on the grid goes to the visible check box, which takes the focus and is
    // clicked exactly once.
    QTest::keyClick(m_grid, Qt::Key_Space, Qt::NoModifier);
    QTRY_VERIFY(check->hasFocus());
    QCOMPARE(clicked.size(), 1);
}

void TestKVRXDBGrid::customEnterOrder_data()
{
    // The first line switches the custom order on ("1") or off ("0"); the rest name fields in
    // Enter order. From a named column Enter goes to the name after it; from the last name, or
    // when the next name matches no column, it moves one column like Tab. The current column is
    // matched in any case, the next name only in its own.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // columns: ID 0, AD 1, NOTLAR 2, ZAMAN 3
    const QStringList order{"1", "ID", "ZAMAN", "AD"};
    // ID is first in the list, so Enter from column 0 goes to ZAMAN, column 3.
    QTest::newRow("first to third") << order << true << 0 << 3;
    // ZAMAN is followed by AD, column 1.
    QTest::newRow("third to second") << order << true << 3 << 1;
    // AD is the last name, so Enter goes on to column 2.
    QTest::newRow("last moves like Tab") << order << true << 1 << 2;
    // "id" still finds column 0, and ZAMAN follows it.
    QTest::newRow("name in other case still found") << QStringList{"1", "id", "ZAMAN"} << true << 0 << 3;
    // "zaman" finds no column, so Enter goes from column 0 to column 1.
    QTest::newRow("next name in other case moves like Tab") << QStringList{"1", "ID", "zaman"} << true << 0 << 1;
    // With "0" first the order is off even though Kv_CustomTabOrder is set.
    QTest::newRow("switched off moves like Tab") << QStringList{"0", "ID", "ZAMAN"} << false << 0 << 1;
}

void TestKVRXDBGrid::customEnterOrder()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, custom);
    QFETCH(int, from);
    QFETCH(int, to);
    openGrid();
    // Both the switch and a first line of "1" are needed; turning the switch off at the end ends
    // the custom order whatever the lines say.
    m_grid->SetKv_CustomTabOrder(true);
    m_grid->SetTabOrderLines(lines);
    QCOMPARE(m_grid->GetIsCustomTabOrder(), custom);
    m_grid->SetSelectedIndex(from);
    QTest::keyClick(m_grid, Qt::Key_Return);
    // The move after Enter arrives through the event loop, so it is let run before the column is
    // read.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    QCOMPARE(m_grid->currentIndex().column(), to);
    m_grid->SetKv_CustomTabOrder(false);
    QCOMPARE(m_grid->GetIsCustomTabOrder(), false);
}

void TestKVRXDBGrid::editingPostsWhenTheRowChanges()
{
    openGrid();
    // AD is edited in the cell; the NOTLAR BLOB is edited only through a panel, so its cell is not
    // editable.
    QVERIFY(m_grid->model()->flags(m_grid->model()->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(m_grid->model()->flags(m_grid->model()->index(0, 2)) & Qt::ItemIsEditable)); // BLOB: panel
    // setData on row 1 moves the data set to record 2 and puts it in edit; the model shows the new
    // text at once.
    QVERIFY(m_grid->model()->setData(m_grid->model()->index(1, 1), QStringLiteral("Yeni")));
    QCOMPARE(m_query->State(), dsEdit);
    QCOMPARE(m_query->RecNo(), 2);
    QCOMPARE(m_grid->model()->index(1, 1).data().toString(), QStringLiteral("Yeni"));
    // Leaving the row posts the edit: the data set is back in browse on record 4, and the table
    // holds the new AD for ID 5, row 1's record.
    m_grid->setCurrentIndex(m_grid->model()->index(3, 1));
    QCOMPARE(m_query->State(), dsBrowse);
    QCOMPARE(m_query->RecNo(), 4);
    QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("T"), QStringLiteral("WHERE AD='Yeni' AND ID=5")), 1);
    // Escape gives up an edit.
    QVERIFY(m_grid->model()->setData(m_grid->model()->index(3, 1), QStringLiteral("Vazgec")));
    QTest::keyClick(m_grid, Qt::Key_Escape);
    QCOMPARE(m_query->State(), dsBrowse);
    QCOMPARE(m_grid->model()->index(3, 1).data().toString(), QStringLiteral("Ad 9"));
    // A read-only grid edits nothing.
    m_grid->SetReadOnly(true);
    // A read-only grid refuses setData, and the data set stays in browse.
    QVERIFY(!m_grid->model()->setData(m_grid->model()->index(3, 1), QStringLiteral("X")));
    QCOMPARE(m_query->State(), dsBrowse);
}

void TestKVRXDBGrid::editingFailureKeepsTheRow()
{
    // ScriptedDialogs records the error dialog in shown instead of showing it.
    ScriptedDialogs dialogs;
    openGrid(QStringLiteral("SELECT ID, AD FROM T ORDER BY ID"));
    // Row 0 holds ID 2; giving it 5, the ID of row 1, breaks the primary key.
    QVERIFY(m_grid->model()->setData(m_grid->model()->index(0, 0), QStringLiteral("5"))); // duplicate key
    // The move tries to post and the server refuses: one dialog, and both the data set and the
    // grid stay on the first record.
    m_grid->setCurrentIndex(m_grid->model()->index(2, 0));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(m_query->RecNo(), 1);
    QCOMPARE(m_grid->currentIndex().row(), 0);
    // The failed edit is still open; Cancel puts the data set back in browse with the table
    // unchanged.
    m_query->Cancel();
}

// After Append or Insert (a window's "new" button) the new record is a row of its own at its
// place, the current row, empty and edited there; Cancel takes the row away again.
void TestKVRXDBGrid::newRecordIsARowOfItsOwn_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("newRow");
    QTest::newRow("append: at the end") << true << 5;
    QTest::newRow("insert: at the current record") << false << 1;
}

void TestKVRXDBGrid::newRecordIsARowOfItsOwn()
{
    QFETCH(bool, append);
    QFETCH(int, newRow);
    openGrid(QStringLiteral("SELECT ID, AD FROM T ORDER BY ID"));
    QAbstractItemModel *model = m_grid->model();
    // Helpers reading the AD and ID text of a row from the model.
    const auto ad = [model](int row) { return model->index(row, 1).data().toString(); };
    const auto id = [model](int row) { return model->index(row, 0).data().toString(); };
    // Each new record gets ID 100, which no row of T has.
    m_query->OnNewRecord = [](TKvDataSet *ds) { ds->FieldByName(QStringLiteral("ID"))->SetAsInteger(100); };
    // Record 2 (ID 5) is current, with column 1 (AD) selected.
    m_query->SetRecNo(2);
    m_grid->SetSelectedIndex(1);

    // Given up: the row goes, and the grid is back on the record it was on.
    append ? m_query->Append() : m_query->Insert();
    // Append puts the new row at 5, after the five records; Insert puts it at row 1, in front of
    // ID 5.
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(m_grid->currentIndex().row(), newRow);
    // Escape cancels the new record: its row goes and the grid is back on row 1, ID 5.
    QTest::keyClick(m_grid, Qt::Key_Escape);
    QCOMPARE(m_query->State(), dsBrowse);
    QCOMPARE(model->rowCount(), 5);
    QCOMPARE(m_grid->currentIndex().row(), 1);
    QCOMPARE(id(1), QStringLiteral("5"));

    append ? m_query->Append() : m_query->Insert();
    QCOMPARE(model->rowCount(), 6);
    // The current cell keeps column 1, AD, on the new row.
    QCOMPARE(m_grid->currentIndex(), model->index(newRow, 1));
    QCOMPARE(ad(newRow), QString());
    QCOMPARE(id(newRow), QStringLiteral("100"));
    // The other rows keep their records.
    QCOMPARE(id(0), QStringLiteral("2"));
    // After Insert, ID 5 moves down to row 2; after Append it stays on row 1.
    QCOMPARE(id(newRow == 1 ? 2 : 1), QStringLiteral("5"));
    // ID 12 is on row 5 after Insert and on row 4 after Append.
    QCOMPARE(id(newRow == 5 ? 4 : 5), QStringLiteral("12"));

    // F2 edits the new record's empty cell; what is typed goes into the new record only, and
    // Enter on the last column moves on to the next record, which saves the new one.
    QTest::keyClick(m_grid, Qt::Key_F2);
    // F2 opens the line editor on the new row's AD cell, which is empty.
    QVERIFY(m_grid->EditorMode());
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(editor->text(), QString());
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("x"));
    // AD is the last of the two columns, so Return leaves the record, which posts it.
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(!m_grid->EditorMode());
    QCOMPARE(m_query->State(), dsBrowse);
    QCOMPARE(model->rowCount(), 6);
    QCOMPARE(ad(newRow), QStringLiteral("x"));
    // After the post the grid's row and the data set's record are still in step.
    QCOMPARE(m_grid->currentIndex().row(), m_query->RecNo() - 1);
    QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("T"), QStringLiteral("WHERE ID=100 AND AD='x'")), 1);
    // Only one row of T ends in x, so the typed text reached no other record.
    QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("T"), QStringLiteral("WHERE AD LIKE '%x'")), 1);
    // The saved record is an ordinary row.
    m_grid->setCurrentIndex(model->index(newRow, 1));
    // Going back to the saved row puts the data set on it, with ID 100.
    QCOMPARE(m_query->RecNo(), newRow + 1);
    QCOMPARE(m_query->FieldByName(QStringLiteral("ID"))->AsInteger(), 100);
    m_query->Delete(); // the table as the other tests know it
    // The deleted record's row leaves the model too.
    QCOMPARE(model->rowCount(), 5);
}

void TestKVRXDBGrid::blinkTimer()
{
    openGrid();
    // GetTimerDrawCell hands back the same timer on every call, owned by the grid, with a 2000 ms
    // interval and not running after opening.
    QTimer *timer = m_grid->GetTimerDrawCell();
    QCOMPARE(m_grid->GetTimerDrawCell(), timer);
    QCOMPARE(timer->parent(), m_grid);
    QCOMPARE(timer->interval(), 2000);
    QVERIFY(!timer->isActive());
    QCOMPARE(m_grid->DrawCellIsBlink(), false);
    // At 1 ms the ticks come fast, and DrawCellIsBlink is seen to turn true and then false again.
    timer->setInterval(1);
    timer->start();
    QTRY_COMPARE_WITH_TIMEOUT(m_grid->DrawCellIsBlink(), true, 2000);
    QTRY_COMPARE_WITH_TIMEOUT(m_grid->DrawCellIsBlink(), false, 2000);
    // Stopped so the timer fires no more after the checks.
    timer->stop();
}

void TestKVRXDBGrid::gridFollowsTheDataSet()
{
    openGrid();
    // Five records of T, four columns, and the header shows the field name.
    QCOMPARE(m_grid->model()->rowCount(), 5);
    QCOMPARE(m_grid->model()->columnCount(), 4);
    QCOMPARE(m_grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("AD"));
    // Moving the data set moves the grid's current row, and moving the grid moves the data set:
    // row 3 is ID 9.
    m_query->Last();
    QCOMPARE(m_grid->currentIndex().row(), 4);
    m_query->SetRecNo(2);
    QCOMPARE(m_grid->currentIndex().row(), 1);
    m_grid->setCurrentIndex(m_grid->model()->index(3, 0));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ID"))->AsInteger(), 9);
    // Closing empties the model and leaves no selected field.
    m_query->Close();
    QCOMPARE(m_grid->model()->rowCount(), 0);
    QCOMPARE(m_grid->SelectedField(), nullptr);
}

void TestKVRXDBGrid::statusBarIsClearedWhenItGoes()
{
    auto *bar = new QStatusBar(m_window);
    // The status bar is set through the property system, by name.
    m_grid->setProperty("StatusBar", QVariant::fromValue(bar));
    QCOMPARE(m_grid->StatusBar(), bar);
    // Once the bar is deleted the grid hands back null instead of the deleted pointer.
    delete bar;
    QCOMPARE(m_grid->StatusBar(), nullptr);
}

// QTEST_MAIN gives the program's main; the moc output is included because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestKVRXDBGrid)
#include "tst_KVRXDBGrid.moc"

QList<int> TestKVRXDBGrid::selectedIds() const
{
    QList<int> ids;
    // The ID is read from column 0 of the model, so the queries used with it put ID first.
    for (int row : m_grid->SelectedRows())
        ids << m_grid->model()->index(row, 0).data().toInt();
    return ids;
}

void TestKVRXDBGrid::largeTableIsReadAsTheGridScrolls()
{
    // BIG has more rows than one read, so the grid starts with only kFetchRows of them.
    openGrid(QStringLiteral("SELECT ID, AD FROM BIG ORDER BY ID"));
    QCoreApplication::processEvents();
    // The first paint needs the first rows only.
    QCOMPARE(m_query->FetchedCount(), TKvDataSet::kFetchRows);
    QCOMPARE(m_grid->model()->rowCount(), TKvDataSet::kFetchRows);
    // canFetchMore stays true while the query has rows left to read.
    QVERIFY(m_grid->model()->canFetchMore(QModelIndex()));
    QCOMPARE(m_query->RecNo(), 1);

    // Scrolling to the end asks for the next rows, as often as the user goes on.
    QScrollBar *bar = m_grid->verticalScrollBar();
    // Scrolling to the bottom makes the view ask for more; each request reads one further batch of
    // kFetchRows.
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QCOMPARE(m_query->FetchedCount(), 2 * TKvDataSet::kFetchRows);
    QCOMPARE(m_grid->model()->rowCount(), 2 * TKvDataSet::kFetchRows);
    QCOMPARE(m_query->RecNo(), 1); // scrolling does not move the data set
    // BIG's IDs start at 1, so row 2*kFetchRows-1 holds ID 2*kFetchRows.
    QCOMPARE(m_grid->model()->index(2 * TKvDataSet::kFetchRows - 1, 0).data().toInt(), 2 * TKvDataSet::kFetchRows);

    // Moving the data set past the rows read brings the rows to the grid too.
    m_query->SetRecNo(1500);
    // Moving to record 1500 makes the data set read at least that far, and the model grows to
    // every row read, with row 1499 current.
    QCOMPARE(m_grid->model()->rowCount(), m_query->FetchedCount());
    QCOMPARE(m_grid->currentIndex().row(), 1499);
    // Each scroll to the bottom reads one more batch until nothing is left; the cap of 100 tries
    // keeps a grid that stops fetching from hanging the test.
    for (int i = 0; i < 100 && m_grid->model()->canFetchMore(QModelIndex()); ++i) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    // SourceEof: the query has nothing more to read.
    QVERIFY(m_query->SourceEof());
    QCOMPARE(m_grid->model()->rowCount(), kBigRows);
    QCOMPARE(m_grid->model()->index(kBigRows - 1, 0).data().toInt(), kBigRows);
    // None of the scrolling moved the data set off record 1500.
    QCOMPARE(m_query->RecNo(), 1500);
}

// A walk over every record with the controls disabled (as the exports make) tells the view
// nothing until the controls come back, then the rows read in one insert.
void TestKVRXDBGrid::walkWithDisabledControlsReachesTheViewAtOnce()
{
    // Multi-select, so the selection of rows 0 and 2 can be checked after the walk.
    m_grid->SetOptions(dgMultiSelect);
    openGrid(QStringLiteral("SELECT ID, AD FROM BIG ORDER BY ID"));
    QCoreApplication::processEvents();
    selectRows({0, 2});
    // Both signals are counted to show how the rows reach the view.
    QSignalSpy inserted(m_grid->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(m_grid->model(), &QAbstractItemModel::modelReset);
    m_query->DisableControls();
    // The walk reads every row of BIG while the controls are disabled.
    for (m_query->First(); !m_query->Eof(); m_query->Next()) {
    }
    QCoreApplication::processEvents();
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(m_grid->model()->rowCount(), TKvDataSet::kFetchRows);
    // While disabled the model stays at its first batch and offers no more.
    QVERIFY(!m_grid->model()->canFetchMore(QModelIndex())); // the view asks for nothing meanwhile
    // Enabling brings all rows in one rowsInserted and no reset, so rows 0 and 2 (IDs 1 and 3)
    // stay selected and the current row is the last record, where the walk stopped.
    m_query->EnableControls();
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(reset.count(), 0);
    QCOMPARE(m_grid->model()->rowCount(), kBigRows);
    QCOMPARE(m_grid->model()->index(kBigRows - 1, 0).data().toInt(), kBigRows);
    QCOMPARE(selectedIds(), (QList<int>{1, 3}));
    QCOMPARE(m_grid->currentIndex().row(), kBigRows - 1);
}

void TestKVRXDBGrid::rowsReadWhileDisabledThenAChange_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("rows read only") << "none";
    QTest::newRow("a shown record deleted") << "delete shown";
    QTest::newRow("a record read meanwhile deleted") << "delete read";
    QTest::newRow("a record inserted among the shown") << "insert";
    QTest::newRow("a record appended") << "append";
}

// Rows read while the controls are disabled, then a record comes or goes before they are
// enabled: the view ends with every record, each in its place.
void TestKVRXDBGrid::rowsReadWhileDisabledThenAChange()
{
    QFETCH(QString, change);
    m_query->SetCachedUpdates(true); // nothing reaches the table
    openGrid(QStringLiteral("SELECT ID, AD FROM BIG ORDER BY ID"));
    QCoreApplication::processEvents();
    m_query->DisableControls();
    // One more batch is read while disabled; the model still shows only the first kFetchRows.
    m_query->FetchNext();
    QCOMPARE(m_grid->model()->rowCount(), TKvDataSet::kFetchRows);
    TKvField *id = m_query->FieldByName(QStringLiteral("ID"));
    if (change == QLatin1String("delete shown") || change == QLatin1String("delete read")) {
        // Record 3 is among the rows the view shows; record kFetchRows+10 was read only while
        // disabled.
        m_query->SetRecNo(change == QLatin1String("delete shown") ? 3 : TKvDataSet::kFetchRows + 10);
        m_query->Delete();
    } else if (change == QLatin1String("insert") || change == QLatin1String("append")) {
        m_query->SetRecNo(3);
        change == QLatin1String("insert") ? m_query->Insert() : m_query->Append();
        // No record of BIG has ID -1.
        id->SetAsInteger(-1);
        m_query->Post();
    }
    m_query->EnableControls();
    // After enabling, the model has one row per record read.
    QCOMPARE(m_grid->model()->rowCount(), m_query->FetchedCount());
    for (int row = 0; row < m_query->FetchedCount(); ++row) {
        // Each row is checked against the record at the same RecNo; id points at the field, whose
        // value follows the current record.
        m_query->SetRecNo(row + 1);
        QCOMPARE(m_grid->model()->index(row, 0).data().toInt(), id->AsInteger());
    }
}

// Records read, inserted, appended or deleted do not take the selection off its records.
void TestKVRXDBGrid::selectionStaysOnItsRecords()
{
    // Cached updates keep the inserts and deletes out of table T.
    m_query->SetCachedUpdates(true);
    m_grid->SetF_FieldOrigin(QStringLiteral("T.ID"));
    m_grid->SetOptions(dgEditing | dgMultiSelect);
    m_grid->SetDataSource(m_query);
    m_grid->Loaded();
    openGrid(QStringLiteral("SELECT ID, AD FROM T ORDER BY ID")); // 2, 5, 7, 9, 12
    // Rows 1 and 3 hold IDs 5 and 9.
    selectRows({1, 3});
    QCOMPARE(selectedIds(), (QList<int>{5, 9}));
    // The bookmarks name the selected records rather than rows and are compared again after the
    // changes.
    const QList<TBookmark> marks = m_grid->SelectedBookmarks();
    QCOMPARE(marks.size(), 2);

    m_query->First();
    // Inserting ID 1 in front of ID 2 moves the selected records down to rows 2 and 4.
    m_query->Insert();
    m_query->FieldByName(QStringLiteral("ID"))->SetAsInteger(1);
    m_query->Post();
    QCOMPARE(m_grid->model()->rowCount(), 6);
    QCOMPARE(m_grid->SelectedRows(), (QList<int>{2, 4}));
    QCOMPARE(selectedIds(), (QList<int>{5, 9}));

    QVERIFY(m_query->Locate(QStringLiteral("ID"), 7));
    // Deleting ID 7, which is not selected, leaves the selection alone; the data set goes on to
    // the next record, ID 9, and the grid's row follows it.
    m_query->Delete();
    QCOMPARE(selectedIds(), (QList<int>{5, 9}));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ID"))->AsInteger(), 9);
    QCOMPARE(m_grid->currentIndex().row(), m_query->RecNo() - 1);

    // An appended record changes neither the selected IDs nor their bookmarks.
    m_query->Append();
    m_query->FieldByName(QStringLiteral("ID"))->SetAsInteger(20);
    m_query->Post();
    QCOMPARE(selectedIds(), (QList<int>{5, 9}));
    QCOMPARE(m_grid->SelectedBookmarks(), marks);

    QVERIFY(m_query->Locate(QStringLiteral("ID"), 5));
    // Deleting a selected record takes it out of the selection; ID 9 stays.
    m_query->Delete();
    QCOMPARE(selectedIds(), (QList<int>{9}));

    // The filter built on close lists only ID 9 after -1.
    m_query->Close();
    QCOMPARE(m_grid->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.ID IN (-1,9)"));
}

void TestKVRXDBGrid::selectionComesBackAfterAReset()
{
    // Multi-select without a filter origin; only the selection is looked at.
    m_grid->SetOptions(dgEditing | dgMultiSelect);
    openGrid(QStringLiteral("SELECT ID, AD FROM T ORDER BY ID"));
    // Rows 0 and 4 hold IDs 2 and 12.
    selectRows({0, 4});
    QCOMPARE(selectedIds(), (QList<int>{2, 12}));
    // Reload resets the model, and the selection comes back on the same records.
    m_grid->Model()->Reload();
    QCOMPARE(selectedIds(), (QList<int>{2, 12}));
    m_query->Close();
    m_query->Open();
    QCOMPARE(m_grid->SelectedRows(), QList<int>()); // a new opening has new records
}
