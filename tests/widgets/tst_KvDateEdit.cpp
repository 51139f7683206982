// The date edit: typed-date completion on Enter, year completion and checks on leaving,
// keys, the popup calendar and selecting a date part with the mouse.
#include "KvDateEdit.h"
#include "KvDateValue.h"
#include "TestSupport.h"
#include "KvWidgetTestSupport.h"

#include <QCalendarWidget>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>

namespace {
// Fixed clock for every completion: makeEdit hands the edit a Clock that reads m_now. So a blank
// month or year fills from 15 April 2031 whatever the real date is.
const QDateTime Now(QDate(2031, 4, 15), QTime(10, 0));

// Shows where the caret would stand, to click on a given character.
class ProbeDateEdit : public TsDateEdit
{
public:
    using TsDateEdit::TsDateEdit;
    using QLineEdit::cursorRect;
};
} // namespace

class TestKvDateEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void formatFromLocale_data();
    void formatFromLocale();
    void completesOnEnter_data();
    void completesOnEnter();
    void enterWithoutTypingDoesNothing();
    void clockIsReadWhenCompleting();
    void typedDateByKeys();
    void checkValidDate_data();
    void checkValidDate();
    void leavingWithInvalidDateKeepsFocus();
    void leavingCorrectsToMinAndMax_data();
    void leavingCorrectsToMinAndMax();
    void todayAndPlusMinusKeys();
    void calendarKeysAndPick();
    void clickSelectsDatePart_data();
    void clickSelectsDatePart();

private:
    // Creates a date edit in the test window that reads m_now as its clock, with the given short
    // format and year digits.
    ProbeDateEdit *makeEdit(const QString &shortFormat, TYearDigits digits = dyFour);
    // Sets the text and marks it as typed: a Backspace at the start changes nothing else.
    void typeText(TsDateEdit *edit, const QString &text);

    KvTestWindow *m_window = nullptr;
    QLineEdit *m_other = nullptr;
    // Time the edits' Clock returns. Tests may change it between creating an edit and completing a
    // date.
    QDateTime m_now;
};

void TestKvDateEdit::init()
{
    // Reset for each test because clockIsReadWhenCompleting moves it.
    m_now = Now;
    m_window = new KvTestWindow;
    m_other = new QLineEdit(m_window);
    m_window->layout()->addWidget(m_other);
}

void TestKvDateEdit::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

ProbeDateEdit *TestKvDateEdit::makeEdit(const QString &shortFormat, TYearDigits digits)
{
    auto *edit = new ProbeDateEdit(m_window);
    // The lambda reads m_now when the edit asks, not when it is set. A later change to m_now is
    // seen by an edit already made.
    edit->Clock = [this] { return m_now; };
    edit->SetShortDateFormat(shortFormat);
    edit->SetYearDigits(digits);
    m_window->layout()->addWidget(edit);
    // The window is shown and activated only for the first edit. Later edits join a window that is
    // already visible.
    if (!m_window->isVisible())
        m_window->showActive();
    return edit;
}

void TestKvDateEdit::typeText(TsDateEdit *edit, const QString &text)
{
    QVERIFY(kvFocus(edit));
    edit->SetText(text);
    edit->setCursorPosition(0);
    // With the caret at 0 a Backspace has nothing to delete. The Text check below proves the text
    // stayed as set, while the key press still counts as typing.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->Text(), text);
    QVERIFY(edit->KeyDegisti());
}

void TestKvDateEdit::formatFromLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("blank");
    // The blank text is the mask with the locale's separators and spaces for each digit, e.g. ten
    // characters for a four-digit year.
    QTest::newRow("Turkish") << "tr_TR" << int(dyFour) << "DD/MM/YYYY" << "  .  .    ";
    QTest::newRow("US") << "en_US" << int(dyFour) << "MM/DD/YYYY" << "  /  /    ";
    QTest::newRow("US two digits") << "en_US" << int(dyTwo) << "MM/DD/YY" << "  /  /  ";
    // The DateFormat string keeps '/' while the blank mask uses the locale's '-'.
    QTest::newRow("Swedish, year first") << "sv_SE" << int(dyFour) << "YYYY/MM/DD" << "    -  -  ";
}

void TestKvDateEdit::formatFromLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, format);
    QFETCH(QString, blank);
    TsDateEdit edit;
    edit.SetYearDigits(TYearDigits(digits));
    edit.SetDateLocale(QLocale(locale));
    QCOMPARE(edit.DateFormat(), format);
    QCOMPARE(edit.Text(), blank);
    // An empty edit reports the date value 0.0.
    QCOMPARE(edit.Date(), 0.0);
}

void TestKvDateEdit::completesOnEnter_data()
{
    QTest::addColumn<QString>("shortFormat");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    QTest::newRow("day") << "dd.MM.yyyy" << int(dyFour) << "05.  .    " << "05.04.2031";
    // A single typed digit followed by a blank is read as the day and padded: "5 " becomes 05.
    QTest::newRow("day with a trailing blank") << "dd.MM.yyyy" << int(dyFour) << "5 .  .    " << "05.04.2031";
    QTest::newRow("day and month") << "dd.MM.yyyy" << int(dyFour) << " 5.03.    " << "05.03.2031";
    QTest::newRow("whole date") << "dd.MM.yyyy" << int(dyFour) << "05.03.1999" << "05.03.1999";
    // A two-digit year is widened to four digits: 13 becomes 2013.
    QTest::newRow("two-digit year") << "dd.MM.yyyy" << int(dyFour) << "05.03.13  " << "05.03.2013";
    // Three year digits are neither completed nor padded, so Enter leaves the text as it is.
    QTest::newRow("partly typed year") << "dd.MM.yyyy" << int(dyFour) << "05.03.201 " << "05.03.201 ";
    // No completion: 15 April 2031 gives month 04, which has no day 31, so the text is left
    // unchanged.
    QTest::newRow("31 April") << "dd.MM.yyyy" << int(dyFour) << "31.  .    " << "31.  .    ";
    QTest::newRow("day 0") << "dd.MM.yyyy" << int(dyFour) << "00.  .    " << "00.  .    ";
    QTest::newRow("no day") << "dd.MM.yyyy" << int(dyFour) << "  .03.    " << "  .03.    ";
    QTest::newRow("year first") << "yyyy-MM-dd" << int(dyFour) << "    -  -07" << "2031-04-07";
    // Month first: the blank month takes the clock's 04 and the blank year takes 31 because the
    // edit has two year digits.
    QTest::newRow("month first, two digits") << "M/d/yy" << int(dyTwo) << "  /07/  " << "04/07/31";
    // With dyFour the "yy" short format still shows a four-digit year.
    QTest::newRow("month first, four digits") << "M/d/yy" << int(dyFour) << "12/07/    " << "12/07/2031";
}

void TestKvDateEdit::completesOnEnter()
{
    QFETCH(QString, shortFormat);
    QFETCH(int, digits);
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    TsDateEdit *edit = makeEdit(shortFormat, TYearDigits(digits));
    typeText(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->Text(), completed);
    // Only a completion that changed the text is expected to leave the whole text selected.
    if (completed != typed)
        QCOMPARE(edit->selectedText().size(), completed.size());
}

void TestKvDateEdit::enterWithoutTypingDoesNothing()
{
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    // SetText does not count as typing, so the Enters below must not complete "05".
    edit->SetText(QStringLiteral("05.  .    "));
    QVERIFY(kvFocus(edit));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->Text(), QStringLiteral("05.  .    "));
    // Typing, leaving and coming back: the typed state ends with the focus.
    typeText(edit, QStringLiteral("06.  .    "));
    QVERIFY(kvFocus(m_other));
    // Losing focus ends the typed state, so the Enter after coming back completes nothing.
    QVERIFY(!edit->KeyDegisti());
    QVERIFY(kvFocus(edit));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->Text(), QStringLiteral("06.  .    "));
}

void TestKvDateEdit::clockIsReadWhenCompleting()
{
    // The clock reads the last minute of 2030 while the edit is made. It then moves to 2031 before
    // Enter, so "09.01.2031" shows the clock is read at completion.
    m_now = QDateTime(QDate(2030, 12, 31), QTime(23, 59));
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    m_now = QDateTime(QDate(2031, 1, 1), QTime(0, 1));
    typeText(edit, QStringLiteral("09.  .    "));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(edit->Text(), QStringLiteral("09.01.2031"));
}

void TestKvDateEdit::typedDateByKeys()
{
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    // The four keys fill the day and month digits, passing over the '.' separator, giving "07.02.
    // ". Enter then adds 2031 from the clock.
    QTest::keyClicks(edit, QStringLiteral("0702"));
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(edit->Text(), QStringLiteral("07.02.2031"));
    QCOMPARE(edit->Date(), kvDateToValue(QDate(2031, 2, 7)));
}

void TestKvDateEdit::checkValidDate_data()
{
    QTest::addColumn<QString>("shortFormat");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("checked"); // empty: "Invalid date"
    QTest::newRow("two-digit year") << "dd.MM.yyyy" << int(dyFour) << "05.03.13  " << "05.03.2013";
    QTest::newRow("blank year") << "dd.MM.yyyy" << int(dyFour) << "05.03.    " << "05.03.2031";
    QTest::newRow("one-digit year") << "dd.MM.yyyy" << int(dyFour) << "05.03.1   " << "";
    QTest::newRow("three-digit year") << "dd.MM.yyyy" << int(dyFour) << "05.03.201 " << "";
    QTest::newRow("31 February") << "dd.MM.yyyy" << int(dyFour) << "31.02.2031" << "";
    QTest::newRow("year first, blank year") << "yyyy-MM-dd" << int(dyFour) << "    -03-05" << "2031-03-05";
    // In a year-first format a two-digit year also widens: "29  " becomes 2029.
    QTest::newRow("year first, two digits") << "yyyy-MM-dd" << int(dyFour) << "29  -03-05" << "2029-03-05";
    // With two year digits a blank year fills as 31 from 2031.
    QTest::newRow("two-digit format, blank year") << "dd/MM/yy" << int(dyTwo) << "05/03/  " << "05/03/31";
}

void TestKvDateEdit::checkValidDate()
{
    QFETCH(QString, shortFormat);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QFETCH(QString, checked);
    TsDateEdit *edit = makeEdit(shortFormat, TYearDigits(digits));
    QSignalSpy changes(edit, &TsDateEdit::OnChange);
    edit->SetText(text);
    // SetText itself may emit OnChange, so the spy is emptied. The final count of 0 then concerns
    // only what CheckValidDate does.
    changes.clear();
    if (checked.isEmpty()) {
        // The first call checks the exception type. The second call, caught here, checks its
        // message text.
        QVERIFY_THROWS_EXCEPTION(EKvConvertError, edit->CheckValidDate());
        try {
            edit->CheckValidDate();
        } catch (const EKvConvertError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Invalid date"));
        }
    } else {
        QVERIFY(edit->CheckValidDate());
        QCOMPARE(edit->Text(), checked);
    }
    QCOMPARE(changes.count(), 0); // no change event for the completion
}

void TestKvDateEdit::leavingWithInvalidDateKeepsFocus()
{
    ScriptedDialogs dialogs;
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    edit->CheckOnExit = true;
    QSignalSpy exits(edit, &TsDateEdit::OnExit);
    edit->SetText(QStringLiteral("  .  .    "));
    QVERIFY(kvFocus(edit));
    // Leaving an edit whose text is only the blank mask raises no message and emits OnExit once.
    QVERIFY(kvFocus(m_other)); // blanks only: no check, no error
    QVERIFY(dialogs.texts().isEmpty());
    QCOMPARE(exits.count(), 1);

    typeText(edit, QStringLiteral("31.02.2031"));
    QVERIFY(kvFocus(m_other));
    QCOMPARE(dialogs.texts(), QStringList{QStringLiteral("Invalid date")});
    // After the refusal the focus returns to the edit asynchronously, hence the retrying check.
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->Text(), QStringLiteral("31.02.2031"));
    // Still 1: the refused leave did not emit OnExit again.
    QCOMPARE(exits.count(), 1);
}

void TestKvDateEdit::leavingCorrectsToMinAndMax_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    // Leaving clamps to the range: 1 January 2032 is past MaxDate, so the text becomes 31.12.2031.
    QTest::newRow("after MaxDate") << "01.01.2032" << "31.12.2031";
    QTest::newRow("before MinDate") << "31.12.2029" << "01.01.2030";
    QTest::newRow("inside") << "05.05.2031" << "05.05.2031";
    // The blank year is completed to 2031 first, which is inside the range, so nothing is clamped.
    QTest::newRow("year completed") << "05.05.    " << "05.05.2031";
}

void TestKvDateEdit::leavingCorrectsToMinAndMax()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    edit->CheckOnExit = true;
    edit->MinDate = kvDateToValue(QDate(2030, 1, 1));
    edit->MaxDate = kvDateToValue(QDate(2031, 12, 31));
    QVERIFY(kvFocus(edit));
    edit->SetText(text);
    QVERIFY(kvFocus(m_other));
    QCOMPARE(edit->Text(), left);
}

void TestKvDateEdit::todayAndPlusMinusKeys()
{
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(0);
    // On a blank edit '+' and '-' change nothing. 'T' below fills the clock's date, 15.04.2031,
    // with all 10 characters selected.
    QTest::keyClicks(edit, QStringLiteral("+-"));
    QCOMPARE(edit->Text(), QStringLiteral("  .  .    "));
    QTest::keyClick(edit, Qt::Key_T);
    QCOMPARE(edit->Text(), QStringLiteral("15.04.2031"));
    QCOMPARE(edit->selectedText().size(), 10);
}

void TestKvDateEdit::calendarKeysAndPick()
{
    TsDateEdit *edit = makeEdit(QStringLiteral("dd.MM.yyyy"));
    edit->SetDate(kvDateToValue(QDate(2031, 4, 20)));
    QSignalSpy closeUps(edit, &TsDateEdit::OnCloseUp);
    QVERIFY(kvFocus(edit));
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(edit->CalendarOpen());
    QCalendarWidget *calendar = edit->PopupCalendar()->Calendar();
    QCOMPARE(calendar->selectedDate(), QDate(2031, 4, 20));
    QChar plus(u'+');
    // CalendarKey reports '+' as a key it handles.
    QVERIFY(edit->PopupCalendar()->CalendarKey(plus));
    // The key goes to the calendar's inner focus widget when there is one. After both the direct
    // CalendarKey call and this press, the selection reads 22 April, two days past the 20th.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, '+');
    QCOMPARE(calendar->selectedDate(), QDate(2031, 4, 22));
    // 't' moves the calendar to the clock's day, 15 April.
    QTest::keyClick(calendar->focusWidget() ? calendar->focusWidget() : calendar, 't');
    QCOMPARE(calendar->selectedDate(), QDate(2031, 4, 15));
    QCOMPARE(edit->Text(), QStringLiteral("20.04.2031")); // not taken before a pick
    // A click in the calendar is the pick. It closes the popup, writes 03.04.2031 into the edit
    // and emits OnCloseUp once.
    emit calendar->clicked(QDate(2031, 4, 3));
    QVERIFY(!edit->CalendarOpen());
    QCOMPARE(edit->Text(), QStringLiteral("03.04.2031"));
    QCOMPARE(closeUps.count(), 1);
}

void TestKvDateEdit::clickSelectsDatePart_data()
{
    QTest::addColumn<QString>("shortFormat");
    QTest::addColumn<int>("character");
    QTest::addColumn<QString>("selected");
    // In "15.04.2031" character 4 is the '4' of the month, so the whole month "04" is selected.
    QTest::newRow("second month digit") << "dd.MM.yyyy" << 4 << "04";
    QTest::newRow("first year digit") << "dd.MM.yyyy" << 6 << "2031";
    QTest::newRow("first day digit") << "dd.MM.yyyy" << 0 << "15";
    // Character 2 is the '.' after the day, and a click there selects the day.
    QTest::newRow("separator after the day") << "dd.MM.yyyy" << 2 << "15";
    QTest::newRow("year first, year") << "yyyy-MM-dd" << 1 << "2031";
    // In "2031-04-15" character 9 is the final '5', which selects the day.
    QTest::newRow("year first, day") << "yyyy-MM-dd" << 9 << "15";
}

void TestKvDateEdit::clickSelectsDatePart()
{
    QFETCH(QString, shortFormat);
    QFETCH(int, character);
    QFETCH(QString, selected);
    ProbeDateEdit *edit = makeEdit(shortFormat);
    edit->SetDate(kvDateToValue(QDate(2031, 4, 15)));
    QVERIFY(kvFocus(edit));
    edit->setCursorPosition(character);
    // The caret's x before and after the character bound it. Their midpoint, clicked below, falls
    // on that character.
    const int left = edit->cursorRect().center().x();
    edit->setCursorPosition(character + 1);
    const int right = edit->cursorRect().center().x();
    // Cleared so that only the click decides the selection.
    edit->deselect();
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint((left + right) / 2, edit->height() / 2));
    QCOMPARE(edit->selectedText(), selected);
}

QTEST_MAIN(TestKvDateEdit)
#include "tst_KvDateEdit.moc"
