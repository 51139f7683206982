// The grid's in-grid editors on a real Firebird table: placement over the focused cell, the
// editor chosen by field type and settings, write-back, the keys handed back to the grid, and
// the detail grid collection.
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvDateValue.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QAbstractItemView>
#include <QTest>

// Tests the grid's cell editors in a test window over a Firebird table T of three rows, with a
// column for each kind of editor. initTestCase builds the database once; init takes a new window,
// query and grid from the fixture for every test, and cleanup resets the fixture, so grid settings
// made in one test do not reach the next. Most tests set the grid's lists and options, open the
// query through openGrid, focus a cell with setCurrentIndex, and then check which editor shows,
// its geometry against the cell rectangle, what it writes into the query's fields and where its
// keys move focus. detailGrids uses the grid's detail collection without opening any query.
class TestKVRXDBGridEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dateEditorSitsOverTheCell();
    void editorOfTheSecondOfTwoFieldsOfOneName();
    void timeStampEditor_data();
    void timeStampEditor();
    void readOnlyGridPlacesNoEditor();
    void checkBoxWritesItsValues_data();
    void checkBoxWritesItsValues();
    void checkBoxKeys();
    void caption2_data();
    void caption2();
    void comboListsTextsAndStoresCodes();
    void comboKeys();
    void tabInTheDateEditorWritesAndMovesOn();
    void clearedDateWritesAnEmptyField();
    void enterAndArrowsInTheTimeEditor();
    void detailGrids();

private:
    void openGrid();
    void focusCell(int row, const QString &field);
    int columnOf(const QString &field) const { return m_grid->Model()->ColumnOfField(field); }
    QRect cellRect(int row, const QString &field) const;

    kvtest::GridFixture m_rig;
    kvtest::FirebirdDb *m_db = nullptr;
    KvTestWindow *m_window = nullptr;
    TKvAdQuery *m_query = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
};

void TestKVRXDBGridEditors::initTestCase()
{
    // Every row gets the same values except ID and TARIH, so checks on a row rest on those two
    // columns; BAYRAK 0, EVET FALSE and DURUM 'A' make every check box start unchecked and every
    // combo start on its first item.
    QStringList schema{QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, TARIH DATE, ZAMAN TIMESTAMP, "
                                      "SAAT TIME, BAYRAK SMALLINT, EVET BOOLEAN, DURUM VARCHAR(1))")};
    // The id fills both the key and the day, so row 1 has 2020-01-01 and row 3 has 2020-01-03; the
    // '0%1' pattern holds only for single-digit ids.
    for (int id = 1; id <= 3; ++id)
        schema << QStringLiteral("INSERT INTO T VALUES (%1, '2020-01-0%1', '2020-01-05 09:05:00', '10:30:00', 0, FALSE, 'A')")
                      .arg(id);
    // A failure in initTestCase skips every test function, with the fixture's error as the
    // message.
    QVERIFY2(m_rig.createDatabase(schema), qPrintable(m_rig.error()));
    m_db = m_rig.db();
}

void TestKVRXDBGridEditors::init()
{
    m_rig.createWindow();
    m_window = m_rig.window();
    m_window->resize(700, 300);
    m_query = m_rig.query();
    m_grid = m_rig.grid();
}

// Runs after each test function, so the next init builds a new window and grid from the reset
// fixture.
void TestKVRXDBGridEditors::cleanup() { m_rig.reset(); }

void TestKVRXDBGridEditors::openGrid()
{
    // The column order is relied on: Tab from TARIH lands on ZAMAN, Return in SAAT lands on
    // BAYRAK, and Tab from BAYRAK lands on EVET.
    QVERIFY(m_rig.openGrid(QStringLiteral("SELECT ID, TARIH, ZAMAN, SAAT, BAYRAK, EVET, DURUM FROM T ORDER BY ID")));
    QVERIFY(kvFocus(m_grid));
}

void TestKVRXDBGridEditors::focusCell(int row, const QString &field)
{
    // Changing the current index moves the record and makes the grid place the editor for that
    // field, which the tests check right after the call.
    m_grid->setCurrentIndex(m_grid->model()->index(row, columnOf(field)));
}

QRect TestKVRXDBGridEditors::cellRect(int row, const QString &field) const
{
    // visualRect is relative to the viewport; adding the viewport's offset inside the grid gives
    // the rectangle in grid coordinates, the space in which the editors' pos() and geometry() are
    // compared.
    return m_grid->visualRect(m_grid->model()->index(row, columnOf(field)))
        .translated(m_grid->viewport()->geometry().topLeft());
}

void TestKVRXDBGridEditors::dateEditorSitsOverTheCell()
{
    openGrid();
    // Row 1 is ID 2, whose TARIH is 2020-01-02, as checked below.
    focusCell(1, QStringLiteral("TARIH"));
    TKvDGDateEdit *editor = m_grid->DateEditor();
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->DataField(), QStringLiteral("TARIH"));
    const QRect cell = cellRect(1, QStringLiteral("TARIH"));
    QCOMPARE(editor->pos(), cell.topLeft());
    QCOMPARE(editor->width(), cell.width());
    QCOMPARE(kvValueToDate(editor->Date()), QDate(2020, 1, 2));
    // A wider column carries the editor along.
    m_grid->setColumnWidth(columnOf(QStringLiteral("TARIH")), cell.width() + 30);
    QCOMPARE(editor->width(), cellRect(1, QStringLiteral("TARIH")).width());
    // Makes sure the editor really grew, so the equality above does not merely repeat the old
    // width.
    QVERIFY(editor->width() > cell.width());
    // ID is an integer field, so moving there hides the date editor.
    focusCell(1, QStringLiteral("ID"));
    QVERIFY(editor->isHidden());
}

// A join whose tables both have TARIH: the editor of the second TARIH column shows and writes
// that field, not the first one of the name.
void TestKVRXDBGridEditors::editorOfTheSecondOfTwoFieldsOfOneName()
{
    // The join pairs A.ID with B.ID one higher and yields two rows; row 0 has A.TARIH 2020-01-01
    // and B.TARIH 2020-01-02.
    QVERIFY(m_rig.openGrid(QStringLiteral("SELECT A.ID, A.TARIH, B.TARIH FROM T A JOIN T B ON B.ID = A.ID + 1 ORDER BY A.ID")));
    QVERIFY(kvFocus(m_grid));
    m_grid->setCurrentIndex(m_grid->model()->index(0, 2));
    TKvDGDateEdit *editor = m_grid->DateEditor();
    QVERIFY(editor->isVisible());
    // The field object itself is compared, so the editor is bound to the column's own field, not
    // to a lookup by name.
    QCOMPARE(editor->DataLink()->Field(), m_query->Fields(2));
    QCOMPARE(kvValueToDate(editor->Date()), QDate(2020, 1, 2));
    QVERIFY(kvFocus(editor));
    // The query is put into edit before the date is set; clearedDateWritesAnEmptyField shows that
    // leaving the editor in browse state writes nothing.
    m_query->Edit();
    editor->SetDate(kvDateToValue(QDate(2021, 3, 4)));
    // Moving focus back to the grid takes it away from the editor, and that is what writes the
    // date into the field.
    QVERIFY(kvFocus(m_grid));
    QCOMPARE(m_query->Fields(2)->AsDateTime().date(), QDate(2021, 3, 4));
    QCOMPARE(m_query->Fields(1)->AsDateTime().date(), QDate(2020, 1, 1));
    // Cancel discards the change, so the table still holds its original data for the tests that
    // follow.
    m_query->Cancel();
    // The first TARIH column's editor is bound to the first field again.
    m_grid->setCurrentIndex(m_grid->model()->index(0, 1));
    QCOMPARE(editor->DataLink()->Field(), m_query->Fields(1));
    QCOMPARE(kvValueToDate(editor->Date()), QDate(2020, 1, 1));
}

void TestKVRXDBGridEditors::timeStampEditor_data()
{
    // The drop-down row count and membership in the time-stamp list together choose the editor for
    // the TIMESTAMP column ZAMAN: 7 rows alone gives the date editor, 99 rows gives the time
    // editor whether listed or not, and listing with 7 rows gives neither.
    QTest::addColumn<int>("dropDownRows");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("time");
    QTest::newRow("default rows: date editor") << 7 << false << true << false;
    QTest::newRow("99 rows: time editor") << 99 << false << false << true;
    QTest::newRow("listed: none") << 7 << true << false << false;
    QTest::newRow("listed with 99 rows: time editor") << 99 << true << false << true;
}

void TestKVRXDBGridEditors::timeStampEditor()
{
    QFETCH(int, dropDownRows);
    QFETCH(bool, listed);
    QFETCH(bool, date);
    QFETCH(bool, time);
    // Both settings are made before openGrid opens the query.
    m_grid->SetColumnDropDownRows(QStringLiteral("ZAMAN"), dropDownRows);
    if (listed)
        m_grid->SetTStampControlsList({QStringLiteral("ZAMAN")});
    openGrid();
    focusCell(0, QStringLiteral("ZAMAN"));
    QCOMPARE(m_grid->DateEditor()->isVisible(), date);
    QCOMPARE(m_grid->TimeEditor()->isVisible(), time);
    if (time)
        QCOMPARE(m_grid->TimeEditor()->pos(), cellRect(0, QStringLiteral("ZAMAN")).topLeft());
}

void TestKVRXDBGridEditors::readOnlyGridPlacesNoEditor()
{
    m_grid->SetReadOnly(true);
    openGrid();
    focusCell(0, QStringLiteral("TARIH"));
    QVERIFY(m_grid->DateEditor()->isHidden());
    m_grid->SetReadOnly(false);
    // With read-only cleared and the options set to 0, the SAAT time editor stays hidden as well.
    m_grid->SetOptions(0);
    focusCell(0, QStringLiteral("SAAT"));
    QVERIFY(m_grid->TimeEditor()->isHidden());
}

void TestKVRXDBGridEditors::checkBoxWritesItsValues_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("unchecked");
    QTest::addColumn<QString>("stored");
    // The values the box writes follow the field type: "1"/"0" for SMALLINT and "True"/"False" for
    // BOOLEAN, whose AsString is compared lower-cased as "true".
    QTest::newRow("integer flag") << "BAYRAK" << "1" << "0" << "1";
    QTest::newRow("boolean") << "EVET" << "True" << "False" << "true";
}

void TestKVRXDBGridEditors::checkBoxWritesItsValues()
{
    QFETCH(QString, field);
    QFETCH(QString, checked);
    QFETCH(QString, unchecked);
    QFETCH(QString, stored);
    // Only the fields in this list get the check box as their editor.
    m_grid->SetBoolControlsList({field});
    openGrid();
    focusCell(0, field);
    TKvDGCheckBox *box = m_grid->CheckEditor();
    QVERIFY(box->isVisible());
    QCOMPARE(box->ValueChecked(), checked);
    QCOMPARE(box->ValueUnchecked(), unchecked);
    const QRect cell = cellRect(0, field);
    // The box has the cell's size and is shifted 2 pixels right and 2 pixels down.
    QCOMPARE(box->geometry(), cell.translated(2, 2));
    QVERIFY(!box->isChecked());
    // The click puts the query into edit and writes the checked value into the field.
    box->click();
    QCOMPARE(m_query->State(), dsEdit);
    QCOMPARE(m_query->FieldByName(field)->AsString().toLower(), stored);
    m_query->Post();
    // The literal in the WHERE clause depends on the column type: TRUE for the BOOLEAN column and
    // 1 for the SMALLINT column.
    QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("T"),
                               QStringLiteral("WHERE ID=1 AND %1=%2").arg(field, field == QLatin1String("EVET") ? QStringLiteral("TRUE") : QStringLiteral("1"))),
             1);
    // After Post the next click puts the record back into edit and writes the unchecked value,
    // which is not posted.
    box->click();
    QCOMPARE(m_query->FieldByName(field)->AsString().toLower(), field == QLatin1String("EVET") ? QStringLiteral("false") : QStringLiteral("0"));
}

void TestKVRXDBGridEditors::checkBoxKeys()
{
    m_grid->SetBoolControlsList({QStringLiteral("BAYRAK")});
    openGrid();
    focusCell(0, QStringLiteral("BAYRAK"));
    TKvDGCheckBox *box = m_grid->CheckEditor();
    QVERIFY(kvFocus(box));
    // Right stays with the box, while Down is handed to the grid, which moves to the second record
    // (RecNo counts from 1).
    QTest::keyClick(box, Qt::Key_Right); // kept by the box
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(m_query->RecNo(), 2);
    // A space typed in the grid on the cell clicks the box.
    QTest::keyClick(m_grid, Qt::Key_Space, Qt::NoModifier);
    QVERIFY(box->isChecked());
    QCOMPARE(m_query->FieldByName(QStringLiteral("BAYRAK"))->AsInteger(), 1);
    QVERIFY(kvFocus(box));
    // Tab moves the grid to the next column, EVET; EVET is not in the list, so no check box shows
    // there.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(m_grid->currentIndex().column(), columnOf(QStringLiteral("EVET")));
    QVERIFY(box->isHidden());
}

void TestKVRXDBGridEditors::caption2_data()
{
    QTest::addColumn<QString>("caption2");
    QTest::addColumn<QString>("whenChecked");
    QTest::addColumn<QString>("whenUnchecked");
    QTest::newRow("two captions") << QStringLiteral("Açık;Kapalı") << QStringLiteral("Açık") << QStringLiteral("Kapalı");
    // Without a semicolon the box keeps the text it already had, "Sabit", in both states.
    QTest::newRow("no semicolon") << QStringLiteral("Durum") << QStringLiteral("Sabit") << QStringLiteral("Sabit");
}

void TestKVRXDBGridEditors::caption2()
{
    QFETCH(QString, caption2);
    QFETCH(QString, whenChecked);
    QFETCH(QString, whenUnchecked);
    // The box is used on its own, with no grid opened, and starts unchecked, so the first click
    // checks it.
    TKvDGCheckBox *box = m_grid->CheckEditor();
    box->setText(QStringLiteral("Sabit"));
    box->SetCaption2(caption2);
    QCOMPARE(box->property("Caption2").toString(), caption2);
    box->show();
    box->click();
    QCOMPARE(box->text(), whenChecked);
    box->click();
    QCOMPARE(box->text(), whenUnchecked);
}

void TestKVRXDBGridEditors::comboListsTextsAndStoresCodes()
{
    // Entries are written "FIELD=text|code|text|code": the texts fill the list and the codes are
    // what is stored, so 'A' in row 0 selects index 0.
    m_grid->SetKv_ComboList({QStringLiteral("DURUM=Açık|A|Kapalı|K")});
    openGrid();
    focusCell(0, QStringLiteral("DURUM"));
    TKvDGComboBox *combo = m_grid->ComboEditor();
    QVERIFY(combo->isVisible());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Açık"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Kapalı"));
    QCOMPARE(combo->Values(), (QStringList{QStringLiteral("A"), QStringLiteral("K")}));
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(combo->pos(), cellRect(0, QStringLiteral("DURUM")).topLeft());
    // Emitting activated selects the second item as a user choice would, which puts the query into
    // edit and writes its code K.
    emit combo->activated(1);
    QCOMPARE(m_query->State(), dsEdit);
    QCOMPARE(m_query->FieldByName(QStringLiteral("DURUM"))->AsString(), QStringLiteral("K"));
    // Moving the grid posts the choice.
    focusCell(2, QStringLiteral("DURUM"));
    // Row 0 is ID 1, and moving to row 2 posted its new code.
    QCOMPARE(kvtest::countRows(m_db->connection(), QStringLiteral("T"), QStringLiteral("WHERE ID=1 AND DURUM='K'")), 1);
}

void TestKVRXDBGridEditors::comboKeys()
{
    m_grid->SetKv_ComboList({QStringLiteral("DURUM=Açık|A|Kapalı|K")});
    openGrid();
    focusCell(0, QStringLiteral("DURUM"));
    TKvDGComboBox *combo = m_grid->ComboEditor();
    QVERIFY(kvFocus(combo));
    // Down on the closed list is handed to the grid, which moves to the next record and takes
    // focus back.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(m_query->RecNo(), 2);
    QCOMPARE(m_grid->currentIndex().row(), 1);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(combo->currentIndex(), 0); // the closed list did not change the choice
    QVERIFY(kvFocus(combo));
    // Alt+Down opens the list instead, and the record stays where it was.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(combo->view()->isVisible());
    combo->hidePopup();
    QCOMPARE(m_query->RecNo(), 2);
    QVERIFY(kvFocus(combo));
    // The expected column is the one after DURUM, or 0 when DURUM is the last column.
    QTest::keyClick(combo, Qt::Key_Return);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(m_grid->currentIndex().column(), columnOf(QStringLiteral("DURUM")) + 1 < m_grid->model()->columnCount()
                                                   ? columnOf(QStringLiteral("DURUM")) + 1
                                                   : 0);
}

void TestKVRXDBGridEditors::tabInTheDateEditorWritesAndMovesOn()
{
    openGrid();
    focusCell(0, QStringLiteral("TARIH"));
    TKvDGDateEdit *editor = m_grid->DateEditor();
    QVERIFY(kvFocus(editor));
    // Edit is needed for the date to be written when Tab leaves the editor.
    m_query->Edit();
    editor->SetDate(kvDateToValue(QDate(2021, 3, 4)));
    // Tab writes the date and moves the grid to ZAMAN, the next column in openGrid's SELECT.
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(m_query->FieldByName(QStringLiteral("TARIH"))->AsDateTime().date(), QDate(2021, 3, 4));
    QCOMPARE(m_grid->currentIndex().column(), columnOf(QStringLiteral("ZAMAN")));
    QVERIFY(m_grid->hasFocus());
    // The next column is a time stamp: the same editor now sits on it.
    QCOMPARE(editor->DataField(), QStringLiteral("ZAMAN"));
    QCOMPARE(editor->pos(), cellRect(0, QStringLiteral("ZAMAN")).topLeft());
}

void TestKVRXDBGridEditors::clearedDateWritesAnEmptyField()
{
    openGrid();
    // ZAMAN starts at 2020-01-05 09:05 in every row.
    focusCell(0, QStringLiteral("ZAMAN"));
    TKvDGDateEdit *editor = m_grid->DateEditor();
    QVERIFY(kvFocus(editor));
    m_query->Edit();
    editor->SetDate(kvDateToValue(QDate(2022, 6, 7)));
    QVERIFY(kvFocus(m_grid));
    // The time of day the field held stays.
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), QDateTime(QDate(2022, 6, 7), QTime(9, 5)));
    QVERIFY(kvFocus(editor));
    // A date of 0 clears the editor, and leaving it writes a null field.
    editor->SetDate(0);
    QVERIFY(kvFocus(m_grid));
    QVERIFY(m_query->FieldByName(QStringLiteral("ZAMAN"))->IsNull());
    // Outside edit state leaving writes nothing.
    m_query->Cancel();
    QVERIFY(kvFocus(editor));
    editor->SetDate(0);
    QVERIFY(kvFocus(m_grid));
    QCOMPARE(m_query->State(), dsBrowse);
    // The cleared date written earlier was cancelled, so the field is back to 2020-01-05 09:05,
    // and leaving in browse state left it untouched.
    QVERIFY(!m_query->FieldByName(QStringLiteral("ZAMAN"))->IsNull());
}

void TestKVRXDBGridEditors::enterAndArrowsInTheTimeEditor()
{
    openGrid();
    focusCell(0, QStringLiteral("SAAT"));
    TKvDGTimeEdit *editor = m_grid->TimeEditor();
    QVERIFY(editor->isVisible());
    QVERIFY(kvFocus(editor));
    // Down is handed to the grid and moves to the next row.
    QTest::keyClick(editor, Qt::Key_Down);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(m_grid->currentIndex().row(), 1);
    QVERIFY(kvFocus(editor));
    // Return moves the grid to the next column, BAYRAK.
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(m_grid->hasFocus());
    QCOMPARE(m_grid->currentIndex().column(), columnOf(QStringLiteral("BAYRAK")));
}

void TestKVRXDBGridEditors::detailGrids()
{
    // The collection is a child of the grid, as the parent check shows.
    TDetailGrids *details = m_grid->KV_DetailGrid();
    QVERIFY(details);
    QCOMPARE(details->parent(), m_grid);
    auto *sub = new TKVRXDBGrid(m_window);
    auto *detail = new TKVRXDBGrid(m_window);
    // Items are added in order; an item whose type is not set has dgtDetail, as the second item
    // shows.
    TDetailGrid *first = details->Add();
    first->SetGrid(sub);
    first->SetGridType(dgtSubTotal);
    TDetailGrid *second = details->Add();
    second->SetGrid(detail);
    QCOMPARE(second->GridType(), dgtDetail);
    QCOMPARE(first->property("GridType").toInt(), int(dgtSubTotal));
    QCOMPARE(second->property("Grid").value<TKVRXDBGrid *>(), detail);
    // The display name is "Item" followed by the item's index in the collection.
    QCOMPARE(second->GetDisplayName(), QStringLiteral("Item 1"));
    QCOMPARE(details->Grids(dgtSubTotal), QList<TKVRXDBGrid *>{sub});
    // Deleting a grid clears the pointer in its item, and Grids() then leaves that item out.
    delete sub;
    QCOMPARE(first->Grid(), nullptr);
    QVERIFY(details->Grids(dgtSubTotal).isEmpty());
    // After the first item is removed, the remaining item's display name follows its new index, 0.
    details->Delete(0);
    QCOMPARE(details->Count(), 1);
    QCOMPARE(details->Items(0)->GetDisplayName(), QStringLiteral("Item 0"));
    QCOMPARE(details->Items(0)->Grid(), detail);
}

// Creates the application object the widgets need and runs every private slot in order.
QTEST_MAIN(TestKVRXDBGridEditors)
#include "tst_KVRXDBGridEditors.moc"
