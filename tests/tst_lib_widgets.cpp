// The window header, the panel dialog and popup, the child-window tab bar and the
// control-state helpers.
#include "K_PanelPopupFormU.h"
#include "KVFormHeader.h"
#include "KvGenelU.h"
#include "KvJvTabMenu.h"
#include "TestSupport.h"
#include "sSkinManager.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

// Exercises the header, dialog and popup, tab-bar and control-state helpers of a widget library
// through Qt Test. Two static helpers support the tests: one renders a widget onto a black-filled
// image, so any pixel the widget leaves unpainted reads black; the other builds a bare form
// carrying a titled header. One TKvGenelCmp member is shared by the slots that call the general
// helpers. Each slot named with a _data suffix supplies rows to the slot of the same name, and
// ScriptedDialogs stands in for the user wherever a modal dialog runs.
static QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    w->render(&image);
    return image;
}

// Returns an unparented form, so the caller owns and must free it; the header child named
// "KVFormHeader1" is what KvFindFormHeader and RegisterFormTab find later.
static QWidget *formWithHeader(const QString &name, const QString &title)
{
    auto *form = new QWidget;
    form->setObjectName(name);
    auto *header = new TKVFormHeader(form);
    header->setObjectName("KVFormHeader1");
    header->SetTitle(title);
    return form;
}

// The member g is not reset between slots, so each slot must leave no state in it that a later
// slot relies on.
class TestLibWidgets : public QObject
{
    Q_OBJECT
    TKvGenelCmp g;

private slots:
    // Writing "x" to the About property leaves GetAbout at its default, so the property reads back
    // a fixed value whatever is set.
    void headerDefaults()
    {
        TKVFormHeader h;
        QCOMPARE(h.GetStartColor(), QColor(99, 147, 206));
        QCOMPARE(h.GetEndColor(), QColor(229, 239, 255));
        QCOMPARE(h.TitleFontColor(), QColor(Qt::white));
        QCOMPARE(h.TitleFont().family(), QString("MS Sans Serif"));
        QVERIFY(h.TitleFont().bold());
        QCOMPARE(h.GetTitle(), QString());
        QCOMPARE(h.GetImageIndex(), -1);
        QCOMPARE(h.property("About").toString(), QString("s1.02"));
        h.setProperty("About", "x");
        QCOMPARE(h.GetAbout(), QString("s1.02"));
        QVERIFY(h.GetTanim().startsWith("KORVANTU TKvFormHeader\r\n"));
        QVERIFY(h.GetTanim().endsWith("29.06.2005"));
    }

    // Each setter emits only on a real change, so the repeated identical calls leave one signal
    // each; SetMenuItem takes the action's text with every '&' dropped, plus its ImageIndex
    // property.
    void headerEvents()
    {
        TKVFormHeader h;
        QSignalSpy titles(&h, &TKVFormHeader::TitleChanged);
        QSignalSpy images(&h, &TKVFormHeader::ImageIndexChanged);
        h.SetTitle("A");
        h.SetTitle("A");
        h.SetImageIndex(2);
        h.SetImageIndex(2);
        QCOMPARE(titles.count(), 1);
        QCOMPARE(images.count(), 1);
        QAction item("&Kaydet ve &Çık");
        item.setProperty("ImageIndex", 3);
        h.SetMenuItem(&item);
        QCOMPARE(h.GetTitle(), QString("Kaydet ve Çık"));
        QCOMPARE(h.GetImageIndex(), 3);
    }

    // The pixel at (10, 20) lies in the header's icon place, so it reads red only once both a list
    // and a valid index are set.
    void headerImageList()
    {
        QWidget form;
        auto *h = new TKVFormHeader(&form);
        h->resize(200, 40);
        // Without a picture the header shows none (no placeholder), also with an index set.
        QVERIFY(headerIconPlaceEmpty(render(h)));
        h->SetImageIndex(0);
        QVERIFY(headerIconPlaceEmpty(render(h)));
        auto *list = new TKvImageList(&form);
        QPixmap red(16, 16);
        red.fill(Qt::red);
        list->Add(red);
        h->SetImageList(list);
        // The index is set again after the list so the red pixmap at position 0 is the one drawn.
        h->SetImageIndex(0);
        QCOMPARE(render(h).pixelColor(10, 20), QColor(Qt::red));
        // Another header takes the list over as a plain value; the list then goes away.
        auto *other = new TKVFormHeader(&form);
        other->resize(200, 40);
        // With the second argument true the copy takes over the same list pointer and the index,
        // not a copy of the pictures.
        other->AssignComponent(h, true);
        QCOMPARE(other->ImageList(), list);
        QCOMPARE(other->GetImageIndex(), 0);
        // Deleting the list clears the pointer in both headers, so neither holds a dangling list
        // and the copy draws no icon.
        delete list;
        QCOMPARE(h->ImageList(), nullptr);
        QCOMPARE(other->ImageList(), nullptr);
        QVERIFY(headerIconPlaceEmpty(render(other)));
    }

    // The lookup finds the header among the form's children and yields null when there is none;
    // unique_ptr frees the unparented form.
    void headerLookUp()
    {
        std::unique_ptr<QWidget> form(formWithHeader("F", "T"));
        QVERIFY(KvFindFormHeader(form.get()));
        QCOMPARE(KvFindFormHeader(form.get())->GetTitle(), QString("T"));
        QWidget none;
        QVERIFY(!KvFindFormHeader(&none));
    }

    // Popup is 200x100 under an anchor 20 high. Below: y = 100 + 20 + 1 = 121. Right edge: x
    // clamps to 1024 - 200 - 10 = 814. Near the bottom, 700 + 21 + 100 passes 768, so it goes
    // above at 700 - 100 - 1 = 599. The second screen clamps against its own right edge, 3840 -
    // 210 = 3630.
    void popupPlacement_data()
    {
        QTest::addColumn<QPoint>("anchor");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("expected");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("below") << QPoint(100, 100) << screen << QPoint(100, 121);
        QTest::newRow("right edge") << QPoint(900, 100) << screen << QPoint(1024 - 200 - 10, 121);
        QTest::newRow("bottom: above the anchor") << QPoint(100, 700) << screen << QPoint(100, 700 - 100 - 1);
        QTest::newRow("second screen") << QPoint(1920 + 1800, 100) << QRect(1920, 0, 1920, 1040)
                                       << QPoint(1920 + 1920 - 200 - 10, 121);
        QTest::newRow("second screen bottom") << QPoint(2000, 1000) << QRect(1920, 0, 1920, 1040)
                                              << QPoint(2000, 1000 - 100 - 1);
    }
    void popupPlacement()
    {
        QFETCH(QPoint, anchor);
        QFETCH(QRect, area);
        QFETCH(QPoint, expected);
        // The arguments are the anchor point, the anchor's height, the popup size and the screen
        // area that bounds it.
        QCOMPARE(KvPopupPosition(anchor, 20, QSize(200, 100), area), expected);
    }

    void panelDialog_data()
    {
        QTest::addColumn<bool>("keepSize");
        QTest::addColumn<bool>("showHeader");
        QTest::newRow("left size, header") << false << true;
        QTest::newRow("kept size, no header") << true << false;
    }
    // PanelFormGoster moves the panel into a modal dialog and returns it to its form once the
    // dialog ends; the scripted reply measures the header and grows the dialog by 50x40.
    void panelDialog()
    {
        QFETCH(bool, keepSize);
        QFETCH(bool, showHeader);
        ScriptedDialogs dialogs;
        QWidget form;
        auto *panel = new QWidget(&form);
        panel->setGeometry(10, 10, 200, 100);
        panel->hide();
        int headerHeight = -1;
        dialogs.anyModal = [&](QDialog *d) {
            auto *header = KvFindFormHeader(d);
            headerHeight = header && !header->isHidden() ? header->height() : 0;
            // Returning -1 when the panel is not inside the dialog makes the first QCOMPARE on the
            // result fail.
            if (panel->parentWidget() != d)
                return -1;
            d->resize(d->width() + 50, d->height() + 40);
            return 1;
        };
        QCOMPARE(g.PanelFormGoster(panel, "Başlık", keepSize, showHeader), 1);
        QCOMPARE(headerHeight > 0, showHeader);
        QCOMPARE(panel->parentWidget(), &form);
        QVERIFY(panel->isHidden());
        // Without keepSize the panel takes the dialog's growth, 200 + 50 by 100 + 40; with it the
        // size stays 200x100.
        QCOMPARE(panel->size(), keepSize ? QSize(200, 100) : QSize(250, 140));
        QCOMPARE(panel->property("Align").toString(), QString("alNone"));
        // The reply hands back QDialog::Rejected, which PanelFormGoster is expected to report as
        // 2.
        dialogs.anyModal = [](QDialog *d) {
            d->reject(); // Esc
            return d->result();
        };
        QCOMPARE(g.PanelFormGoster(panel, "Başlık", true, showHeader), 2);
        QCOMPARE(panel->parentWidget(), &form);
    }

    // PanelPopupGoster moves the panel into the popup held in K_PanelPopupFormF, one pixel below
    // its header, with the popup as wide as the panel.
    void panelPopup()
    {
        QWidget form;
        form.resize(400, 300);
        auto *anchor = new QLineEdit(&form);
        anchor->setGeometry(10, 10, 100, 20);
        auto *panel = new QWidget(&form);
        panel->resize(180, 90);
        panel->hide();
        form.show();
        g.PanelPopupGoster(panel, anchor, "Seçim", true, false);
        QPointer<TK_PanelPopupFormF> popup = K_PanelPopupFormF.data();
        QVERIFY(popup);
        QCOMPARE(panel->parentWidget(), popup.data());
        QCOMPARE(panel->y(), KvFindFormHeader(popup.data())->height() + 1);
        QCOMPARE(KvFindFormHeader(popup.data())->GetTitle(), QString("Seçim"));
        QCOMPARE(popup->width(), 180);
        // Triggering Kapat gives the panel back hidden; the popup is freed by a deferred delete,
        // so posted deletes are run before checking the guarded pointer.
        popup->Kapat->trigger(); // Esc
        QCOMPARE(panel->parentWidget(), &form);
        QVERIFY(panel->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!popup); // freed once the panel is back

        // A popup still open when the general component goes gives the panel back too.
        auto *genel = new TKvGenelCmp;
        // With the fourth argument false no header is shown, so the panel sits at y 1.
        genel->PanelPopupGoster(panel, anchor, "X", false, false);
        QCOMPARE(panel->y(), 1);
        popup = K_PanelPopupFormF.data();
        // Deleting the general component frees the open popup at once, with no event processing,
        // and the panel still returns to its form.
        delete genel;
        QVERIFY(!popup);
        QCOMPARE(panel->parentWidget(), &form);
    }

    // Over the limit, the title is cut to limit - 3 characters plus "...", so 40 characters at 20
    // give 17 plus dots; a limit of 3 or less cuts plainly with no dots, and 0 means no cut.
    void tabCaption_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("caption");
        const QString forty = QString(40, u'x');
        QTest::newRow("cut") << forty << 20 << QString(17, u'x') + "...";
        QTest::newRow("fits") << "Cari Kartlar" << 20 << "Cari Kartlar";
        QTest::newRow("at limit minus 3") << QString(17, u'x') << 20 << QString(17, u'x');
        QTest::newRow("limit 3") << "Cari" << 3 << "Car";
        QTest::newRow("limit 1") << "Cari" << 1 << "C";
        QTest::newRow("no limit") << forty << 0 << forty;
    }
    void tabCaption()
    {
        QFETCH(QString, title);
        QFETCH(int, limit);
        QFETCH(QString, caption);
        QCOMPARE(KvTabCaption(title, limit), caption);
    }

    // With MinTabCount 2 the bar stays hidden while it holds fewer than two tabs. Registering the
    // same form twice adds one tab, and a form without a header gets none, so tabs go by form
    // object and not by object name.
    void tabBar()
    {
        QMdiArea area;
        TFormTabBar bar(&area);
        bar.MinTabCount = 2;
        bar.MaxCaptionLength = 20;
        QWidget *a = formWithHeader("FormCari", "Cari Kartlar");
        QWidget *b = formWithHeader("FormCari", QString(40, u'y')); // the same name: a tab of its own
        QWidget *plain = new QWidget;
        QMdiSubWindow *subA = area.addSubWindow(a);
        QMdiSubWindow *subB = area.addSubWindow(b);
        area.addSubWindow(plain);
        RegisterFormTab(&bar, a);
        QCOMPARE(bar.count(), 1);
        QVERIFY(bar.isHidden());
        RegisterFormTab(&bar, a);
        QCOMPARE(bar.count(), 1);
        RegisterFormTab(&bar, b);
        RegisterFormTab(&bar, plain);
        QCOMPARE(bar.count(), 2);
        QVERIFY(!bar.isHidden());
        QCOMPARE(bar.tabText(1), QString(17, u'y') + "...");
        KvFindFormHeader(a)->SetTitle("Stok");
        QCOMPARE(bar.tabText(0), QString("Stok"));
        // The caption follows the header's title, with each '&' doubled so the tab shows it
        // literally.
        KvFindFormHeader(a)->SetTitle("Cari & Stok"); // shown as it stands, no accelerator
        QCOMPARE(bar.tabText(0), QString("Cari && Stok"));
        // Forms and FormNames run in step, one entry per tab.
        QCOMPARE(bar.Forms.size(), 2);
        QCOMPARE(bar.FormNames, QStringList({"FormCari", "FormCari"}));
        // Any end of a form removes its tab.
        delete subA;
        QCOMPARE(bar.count(), 1);
        QCOMPARE(bar.Forms, QList<QObject *>({b}));
        QVERIFY(bar.isHidden());
        subB->hide();
        QCOMPARE(bar.count(), 1); // a hidden form keeps its tab
        // With TabMenuActive off, RegisterFormTab adds nothing, so the count stays 1.
        bar.TabMenuActive = false;
        QWidget *c = formWithHeader("FormC", "C");
        area.addSubWindow(c);
        RegisterFormTab(&bar, c);
        QCOMPARE(bar.count(), 1);
    }

    // Tab selection and the active sub-window follow each other both ways, and a close request
    // closes the form, which frees it on a deferred delete.
    void tabsFollowTheArea()
    {
        QMdiArea area;
        area.resize(600, 400);
        TFormTabBar bar(&area);
        QWidget *a = formWithHeader("A", "A");
        QWidget *b = formWithHeader("B", "B");
        QMdiSubWindow *subA = area.addSubWindow(a);
        QMdiSubWindow *subB = area.addSubWindow(b);
        area.show();
        subA->show();
        subB->show();
        RegisterFormTab(&bar, a);
        RegisterFormTab(&bar, b);
        bar.setCurrentIndex(0); // choosing a tab activates its form
        QCOMPARE(area.activeSubWindow(), subA);
        area.setActiveSubWindow(subB); // activating a form selects its tab
        QCOMPARE(bar.currentIndex(), 1);
        emit bar.tabCloseRequested(0); // closing a tab closes its form
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bar.count(), 1);
        QCOMPARE(bar.Forms, QList<QObject *>({b}));
    }

    void accelerators()
    {
        // Every '&' is removed, doubled or single, so the lone one leaves its two neighbouring
        // spaces behind.
        QCOMPARE(g.AccellTemizle("&&Kaydet & &Çık"), QString("Kaydet  Çık"));
    }

    // A null list is ignored; otherwise only the visible child actions change their enabled flag,
    // while ActionVsbEnb sets visibility and enabled together.
    void actions()
    {
        QObject list;
        auto *shown = new QAction("a", &list);
        auto *hidden = new QAction("b", &list);
        hidden->setVisible(false);
        g.ActionListEnabled(nullptr, false);
        g.ActionListEnabled(&list, false);
        QVERIFY(!shown->isEnabled());
        hidden->setVisible(true); // a hidden action kept its own enabled flag
        QVERIFY(hidden->isEnabled());
        hidden->setVisible(false);
        g.ActionVsbEnb(hidden, true);
        QVERIFY(hidden->isVisible() && hidden->isEnabled());
        g.ActionVsbEnb(hidden, false);
        QVERIFY(!hidden->isVisible() && !hidden->isEnabled());
    }

    // Editable children, even those nested in a plain child widget, are disabled while labels stay
    // enabled. A disabled edit gets the application's Button colour as Base; the check box keeps
    // its Base, and the edit inside the disabled inner widget keeps the application's Base.
    void controlsEnabled()
    {
        QWidget form;
        auto *box = new QGroupBox(&form);
        auto *edit = new QLineEdit(box);
        auto *check = new QCheckBox(box);
        auto *label = new QLabel("x", box);
        auto *inner = new QWidget(box);
        auto *deep = new QLineEdit(inner);
        const QColor checkBase = check->palette().color(QPalette::Active, QPalette::Base);
        g.ControlsEnabled(box, false);
        QVERIFY(!edit->isEnabled());
        QVERIFY(!check->isEnabled());
        QVERIFY(label->isEnabled());
        QVERIFY(!inner->isEnabled());
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Active, QPalette::Button));
        QCOMPARE(check->palette().color(QPalette::Active, QPalette::Base), checkBase);
        QCOMPARE(deep->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Active, QPalette::Base));
        g.ControlsEnabled(box, true);
        QVERIFY(edit->isEnabled());
        // Enabling again gives the edit back the application's Base colour.
        QCOMPARE(edit->palette().color(QPalette::Active, QPalette::Base), QApplication::palette().color(QPalette::Active, QPalette::Base));
    }

    // Under an active skin manager only the enabled flags change: no control gets a palette
    // of its own, so each keeps following the skin.
    void controlsEnabledUnderASkin()
    {
        QWidget form;
        auto *skins = new TsSkinManager(&form);
        skins->SetSkinName(QStringLiteral("Topaz (internal)"));
        QVERIFY(skins->Active() && skins->SkinApplied());
        auto *box = new QGroupBox(&form);
        auto *edit = new QLineEdit(box);
        auto *combo = new QComboBox(box);
        auto *untouched = new QLineEdit(&form);
        const auto base = [](QWidget *w) { return w->palette().color(QPalette::Active, QPalette::Base); };
        // Pending events are run so the skin's palette reaches every widget before Base colours
        // are compared.
        QCoreApplication::processEvents();
        g.ControlsEnabled(box, false);
        QVERIFY(!edit->isEnabled() && !combo->isEnabled());
        QVERIFY(!edit->testAttribute(Qt::WA_SetPalette));
        QVERIFY(!combo->testAttribute(Qt::WA_SetPalette));
        // An equal Base to an edit the helper never touched shows no colour of its own was
        // applied.
        QCOMPARE(base(edit), base(untouched));
        g.ControlsEnabled(box, true);
        QVERIFY(edit->isEnabled() && combo->isEnabled());
        QVERIFY(!edit->testAttribute(Qt::WA_SetPalette));
        // The skin's hue still reaches the edit as any other control.
        const QColor before = base(untouched);
        skins->SetHueOffset(120);
        QCoreApplication::processEvents(); // the application's palette reaches its widgets
        QVERIFY(base(untouched) != before);
        QCOMPARE(base(edit), base(untouched));
    }

    // ControlGetTopStart adds the header's height to visible alTop controls, those inside child
    // panels too: 31 + 12 = 43, and hiding the inner one leaves 31. The hidden toolbar adds
    // nothing.
    void topStart()
    {
        QWidget form;
        auto *header = new TKVFormHeader(&form);
        header->setFixedHeight(31);
        auto *bar = new QToolBar(&form);
        bar->setProperty("Align", "alTop");
        bar->hide();
        auto *panel = new QWidget(&form);
        auto *innerTop = new QWidget(panel);
        innerTop->setProperty("Align", "alTop");
        innerTop->setFixedHeight(12);
        QCOMPARE(g.ControlGetTopStart(&form), 31 + 12);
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
        // Index 2 is a widget that is not a page, so after the call neither page is visible.
        QTest::newRow("a sheet of another control") << 1 << 2;
    }
    void hideAllTabs()
    {
        QFETCH(int, current);
        QFETCH(int, sheet);
        QTabWidget pages;
        QWidget other;
        const QList<QWidget *> sheets{new QWidget, new QWidget, &other};
        pages.addTab(sheets[0], "1");
        pages.addTab(sheets[1], "2");
        pages.setCurrentIndex(current);
        pages.show();
        // A negative sheet index passes null, leaving no page shown.
        g.PageControlHideAllTabs(&pages, sheet >= 0 ? sheets[sheet] : nullptr);
        QVERIFY(!pages.isTabVisible(0) && !pages.isTabVisible(1));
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
        // StatusBarRefresh clears a message when the bar holds no label and shows the label's text
        // once one is added.
        QStatusBar status;
        status.showMessage("eski");
        g.StatusBarRefresh(&status);
        QCOMPARE(status.currentMessage(), QString());
        status.addWidget(new QLabel("Hazır"));
        g.StatusBarRefresh(&status);
        QCOMPARE(status.currentMessage(), QString("Hazır"));

        // The gauge is placed inside the status bar from x 100 to its right edge, 400 - 100 = 300
        // wide, at y 2 and 20 high, reset to 0 with the caption as its format.
        status.resize(400, 22);
        auto *gauge = new QProgressBar;
        g.SBarProgressOlst(gauge, &status, 100, "Yükleniyor");
        QCOMPARE(gauge->parentWidget(), &status);
        QCOMPARE(gauge->geometry(), QRect(100, 2, 300, 20));
        QCOMPARE(gauge->value(), 0);
        QCOMPARE(gauge->format(), QString("Yükleniyor"));
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestLibWidgets)
#include "tst_lib_widgets.moc"
