// The button edit and the time edit: mask translation, time texts and values, typing,
// pasting and leaving the edits.
#include "KvBtnEdit.h"
#include "KvDateValue.h"
#include "KvEdit.h"
#include "KvCalcEdit.h"
#include "KvTimeEdit.h"
#include "KvWidgetTestSupport.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QGuiApplication>
#include <QLayout>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

// Qt Test class: each private slot is one test function run by QTEST_MAIN, and each slot ending in
// _data fills the rows that the slot of the same name reads back through QFETCH.
class TestKvEdit : public QObject
{
    Q_OBJECT

private slots:
    void qtInputMask_data();
    void qtInputMask();
    void normalizeTime_data();
    void normalizeTime();
    void timeValueToText_data();
    void timeValueToText();
    void timeOfHalfTypedTextNeverThrows_data();
    void timeOfHalfTypedTextNeverThrows();
    void timeEditMaskAndFormatChange();
    void timeEditTypingAndLeaving_data();
    void timeEditTypingAndLeaving();
    void timeEditKeyFilter();
    void calcEditRefusesTextThatIsNoNumber_data();
    void calcEditRefusesTextThatIsNoNumber();
    void btnEditStripsLineBreaks();
    void btnEditPaste_data();
    void btnEditPaste();
    void btnEditSwallowsEnter();
    void swallowedEnterAndEscReachTheDialog_data();
    void swallowedEnterAndEscReachTheDialog();
    void btnEditButtonWidth();
    void btnEditAutoSize();
    void keyPressEventChangesTheKey();
    void enterSelectsAll_data();
    void enterSelectsAll();
};

// Each row pairs a mask in the edit's own form ("!" prefix, mask, a flag field, blank character)
// with the Qt input mask kvQtInputMask must give. The rows show the leading "!" and the flag field
// dropped, "9" becoming "0" and "0" becoming "9", L/l/A/a/C/c becoming A/a/N/n/X/x, "<>" becoming
// "!", and "_" added as blank when none is given. For example "!99.99.99;1;*" gives "00.00.00;*",
// and an empty mask stays empty.
void TestKvEdit::qtInputMask_data()
{
    QTest::addColumn<QString>("editMask");
    QTest::addColumn<QString>("qtMask");
    QTest::newRow("time") << "!99:99;1;_" << "00:00;_";
    QTest::newRow("seconds") << "!99.99.99;1;*" << "00.00.00;*";
    QTest::newRow("required digits") << "000;0; " << "999; ";
    QTest::newRow("letters and any") << "LlAaCc" << "AaNnXx;_";
    QTest::newRow("escaped mask character") << "99\\099;1;_" << "00\\000;_";
    QTest::newRow("case switches") << ">L<l<>L" << ">A<a!A;_";
    // A letter that is plain in the edit's form but special to Qt is translated too: "a" becomes
    // "n", while an escaped "\D" is kept escaped.
    QTest::newRow("Qt special literal") << "99a" << "00n;_";
    QTest::newRow("Qt special as literal") << "99\\D" << "00\\D;_";
    QTest::newRow("empty") << "" << "";
}

void TestKvEdit::qtInputMask()
{
    QFETCH(QString, editMask);
    QFETCH(QString, qtMask);
    QCOMPARE(kvQtInputMask(editMask), qtMask);
}

// Rows show how a half-typed time is normalized. A blank after a digit counts as 0, so hours "3 "
// read 30, which is above 23 and becomes 00. A blank before a digit reads as a leading 0, so " 3"
// is 03. A part past its range (hour 24, second 60) becomes 00. Blank hours blank the whole text,
// seconds included, and seconds are cut off when the format has none.
void TestKvEdit::normalizeTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("normal");
    QTest::newRow("3 then blank is 30, above 23") << "3 :  " << int(KtfSSDD) << "00:00";
    QTest::newRow("blank then 3") << " 3:  " << int(KtfSSDD) << "03:00";
    QTest::newRow("12 blank minutes") << "12:  " << int(KtfSSDD) << "12:00";
    QTest::newRow("12 blank minutes seconds") << "12:  :  " << int(KtfSSDDSS) << "12:00:00";
    QTest::newRow("blank hours clear all") << "  :30" << int(KtfSSDD) << "  :  ";
    QTest::newRow("blank hours clear seconds too") << "  :30:15" << int(KtfSSDDSS) << "  :  :  ";
    QTest::newRow("minutes 7 blank is 70") << "10:7 " << int(KtfSSDD) << "10:00";
    QTest::newRow("minutes blank 7") << "10: 7" << int(KtfSSDD) << "10:07";
    QTest::newRow("hour 24") << "24:10" << int(KtfSSDD) << "00:10";
    QTest::newRow("seconds 60") << "23:59:60" << int(KtfSSDDSS) << "23:59:00";
    QTest::newRow("seconds 5 blank") << "08:30:5 " << int(KtfSSDDSS) << "08:30:50";
    QTest::newRow("seconds ignored without them") << "08:30:99" << int(KtfSSDD) << "08:30";
    QTest::newRow("full time") << "17:45" << int(KtfSSDD) << "17:45";
}

void TestKvEdit::normalizeTime()
{
    QFETCH(QString, text);
    QFETCH(int, format);
    QFETCH(QString, normal);
    // The format travels through the row as int, because the column is declared int, and is cast
    // back to TKvTimeFormat here; the separator is passed explicitly as ':'.
    QCOMPARE(KvNormalizeTimeText(text, TKvTimeFormat(format), u':'), normal);
}

// Value 1.0 means no time and shows as blanks, 0.0 is midnight, and the whole-day part of a value
// is ignored, so 45000.0 plus the encoded 17:30:05 still shows "17:30:05". The seconds of t are
// dropped when the format has none, giving "17:30".
void TestKvEdit::timeValueToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("text");
    double t = 0;
    kvTryEncodeTime(17, 30, 5, 0, t);
    QTest::newRow("no time") << 1.0 << int(KtfSSDD) << "  :  ";
    QTest::newRow("midnight") << 0.0 << int(KtfSSDD) << "00:00";
    QTest::newRow("date part ignored") << 45000.0 + t << int(KtfSSDDSS) << "17:30:05";
    QTest::newRow("time") << t << int(KtfSSDD) << "17:30";
}

// Both the free function and the edit's SetTime/Text path must give the same text for the same
// value and format.
void TestKvEdit::timeValueToText()
{
    QFETCH(double, value);
    QFETCH(int, format);
    QFETCH(QString, text);
    QCOMPARE(KvTimeValueToText(value, TKvTimeFormat(format), u':'), text);
    TKvTimeEdit edit;
    edit.SetTimeFormat(TKvTimeFormat(format));
    edit.SetTime(value);
    QCOMPARE(edit.Text(), text);
}

// The text is set directly, not typed, and each row names the hour, minute and second GetTime must
// read; hour -1 marks rows expected to give 1.0, the no-time value. Out-of-range parts read as 0
// (hour 99, minute 75), the half-typed second "4 " reads as 40, and blank hours give no time even
// with minutes filled.
void TestKvEdit::timeOfHalfTypedTextNeverThrows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<int>("second");
    QTest::newRow("blank hours") << "  :45:00" << -1 << 0 << 0;
    QTest::newRow("hour 99") << "99:10:00" << 0 << 10 << 0;
    QTest::newRow("minute 75") << "10:75:00" << 10 << 0 << 0;
    QTest::newRow("second half typed") << "10:15:4 " << 10 << 15 << 40;
    QTest::newRow("whole") << "23:59:59" << 23 << 59 << 59;
}

void TestKvEdit::timeOfHalfTypedTextNeverThrows()
{
    QFETCH(QString, text);
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(int, second);
    TKvTimeEdit edit;
    edit.SetTimeFormat(KtfSSDDSS);
    edit.SetText(text);
    QCOMPARE(edit.Text(), text); // reading does not change the text
    const double value = edit.GetTime();
    if (hour < 0) {
        QCOMPARE(value, 1.0);
        return;
    }
    double expected = 0;
    // The expected value is built through the same encoder, so the double compare is exact.
    QVERIFY(kvTryEncodeTime(hour, minute, second, 0, expected));
    QCOMPARE(value, expected);
}

// A new edit has the hours:minutes mask, the matching Qt mask "00:00;_" and time 1.0 (no time),
// the last also readable through the "Time" property. Switching to seconds widens the mask, and
// switching back cuts "10:20:30" to "10:20".
void TestKvEdit::timeEditMaskAndFormatChange()
{
    TKvTimeEdit edit;
    QCOMPARE(edit.EditMask(), QStringLiteral("!99:99;1;_"));
    QCOMPARE(edit.inputMask(), QStringLiteral("00:00;_"));
    QCOMPARE(edit.GetTime(), 1.0);
    QCOMPARE(edit.property("Time").toDouble(), 1.0);
    QCOMPARE(edit.property("About").toString(), QStringLiteral("s1.03"));
    QVERIFY(edit.GetTanim().startsWith(QStringLiteral("KORVANTU TKvTimeEdit")));

    edit.SetTimeFormat(KtfSSDDSS);
    QCOMPARE(edit.EditMask(), QStringLiteral("!99:99:99;1;_"));
    edit.SetText(QStringLiteral("10:20:30"));
    edit.SetTimeFormat(KtfSSDD);
    QCOMPARE(edit.Text(), QStringLiteral("10:20"));

    // A new separator and blank character rebuild EditMask as "!99.99;1;*" and rewrite the
    // existing text with the new separator, keeping its digits.
    edit.SetTimeSeperator(u'.');
    edit.SetMaskChar(u'*');
    QCOMPARE(edit.EditMask(), QStringLiteral("!99.99;1;*"));
    QCOMPARE(edit.Text(), QStringLiteral("10.20"));
    // Clearing the time shows the blank character in each digit place on screen, while Text
    // reports spaces.
    edit.SetTime(1.0);
    QCOMPARE(edit.displayText(), QStringLiteral("**.**"));
    QCOMPARE(edit.Text(), QStringLiteral("  .  "));
}

// Keys are typed from the start of the field and "left" is the text after the focus moves away.
// "3" leaves "3 :  ", read as 30 and cut to 00. In "5:3" the typed separator jumps to the minutes,
// so hours "5 " are 50 and become 00 and minutes "3 " are 30. In "107" the minutes "7 " are 70 and
// become 00.
void TestKvEdit::timeEditTypingAndLeaving_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("left");
    QTest::newRow("3 alone is 30") << "3" << "00:00";
    QTest::newRow("12") << "12" << "12:00";
    QTest::newRow("separator jumps, 5 is 50") << "5:3" << "00:30";
    QTest::newRow("full") << "0745" << "07:45";
    QTest::newRow("minutes 7 is 70") << "107" << "10:00";
}

// A shown, active window is used because normalizing happens on leaving: moving focus to the plain
// line edit must rewrite the text and emit OnExit exactly once.
void TestKvEdit::timeEditTypingAndLeaving()
{
    QFETCH(QString, keys);
    QFETCH(QString, left);
    KvTestWindow window;
    auto *edit = new TKvTimeEdit(&window);
    auto *other = new QLineEdit(&window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(other);
    QVERIFY(window.showActive());
    QSignalSpy exits(edit, &TKvTimeEdit::OnExit);
    QVERIFY(kvFocus(edit));
    // The caret is put at 0 so typing starts in the hours wherever focus left it.
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, keys);
    QVERIFY(kvFocus(other));
    QCOMPARE(edit->Text(), left);
    QCOMPARE(exits.count(), 1);
}

// Text that is no number (pasted, say) is refused on leaving with a message, kept as typed,
// and the edit takes the focus back; it never becomes 0. A blank text is 0.
void TestKvEdit::calcEditRefusesTextThatIsNoNumber_data()
{
    // Rows: text put in, whether leaving is refused, and the text after the attempt. In the C
    // locale "12.5" becomes "12.50" and a blank text becomes "0.00"; refused texts stay exactly as
    // typed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("left");
    QTest::newRow("number") << "12.5" << false << "12.50";
    QTest::newRow("blank") << "  " << false << "0.00";
    QTest::newRow("letters after digits") << "12a" << true << "12a";
    QTest::newRow("formula") << "=1+1" << true << "=1+1";
}

void TestKvEdit::calcEditRefusesTextThatIsNoNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, refused);
    QFETCH(QString, left);
    // dialogs.texts() is compared against the refusal message below, so the messages raised during
    // the test are gathered there.
    ScriptedDialogs dialogs;
    KvTestWindow window;
    auto *edit = new TKvCalcEdit(&window);
    // The C locale makes "." the decimal separator, so the expected texts do not depend on the
    // system locale.
    edit->setLocale(QLocale::c());
    auto *other = new QLineEdit(&window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(other);
    QVERIFY(window.showActive());
    QSignalSpy exits(edit, &TKvCalcEdit::OnExit);
    QVERIFY(kvFocus(edit));
    edit->setText(text);
    // IsNumber already reflects the set text before any focus change.
    QCOMPARE(edit->IsNumber(), !refused);
    QVERIFY(kvFocus(other));
    QCOMPARE(edit->text(), left);
    QCOMPARE(dialogs.texts(), refused ? QStringList{QStringLiteral("'%1' is not a valid floating point value").arg(text)}
                                      : QStringList());
    // A refused leave emits no OnExit; QTRY_VERIFY polls because focus comes back through later
    // events, not at once.
    QCOMPARE(exits.count(), refused ? 0 : 1);
    if (refused)
        QTRY_VERIFY(edit->hasFocus());
}

// OnKeyPress sees each key after the time edit's filter: digits arrive as typed and "a" and "-"
// arrive as a null QChar, recorded as "~". The text "12:3 " shows the refused keys typed nothing
// and "3" went to the first minute digit.
void TestKvEdit::timeEditKeyFilter()
{
    KvTestWindow window;
    auto *edit = new TKvTimeEdit(&window);
    window.layout()->addWidget(edit);
    QVERIFY(window.showActive());
    QVERIFY(kvFocus(edit));
    QString seen;
    // The handler takes the key by reference, so it could change or null it; here it only records.
    edit->OnKeyPress = [&seen](QObject *, QChar &key) { seen += key.isNull() ? QChar(u'~') : key; };
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, QStringLiteral("1a2-3"));
    QCOMPARE(seen, QStringLiteral("1~2~3"));
    QCOMPARE(edit->Text(), QStringLiteral("12:3 "));
}

// SetText removes every CR and LF, and OnChange fires once for the whole set, not once per removed
// character.
void TestKvEdit::btnEditStripsLineBreaks()
{
    TKvBtnEdit edit;
    QSignalSpy changes(&edit, &TKvBtnEdit::OnChange);
    edit.SetText(QStringLiteral("AB\r\nCD\nE"));
    QCOMPARE(edit.text(), QStringLiteral("ABCDE"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(edit.property("About").toString(), QStringLiteral("s1.04"));
}

// Rows: starting text, selection start and length, clipboard text, text after Ctrl+V and caret
// after it. "12\r\n" pasted at 2 in "ABC" gives "AB12C" with the caret at 4, right after the
// pasted "12"; a selection of 2 from index 1 in "ABCDE" is replaced by "x", giving "AxDE".
void TestKvEdit::btnEditPaste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("caret");
    QTest::newRow("line break dropped, last character kept") << "ABC" << 2 << 0 << "12\r\n" << "AB12C" << 4;
    QTest::newRow("replaces the selection") << "ABCDE" << 1 << 2 << "x" << "AxDE" << 2;
    QTest::newRow("at the end") << "AB" << 2 << 0 << "\n1\n2" << "AB12" << 4;
    QTest::newRow("at the start") << "AB" << 0 << 0 << "Z" << "ZAB" << 1;
}

void TestKvEdit::btnEditPaste()
{
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, clip);
    QFETCH(QString, result);
    QFETCH(int, caret);
    KvTestWindow window;
    auto *edit = new TKvBtnEdit(&window);
    window.layout()->addWidget(edit);
    QVERIFY(window.showActive());
    QVERIFY(kvFocus(edit));
    // The paste reads the system clipboard, so the clipboard is set before the key click.
    QGuiApplication::clipboard()->setText(clip);
    edit->SetText(text);
    edit->SetSelection(selStart, selLength);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), result);
    QCOMPARE(edit->cursorPosition(), caret);
}

// Return reaches OnKeyPress as 13 after "A" as 65, yet returnPressed is never emitted and the text
// stays "A".
void TestKvEdit::btnEditSwallowsEnter()
{
    KvTestWindow window;
    auto *edit = new TKvBtnEdit(&window);
    window.layout()->addWidget(edit);
    QVERIFY(window.showActive());
    QVERIFY(kvFocus(edit));
    QString seen;
    edit->OnKeyPress = [&seen](QObject *, QChar &key) { seen += QString::number(key.unicode()) + u' '; };
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    QTest::keyClicks(edit, QStringLiteral("A"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(seen, QStringLiteral("65 13 "));
    QCOMPARE(returns.count(), 0);
    QCOMPARE(edit->text(), QStringLiteral("A"));
}

// Rows: which edit, the key, and the result the dialog must end with. The time edit gets Key_Enter
// and the button edit Key_Return, so both Enter keys are covered.
void TestKvEdit::swallowedEnterAndEscReachTheDialog_data()
{
    QTest::addColumn<bool>("timeEdit");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("result");
    QTest::newRow("button edit, Enter") << false << int(Qt::Key_Return) << int(QDialog::Accepted);
    QTest::newRow("button edit, Esc") << false << int(Qt::Key_Escape) << int(QDialog::Rejected);
    QTest::newRow("time edit, Enter") << true << int(Qt::Key_Enter) << int(QDialog::Accepted);
    QTest::newRow("time edit, Esc") << true << int(Qt::Key_Escape) << int(QDialog::Rejected);
}

// The edits are made without a parent; addWidget on the dialog's layout reparents them, so the
// dialog deletes them.
void TestKvEdit::swallowedEnterAndEscReachTheDialog()
{
    QFETCH(bool, timeEdit);
    QFETCH(int, key);
    QFETCH(int, result);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    // The static_cast gives both branches of the conditional one pointer type, TKvCustomEdit.
    TKvCustomEdit *edit = timeEdit ? static_cast<TKvCustomEdit *>(new TKvTimeEdit) : new TKvBtnEdit;
    auto *ok = new QPushButton(QStringLiteral("OK"));
    // As default button, OK is clicked by an Enter the edit lets through, and its click signal
    // accepts the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(edit);
    layout->addWidget(ok);
    // Result starts at -1 rather than 0, which is QDialog::Rejected, so an Esc that never reached
    // the dialog cannot pass as a rejection.
    dialog.setResult(-1);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(kvFocus(edit));
    QString seen;
    edit->OnKeyPress = [&seen](QObject *, QChar &typedKey) { seen += QString::number(typedKey.unicode()); };
    QSignalSpy returns(edit, &QLineEdit::returnPressed);
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(dialog.result(), result);
    // The key-press event sees the key; the time edit's key filter has swallowed Esc before it.
    const int typed = key == Qt::Key_Escape ? 27 : 13;
    QCOMPARE(seen, QString::number(timeEdit && typed == 27 ? 0 : typed));
    if (!timeEdit)
        QCOMPARE(returns.count(), 0); // the button edit swallows Enter itself
}

// While shown the button has a positive width and a pointing-hand cursor; hiding it makes
// ButtonWidth 0.
void TestKvEdit::btnEditButtonWidth()
{
    TKvBtnEdit edit;
    QVERIFY(edit.ButtonWidth() > 0);
    QCOMPARE(edit.Button()->cursor().shape(), Qt::PointingHandCursor);
    edit.SetShowButton(false);
    QCOMPARE(edit.ButtonWidth(), 0);
}

// The handler's changed key is what gets typed: "a" becomes "b" and a null key drops "x", so "axc"
// types "bc".
void TestKvEdit::keyPressEventChangesTheKey()
{
    KvTestWindow window;
    auto *edit = new TKvBtnEdit(&window);
    window.layout()->addWidget(edit);
    QVERIFY(window.showActive());
    QVERIFY(kvFocus(edit));
    edit->OnKeyPress = [](QObject *, QChar &key) {
        if (key == u'a')
            key = u'b';
        else if (key == u'x')
            key = QChar();
    };
    QTest::keyClicks(edit, QStringLiteral("axc"));
    QCOMPARE(edit->text(), QStringLiteral("bc"));
}

// With AutoSelect every entry selects the whole text "ABC", whether focus came by Tab or
// otherwise; without it nothing is selected. OnEnter fires once per entry either way.
void TestKvEdit::enterSelectsAll_data()
{
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("selected");
    QTest::newRow("AutoSelect") << true << int(Qt::OtherFocusReason) << "ABC";
    QTest::newRow("no AutoSelect") << false << int(Qt::OtherFocusReason) << "";
    QTest::newRow("AutoSelect, Tab") << true << int(Qt::TabFocusReason) << "ABC";
    QTest::newRow("no AutoSelect, Tab") << false << int(Qt::TabFocusReason) << "";
}

void TestKvEdit::enterSelectsAll()
{
    QFETCH(bool, autoSelect);
    QFETCH(int, reason);
    QFETCH(QString, selected);
    KvTestWindow window;
    auto *edit = new TKvBtnEdit(&window);
    auto *other = new QLineEdit(&window);
    window.layout()->addWidget(edit);
    window.layout()->addWidget(other);
    QVERIFY(window.showActive());
    edit->SetText(QStringLiteral("ABC"));
    edit->AutoSelect = autoSelect;
    QSignalSpy enters(edit, &TKvBtnEdit::OnEnter);
    // Focus is moved to the other edit first, so the setFocus call below is a real entry into this
    // edit.
    QVERIFY(kvFocus(other));
    edit->setFocus(Qt::FocusReason(reason));
    QTRY_VERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), selected);
    QCOMPARE(enters.count(), 1);
}

// AutoSize is a published property: on, the height follows the font; off, it stays.
void TestKvEdit::btnEditAutoSize()
{
    TKvBtnEdit edit;
    QVERIFY(edit.metaObject()->indexOfProperty("AutoSize") >= 0);
    QVERIFY(edit.property("AutoSize").toBool());
    // A 60-pixel height is set first, so the compares below show the font, not the resize, decides
    // the height.
    edit.resize(120, 60);
    QFont big = edit.font();
    big.setPixelSize(30);
    edit.setFont(big);
    QCOMPARE(edit.height(), edit.sizeHint().height());
    const int bigHeight = edit.height();
    QFont small = edit.font();
    small.setPixelSize(10);
    edit.setFont(small);
    QVERIFY(edit.height() < bigHeight);
    QCOMPARE(edit.height(), edit.sizeHint().height());

    // setProperty returns true only for a declared property, so this also checks AutoSize is one.
    QVERIFY(edit.setProperty("AutoSize", false));
    edit.resize(120, 60);
    edit.setFont(big);
    // With AutoSize off, the bigger font leaves the 60-pixel height as it was.
    QCOMPARE(edit.height(), 60);
    QVERIFY(edit.setProperty("AutoSize", true)); // on again: the height follows at once
    QCOMPARE(edit.height(), bigHeight);
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this .cpp.
QTEST_MAIN(TestKvEdit)
#include "tst_KvEdit.moc"
