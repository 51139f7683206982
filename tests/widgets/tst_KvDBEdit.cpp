// The data-aware time and date edits on a real Firebird table: showing the field, editing
// keys starting the edit, writing the time part or the date part back, clearing, and a
// failing write on leaving.
#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvDBEdit.h"
#include "KvDateValue.h"
#include "KvFirebird.h"
#include "TestSupport.h"
#include "KvWidgetTestSupport.h"

#include <QCalendarWidget>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

class TestKvDBEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsTheTimePart_data();
    void showsTheTimePart();
    void typingEditsTheTimePart_data();
    void typingEditsTheTimePart();
    void clearingSetsNull();
    void readOnlyLinkKeepsTheField();
    void readOnlyLinkStaysReadOnlyWhileEditing();
    void failingWriteKeepsFocus();
    void dateEditKeepsTheTime();
    void refusedDateKeepsTheField_data();
    void refusedDateKeepsTheField();
    void halfTypedOrEmptiedDate_data();
    void halfTypedOrEmptiedDate();
    void calendarStartsTheEdit_data();
    void calendarStartsTheEdit();

private:
    // Opens the row with this id and binds a new time edit to ZAMAN.
    TKvDBTimeEdit *bindTimeEdit(int id);
    // Opens the row with this id and binds a new date edit (day, month, year) to ZAMAN.
    TsDBDateEdit *bindDateEdit(int id);
    QDateTime stored(int id);

    std::unique_ptr<kvtest::FirebirdDb> m_db;
    KvTestWindow *m_window = nullptr;
    QLineEdit *m_other = nullptr;
    TKvAdQuery *m_query = nullptr;
};

void TestKvDBEdit::initTestCase()
{
    m_db = std::make_unique<kvtest::FirebirdDb>(
        QStringList{QStringLiteral("CREATE TABLE OLAY (ID INTEGER NOT NULL PRIMARY KEY, ZAMAN TIMESTAMP)"),
                    QStringLiteral("INSERT INTO OLAY VALUES (1, '2020-01-05 09:05:00')"),
                    QStringLiteral("INSERT INTO OLAY VALUES (2, NULL)"),
                    QStringLiteral("INSERT INTO OLAY VALUES (3, '1899-12-31 00:00:00')"),
                    QStringLiteral("INSERT INTO OLAY VALUES (4, '2021-06-30 23:59:58')"),
                    QStringLiteral("INSERT INTO OLAY VALUES (5, '2020-01-05 09:05:00')"),
                    QStringLiteral("INSERT INTO OLAY VALUES (6, '2020-01-05 09:05:00')"),
                    QStringLiteral("INSERT INTO OLAY VALUES (7, '2020-01-05 09:05:00')")});
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
}

void TestKvDBEdit::init()
{
    m_window = new KvTestWindow;
    m_other = new QLineEdit(m_window);
    m_window->layout()->addWidget(m_other);
    m_query = new TKvAdQuery(m_window);
    m_query->SetConnection(m_db->connection());
}

void TestKvDBEdit::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

TKvDBTimeEdit *TestKvDBEdit::bindTimeEdit(int id)
{
    m_query->SetSQLText(QStringLiteral("SELECT ID, ZAMAN FROM OLAY WHERE ID=%1").arg(id));
    m_query->Open();
    auto *edit = new TKvDBTimeEdit(m_window);
    m_window->layout()->addWidget(edit);
    // Bound by the published properties' names, as windows bind them.
    edit->setProperty("DataField", QStringLiteral("ZAMAN"));
    edit->setProperty("DataSource", QVariant::fromValue<TKvDataSet *>(m_query));
    m_window->showActive();
    return edit;
}

TsDBDateEdit *TestKvDBEdit::bindDateEdit(int id)
{
    m_query->SetSQLText(QStringLiteral("SELECT ID, ZAMAN FROM OLAY WHERE ID=%1").arg(id));
    m_query->Open();
    auto *edit = new TsDBDateEdit(m_window);
    edit->SetShortDateFormat(QStringLiteral("dd.MM.yyyy"));
    m_window->layout()->addWidget(edit);
    edit->SetDataField(QStringLiteral("ZAMAN"));
    edit->SetDataSource(m_query);
    m_window->showActive();
    return edit;
}

QDateTime TestKvDBEdit::stored(int id)
{
    TKvAdQuery check;
    check.SetConnection(m_db->connection());
    check.SetSQLText(QStringLiteral("SELECT ZAMAN FROM OLAY WHERE ID=%1").arg(id));
    check.Open();
    return check.Fields(0)->IsNull() ? QDateTime() : check.Fields(0)->AsDateTime();
}

void TestKvDBEdit::showsTheTimePart_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("shown");
    QTest::newRow("date and time") << 1 << "09:05";
    QTest::newRow("null") << 2 << "  :  ";
    QTest::newRow("exactly 1.0") << 3 << "  :  ";
}

void TestKvDBEdit::showsTheTimePart()
{
    QFETCH(int, id);
    QFETCH(QString, shown);
    TKvDBTimeEdit *edit = bindTimeEdit(id);
    QCOMPARE(edit->Text(), shown);
    QCOMPARE(edit->DataSource(), m_query);
    QVERIFY(edit->isReadOnly());
    QVERIFY(!edit->DataLink()->IsModified());
}

void TestKvDBEdit::typingEditsTheTimePart_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDateTime>("written");
    QTest::newRow("date kept") << 1 << "1745" << QDateTime(QDate(2020, 1, 5), QTime(17, 45));
    QTest::newRow("null gets day 0") << 2 << "143" << QDateTime(QDate(1899, 12, 30), QTime(14, 30));
}

void TestKvDBEdit::typingEditsTheTimePart()
{
    QFETCH(int, id);
    QFETCH(QString, keys);
    QFETCH(QDateTime, written);
    TKvDBTimeEdit *edit = bindTimeEdit(id);
    QSignalSpy exits(edit, &TKvDBTimeEdit::OnExit);
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QCOMPARE(m_query->State(), dsEdit);
    QVERIFY(!edit->isReadOnly());
    QVERIFY(kvFocus(m_other));
    QCOMPARE(exits.count(), 1);
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), written);
    m_query->Post();
    QVERIFY(edit->isReadOnly());
    QCOMPARE(stored(id), written);
}

void TestKvDBEdit::clearingSetsNull()
{
    TKvDBTimeEdit *edit = bindTimeEdit(4);
    QVERIFY(kvFocus(edit));
    edit->SetSelection(0, 2);
    QTest::keyClick(edit, Qt::Key_Delete); // blank hours clear the time
    QCOMPARE(m_query->State(), dsEdit);
    QVERIFY(kvFocus(m_other));
    QCOMPARE(edit->Text(), QStringLiteral("  :  "));
    QVERIFY(m_query->FieldByName(QStringLiteral("ZAMAN"))->IsNull());
    m_query->Cancel();
    QCOMPARE(edit->Text(), QStringLiteral("23:59")); // shown again from the record
}

void TestKvDBEdit::readOnlyLinkKeepsTheField()
{
    TKvDBTimeEdit *edit = bindTimeEdit(5);
    edit->SetReadOnly(true);
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("11"));
    QCOMPARE(m_query->State(), dsBrowse);
    QCOMPARE(edit->Text(), QStringLiteral("09:05"));
}

void TestKvDBEdit::readOnlyLinkStaysReadOnlyWhileEditing()
{
    TKvDBTimeEdit *edit = bindTimeEdit(5);
    edit->setProperty("ReadOnly", true);
    m_query->Edit(); // another control started the edit
    QVERIFY(edit->isReadOnly());
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("11"));
    QVERIFY(kvFocus(m_other));
    QCOMPARE(edit->Text(), QStringLiteral("09:05"));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), QDateTime(QDate(2020, 1, 5), QTime(9, 5)));
    edit->SetReadOnly(false);
    QVERIFY(!edit->isReadOnly());
    edit->SetReadOnly(true);
    QVERIFY(edit->isReadOnly());
    m_query->Cancel();
}

void TestKvDBEdit::failingWriteKeepsFocus()
{
    ScriptedDialogs dialogs;
    TKvDBTimeEdit *edit = bindTimeEdit(5);
    m_query->FieldByName(QStringLiteral("ZAMAN"))->OnValidate = [](TKvField *field) {
        if (field->AsDateTime().time().hour() < 8)
            throw EDatabaseError(QStringLiteral("Invalid time"));
    };
    QSignalSpy exits(edit, &TKvDBTimeEdit::OnExit);
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("0645"));
    QVERIFY(kvFocus(m_other));
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Invalid time")});
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), QStringLiteral("06:45"));
    QCOMPARE(exits.count(), 0);
    m_query->Cancel();
}

void TestKvDBEdit::dateEditKeepsTheTime()
{
    TsDBDateEdit *edit = bindDateEdit(5);
    QVERIFY(m_window->showActive());
    QCOMPARE(edit->Text(), QStringLiteral("05.01.2020"));
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("0702"));
    QVERIFY(kvFocus(m_other));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), QDateTime(QDate(2020, 2, 7), QTime(9, 5)));
    QVERIFY(edit->KeyDegisti()); // the data-aware edit keeps the typed state over leaving
    m_query->Cancel();
}

// Text that is no date is refused with "Invalid date" on every way out (leaving the edit, or
// saving while it still holds the text), whether the edit checks on exit or not; the field and
// the stored row keep their date and time.
void TestKvDBEdit::refusedDateKeepsTheField_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("checkOnExit");
    QTest::addColumn<bool>("leave");
    QTest::newRow("impossible day, leaving then saving") << "31022026" << false << true;
    QTest::newRow("impossible month, saving") << "31132026" << false << false;
    QTest::newRow("checked on exit, leaving then saving") << "31022026" << true << true;
    QTest::newRow("checked on exit, saving") << "31132026" << true << false;
}

void TestKvDBEdit::refusedDateKeepsTheField()
{
    QFETCH(QString, keys);
    QFETCH(bool, checkOnExit);
    QFETCH(bool, leave);
    ScriptedDialogs dialogs;
    TsDBDateEdit *edit = bindDateEdit(5);
    edit->CheckOnExit = checkOnExit;
    const QDateTime kept(QDate(2020, 1, 5), QTime(9, 5));
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QCOMPARE(m_query->State(), dsEdit);
    if (leave) {
        QVERIFY(kvFocus(m_other));
        QTRY_VERIFY(edit->hasFocus()); // the focus comes back to the refused text
        QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), kept);
    }
    // A save button: the record is written with the text the edit still holds.
    QVERIFY(!kvGuard([&] { m_query->Post(); }));
    QCOMPARE(m_query->State(), dsEdit);
    // One message for each refusal: leaving, then saving.
    QCOMPARE(dialogs.texts(), QStringList(leave ? 2 : 1, QStringLiteral("Invalid date")));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), kept);
    QCOMPARE(stored(5), kept);
    m_query->Cancel();
}

// A date typed without its year takes the current year when it is written; an edit the user
// emptied stores no date.
void TestKvDBEdit::halfTypedOrEmptiedDate_data()
{
    QTest::addColumn<int>("id"); // a row of its own: the test writes it
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDateTime>("written");
    QTest::newRow("day and month") << 6 << "1506" << QDateTime(QDate(QDate::currentDate().year(), 6, 15), QTime(9, 5));
    QTest::newRow("emptied") << 7 << "" << QDateTime();
}

void TestKvDBEdit::halfTypedOrEmptiedDate()
{
    QFETCH(int, id);
    QFETCH(QString, keys);
    QFETCH(QDateTime, written);
    TsDBDateEdit *edit = bindDateEdit(id);
    QVERIFY(kvFocus(edit));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QCOMPARE(m_query->State(), dsEdit);
    QVERIFY(kvFocus(m_other));
    m_query->Post();
    QCOMPARE(stored(id), written);
}

// The calendar opened on a record that is only browsed starts the edit, as typing does; on a
// data set that cannot be edited it stays shut.
void TestKvDBEdit::calendarStartsTheEdit_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("editable");
    QTest::newRow("button") << "button" << true;
    QTest::newRow("F4") << "F4" << true;
    QTest::newRow("Alt+Down") << "Alt+Down" << true;
    QTest::newRow("button, read-only data set") << "button" << false;
    QTest::newRow("F4, read-only data set") << "F4" << false;
}

void TestKvDBEdit::calendarStartsTheEdit()
{
    QFETCH(QString, way);
    QFETCH(bool, editable);
    TsDBDateEdit *edit = bindDateEdit(5);
    m_query->SetReadOnly(!editable);
    QVERIFY(kvFocus(edit));
    QVERIFY(edit->isReadOnly());
    if (way == QLatin1String("button"))
        edit->Button()->click();
    else if (way == QLatin1String("F4"))
        QTest::keyClick(edit, Qt::Key_F4);
    else
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(edit->CalendarOpen(), editable);
    QCOMPARE(m_query->State(), editable ? dsEdit : dsBrowse);
    QCOMPARE(edit->isReadOnly(), !editable);
    m_query->SetReadOnly(false);
    if (!editable)
        return;
    // A date picked in the calendar is written, the time of day kept.
    emit edit->PopupCalendar()->Calendar()->clicked(QDate(2020, 3, 4));
    QVERIFY(!edit->CalendarOpen());
    QVERIFY(kvFocus(m_other));
    QCOMPARE(m_query->FieldByName(QStringLiteral("ZAMAN"))->AsDateTime(), QDateTime(QDate(2020, 3, 4), QTime(9, 5)));
    m_query->Cancel();
}

QTEST_MAIN(TestKvDBEdit)
#include "tst_KvDBEdit.moc"
