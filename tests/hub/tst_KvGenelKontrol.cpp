// The general component's control-state helpers: accelerator signs, actions, enabling the
// controls of a group (also under a skin), the top of a window's client area, hiding page tabs,
// the status bar and its gauge.
#include "KVFormHeader.h"
#include "KvGenelU.h"
#include "sSkinManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

class TestKvGenelKontrol : public QObject
{
    Q_OBJECT
    TKvGenelCmp g;

private slots:
    void accelerators()
    {
        // Every '&' is dropped, the doubled pair as well: removing the two leading marks, the lone
        // one between the spaces and the one before "Çık" leaves both spaces, so the result is
        // "Kaydet  Çık".
        QCOMPARE(g.AccellTemizle("&&Kaydet & &Çık"), QString("Kaydet  Çık"));
    }

    void actions()
    {
        // The actions are children of a plain QObject, and ActionListEnabled works on that
        // object's children.
        QObject list;
        auto *shown = new QAction("a", &list);
        auto *hidden = new QAction("b", &list);
        hidden->setVisible(false);
        // A null list is accepted and changes nothing.
        g.ActionListEnabled(nullptr, false);
        g.ActionListEnabled(&list, false);
        // A visible action follows the flag given to ActionListEnabled.
        QVERIFY(!shown->isEnabled());
        hidden->setVisible(true); // a hidden action kept its own enabled flag
        QVERIFY(hidden->isEnabled());
        hidden->setVisible(false);
        // ActionVsbEnb sets visibility and the enabled flag to the same value, so one call both
        // shows and enables the action, and the next both hides and disables it.
        g.ActionVsbEnb(hidden, true);
        QVERIFY(hidden->isVisible() && hidden->isEnabled());
        g.ActionVsbEnb(hidden, false);
        QVERIFY(!hidden->isVisible() && !hidden->isEnabled());
    }

    void controlsEnabled()
    {
        // The group holds an edit, a check box, a label and a plain container whose own edit sits
        // one level deeper, so the test covers direct children of each kind and a nested one.
        QWidget form;
        auto *box = new QGroupBox(&form);
        auto *edit = new QLineEdit(box);
        auto *check = new QCheckBox(box);
        auto *label = new QLabel("x", box);
        auto *inner = new QWidget(box);
        auto *deep = new QLineEdit(inner);
        // The check box's Base colour is taken before the call, because disabling must leave a
        // check box's palette as it was.
        const QColor checkBase = check->palette().color(QPalette::Active, QPalette::Base);
        // Disabling turns off the edit, the check box and the container, but not the label. Only
        // the edit is recoloured: its Base becomes the application's Button colour.
        g.ControlsEnabled(box, false);
        QVERIFY(!edit->isEnabled());
        QVERIFY(!check->isEnabled());
        QVERIFY(label->isEnabled());
        QVERIFY(!inner->isEnabled());
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Active, QPalette::Button));
        QCOMPARE(check->palette().color(QPalette::Active, QPalette::Base), checkBase);
        // The nested edit keeps the application's Base colour, because only the group's own edit
        // gets a palette of its own.
        QCOMPARE(deep->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Active, QPalette::Base));
        // Enabling again gives the edit back the application's Base colour.
        g.ControlsEnabled(box, true);
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Active, QPalette::Base));
    }

    // Under an active skin manager only the enabled flags change: no control gets a palette
    // of its own, so each keeps following the skin.
    void controlsEnabledUnderASkin()
    {
        QWidget form;
        // The skin manager is a child of the form, so it is destroyed with the form at the end of
        // the slot.
        auto *skins = new TsSkinManager(&form);
        skins->SetSkinName(QStringLiteral("Topaz (internal)"));
        // This is a precondition: if the skin were not active and applied, the checks below would
        // only exercise the plain, unskinned path.
        QVERIFY(skins->Active() && skins->SkinApplied());
        auto *box = new QGroupBox(&form);
        auto *edit = new QLineEdit(box);
        auto *combo = new QComboBox(box);
        // This edit lies outside the group and is never passed to ControlsEnabled, so its Base
        // colour is what the skin gives any edit.
        auto *untouched = new QLineEdit(&form);
        const auto base = [](QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Base); };
        // Pending events are delivered first, so the skin's palette has reached every widget
        // before colours are compared.
        QCoreApplication::processEvents();
        g.ControlsEnabled(box, false);
        QVERIFY(!edit->isEnabled() && !combo->isEnabled());
        // Qt::WA_SetPalette stays unset, so no explicit palette was given to the edit or the combo
        // box.
        QVERIFY(!edit->testAttribute(Qt::WA_SetPalette));
        QVERIFY(!combo->testAttribute(Qt::WA_SetPalette));
        QCOMPARE(base(edit), base(untouched));
        g.ControlsEnabled(box, true);
        QVERIFY(edit->isEnabled() && combo->isEnabled());
        QVERIFY(!edit->testAttribute(Qt::WA_SetPalette));
        // The skin's hue still reaches the edit as any other control.
        const QColor before = base(untouched);
        // Changing the hue changes the application's palette.
        skins->SetHueOffset(120);
        QCoreApplication::processEvents(); // the application's palette reaches its widgets
        // This guard makes sure the hue really changed; otherwise the comparison that follows
        // would prove nothing.
        QVERIFY(base(untouched) != before);
        QCOMPARE(base(edit), base(untouched));
    }

    void topStart()
    {
        QWidget form;
        // The header's fixed 31 pixels count towards the top start.
        auto *header = new TKVFormHeader(&form);
        header->setFixedHeight(31);
        // The toolbar is marked "alTop" but hidden, so it adds nothing.
        auto *bar = new QToolBar(&form);
        bar->setProperty("Align", "alTop");
        bar->hide();
        // The panel has no "Align" property of its own, yet its top-aligned child is still found,
        // so descendants are searched too: 31 + 12 = 43.
        auto *panel = new QWidget(&form);
        auto *innerTop = new QWidget(panel);
        innerTop->setProperty("Align", "alTop");
        innerTop->setFixedHeight(12);
        QCOMPARE(g.ControlGetTopStart(&form), 31 + 12);
        // Once the inner strip is hidden, only the header's 31 pixels remain.
        innerTop->hide();
        QCOMPARE(g.ControlGetTopStart(&form), 31);
    }

    // Every tab hidden: the given sheet is the page shown (whichever page was current), and
    // without a sheet no page is shown until one is chosen.
    void hideAllTabs_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("sheet");
        QTest::newRow("the current sheet") << 1 << 1;
        QTest::newRow("another sheet") << 1 << 0;
        QTest::newRow("the first, current sheet") << 0 << 0;
        QTest::newRow("no sheet") << 0 << -1;
        // Index 2 is a widget outside the page control, so neither page is shown.
        QTest::newRow("a sheet of another control") << 1 << 2;
    }

    void hideAllTabs()
    {
        QFETCH(int, current);
        QFETCH(int, sheet);
        QTabWidget pages;
        QWidget other;
        // The first two widgets become pages and are owned by the tab widget; the third is the
        // stack-allocated `other`, which never joins it.
        const QList<QWidget *> sheets{new QWidget, new QWidget, &other};
        pages.addTab(sheets[0], "1");
        pages.addTab(sheets[1], "2");
        pages.setCurrentIndex(current);
        // The widget is shown so that isVisible reports real visibility rather than false for
        // every page.
        pages.show();
        g.PageControlHideAllTabs(&pages, sheet >= 0 ? sheets[sheet] : nullptr);
        QVERIFY(!pages.isTabVisible(0) && !pages.isTabVisible(1));
        // Only a sheet of this control can become the current page; for "no sheet" and the foreign
        // sheet the current page is left unchecked.
        const bool shown = sheet == 0 || sheet == 1;
        QCOMPARE(sheets[0]->isVisible(), sheet == 0);
        QCOMPARE(sheets[1]->isVisible(), sheet == 1);
        if (shown)
            QCOMPARE(pages.currentWidget(), sheets[sheet]);
        // A page chosen afterwards is shown.
        g.PageControlHideAllTabs(&pages, sheets[0]);
        QVERIFY(sheets[0]->isVisible() && !sheets[1]->isVisible());
    }

    void pagesAndBars()
    {
        QStatusBar status;
        status.showMessage("eski");
        // With no widgets on the bar, a refresh clears the old message "eski".
        g.StatusBarRefresh(&status);
        QCOMPARE(status.currentMessage(), QString());
        // Once a label sits on the bar, a refresh copies its text into the bar's message.
        status.addWidget(new QLabel("Hazır"));
        g.StatusBarRefresh(&status);
        QCOMPARE(status.currentMessage(), QString("Hazır"));

        // The bar is sized first because the gauge's geometry is derived from the bar's size.
        status.resize(400, 22);
        auto *gauge = new QProgressBar;
        // The gauge is moved onto the bar from x = 100. Its width is the rest of the bar, 400 −
        // 100 = 300, and it runs from y = 2 with a height of 22 − 2 = 20. Its value is reset to 0
        // and its text set.
        g.SBarProgressOlst(gauge, &status, 100, "Yükleniyor");
        QCOMPARE(gauge->parentWidget(), &status);
        QCOMPARE(gauge->geometry(), QRect(100, 2, 300, 20));
        QCOMPARE(gauge->value(), 0);
        QCOMPARE(gauge->format(), QString("Yükleniyor"));
    }};

QTEST_MAIN(TestKvGenelKontrol)
#include "tst_KvGenelKontrol.moc"
