// The grid and field helpers of the general component: columns by field name, grid sizing on
// a real Firebird table, the pick-list keys, the full-screen grid, title clicks in a sort
// selector, the point below the current cell, number precision and choice fields.
#include "HubFixture.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvAdQuery.h"
#include "KvCalcEdit.h"
#include "KvDataSet.h"
#include "KvDualListBoxU.h"
#include "KvTimer.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {
// Builds a grid column from a field name, a visibility and a title. By default the column is
// visible with no title.
TKvGridColumn column(const QString &field, bool visible = true, const QString &title = QString())
{
    TKvGridColumn c;
    c.FieldName = field;
    c.Visible = visible;
    c.Title = title;
    return c;
}

// A hidden column's name gets a "-" suffix: AD hidden followed by ID gives {"AD-", "ID"}. Order
// and visibility can then be checked with one list comparison.
QStringList fieldNames(const QList<TKvGridColumn> &columns)
{
    QStringList names;
    for (const TKvGridColumn &c : columns)
        names << c.FieldName + (c.Visible ? "" : "-");
    return names;
}

// Records the keys posted to the application's objects.
class KeyRecorder : public QObject
{
public:
    // One recorded key event, with the object it was delivered to and its native scan code.
    struct Key {
        QObject *receiver;
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
    };
    QList<Key> keys;

protected:
    // Records key presses and releases for any object. It returns false, so every event still
    // reaches its target.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(event);
            keys.append({watched, event->type(), k->key(), k->modifiers(), k->nativeScanCode()});
        }
        return false;
    }
};
} // namespace

// Each test gets a new window, grid and in-memory data set: ID, AD, the memo SECIM and the float
// TUTAR, with three records. The Firebird tables T, with three rows, and BOS, which is empty, are
// built once for the whole run.
class TestKvGridHelpers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(m_rig.createDatabase(
                     {QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, AD VARCHAR(20))"),
                      QStringLiteral("CREATE TABLE BOS (ID INTEGER NOT NULL PRIMARY KEY)"),
                      QStringLiteral("INSERT INTO T VALUES (1, 'A')"), QStringLiteral("INSERT INTO T VALUES (2, 'B')"),
                      QStringLiteral("INSERT INTO T VALUES (3, 'C')")}),
                 qPrintable(m_rig.error()));
        m_db = m_rig.db();
    }

    void init()
    {
        // A new dialog script for each test. It is deleted in cleanup after the rig has been
        // reset.
        m_dialogs = new ScriptedDialogs;
        m_rig.createWindow(nullptr, kvtest::HubFixture::Data::None);
        m_window = m_rig.window();
        m_window->resize(500, 400);
        m_genel = m_rig.genel();
        // Parented to the window, so the data set goes when the rig resets the window.
        m_memory = new TKvDataSet(m_window);
        m_memory->AddField("ID", ftInteger);
        m_memory->AddField("AD", ftString, 40);
        m_memory->AddField("SECIM", ftMemo);
        m_memory->AddField("TUTAR", ftFloat);
        m_memory->CreateDataSet();
        for (int i = 1; i <= 3; ++i) {
            m_memory->Append();
            m_memory->FieldByName("ID")->SetAsInteger(i);
            m_memory->FieldByName("AD")->SetAsString(QStringLiteral("Ad %1").arg(i));
            m_memory->Post();
        }
        // The first record is current before the grid is bound.
        m_memory->First();
        m_grid = m_rig.grid();
        m_grid->SetDataSource(m_memory);
    }
    void cleanup()
    {
        // The window and the grid go first, then the dialog script.
        m_rig.reset();
        delete m_dialogs;
    }

    void findIndex_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("onlyVisible");
        QTest::addColumn<int>("index");
        QTest::newRow("first match, hidden") << "AD" << false << 0;
        QTest::newRow("later visible match") << "AD" << true << 2;
        QTest::newRow("other field") << "ID" << true << 1;
        QTest::newRow("case counts") << "ad" << false << -1;
        QTest::newRow("missing") << "YOK" << false << -1;
        QTest::newRow("hidden only") << "TUTAR" << true << -1;
    }
    void findIndex()
    {
        QFETCH(QString, field);
        QFETCH(bool, onlyVisible);
        QFETCH(int, index);
        m_grid->SetColumns({column("AD", false), column("ID"), column("AD", true, "Adı"), column("TUTAR", false)});
        QCOMPARE(m_genel->GriddeAlanBulIndex(m_grid, field, onlyVisible), index);
    }

    void findColumn()
    {
        m_grid->SetColumns({column("ID"), column("AD", true, "Adı"), column("AD", true, "İkinci")});
        // The first column named AD is returned, so the title is "Adı" and not "İkinci". A missing
        // name gives an empty optional.
        const auto found = m_genel->GriddeAlanBulCol(m_grid, "AD");
        QVERIFY(found.has_value());
        QCOMPARE(found->Title, QString("Adı"));
        QVERIFY(!m_genel->GriddeAlanBulCol(m_grid, "YOK").has_value());
    }

    void defaultColumnsAreTheFields()
    {
        // With no columns set, the grid's columns follow the data set's fields in order: ID, AD,
        // SECIM, TUTAR. A hidden field's column counts as hidden.
        m_memory->FieldByName("TUTAR")->SetVisible(false);
        QCOMPARE(m_genel->GriddeAlanBulIndex(m_grid, "SECIM", true), 2);
        QCOMPARE(m_genel->GriddeAlanBulIndex(m_grid, "TUTAR", true), -1);
        m_genel->GriddeAlanSakla(m_grid, "AD", false);
        QCOMPARE(fieldNames(m_grid->Columns()), QStringList({"ID", "AD-", "SECIM", "TUTAR-"}));
    }

    void hide_data()
    {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("one field, every column") << QStringList{"AD"} << false << QStringList{"ID", "AD-", "TUTAR", "AD-"};
        QTest::newRow("two fields shown") << QStringList{"AD", "TUTAR"} << true << QStringList{"ID", "AD", "TUTAR", "AD"};
        QTest::newRow("no match") << QStringList{"YOK"} << false << QStringList{"ID", "AD", "TUTAR", "AD-"};
    }
    void hide()
    {
        QFETCH(QStringList, fields);
        QFETCH(bool, visible);
        QFETCH(QStringList, after);
        m_grid->SetColumns({column("ID"), column("AD"), column("TUTAR"), column("AD", false)});
        m_genel->GriddeAlanSaklaA(m_grid, fields, visible);
        QCOMPARE(fieldNames(m_grid->Columns()), after);
    }

    void hideFirstMatchOnly()
    {
        // GriddeAlanSakla changes only the first column of the field. The AD at index 0 becomes
        // visible while the AD at index 2 stays hidden, and an unknown name leaves the columns as
        // they were.
        m_grid->SetColumns({column("AD", false), column("ID"), column("AD", false)});
        m_genel->GriddeAlanSakla(m_grid, "AD", true);
        QCOMPARE(fieldNames(m_grid->Columns()), QStringList({"AD", "ID", "AD-"}));
        m_genel->GriddeAlanSakla(m_grid, "YOK", false);
        QCOMPARE(fieldNames(m_grid->Columns()), QStringList({"AD", "ID", "AD-"}));
    }

    void removeColumns()
    {
        // Every column of each listed field is removed, hidden or not. Five columns become ID and
        // SECIM.
        m_grid->SetColumns({column("AD"), column("ID"), column("AD", false), column("TUTAR"), column("SECIM")});
        m_genel->GriddeAlanSil(m_grid, {"AD", "TUTAR"});
        QCOMPARE(fieldNames(m_grid->Columns()), QStringList({"ID", "SECIM"}));
    }

    void parentHeight_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("forParent");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("rows");
        QTest::newRow("three records") << "T" << false << 0 << 0 << 4;
        QTest::newRow("empty counts two rows") << "BOS" << false << 0 << 0 << 2;
        QTest::newRow("extra") << "T" << false << 7 << -1 << 4;
        QTest::newRow("parent") << "T" << true << 3 << 0 << 4;
        QTest::newRow("limited") << "T" << false << 0 << 40 << 4;
        QTest::newRow("parent limited") << "T" << true << 0 << 50 << 4;
    }
    void parentHeight()
    {
        QFETCH(QString, table);
        QFETCH(bool, forParent);
        QFETCH(int, extra);
        QFETCH(int, maximum);
        QFETCH(int, rows);
        auto *query = new TKvAdQuery(m_window);
        query->SetConnection(m_db->connection());
        query->SetSQLText("SELECT * FROM " + table);
        auto *panel = new QWidget(m_window);
        auto *grid = new TKVRXDBGrid(panel);
        // The grid sits 12 px down in its panel; sizing the parent adds that offset.
        grid->move(0, 12);
        grid->SetDataSource(query);
        query->Open();
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        int expected = (rowHeight + 1) * rows + 15 + extra + (forParent ? 12 : 0);
        if (maximum > 0)
            expected = qMin(expected, maximum);
        m_genel->GridParentYukseklikAyarla(grid, forParent, extra, maximum);
        QCOMPARE(forParent ? panel->height() : grid->height(), expected);
        // Any disabling of the query's controls during the count is undone, so its disable count
        // is back to 0.
        QCOMPARE(query->DisableCount(), 0);
    }

    void pickListKeys()
    {
        QVERIFY(m_window->showActive());
        QVERIFY(kvFocus(m_grid));
        // An editor is opened on cell (0,1), so the focused widget is the editor and not the grid.
        m_grid->setCurrentIndex(m_grid->model()->index(0, 1));
        m_grid->edit(m_grid->currentIndex());
        QVERIFY(m_grid->EditorMode());
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused && focused != m_grid);
        KeyRecorder recorder;
        qApp->installEventFilter(&recorder);
        // The keys are posted, not sent, so processEvents is needed before the recorder comes off.
        m_genel->GridPickListAutoPopup(m_grid);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&recorder);
        QList<KeyRecorder::Key> keys;
        // Only events that reached the editor are kept. The expected order is F2, then Alt down,
        // then Alt+Down, then a release with scan code 0, then Alt up, with the scan codes as
        // given.
        for (const auto &k : recorder.keys)
            if (k.receiver == focused)
                keys << k;
        QCOMPARE(keys.size(), 5);
        QCOMPARE(keys[0].key, int(Qt::Key_F2));
        QCOMPARE(keys[1].type, QEvent::KeyPress);
        QCOMPARE(keys[1].key, int(Qt::Key_Alt));
        QCOMPARE(keys[1].scanCode, 0x38u);
        QCOMPARE(keys[2].key, int(Qt::Key_Down));
        QCOMPARE(keys[2].modifiers, Qt::AltModifier);
        QCOMPARE(keys[2].scanCode, 0x50u);
        QCOMPARE(keys[3].type, QEvent::KeyRelease);
        QCOMPARE(keys[3].scanCode, 0u);
        QCOMPARE(keys[4].key, int(Qt::Key_Alt));
        QCOMPARE(keys[4].type, QEvent::KeyRelease);
    }

    void pickListDropsAComboDown()
    {
        auto *combo = new QComboBox(m_window);
        m_window->layout()->addWidget(combo);
        combo->addItems({"a", "b"});
        QVERIFY(m_window->showActive());
        QVERIFY(kvFocus(combo));
        // No cell editor is open: only the Alt+Down reaches the focused control.
        m_genel->GridPickListAutoPopup(m_grid);
        // The popup opens once the posted keys are handled, so the check is retried until it
        // shows.
        QTRY_VERIFY(combo->view()->isVisible());
        combo->hidePopup();
    }

    void fullScreen()
    {
        m_grid->SetColumns({column("ID"), column("AD", true, "Adı")});
        bool cellHandlerRan = false;
        m_grid->OnGetCellParams = [&](TKVRXDBGrid *, TKvField *, QFont &, QColor &, QColor &, bool) {
            cellHandlerRan = true;
        };
        int titleClicks = 0;
        m_grid->OnTitleBtnClick = [&](TKVRXDBGrid *, int, TKvField *) { ++titleClicks; };
        // The modal hook can only return the dialog's result, so its checks collect failure names
        // here and are tested after the dialog closes.
        QStringList failures;
        m_dialogs->onModal("QDialog", [&](QDialog *form) {
            auto *grid = form->findChild<TKVRXDBGrid *>();
            const QRect screen = QGuiApplication::primaryScreen()->geometry();
            // The copy must be frameless and cover the primary screen exactly.
            if (!(form->windowFlags() & Qt::FramelessWindowHint))
                failures << "framed";
            if (form->geometry() != QRect(0, 0, screen.width(), screen.height()))
                failures << "not the screen";
            // The copy's grid must show the same data source, be read-only with title buttons,
            // offer no context menu, and keep the original's columns.
            if (!grid || grid->DataSource() != m_memory || !grid->ReadOnly() || !grid->TitleButtons()
                || grid->contextMenuPolicy() != Qt::NoContextMenu)
                failures << "grid settings";
            if (grid && fieldNames(grid->Columns()) != fieldNames(m_grid->Columns()))
                failures << "columns";
            auto *cancel = form->findChild<QPushButton *>("ButtonCancel");
            // The cancel button must be present but placed off the form at x = -5000.
            if (!cancel || cancel->x() != -5000)
                failures << "cancel button";
            if (grid) {
                QFont font;
                QColor text, back;
                // These calls exercise the copy's handlers; the flags checked after the dialog
                // closes show they reached the original grid's callbacks.
                grid->GetCellParams(0, 0, false, font, text, back);
                emit grid->horizontalHeader()->sectionClicked(1);
            }
            form->show();
            // Escape closes the form, and its result is what the hook returns.
            QTest::keyClick(form, Qt::Key_Escape);
            return form->result();
        });
        m_genel->GridTamEkran(m_grid);
        QCOMPARE(m_dialogs->modalShown, QStringList({"QDialog"}));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(", ")));
        QVERIFY(cellHandlerRan);
        QCOMPARE(titleClicks, 1);
        // The original grid is not left read-only or with title buttons.
        QVERIFY(!m_grid->ReadOnly());
        QVERIFY(!m_grid->TitleButtons());
    }

    void origin_data()
    {
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("clean");
        // Double quotes are stripped: "\"CARI\".\"ADI\"" becomes CARI.ADI. Plain and empty text
        // pass through unchanged.
        QTest::newRow("quoted") << "\"CARI\".\"ADI\"" << "CARI.ADI";
        QTest::newRow("plain") << "CARI.ADI" << "CARI.ADI";
        QTest::newRow("empty") << "" << "";
    }
    void origin()
    {
        QFETCH(QString, origin);
        QFETCH(QString, clean);
        QCOMPARE(m_genel->GetOrigin(origin), clean);
    }

    void titleClick_data()
    {
        QTest::addColumn<bool>("listWidget");
        QTest::newRow("combo box") << false;
        QTest::newRow("list") << true;
    }
    void titleClick()
    {
        QFETCH(bool, listWidget);
        QWidget *selector = nullptr;
        // The selector's items start with an empty one, and item 2 is selected at first, so a
        // change of selection can be seen.
        const QStringList items{"", "T.AD", "T.ID"};
        if (listWidget) {
            auto *list = new QListWidget(m_window);
            list->addItems(items);
            list->setCurrentRow(2);
            selector = list;
        } else {
            auto *combo = new QComboBox(m_window);
            combo->addItems(items);
            combo->setCurrentIndex(2);
            selector = combo;
        }
        // Reads the selected position from whichever kind of selector the row built.
        const auto index = [&] {
            auto *combo = qobject_cast<QComboBox *>(selector);
            return combo ? combo->currentIndex() : static_cast<QListWidget *>(selector)->currentRow();
        };
        TKvDataSet ds;
        ds.AddField("AD", ftString, 10);
        ds.AddField("ID", ftInteger);
        ds.AddField("ID_C", ftString, 10);
        ds.AddField("TUTAR", ftFloat);
        ds.CreateDataSet();
        TKvTimer timer;
        QList<QObject *> senders;
        timer.OnTimer = [&](QObject *sender) { senders << sender; };
        TKvField *ad = ds.FieldByName("AD");
        ad->SetOrigin("\"T\".\"AD\"");
        // AD's quoted origin becomes T.AD, so item 1 is selected and the timer handler gets the
        // selector as sender.
        m_genel->GridTitleClick(&ds, selector, ad, &timer);
        QCOMPARE(index(), 1);
        QCOMPARE(senders, QList<QObject *>({selector}));
        // The same field again: the selection is already 1, and nothing fires.
        m_genel->GridTitleClick(&ds, selector, ad, &timer);
        QCOMPARE(senders.size(), 1);

        // A "_C" field without origin stands for its base field.
        ds.FieldByName("ID")->SetOrigin("t.id");
        // ID_C has no origin, so ID's "t.id" is used. It matches the item "T.ID" at 2, so case is
        // ignored in the match.
        m_genel->GridTitleClick(&ds, selector, ds.FieldByName("ID_C"), &timer);
        QCOMPARE(index(), 2);
        QCOMPARE(senders.size(), 2);

        // A field whose origin is no item selects nothing and fires nothing.
        ds.FieldByName("TUTAR")->SetOrigin("T.TUTAR");
        // T.TUTAR is no item: the selection is cleared to -1 and nothing fires.
        m_genel->GridTitleClick(&ds, selector, ds.FieldByName("TUTAR"), &timer);
        QCOMPARE(index(), -1);
        QCOMPARE(senders.size(), 2);

        // Without a handler nothing fires.
        timer.OnTimer = nullptr;
        // With no handler the selection still moves to 1.
        m_genel->GridTitleClick(&ds, selector, ad, &timer);
        QCOMPARE(index(), 1);
    }

    void pointBelowTheCell()
    {
        QVERIFY(m_window->showActive());
        // Cell (1,1) is made current.
        m_grid->setCurrentIndex(m_grid->model()->index(1, 1));
        const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
        const QPoint cell(m_grid->columnViewportPosition(1), m_grid->rowViewportPosition(1));
        // The expected point is 2 px right of the cell's left edge and 2 px below its bottom,
        // counted from the viewport's position inside the grid.
        const QPoint inGrid = m_grid->viewport()->geometry().topLeft() + cell + QPoint(2, rowHeight + 2);
        QPoint point;
        // false gives the point in the grid's parent coordinates, offset by the grid's position;
        // true gives screen coordinates.
        m_genel->GridXY(m_grid, false, point);
        QCOMPARE(point, m_grid->pos() + inGrid);
        m_genel->GridXY(m_grid, true, point);
        QCOMPARE(point, m_grid->mapToGlobal(QPoint(0, 0)) + inGrid);
    }

    void precisionFormats_data()
    {
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("edit");
        QTest::newRow("2") << 2 << ",0.00;-,0.00" << "0.00;-0.00";
        QTest::newRow("12 gives ten") << 12 << ",0.0000000000;-,0.0000000000" << "0.0000000000;-0.0000000000";
        QTest::newRow("0") << 0 << ",0.;-,0." << "0.;-0.";
    }
    void precisionFormats()
    {
        QFETCH(int, precision);
        QFETCH(QString, display);
        QFETCH(QString, edit);
        QString d, e;
        // 99 is overwritten: the precision comes back as given, even 12, though the formats stop
        // at ten decimals.
        quint16 out = 99;
        m_genel->HassasiyetBul(d, e, out, precision);
        QCOMPARE(d, display);
        QCOMPARE(e, edit);
        QCOMPARE(int(out), precision);
    }

    void copyPrecision()
    {
        TKvDataSet target;
        target.AddField("TUTAR", ftFloat);
        target.AddField("AD", ftString, 10);
        target.CreateDataSet();
        m_memory->FieldByName("TUTAR")->SetDisplayFormat(",0.00;-,0.00");
        m_memory->FieldByName("TUTAR")->SetEditFormat("0.00;-0.00");
        // A format on the string field AD is not copied; the target's AD keeps an empty format.
        m_memory->FieldByName("AD")->SetDisplayFormat("x");
        m_genel->HassasiyetKopyala(m_memory, &target);
        QCOMPARE(target.FieldByName("TUTAR")->DisplayFormat(), QString(",0.00;-,0.00"));
        QCOMPARE(target.FieldByName("TUTAR")->EditFormat(), QString("0.00;-0.00"));
        QCOMPARE(target.FieldByName("AD")->DisplayFormat(), QString());
    }

    void fieldPrecisionByProperty()
    {
        TKvField *tutar = m_memory->FieldByName("TUTAR");
        auto *calc = new TKvCalcEdit(m_window);
        auto *label = new QLabel(m_window);
        // The list mixes a field, a label, a calc edit and nullptr. The field gets both formats
        // and the calc edit the display format. The label gets no DisplayFormat property, and the
        // null entry is passed over.
        m_genel->FieldHassAyarla({tutar, label, calc, nullptr}, ",0.000;-,0.000", "0.000;-0.000");
        QCOMPARE(tutar->DisplayFormat(), QString(",0.000;-,0.000"));
        QCOMPARE(tutar->EditFormat(), QString("0.000;-0.000"));
        QCOMPARE(calc->DisplayFormat(), QString(",0.000;-,0.000"));
        QVERIFY(!label->property("DisplayFormat").isValid());
        m_memory->Edit();
        tutar->SetAsFloat(1234.5);
        // 1234.5 shown with the new format and the current locale's separators reads 1, group
        // separator, 234, decimal point, 500.
        QCOMPARE(tutar->DisplayText(), "1" + QLocale().groupSeparator() + "234" + QLocale().decimalPoint() + "500");
        m_memory->Cancel();
    }

    void calcPrecision()
    {
        auto *calc = new TKvCalcEdit(m_window);
        calc->SetValue(1.5);
        // Only the calc edit changes: four decimal places and the display format, with its value
        // kept. The field in the list keeps an empty format.
        m_genel->JvCalcHassAyarla({calc, m_memory->FieldByName("TUTAR")}, ",0.0000;-,0.0000", 4);
        QCOMPARE(calc->DecimalPlaces(), 4);
        QCOMPARE(calc->DisplayFormat(), QString(",0.0000;-,0.0000"));
        QCOMPARE(calc->Value(), 1.5);
        QCOMPARE(m_memory->FieldByName("TUTAR")->DisplayFormat(), QString());
    }

    void choiceField_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("moveFree");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("shownLeft");
        QTest::addColumn<QStringList>("shownRight");
        const QStringList kiraz{"Kiraz"};
        QTest::newRow("same choices again") << "" << "elma|Armut|" << false << "Armut|elma|" << kiraz
                                            << QStringList{"Armut", "elma"};
        QTest::newRow("one more") << "" << "Elma|Armut|" << true << "Armut|Elma|Kiraz|" << kiraz
                                  << QStringList{"Armut", "Elma"};
        QTest::newRow("empty field") << "" << "" << true << "Armut|Elma|Kiraz|"
                                     << QStringList{"Armut", "Elma", "Kiraz"} << QStringList{};
        // With a part name the memo holds sections of the form <[NAME]>, a line of choices, then
        // </[NAME]>, each ended by CRLF. Only SEC is read and replaced; X stays as it was.
        QTest::newRow("named part")
            << "SEC" << "<[X]>\r\nx\r\n</[X]>\r\n<[SEC]>\r\nArmut|Elma|\r\n</[SEC]>\r\n" << true
            << "<[X]>\r\nx\r\n</[X]>\r\n<[SEC]>\r\nArmut|Elma|Kiraz|\r\n</[SEC]>\r\n" << kiraz
            << QStringList{"Armut", "Elma"};
    }
    void choiceField()
    {
        QFETCH(QString, part);
        QFETCH(QString, stored);
        QFETCH(bool, moveFree);
        QFETCH(QString, written);
        QFETCH(QStringList, shownLeft);
        QFETCH(QStringList, shownRight);
        TKvField *field = m_memory->FieldByName("SECIM");
        m_memory->Edit();
        // The record is posted first, so DualListAyarla starts from browse.
        field->SetAsString(stored);
        m_memory->Post();
        QStringList left, right;
        m_dialogs->onModal("TKvDualListBoxF", [&](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            left = form->Entries(1);
            right = form->Entries(2);
            if (moveFree)
                form->IncAllBtnClick();
            form->accept();
            return form->result();
        });
        m_genel->DualListAyarla({"Armut", "Elma", "Kiraz"}, field, part, "Meyveler", "Serbest", "Seçili");
        QCOMPARE(left, shownLeft);
        QCOMPARE(right, shownRight);
        // After OK the record is left in edit with the new text, not posted.
        QCOMPARE(m_memory->State(), dsEdit);
        QCOMPARE(field->AsString(), written);
    }

    void choiceFieldCancelled()
    {
        TKvField *field = m_memory->FieldByName("SECIM");
        m_memory->Edit();
        field->SetAsString("Elma|");
        m_memory->Post();
        m_dialogs->onModal("TKvDualListBoxF", [](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            form->IncAllBtnClick();
            form->reject();
            return form->result();
        });
        m_genel->DualListAyarla({"Armut", "Elma"}, field, "", "", "", "");
        // Cancelling leaves the data set in browse and the field as it was.
        QCOMPARE(m_memory->State(), dsBrowse);
        QCOMPARE(field->AsString(), QString("Elma|"));
    }

    // The field goes while the dialog is open: its data set re-opened (new fields), or the
    // window that holds the data set closed. OK then writes nothing and reads no freed field.
    void choiceFieldGoneWhileOpen_data()
    {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("data set re-opened") << false;
        QTest::newRow("window closed") << true;
    }
    void choiceFieldGoneWhileOpen()
    {
        QFETCH(bool, closeWindow);
        auto *list = new QWidget(m_window);
        // The query is a child of the list widget, so deleting the list deletes the query;
        // QPointer shows whether it is gone.
        const QPointer<TKvAdQuery> query = new TKvAdQuery(list);
        query->SetConnection(m_db->connection());
        query->SetSQLText("SELECT * FROM T ORDER BY ID");
        query->Open();
        m_dialogs->onModal("TKvDualListBoxF", [&](QDialog *d) {
            auto *form = static_cast<TKvDualListBoxF *>(d);
            form->show();
            form->IncAllBtnClick();
            if (closeWindow) {
                delete list;
            } else {
                // Re-opening replaces the fields, so the field DualListAyarla was given no longer
                // belongs to the query.
                query->Close();
                query->Open();
            }
            form->accept();
            return form->result();
        });
        m_genel->DualListAyarla({"A", "B"}, query->FieldByName("AD"), "", "", "", "");
        QCOMPARE(bool(query), !closeWindow);
        if (query) {
            QCOMPARE(query->State(), dsBrowse);
            // Row 1 of T, ordered by ID, still reads "A": nothing was written.
            QCOMPARE(query->FieldByName("AD")->AsString(), QString("A"));
        }
    }

private:
    // The rig holds the database, window, grid and general component; the pointers below are taken
    // from it for each test and are not owned.
    kvtest::HubFixture m_rig;
    kvtest::FirebirdDb *m_db = nullptr;
    ScriptedDialogs *m_dialogs = nullptr;
    KvTestWindow *m_window = nullptr;
    TKvGenelCmp *m_genel = nullptr;
    TKvDataSet *m_memory = nullptr;
    TKVRXDBGrid *m_grid = nullptr;
};

QTEST_MAIN(TestKvGridHelpers)
#include "tst_KvGenelGrid.moc"
