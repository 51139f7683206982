// The wait panel "PanelFILTRE" that a window shows while a long operation runs.
#include "KvAbort.h"
#include "KvGenelU.h"
#include "KvPanelFiltreA.h"

#include "sSkinManager.h"

#include <QAction>
#include <QMdiArea>
#include <QLabel>
#include <QtTest>

#include <memory>

// A control that counts how often it is painted.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    // Incremented on each paint event; the test resets it to measure repaints after a given point.
    int paints = 0;

protected:
    // Counts the paint without drawing anything.
    void paintEvent(QPaintEvent *) override { ++paints; }
};

// Covers FFormFiltreBasla, which puts a wait panel on a window and disables it together with an
// action list, FFormFiltreBitir, which undoes this, and KvAbort.
class TestKvWaitPanel : public QObject
{
    Q_OBJECT

    static TPanelFiltreA *panelOf(QWidget *form)
    {
        // findChild also searches grandchildren, so a panel inside a child window is found as
        // well.
        return form->findChild<TPanelFiltreA *>(QStringLiteral("PanelFILTRE"));
    }

    // An action list with two visible actions and one hidden one (which Qt keeps disabled).
    static void addActions(QObject *list)
    {
        for (int i = 0; i < 3; ++i) {
            auto *action = new QAction(list);
            action->setVisible(i < 2);
        }
    }
    // The states come in the order the actions were created, so the lists can be compared position
    // by position.
    static QList<bool> enabledStates(QObject *list)
    {
        QList<bool> states;
        for (QAction *action : list->findChildren<QAction *>())
            states << action->isEnabled();
        return states;
    }

private slots:
    void centredInTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("place");
        // The panel is 300 × 74, so a 700 × 500 window centres it at ((700−300)/2, (500−74)/2) =
        // (200, 213); for 201 × 100, −99/2 truncates to −49, and 26/2 gives 13.
        QTest::newRow("700 x 500") << QSize(700, 500) << QPoint(200, 213);
        QTest::newRow("narrower than the panel") << QSize(201, 100) << QPoint(-49, 13);
    }
    void centredInTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(QPoint, place);
        TKvGenelCmp g;
        QWidget form;
        form.resize(window);
        g.FFormFiltreBasla(&form, nullptr, QStringLiteral("Sorgu açılıyor"));
        TPanelFiltreA *panel = panelOf(&form);
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), QRect(place, QSize(300, 74)));
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->Label()->text(), QStringLiteral("Sorgu açılıyor"));
        QCOMPARE(panel->Label()->alignment(), Qt::AlignCenter);
        QCOMPARE(panel->Label()->font().pointSize(), 14);
        QCOMPARE(panel->Label()->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        QCOMPARE(panel->Caption, QStringLiteral(" "));
        QCOMPARE(panel->GenelCmp(), &g);
        // Starting disables the whole window until the matching finish.
        QVERIFY(!form.isEnabled());
    }

    void emptyMessageIsTranslated_data()
    {
        QTest::addColumn<bool>("translator");
        QTest::addColumn<QString>("text");
        // An empty message defaults to this Turkish text, and the text is translated only when a
        // file search is set.
        QTest::newRow("no translator") << false << "Lütfen Bekleyiniz...";
        QTest::newRow("translator") << true << "Please wait...";
    }
    void emptyMessageIsTranslated()
    {
        QFETCH(bool, translator);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QFile lng(dir.filePath(QStringLiteral("en.lng")));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        lng.write("h\nLütfen Bekleyiniz...=Please wait...\n");
        lng.close();
        TFileSearch fs;
        fs.SetFilename(lng.fileName());
        TKvGenelCmp g;
        if (translator)
            g.SetFileSearch(&fs);
        QWidget form;
        g.FFormFiltreBasla(&form, nullptr);
        QCOMPARE(panelOf(&form)->Label()->text(), text);
    }

    void secondStartKeepsTheFirstPanel()
    {
        TKvGenelCmp g;
        QWidget form;
        form.resize(700, 500);
        QObject actions;
        addActions(&actions);
        g.FFormFiltreBasla(&form, &actions, QStringLiteral("bir"));
        TPanelFiltreA *first = panelOf(&form);
        form.setEnabled(true);
        form.resize(400, 300);
        // The second start keeps the first panel's text and its position from the 700 × 500 size,
        // only counts the start, and disables the window again.
        g.FFormFiltreBasla(&form, &actions, QStringLiteral("iki"));
        QCOMPARE(form.findChildren<TPanelFiltreA *>().size(), 1);
        QCOMPARE(panelOf(&form), first);
        QCOMPARE(first->Label()->text(), QStringLiteral("bir"));
        QCOMPARE(first->pos(), QPoint(200, 213));
        QCOMPARE(first->WaitCount(), 2);
        QVERIFY(!form.isEnabled());

        // The starts are counted: the inner finish leaves the outer operation its panel, its
        // disabled window and its disabled actions.
        g.FFormFiltreBitir(&form, &actions);
        QCOMPARE(panelOf(&form), first);
        QCOMPARE(first->WaitCount(), 1);
        QVERIFY(!form.isEnabled());
        QCOMPARE(enabledStates(&actions), (QList<bool>{false, false, false}));
        g.FFormFiltreBitir(&form, &actions);
        QVERIFY(!panelOf(&form));
        QVERIFY(form.isEnabled());
        // The hidden action stays disabled, because the finish enables only the visible ones.
        QCOMPARE(enabledStates(&actions), (QList<bool>{true, true, false}));
    }

    void aChildWindowsPanelIsItsOwn()
    {
        // A main window with an MDI child that shows its panel: the main window's start gets a
        // panel of its own, and its finish leaves the child's panel and the child disabled.
        TKvGenelCmp g;
        QWidget main;
        auto *area = new QMdiArea(&main);
        auto *child = new QWidget;
        area->addSubWindow(child);
        g.FFormFiltreBasla(child, nullptr, QStringLiteral("alt"));
        TPanelFiltreA *childPanel = panelOf(child);
        QVERIFY(childPanel);
        g.FFormFiltreBasla(&main, nullptr, QStringLiteral("ana"));
        // The child's count stays at 1, so the main window's start did not reuse the panel it
        // finds among its descendants.
        QCOMPARE(childPanel->WaitCount(), 1);
        QCOMPARE(main.findChildren<TPanelFiltreA *>().size(), 2);
        g.FFormFiltreBitir(&main, nullptr);
        QCOMPARE(main.findChildren<TPanelFiltreA *>(), QList<TPanelFiltreA *>{childPanel});
        QVERIFY(!child->isEnabled());
        g.FFormFiltreBitir(child, nullptr);
        QVERIFY(!panelOf(child));
        QVERIFY(child->isEnabled());
    }

    void finishRefreshesTheLookUnderAnActiveSkinManager_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("no skin manager") << false << false << false;
        QTest::newRow("inactive skin manager") << true << false << false;
        QTest::newRow("active skin manager") << true << true << true;
    }
    void finishRefreshesTheLookUnderAnActiveSkinManager()
    {
        QFETCH(bool, manager);
        QFETCH(bool, active);
        QFETCH(bool, refreshed);
        std::unique_ptr<TsSkinManager> skins;
        if (manager) {
            skins = std::make_unique<TsSkinManager>();
            skins->SetActive(active);
        }
        TKvGenelCmp g;
        QWidget form;
        form.resize(300, 200);
        auto *control = new PaintCounter(&form);
        control->setGeometry(10, 10, 50, 20);
        form.show();
        // The first paints come after the window is exposed, and the settle loop below waits up to
        // 20 × 100 ms until a 100 ms pause passes with no new paint, so the later count shows only
        // what the finish caused.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(control->paints > 0);
        // Let the first paints settle: no paint for 100 ms.
        for (int settled = control->paints, i = 0; i < 20; ++i) {
            QTest::qWait(100);
            if (control->paints == settled)
                break;
            settled = control->paints;
        }
        control->paints = 0;
        g.FFormFiltreBitir(&form, nullptr); // the window is enabled already: nothing else repaints
        QTest::qWait(100);
        // A repaint follows the finish only when a skin manager exists and is active.
        QCOMPARE(control->paints > 0, refreshed);
    }

    void finishRemovesThePanelAndEnables()
    {
        TKvGenelCmp g;
        QWidget form;
        QObject actions;
        addActions(&actions);
        g.FFormFiltreBasla(&form, &actions, QString());
        QCOMPARE(enabledStates(&actions), (QList<bool>{false, false, false}));
        QPointer<QLabel> label = panelOf(&form)->Label();
        // The finish deletes the panel together with everything on it, which the QPointer on its
        // label confirms.
        new QWidget(panelOf(&form)); // something else on the panel
        auto *extra = new QLabel(&form);
        extra->setObjectName(QStringLiteral("PanelFILTRE")); // every component of that name goes
        g.FFormFiltreBitir(&form, &actions);
        QVERIFY(!form.findChild<QObject *>(QStringLiteral("PanelFILTRE")));
        QVERIFY(label.isNull());
        QVERIFY(form.isEnabled());
        QCOMPARE(enabledStates(&actions), (QList<bool>{true, true, false}));
    }

    void finishWithoutStart()
    {
        TKvGenelCmp g;
        QWidget form;
        form.setEnabled(false);
        QObject actions;
        addActions(&actions);
        for (QAction *action : actions.findChildren<QAction *>())
            action->setEnabled(false);
        g.FFormFiltreBitir(&form, &actions);
        QVERIFY(form.isEnabled());
        // A finish without a start still enables the window and its visible actions.
        QCOMPARE(enabledStates(&actions), (QList<bool>{true, true, false}));
        // Both calls accept a null window and a null action list.
        g.FFormFiltreBitir(nullptr, nullptr); // nothing to do, and no failure
        g.FFormFiltreBasla(nullptr, nullptr, QString());
    }

    void abortRemovesThePanel()
    {
        // The abort ends the handler and every operation it started: the panel goes, however
        // many starts it counts.
        TKvGenelCmp g;
        QWidget form;
        g.FFormFiltreBasla(&form, nullptr, QString());
        g.FFormFiltreBasla(&form, nullptr, QString());
        // The abort runs inside kvGuard, whose result must be false here; after it, the panel is
        // gone even though two starts were counted.
        QVERIFY(!kvGuard([&] { g.KvAbort(&form, nullptr, nullptr); }));
        QVERIFY(!panelOf(&form));
        QVERIFY(form.isEnabled());
    }
};

QTEST_MAIN(TestKvWaitPanel)
#include "tst_KvGenelBekleme.moc"
