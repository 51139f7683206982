// The general component: construction, the hidden window's messages, Assign, and the
// message boxes with their silent abort.
#include "Application.h"
#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvBalloonHint.h"
#include "KvDataSet.h"
#include "KvGenelU.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <stdexcept>

using namespace kv::dialogs;

// Each test builds its own TKvGenelCmp. initTestCase sets the application title so that captions
// such as "App - Bilgi" and "App Soru" are predictable.
class TestKvGenel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { kv::app::setTitle(QStringLiteral("App")); }
    void freshComponent();
    void notifyMessage();
    void notifyMethodThatGivesUp_data();
    void notifyMethodThatGivesUp();
    void assignCopiesWhatItShould();
    void informationMessages();
    void exitVariants();
    void confirmations_data();
    void confirmations();
    void setFocusShowsTabPage();
    void keyPressKontrol();
};

// The _ function leaves text without markers unchanged, turns ^M into CR LF and ^T into an
// apostrophe. DatabaseType and DBCollate are also reachable as Qt properties by name.
void TestKvGenel::freshComponent()
{
    TKvGenelCmp cmp;
    QCOMPARE(cmp.DatabaseType, dbtFirebird);
    QVERIFY(cmp.SoruSor);
    QVERIFY(!cmp.GetFileSearch());
    QCOMPARE(cmp._(QStringLiteral("&Kaydet")), QStringLiteral("&Kaydet"));
    QCOMPARE(cmp._(QStringLiteral("A^MB^Tc")), QStringLiteral("A\r\nB'c"));
    QCOMPARE(cmp.property("DatabaseType").value<TDatabaseType>(), dbtFirebird);
    QVERIFY(cmp.setProperty("DBCollate", QStringLiteral("PXW_TURK")));
    QCOMPARE(cmp.DBCollate, QStringLiteral("PXW_TURK"));
}

// Sums what notifyTarget receives and records the last sender, so its effect can be checked after
// the event loop has run.
static int g_notified = 0;
static QObject *g_sender = nullptr;
// A KV_MSG_NOTIFY callback receives the first message parameter as its object pointer and the
// component as its sender.
static void notifyTarget(void *object, QObject *sender)
{
    g_notified += *static_cast<int *>(object);
    g_sender = sender;
}

// The first parameter carries the data pointer and the second the function address. g_notified
// starts at 0 only because no earlier test touches it.
void TestKvGenel::notifyMessage()
{
    TKvGenelCmp cmp;
    int increment = 5;
    TKvGenelCmp::PostMessage(cmp.WindowHandle(), KV_MSG_NOTIFY, quintptr(&increment),
                             reinterpret_cast<quintptr>(&notifyTarget));
    QCOMPARE(g_notified, 0); // posted: runs from the event loop
    QCoreApplication::processEvents();
    QCOMPARE(g_notified, 5);
    QCOMPARE(g_sender, &cmp);
    // A code address below 65,536 is not assigned: nothing happens.
    QCOMPARE(TKvGenelCmp::SendMessage(&cmp, KV_MSG_NOTIFY, quintptr(&increment), 0xFFFF), qintptr(0));
    // An unknown message number returns 0 and calls nothing. The unchanged total of 5 also shows
    // the previous send did not run.
    QCOMPARE(TKvGenelCmp::SendMessage(&cmp, 4242, 1, 2), qintptr(0));
    QCOMPARE(g_notified, 5);
}

// A posted method that gives up: with the silent abort (an "Exit" message variant) or with
// an error. Either ends the method only; the error is shown, and later messages still run.
static void notifyGivingUp(void *object, QObject *sender)
{
    // The first message parameter points at the flag that picks which way the method fails.
    const bool withError = *static_cast<bool *>(object);
    if (withError)
        throw std::runtime_error("stock list failed");
    // The true condition shows the text and then ends this method with the silent abort.
    static_cast<TKvGenelCmp *>(sender)->MesajBilgiExit(true, QStringLiteral("no stock"), 1);
}

void TestKvGenel::notifyMethodThatGivesUp_data()
{
    QTest::addColumn<bool>("withError");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("silent abort") << false << QStringList{"no stock"};
    QTest::newRow("error") << true << QStringList{"stock list failed"};
}

// Two messages are queued in order. Whichever way the first one fails, the second must still run,
// which leaves g_notified at 1. ScriptedDialogs records the boxes' texts instead of showing them,
// and an error shows its what() text.
void TestKvGenel::notifyMethodThatGivesUp()
{
    QFETCH(bool, withError);
    QFETCH(QStringList, shown);
    ScriptedDialogs dialogs;
    TKvGenelCmp cmp;
    g_notified = 0;
    int increment = 1;
    TKvGenelCmp::PostMessage(cmp.WindowHandle(), KV_MSG_NOTIFY, quintptr(&withError),
                             reinterpret_cast<quintptr>(&notifyGivingUp));
    TKvGenelCmp::PostMessage(cmp.WindowHandle(), KV_MSG_NOTIFY, quintptr(&increment),
                             reinterpret_cast<quintptr>(&notifyTarget));
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.texts(), shown);
    QCOMPARE(g_notified, 1);
}

void TestKvGenel::assignCopiesWhatItShould()
{
    TKvGenelCmp a, b;
    a.SetDBIsUnicode(true);
    QVERIFY(KvAdQueryDBIsUnicode); // the query's unit-wide switch follows the property
    b.SetDBIsUnicode(false);
    QVERIFY(!KvAdQueryDBIsUnicode);
    a.DatabaseType = dbtSQLServer;
    a.DBUserName = QStringLiteral("u");
    a.MesajTipi = 1;
    a.SoruSor = false;
    a.Cevap = 6;
    a.FormBoyutTipi = 2;
    // Assign is expected to copy the database type, user name, unicode flag, MesajTipi and
    // FormBoyutTipi. It does not copy SoruSor or Cevap: b keeps its defaults of true and 0.
    b.Assign(&a);
    QCOMPARE(b.DatabaseType, dbtSQLServer);
    QCOMPARE(b.DBUserName, QStringLiteral("u"));
    QVERIFY(b.GetDBIsUnicode());
    QVERIFY(!KvAdQueryDBIsUnicode); // the unit-wide switch follows the property only
    QCOMPARE(b.MesajTipi, quint16(1));
    QCOMPARE(b.FormBoyutTipi, quint8(2));
    QVERIFY(b.SoruSor);
    QCOMPARE(b.Cevap, quint16(0));
}

// MesajBilgi chooses between a message box and a balloon. The box caption is the application title
// plus " - Bilgi", while the balloon header is just "Bilgi".
void TestKvGenel::informationMessages()
{
    ScriptedDialogs dialogs;
    TKvGenelCmp cmp;
    QLineEdit edit;
    cmp.MesajBilgi(QStringLiteral("m1"), 0, &edit); // no balloon component: a box
    TKvBalloonHint balloon;
    cmp.SetBalloonHint(&balloon);
    cmp.MesajBilgi(QStringLiteral("m2"), 1, &edit); // type 1: always a box
    cmp.MesajBilgi(QStringLiteral("m3"), 0, &edit); // a balloon on the control
    QCOMPARE(dialogs.texts(), (QStringList{"m1", "m2"}));
    QCOMPARE(dialogs.shown[0].caption, QStringLiteral("App - Bilgi"));
    QCOMPARE(dialogs.shown[0].style, MB_ICONINFORMATION);
    QCOMPARE(balloon.LastText(), QStringLiteral("m3"));
    QCOMPARE(balloon.LastHeader(), QStringLiteral("Bilgi"));
    QCOMPARE(balloon.LastControl(), &edit);
}

// kvGuard returns true when its lambda runs to the end and false when the silent abort cut it
// short. A false condition neither shows text nor aborts.
void TestKvGenel::exitVariants()
{
    ScriptedDialogs dialogs;
    TKvGenelCmp cmp;
    bool reachedEnd = false;
    QVERIFY(kvGuard([&] {
        cmp.MesajBilgiExit(false, QStringLiteral("no"), 1);
        reachedEnd = true;
    }));
    QVERIFY(reachedEnd);
    QVERIFY(dialogs.shown.isEmpty());

    reachedEnd = false;
    QVERIFY(!kvGuard([&] {
        cmp.MesajBilgiExit(true, QStringLiteral("stop"), 1);
        reachedEnd = true;
    }));
    QVERIFY(!reachedEnd);
    QCOMPARE(dialogs.texts(), QStringList{"stop"});

    // The F variant reports through its result instead of aborting: true when the condition is
    // false, false after showing the text.
    QVERIFY(cmp.MesajBilgiExitF(false, QStringLiteral("x"), 1));
    QVERIFY(!cmp.MesajBilgiExitF(true, QStringLiteral("shown"), 1));
    QCOMPARE(dialogs.texts().last(), QStringLiteral("shown"));

    // An empty text shows nothing, yet enables one level and aborts.
    TKvDataSet ds;
    // Two DisableControls calls give a count of 2. The aborting call is expected to leave it at 1.
    ds.DisableControls();
    ds.DisableControls();
    // Records the number of boxes so the next check proves no box was added.
    const int before = int(dialogs.shown.size());
    QVERIFY_THROWS_EXCEPTION(EKvSilentAbort, cmp.MesajBilgiExitDs(&ds, true, QString(), 1));
    QCOMPARE(int(dialogs.shown.size()), before);
    QCOMPARE(ds.DisableCount(), 1);

    // KvAbort enables the controls until none is disabled.
    ds.DisableControls();
    ds.DisableControls();
    // With the first two arguments null, only the data set is handled.
    QVERIFY_THROWS_EXCEPTION(EKvSilentAbort, cmp.KvAbort(nullptr, nullptr, &ds));
    QVERIFY(!ds.ControlsDisabled());
}

// For the delete kind, the passed style is added to 36 (256 gives 292). The save-changes kind
// shows 35 whatever style is passed. Each kind has a fixed question text.
void TestKvGenel::confirmations_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("boxStyle");
    QTest::newRow("delete") << 0 << 256 << QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?") << 36 + 256;
    QTest::newRow("save changes") << 1 << 256 << QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?")
                                  << 35;
}

// The one scripted answer, IDNO, is returned from the first box. Kind 2 returns IDCANCEL without
// showing a box, which is why the count stays at 1. With the script used up, MesajYESNO is
// expected to return IDYES, with the "App Soru" caption and its style 4 plus the passed 32 and
// 256.
void TestKvGenel::confirmations()
{
    QFETCH(int, kind);
    QFETCH(int, style);
    QFETCH(QString, text);
    QFETCH(int, boxStyle);
    ScriptedDialogs dialogs;
    dialogs.answers = {IDNO};
    TKvGenelCmp cmp;
    QCOMPARE(cmp.MesajGosterONAY(quint8(kind), quint16(style)), int(IDNO));
    QCOMPARE(dialogs.shown.value(0).text, text);
    QCOMPARE(dialogs.shown.value(0).caption, QStringLiteral("Soru"));
    QCOMPARE(dialogs.shown.value(0).style, boxStyle);
    QCOMPARE(cmp.MesajGosterONAY(2, 0), int(IDCANCEL));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(cmp.MesajYESNO(QStringLiteral("q"), 32, 256), int(IDYES));
    QCOMPARE(dialogs.shown.last().caption, QStringLiteral("App Soru"));
    QCOMPARE(dialogs.shown.last().style, 4 + 32 + 256);
}

// Focusing a control on a hidden tab page is expected to switch the tab widget to that page. The
// window must be exposed first.
void TestKvGenel::setFocusShowsTabPage()
{
    TKvGenelCmp cmp;
    QTabWidget tabs;
    auto *first = new QWidget;
    auto *second = new QWidget;
    tabs.addTab(first, QStringLiteral("1"));
    tabs.addTab(second, QStringLiteral("2"));
    auto *edit = new QLineEdit(second);
    tabs.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    cmp.SetFocus(edit);
    QCOMPARE(tabs.currentWidget(), second);
    // A null control must also return normally.
    cmp.SetFocus(nullptr);
}

// An apostrophe is replaced by QChar(0), while an ordinary letter passes through unchanged.
void TestKvGenel::keyPressKontrol()
{
    TKvGenelCmp cmp;
    QWidget form;
    QChar key = u'\'';
    cmp.KeyPressKontrol(&form, key);
    QCOMPARE(key, QChar(0));
    key = u'a';
    cmp.KeyPressKontrol(&form, key);
    QCOMPARE(key, QChar(u'a'));
    key = u'\r';
    cmp.KeyPressKontrol(&form, key); // no active control: Enter is only cleared
    QCOMPARE(key, QChar(0));
    // YetkiliDuzeyi alone is enough for YetkilimiFunc to return true, even though Yetkili is
    // false.
    cmp.Yetkili = false;
    cmp.YetkiliDuzeyi = true;
    QVERIFY(cmp.YetkilimiFunc());
}

QTEST_MAIN(TestKvGenel)
#include "tst_KvGenelCore.moc"
