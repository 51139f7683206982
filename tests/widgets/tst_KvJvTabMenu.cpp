// The child-window tab bar: tab captions, a tab per form and the tabs following the MDI area.
#include "KVFormHeader.h"
#include "KvJvTabMenu.h"
#include "KvWidgetTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// Checks the tab bar that keeps one tab per registered form under a QMdiArea. tabCaption tests
// caption shortening from a table of rows. tabBar registers forms with and without headers and
// checks the tab count, the bar's visibility against MinTabCount, captions that follow header
// titles, and tab removal when a sub-window is deleted. tabsFollowTheArea checks that the current
// tab and the active sub-window stay in step, and that closing a tab closes its form.
class TestKvJvTabMenu : public QObject
{
    Q_OBJECT

private slots:
    void tabCaption_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("caption");
        const QString forty = QString(40, u'x');
        // 40 characters exceed the limit of 20, so the caption keeps 20 - 3 = 17 characters and
        // adds "...", 20 in all.
        QTest::newRow("cut") << forty << 20 << QString(17, u'x') + "...";
        QTest::newRow("fits") << "Cari Kartlar" << 20 << "Cari Kartlar";
        QTest::newRow("at limit minus 3") << QString(17, u'x') << 20 << QString(17, u'x');
        // With a limit of 3 or less the caption is a plain cut with no dots.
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

    void tabBar()
    {
        QMdiArea area;
        TFormTabBar bar(&area);
        // With MinTabCount 2 the bar stays hidden while it holds fewer than two tabs, as checked
        // after the first registration and after a form ends.
        bar.MinTabCount = 2;
        bar.MaxCaptionLength = 20;
        QWidget *a = kvFormWithHeader("FormCari", "Cari Kartlar");
        QWidget *b = kvFormWithHeader("FormCari", QString(40, u'y')); // the same name: a tab of its own
        QWidget *plain = new QWidget;
        QMdiSubWindow *subA = area.addSubWindow(a);
        QMdiSubWindow *subB = area.addSubWindow(b);
        area.addSubWindow(plain);
        RegisterFormTab(&bar, a);
        QCOMPARE(bar.count(), 1);
        QVERIFY(bar.isHidden());
        // Registering the same form again adds no second tab.
        RegisterFormTab(&bar, a);
        QCOMPARE(bar.count(), 1);
        RegisterFormTab(&bar, b);
        // The plain widget has no form header and gets no tab, so the count is 2 from a and b
        // only.
        RegisterFormTab(&bar, plain);
        QCOMPARE(bar.count(), 2);
        QVERIFY(!bar.isHidden());
        QCOMPARE(bar.tabText(1), QString(17, u'y') + "...");
        KvFindFormHeader(a)->SetTitle("Stok");
        QCOMPARE(bar.tabText(0), QString("Stok"));
        KvFindFormHeader(a)->SetTitle("Cari & Stok"); // shown as it stands, no accelerator
        // The ampersand is doubled in the tab text so it shows literally instead of marking a
        // shortcut.
        QCOMPARE(bar.tabText(0), QString("Cari && Stok"));
        QCOMPARE(bar.Forms.size(), 2);
        QCOMPARE(bar.FormNames, QStringList({"FormCari", "FormCari"}));
        // Any end of a form removes its tab.
        delete subA;
        QCOMPARE(bar.count(), 1);
        QCOMPARE(bar.Forms, QList<QObject *>({b}));
        QVERIFY(bar.isHidden());
        subB->hide();
        QCOMPARE(bar.count(), 1); // a hidden form keeps its tab
        // With TabMenuActive false, registering a form adds no tab.
        bar.TabMenuActive = false;
        QWidget *c = kvFormWithHeader("FormC", "C");
        area.addSubWindow(c);
        RegisterFormTab(&bar, c);
        QCOMPARE(bar.count(), 1);
    }

    void tabsFollowTheArea()
    {
        QMdiArea area;
        area.resize(600, 400);
        TFormTabBar bar(&area);
        QWidget *a = kvFormWithHeader("A", "A");
        QWidget *b = kvFormWithHeader("B", "B");
        QMdiSubWindow *subA = area.addSubWindow(a);
        QMdiSubWindow *subB = area.addSubWindow(b);
        // The area and its sub-windows are shown so that activating a sub-window takes effect.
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
        // The form's removal only shows after deferred deletes run, so they are flushed before the
        // count is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(bar.count(), 1);
        QCOMPARE(bar.Forms, QList<QObject *>({b}));
    }
};

QTEST_MAIN(TestKvJvTabMenu)
#include "tst_KvJvTabMenu.moc"
