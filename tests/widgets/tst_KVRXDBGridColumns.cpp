// The data grid's columns over a memory data set: fixed columns that stay while the others
// scroll, titles, alignment, pick lists, read-only columns, combo lists, the Enter key, and the
// data set's close handlers when several grids show it.
#include "GridFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KVRXDBGridLayout.h"
#include "KvDataSet.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

// Each test gets a new shown window whose grid is bound to a memory data set of 20 records and
// seven fields; the window is small enough that the grid scrolls both ways.
class TestGridColumns : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fixedColumnsStayInPlace_data();
    void fixedColumnsStayInPlace();
    void fixedColumnsFollowWidthsMovesAndSize();
    void noFixedColumnsNoFrozenView();
    void currentCellIsNeverUnderTheFixedColumns();
    void fixedCellIsEditedWhereItIsSeen();
    void titleFontAndColours();
    void titleDragMovesTheColumn();
    void cellAlignment_data();
    void cellAlignment();
    void pickList_data();
    void pickList();
    void readOnlyColumn_data();
    void readOnlyColumn();
    void comboListPairsTextsAndValues_data();
    void comboListPairsTextsAndValues();
    void enterMovesOn_data();
    void enterMovesOn();
    void enterOnACheckBoxCellFocusesIt();
    void closeHandlersOfTwoGrids_data();
    void closeHandlersOfTwoGrids();
    void closeHandlerFollowsTheDataSet();
    void dataSetGoesBeforeItsGrids();

private:
    // Columns of the fields named, in that order.
    static QList<TKvGridColumn> columns(const QStringList &names);
    // A grid in the window over the memory data set, loaded, that builds a multi-select
    // filter on T.ID; owned by the window.
    TKVRXDBGrid *loadedGrid(TKVRXDBGrid *grid = nullptr);
    // Adds whole rows to a grid's selection, keeping what was selected.
    static void selectRows(TKVRXDBGrid *grid, const QList<int> &rows);
    // Model index of a cell of the main grid, row first.
    QModelIndex cell(int row, int column) const { return m_grid->model()->index(row, column); }
    // The left and right edges of the dark (text) pixels of a cell as drawn.
    QPair<int, int> inkOf(int row, int column);

    kvtest::GridFixture m_rig;
    KvTestWindow *m_window = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
    TKvDataSet *m_data = nullptr;
    // Field names in the data set's order; the grid's default columns follow it, so its size is
    // the column count.
    const QStringList m_fields{"ID", "AD", "KOD", "TARIH", "TUTAR", "ACIK", "ACIKLAMA"};
};

void TestGridColumns::init()
{
    // Data::None: no query is made; the memory data set below is bound instead.
    m_rig.createWindow(nullptr, kvtest::GridFixture::Data::None);
    m_window = m_rig.window();
    // At 420 by 240 some columns and rows are off-screen, which the scrolling tests need.
    m_window->resize(420, 240);
    QList<QVariantList> rows;
    // Record i holds ID i and AD "Ad i", so row r holds ID r+1; KOD is "A" and ACIK "1" in every
    // record.
    for (int i = 1; i <= 20; ++i)
        rows << QVariantList{i, QStringLiteral("Ad %1").arg(i), QStringLiteral("A"), QDate(2020, 1, i), 1.5 * i,
                             QStringLiteral("1"), QStringLiteral("x")};
    m_data = m_rig.memoryData({{"ID", ftInteger},
                               {"AD", ftString, 20},
                               {"KOD", ftString, 10},
                               {"TARIH", ftDate},
                               {"TUTAR", ftFloat},
                               {"ACIK", ftString, 1},
                               {"ACIKLAMA", ftString, 40}},
                              rows);
    // The origin T.ID is the name the multi-select filter gives the column.
    m_data->FieldByName(QStringLiteral("ID"))->SetOrigin(QStringLiteral("T.ID"));
    m_grid = m_rig.grid();
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_rig.bind(m_data);
    // Tests read geometry and grab pixels, so the window is shown and active first.
    QVERIFY(m_window->showActive());
}

void TestGridColumns::cleanup() { m_rig.reset(); }

QList<TKvGridColumn> TestGridColumns::columns(const QStringList &names)
{
    // Columns with only FieldName set; title, width, alignment and the rest keep their defaults.
    QList<TKvGridColumn> list;
    for (const QString &name : names) {
        TKvGridColumn c;
        c.FieldName = name;
        list << c;
    }
    return list;
}

TKVRXDBGrid *TestGridColumns::loadedGrid(TKVRXDBGrid *grid)
{
    // Without a grid a second one is made in the window's layout on the same data set; the grid
    // from init is already bound, so it is only set up and loaded.
    if (!grid) {
        grid = new TKVRXDBGrid(m_window);
        m_window->layout()->addWidget(grid);
        grid->SetDataSource(m_data);
    }
    grid->SetF_FieldOrigin(QStringLiteral("T.ID"));
    grid->SetOptions(dgEditing | dgMultiSelect);
    grid->Loaded();
    return grid;
}

void TestGridColumns::selectRows(TKVRXDBGrid *grid, const QList<int> &rows)
{
    for (int row : rows)
        grid->selectionModel()->select(grid->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QPair<int, int> TestGridColumns::inkOf(int row, int column)
{
    // Scans inside the cell, one pixel in from each edge, for pixels darker than grey 110.
    const QRect rect = m_grid->visualRect(cell(row, column));
    const QImage image = m_grid->viewport()->grab().toImage();
    // left starts at the right edge and right at the left edge, so every dark pixel pulls them
    // inward.
    int left = rect.right();
    int right = rect.left();
    for (int x = rect.left() + 1; x < rect.right(); ++x)
        for (int y = rect.top() + 1; y < rect.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 110) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    // Gives the blank width on each side: for a cell from x=100 to x=339 with ink from x=110 to
    // x=200, this returns (10, 139).
    return {left - rect.left(), rect.right() - right};
}

// ---- fixed columns ------------------------------------------------------------------------------

void TestGridColumns::fixedColumnsStayInPlace_data()
{
    QTest::addColumn<int>("fixed");
    QTest::newRow("one") << 1;
    QTest::newRow("two") << 2;
}

void TestGridColumns::fixedColumnsStayInPlace()
{
    QFETCH(int, fixed);
    m_grid->SetFixedCols(fixed);
    // SetFixedCols creates the frozen view, a second table laid over the grid's left side.
    QTableView *frozen = m_grid->FrozenView();
    QVERIFY(frozen);
    QVERIFY(frozen->isVisible());
    // It shares the grid's model and selection model, so the same rows are current and selected in
    // both.
    QCOMPARE(frozen->model(), m_grid->model());
    QCOMPARE(frozen->selectionModel(), m_grid->selectionModel());
    int width = 0;
    for (int column = 0; column < m_fields.size(); ++column) {
        // The frozen view hides every column at or after the fixed count, and its width is the sum
        // of the fixed columns' widths.
        QCOMPARE(frozen->isColumnHidden(column), column >= fixed);
        if (column < fixed)
            width += m_grid->columnWidth(column);
    }
    QCOMPARE(frozen->width(), width);
    // Where the grid's cells begin, whatever the grid scrolled to.
    const auto origin = [&] { return m_grid->viewport()->mapFrom(m_grid, frozen->viewport()->mapTo(m_grid, QPoint())); };
    // origin maps the frozen viewport's top-left into the grid's viewport; (0,0) means the fixed
    // cells cover the start of the grid's cells.
    QCOMPARE(origin(), QPoint(0, 0));
    QScrollBar *sideways = m_grid->horizontalScrollBar();
    QVERIFY(sideways->maximum() > 0);
    sideways->setValue(sideways->maximum());
    // Scrolled fully right, the grid's own column 0 lies left of its viewport, while the frozen
    // view still shows it at 0.
    QVERIFY(m_grid->columnViewportPosition(0) < 0);
    QCOMPARE(origin(), QPoint(0, 0));
    QCOMPARE(frozen->columnViewportPosition(0), 0);
    // Up and down the fixed columns scroll with the grid.
    QScrollBar *down = m_grid->verticalScrollBar();
    QVERIFY(down->maximum() > 0);
    // The frozen view's vertical bar follows the grid's, so row 19 sits at the same height in
    // both.
    down->setValue(down->maximum());
    QCOMPARE(frozen->verticalScrollBar()->value(), down->value());
    QCOMPARE(frozen->rowViewportPosition(19), m_grid->rowViewportPosition(19));
    QCOMPARE(origin(), QPoint(0, 0));
}

void TestGridColumns::fixedColumnsFollowWidthsMovesAndSize()
{
    m_grid->SetFixedCols(1);
    QTableView *frozen = m_grid->FrozenView();
    // Widths follow both ways: a resize in the grid reaches the frozen column and the frozen
    // view's width, and a drag in the frozen title reaches the grid.
    m_grid->horizontalHeader()->resizeSection(0, 150);
    QCOMPARE(frozen->columnWidth(0), 150);
    QCOMPARE(frozen->width(), 150);
    frozen->horizontalHeader()->resizeSection(0, 80); // a drag in the fixed column's title
    QCOMPARE(m_grid->columnWidth(0), 80);
    QCOMPARE(frozen->width(), 80);
    // Moving logical column 2 (KOD) to visual position 0 makes it the fixed column: the frozen
    // view shows only column 2, first in its own header too.
    m_grid->horizontalHeader()->moveSection(2, 0); // KOD becomes the first column
    QVERIFY(!frozen->isColumnHidden(2));
    QVERIFY(frozen->isColumnHidden(0));
    QCOMPARE(frozen->width(), m_grid->columnWidth(2));
    QCOMPARE(frozen->horizontalHeader()->visualIndex(2), 0);
    // New columns: the first in the grid's order is the fixed one.
    m_grid->SetColumns(columns({"AD", "ID", "KOD", "TARIH", "TUTAR", "ACIK"}));
    // With new columns, the fixed one is whichever column the grid's header shows first.
    const int first = m_grid->horizontalHeader()->logicalIndex(0);
    for (int column = 0; column < 6; ++column)
        QCOMPARE(frozen->isColumnHidden(column), column != first);
    QCOMPARE(frozen->width(), m_grid->columnWidth(first));
    // The window's size: the fixed column reaches down to the grid's last visible row.
    m_window->resize(520, 330);
    // After a resize the frozen view is laid out again; QTRY waits for its bottom to reach the
    // grid viewport's. It starts at the header's top with a header of the same height.
    QTRY_COMPARE(frozen->geometry().bottom(), m_grid->viewport()->geometry().bottom());
    QCOMPARE(frozen->horizontalHeader()->height(), m_grid->horizontalHeader()->height());
    QCOMPARE(frozen->y(), m_grid->horizontalHeader()->y());
}

void TestGridColumns::noFixedColumnsNoFrozenView()
{
    // There is no frozen view until fixed columns are asked for; scrolling goes by item without
    // them and by pixel with them.
    QCOMPARE(m_grid->FrozenView(), nullptr);
    QCOMPARE(m_grid->horizontalScrollMode(), QAbstractItemView::ScrollPerItem);
    m_grid->SetFixedCols(2);
    QCOMPARE(m_grid->horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
    // A negative count is stored as 0; the frozen view stays but is hidden, and scrolling goes
    // back to per item.
    m_grid->SetFixedCols(-3);
    QCOMPARE(m_grid->FixedCols(), 0);
    QVERIFY(m_grid->FrozenView()->isHidden());
    QCOMPARE(m_grid->horizontalScrollMode(), QAbstractItemView::ScrollPerItem);
    // More fixed columns than there are: all of them (the grid keeps the number asked for).
    m_grid->SetColumns(columns({"ID", "AD"}));
    // 5 fixed columns over only two are kept as 5, and both columns show in the frozen view.
    m_grid->SetFixedCols(5);
    QCOMPARE(m_grid->FixedCols(), 5);
    QVERIFY(!m_grid->FrozenView()->isColumnHidden(1));
}

void TestGridColumns::currentCellIsNeverUnderTheFixedColumns()
{
    // Columns 0 and 1 are fixed.
    m_grid->SetFixedCols(2);
    QTableView *frozen = m_grid->FrozenView();
    QVERIFY(kvFocus(m_grid));
    // Column 6 is off-screen, so making it current scrolls right.
    m_grid->setCurrentIndex(cell(0, 6));
    QVERIFY(m_grid->horizontalScrollBar()->value() > 0);
    m_grid->setCurrentIndex(cell(0, 2)); // back to the first scrolling column: just right of them
    QCOMPARE(m_grid->columnViewportPosition(2), frozen->width());
    m_grid->setCurrentIndex(cell(0, 6));
    const int scrolled = m_grid->horizontalScrollBar()->value();
    QTest::keyClick(m_grid, Qt::Key_Home); // to a fixed column: nothing scrolls sideways
    QCOMPARE(m_grid->currentIndex().column(), 0);
    QCOMPARE(m_grid->horizontalScrollBar()->value(), scrolled);
    // Two steps right from column 0 reach column 2, which is again placed at the frozen view's
    // edge.
    QTest::keyClick(m_grid, Qt::Key_Right);
    QTest::keyClick(m_grid, Qt::Key_Right);
    QCOMPARE(m_grid->currentIndex().column(), 2);
    QCOMPARE(m_grid->columnViewportPosition(2), frozen->width());
}

void TestGridColumns::fixedCellIsEditedWhereItIsSeen()
{
    // TARIH comes first, so column 0 is a date; with two fixed, TARIH and ID are the fixed
    // columns.
    m_grid->SetColumns(columns({"TARIH", "ID", "AD", "KOD", "TUTAR", "ACIK", "ACIKLAMA"}));
    m_grid->SetFixedCols(2);
    QTableView *frozen = m_grid->FrozenView();
    QVERIFY(kvFocus(m_grid));
    // Scrolled fully right, the grid's own copies of columns 0 and 1 are off-screen and only the
    // frozen ones are seen.
    m_grid->horizontalScrollBar()->setValue(m_grid->horizontalScrollBar()->maximum());
    // The in-grid date editor lies over the fixed date cell.
    m_grid->setCurrentIndex(cell(2, 0));
    QVERIFY(m_grid->DateEditor()->isVisible());
    // The cell as the frozen view shows it, mapped into grid coordinates; the date editor must
    // match its top-left and width.
    const QRect seen(frozen->viewport()->mapTo(m_grid, frozen->visualRect(cell(2, 0)).topLeft()),
                     frozen->visualRect(cell(2, 0)).size());
    QCOMPARE(m_grid->DateEditor()->geometry().topLeft(), seen.topLeft());
    QCOMPARE(m_grid->DateEditor()->width(), seen.width());
    // The cell's own editor opens in the fixed column.
    m_grid->setCurrentIndex(cell(2, 1));
    // Column 1 is ID, a plain field, so typing opens a line editor.
    QTest::keyClick(m_grid, Qt::Key_7);
    // The editor is a child of the frozen viewport and not of the grid's, so it opens where the
    // cell is seen.
    auto *editor = frozen->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(!m_grid->viewport()->findChild<QLineEdit *>());
    QVERIFY(m_grid->EditorMode());
    QCOMPARE(editor->text(), QStringLiteral("7"));
    // A second 7 after the first gives 77; Return writes it and gives the focus back to the grid.
    QTest::keyClick(editor, Qt::Key_7);
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(cell(2, 1).data().toString(), QStringLiteral("77"));
    QTRY_VERIFY(m_grid->hasFocus());
    QVERIFY(!m_grid->EditorMode());
    // A click on a fixed cell moves the grid there.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, frozen->visualRect(cell(4, 0)).center());
    // A click on the frozen view moves the grid's current cell and the data set (row 4, record 5),
    // and the focus stays with the grid.
    QCOMPARE(m_grid->currentIndex(), cell(4, 0));
    QCOMPARE(m_data->RecNo(), 5);
    QVERIFY(m_grid->hasFocus());
}

// ---- titles, alignment, pick lists ----------------------------------------------------------------

void TestGridColumns::titleDragMovesTheColumn()
{
    QHeaderView *header = m_grid->horizontalHeader();
    // Moving titles is off by default; setProperty returns true because the grid declares the
    // property.
    QVERIFY(!m_grid->TitleButtonAllowMove());
    QVERIFY(!header->sectionsMovable());
    QVERIFY(m_grid->setProperty("TitleButtonAllowMove", true)); // by name, as a form's settings do
    QVERIFY(header->sectionsMovable());
    m_grid->SetColumns(columns({"ID", "AD", "KOD"}));
    header->moveSection(2, 0); // the title of KOD dragged to the front
    QStringList order;
    // CurrentColumns lists the columns in their new order.
    for (const TKvGridColumn &c : m_grid->CurrentColumns())
        order << c.FieldName;
    QCOMPARE(order, (QStringList{"KOD", "ID", "AD"}));
    QCOMPARE(header->logicalIndex(0), 0); // the grid's columns carry the order, not the header
    QCOMPARE(m_grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("KOD"));
    // Turning it off makes the sections fixed again.
    m_grid->SetTitleButtonAllowMove(false);
    QVERIFY(!header->sectionsMovable());
}

void TestGridColumns::titleFontAndColours()
{
    // Only the first column gets its own title font, colours and text; the second keeps the
    // header's defaults.
    QList<TKvGridColumn> list = columns({"ID", "AD"});
    QFont big = m_grid->font();
    big.setPointSize(24);
    big.setBold(true);
    list[0].TitleFont = big;
    list[0].TitleColor = QColor(255, 0, 0);
    list[0].TitleFontColor = QColor(Qt::white);
    list[0].Title = QStringLiteral("WWW");
    m_grid->SetColumns(list);
    QHeaderView *header = m_grid->horizontalHeader();
    // The bigger font makes the header taller; QTRY waits for the layout.
    QTRY_VERIFY(header->height() >= QFontMetrics(big).height());
    const QImage image = header->grab().toImage();
    // Counts the pixels of one title that pass a colour test, two pixels in from each edge of the
    // section and of the header.
    const auto count = [&](int section, const std::function<bool(QColor)> &test) {
        int n = 0;
        const int left = header->sectionViewportPosition(section);
        for (int x = left + 2; x < left + header->sectionSize(section) - 2; ++x)
            for (int y = 2; y < image.height() - 2; ++y)
                n += test(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // The style may lighten the background a little.
    const auto red = [](QColor c) { return c.red() > 200 && c.red() - c.green() > 80 && c.red() - c.blue() > 80; };
    const auto white = [](QColor c) { return c.red() > 220 && c.green() > 220 && c.blue() > 220; };
    QVERIFY(count(0, red) > 100);         // the title's background
    QVERIFY(count(0, white) > 30);        // the title in white
    QCOMPARE(count(1, red), 0);           // the other title keeps the header's look
}

void TestGridColumns::cellAlignment_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("side");
    QTest::newRow("left") << "AD" << int(Qt::AlignLeft) << "left";
    QTest::newRow("right") << "AD" << int(Qt::AlignRight) << "right";
    QTest::newRow("centre") << "AD" << int(Qt::AlignHCenter) << "centre";
    // Alignment 0 leaves it to the field: text to the left, numbers such as TUTAR to the right; a
    // set alignment wins over the field's.
    QTest::newRow("text by the field") << "AD" << 0 << "left";
    QTest::newRow("number by the field") << "TUTAR" << 0 << "right";
    QTest::newRow("number to the left") << "TUTAR" << int(Qt::AlignLeft) << "left";
}

void TestGridColumns::cellAlignment()
{
    QFETCH(QString, field);
    QFETCH(int, alignment);
    QFETCH(QString, side);
    QList<TKvGridColumn> list = columns({"ID", field});
    list[1].Alignment = Qt::Alignment(alignment);
    // A 240-pixel column leaves a wide blank gap on the side away from the text, which the 20 and
    // 120 limits tell apart.
    list[1].Width = 240;
    m_grid->SetColumns(list);
    // Row 0 is current, so row 3, the one measured, is not.
    m_grid->setCurrentIndex(cell(0, 0));
    const auto [left, right] = inkOf(3, 1); // blank pixels left and right of the text
    QVERIFY2(left >= 0 && right >= 0, "no text drawn");
    // Left text needs a small left gap and a large right one, right text the opposite; centred
    // text has gaps within 12 pixels of each other.
    if (side == QLatin1String("left"))
        QVERIFY2(left < 20 && right > 120, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    else if (side == QLatin1String("right"))
        QVERIFY2(right < 20 && left > 120, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
    else
        QVERIFY2(qAbs(left - right) < 12, qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
}

void TestGridColumns::pickList_data()
{
    QTest::addColumn<QStringList>("pickList");
    QTest::addColumn<int>("buttonStyle");
    QTest::addColumn<bool>("dropDown");
    // A drop-down opens only with a pick list and ButtonStyle 0; styles 1 and 2, or an empty list,
    // give the plain line editor.
    QTest::newRow("pick list") << QStringList{"Adet", "Kilogram"} << 0 << true;
    QTest::newRow("pick list, ellipsis button") << QStringList{"Adet", "Kilogram"} << 1 << false;
    QTest::newRow("pick list, no button") << QStringList{"Adet", "Kilogram"} << 2 << false;
    QTest::newRow("no pick list") << QStringList{} << 0 << false;
}

void TestGridColumns::pickList()
{
    QFETCH(QStringList, pickList);
    QFETCH(int, buttonStyle);
    QFETCH(bool, dropDown);
    QList<TKvGridColumn> list = columns({"ID", "AD"});
    list[1].PickList = pickList;
    list[1].ButtonStyle = buttonStyle;
    m_grid->SetColumns(list);
    QVERIFY(kvFocus(m_grid));
    m_grid->setCurrentIndex(cell(1, 1));
    // edit() opens the cell's editor; a pick list comes as a combo box named PickList in the
    // viewport.
    m_grid->edit(cell(1, 1));
    auto *combo = m_grid->viewport()->findChild<QComboBox *>(QStringLiteral("PickList"));
    QCOMPARE(combo != nullptr, dropDown);
    if (!dropDown) {
        QVERIFY(m_grid->viewport()->findChild<QLineEdit *>());
        return;
    }
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    QCOMPARE(items, pickList);
    QCOMPARE(combo->currentText(), QStringLiteral("Ad 2")); // the cell's text, also when not listed
    combo->setCurrentIndex(1);
    QTest::keyClick(combo, Qt::Key_Return); // written, and Enter moves on
    QTRY_COMPARE(cell(1, 1).data().toString(), QStringLiteral("Kilogram"));
    // AD is the last of the two columns, so Enter goes on to row 2, column 0.
    QTRY_COMPARE(m_grid->currentIndex(), cell(2, 0));
}

// ---- read-only columns -----------------------------------------------------------------------------

void TestGridColumns::readOnlyColumn_data()
{
    QTest::addColumn<bool>("fromOlderLayout");
    QTest::newRow("column") << false;
    QTest::newRow("older layout file") << true;
}

void TestGridColumns::readOnlyColumn()
{
    QFETCH(bool, fromOlderLayout);
    // Both ways leave ID editable and make TARIH and AD read-only.
    const QStringList names{"ID", "TARIH", "AD"};
    if (fromOlderLayout) {
        QTemporaryDir dir;
        QByteArray bytes;
        for (const QString &name : names) {
            // One record per field in the older layout format; only ID is left writable.
            kv::gridlayout::OldLayoutRecord record;
            record.FieldName = name;
            record.TitleCaption = name;
            record.ReadOnly = name != QLatin1String("ID");
            bytes += record.toBytes();
        }
        // The file lives in a temporary directory removed when dir goes out of scope, after
        // LoadLayout has read it.
        const QString path = dir.filePath(QStringLiteral("TListeF_Grid1.ini"));
        QVERIFY(writeFile(path, bytes));
        // The columns are set first, and LoadLayout then applies the file's flags to them.
        m_grid->SetColumns(columns(names));
        m_grid->LoadLayout(path);
    } else {
        QList<TKvGridColumn> list = columns(names);
        list[1].ReadOnly = true;
        list[2].ReadOnly = true;
        m_grid->SetColumns(list);
    }
    // Column 2 is AD; its flag is set by either path.
    QCOMPARE(m_grid->Columns().value(2).ReadOnly, true);
    QVERIFY(m_grid->model()->flags(cell(0, 0)) & Qt::ItemIsEditable);
    QVERIFY(m_grid->ColumnEditable(0));
    for (int column : {1, 2}) {
        QVERIFY(!(m_grid->model()->flags(cell(0, column)) & Qt::ItemIsEditable));
        QVERIFY(!m_grid->ColumnEditable(column));
        // setData refuses a read-only column.
        QVERIFY(!m_grid->model()->setData(cell(0, column), QStringLiteral("X")));
    }
    QVERIFY(kvFocus(m_grid));
    m_grid->setCurrentIndex(cell(1, 1)); // a read-only date column gets no date editor
    QVERIFY(m_grid->DateEditor()->isHidden());
    m_grid->setCurrentIndex(cell(1, 2));
    QTest::keyClick(m_grid, Qt::Key_X); // typing opens no editor
    QVERIFY(!m_grid->EditorMode());
    QCOMPARE(m_data->State(), dsBrowse);
    // Row 1 is record 2, whose AD is still "Ad 2".
    QCOMPARE(m_data->FieldByName(QStringLiteral("AD"))->AsString(), QStringLiteral("Ad 2"));
}

// ---- combo lists ------------------------------------------------------------------------------------

void TestGridColumns::comboListPairsTextsAndValues_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("combo");
    // A line is FIELD= followed by text and value pairs split by |: here the texts Açık and Kapalı
    // with values A and K. A text with no value after it, or nothing after =, gives no combo.
    QTest::newRow("texts and values") << "KOD=Açık|A|Kapalı|K" << true;
    QTest::newRow("a text without value") << "KOD=Açık|Kapalı|K" << false;
    QTest::newRow("nothing after =") << "KOD=" << false;
}

void TestGridColumns::comboListPairsTextsAndValues()
{
    QFETCH(QString, line);
    QFETCH(bool, combo);
    // ScriptedDialogs records the message about a bad line instead of showing it.
    ScriptedDialogs dialogs;
    m_grid->SetKv_ComboList({line});
    m_grid->SetColumns(columns({"ID", "KOD"}));
    QVERIFY(kvFocus(m_grid));
    // Column 1 is KOD, the field the line names.
    m_grid->setCurrentIndex(cell(0, 1));
    QCoreApplication::processEvents();
    TKvDGComboBox *box = m_grid->ComboEditor();
    QCOMPARE(box->isVisible(), combo);
    if (combo) {
        // Values holds the codes, itemText the texts shown.
        QCOMPARE(box->Values(), (QStringList{"A", "K"}));
        QCOMPARE(box->itemText(1), QStringLiteral("Kapalı"));
        QVERIFY(dialogs.shown.isEmpty());
        return;
    }
    // A bad line gives one message naming it; coming back to the cell does not show it again.
    QCOMPARE(dialogs.shown.size(), 1); // said once
    QVERIFY(dialogs.shown.first().text.contains(line));
    m_grid->setCurrentIndex(cell(1, 0));
    m_grid->setCurrentIndex(cell(1, 1));
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(!box->isVisible());
    // With no combo the grid's own editor opens with the typed key as its text; QTest types Key_B
    // without Shift as "b".
    QTest::keyClick(m_grid, Qt::Key_B); // the grid's own editor instead
    auto *editor = m_grid->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("b"));
}

// ---- the Enter key -------------------------------------------------------------------------------------

void TestGridColumns::enterMovesOn_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QPoint>("from"); // column, row
    QTest::addColumn<QPoint>("to");
    // Enter goes to the next column of the same record.
    QTest::newRow("to the next column") << false << QPoint(0, 0) << QPoint(1, 0);
    // From column 2, the last, Enter goes to column 0 of the next record.
    QTest::newRow("from the last column to the next record") << false << QPoint(2, 3) << QPoint(0, 4);
    // A read-only grid still moves on.
    QTest::newRow("read-only grid") << true << QPoint(1, 2) << QPoint(2, 2);
}

void TestGridColumns::enterMovesOn()
{
    QFETCH(bool, readOnly);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    m_grid->SetColumns(columns({"ID", "AD", "KOD"}));
    m_grid->SetReadOnly(readOnly);
    QVERIFY(kvFocus(m_grid));
    m_grid->setCurrentIndex(cell(from.y(), from.x()));
    QTest::keyClick(m_grid, Qt::Key_Return);
    QTRY_COMPARE(m_grid->currentIndex(), cell(to.y(), to.x()));
    // The data set follows the row, and no editor is left open.
    QCOMPARE(m_data->RecNo(), to.y() + 1);
    QVERIFY(!m_grid->EditorMode());
}

void TestGridColumns::enterOnACheckBoxCellFocusesIt()
{
    // ACIK is listed as a bool field, so its cell gets the check box editor, which shows the
    // stored "1" checked.
    m_grid->SetBoolControlsList({QStringLiteral("ACIK")});
    m_grid->SetColumns(columns({"ID", "ACIK", "AD"}));
    QVERIFY(kvFocus(m_grid));
    m_grid->setCurrentIndex(cell(0, 1));
    TKvDGCheckBox *check = m_grid->CheckEditor();
    QVERIFY(check->isVisible());
    // Enter on this cell gives the check box the focus and stays on the cell instead of moving on.
    QTest::keyClick(m_grid, Qt::Key_Return);
    QTRY_VERIFY(check->hasFocus());
    QCOMPARE(m_grid->currentIndex(), cell(0, 1));
    QVERIFY(check->isChecked()); // Enter does not click it
}

// ---- the data set's close handlers -------------------------------------------------------------------

void TestGridColumns::closeHandlersOfTwoGrids_data()
{
    QTest::addColumn<bool>("firstGoesFirst");
    // The order in which the two grids are deleted.
    QTest::newRow("the first grid goes first") << true;
    QTest::newRow("the second grid goes first") << false;
}

void TestGridColumns::closeHandlersOfTwoGrids()
{
    QFETCH(bool, firstGoesFirst);
    int userCalls = 0;
    // The application's handler; with two grids on the data set it must still run once per close.
    m_data->BeforeClose = [&](TKvDataSet *) { ++userCalls; };
    // m_grid is already on m_data; loadedGrid() with no argument makes the second grid.
    QPointer<TKVRXDBGrid> first = loadedGrid(m_grid);
    QPointer<TKVRXDBGrid> second = loadedGrid();
    // The first grid selects rows 0 and 2 (IDs 1 and 3), the second row 1 (ID 2); each builds its
    // own filter from the same close.
    selectRows(first, {0, 2});
    selectRows(second, {1});
    m_data->Close();
    QCOMPARE(userCalls, 1);
    QCOMPARE(first->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.ID IN (-1,1,3)"));
    QCOMPARE(second->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.ID IN (-1,2)"));

    // CreateDataSet opens it again, and the appended ID 40 is row 0, as the later filter shows.
    m_data->CreateDataSet();
    m_data->Append();
    m_data->FieldByName(QStringLiteral("ID"))->SetAsInteger(40);
    m_data->Post();
    // Either grid can go first, and the other still gets its close call.
    delete (firstGoesFirst ? first : second).data();
    TKVRXDBGrid *left = firstGoesFirst ? second : first;
    selectRows(left, {0});
    m_data->Close(); // the grid that is left still builds its filter, the application's handler runs
    QCOMPARE(userCalls, 2);
    QCOMPARE(left->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.ID IN (-1,40)"));

    // With both grids gone the data set still has a BeforeClose, and calling it directly reaches
    // the application's lambda.
    delete left;
    m_data->CreateDataSet();
    m_data->Close(); // the data set outlives its grids: its own handler only
    QCOMPARE(userCalls, 3);
    QVERIFY(m_data->BeforeClose);
    m_data->BeforeClose(m_data);
    QCOMPARE(userCalls, 4);
}

void TestGridColumns::closeHandlerFollowsTheDataSet()
{
    int firstCalls = 0;
    int otherCalls = 0;
    m_data->BeforeClose = [&](TKvDataSet *) { ++firstCalls; };
    // m_grid hooks m_data's close.
    loadedGrid(m_grid);
    TKvDataSet *other = m_rig.memoryData({{"ID", ftInteger}}, {{7}, {8}});
    other->FieldByName(QStringLiteral("ID"))->SetOrigin(QStringLiteral("T.ID"));
    other->BeforeClose = [&](TKvDataSet *) { ++otherCalls; };
    // Moving the grid to other gives m_data its own handler back and hooks other's close instead.
    m_grid->SetDataSource(other);
    selectRows(m_grid, {1});
    m_data->Close(); // the old data set has its own handler back
    QCOMPARE(firstCalls, 1);
    // m_data's close reaches only the application's handler, so the grid builds no filter.
    QCOMPARE(m_grid->GetMultiSelectFilter(QString()), QString());
    other->Close();
    QCOMPARE(otherCalls, 1);
    // Row 1 of other holds ID 8.
    QCOMPARE(m_grid->GetMultiSelectFilter(QString()), QStringLiteral(" AND T.ID IN (-1,8)"));
    // After the grid is deleted, each data set closes with its own handler only, counted once more
    // each.
    delete m_grid;
    other->CreateDataSet();
    other->Close();
    QCOMPARE(otherCalls, 2);
    m_data->CreateDataSet();
    m_data->Close();
    QCOMPARE(firstCalls, 2);
}

void TestGridColumns::dataSetGoesBeforeItsGrids()
{
    // Two grids on m_data, each hooked to its close.
    QPointer<TKVRXDBGrid> first = loadedGrid(m_grid);
    QPointer<TKVRXDBGrid> second = loadedGrid();
    // The data set goes while both grids live; the first grid's DataSource is null afterwards, and
    // both grids can still be deleted.
    delete m_data;
    QCOMPARE(first->DataSource(), nullptr);
    delete first.data();
    delete second.data();
}

// QTEST_MAIN gives the program's main; the moc output is included because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestGridColumns)
#include "tst_KVRXDBGridColumns.moc"
