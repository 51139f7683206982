// The wait panel "PanelFILTRE" that a window shows while a long operation runs.
#include "KvAbort.h"
#include "KvGenelU.h"
#include "KvPanelFiltreA.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

class TestKvWaitPanel : public QObject
{
    Q_OBJECT

    static TPanelFiltreA *panelOf(QWidget *form)
    {
        // The panel is found by both its type and the object name "PanelFILTRE". A plain widget
        // that happens to share the name does not count here.
        return form->findChild<TPanelFiltreA *>(QStringLiteral("PanelFILTRE"));
    }

    // An action list with two visible actions and one hidden one (which Qt keeps disabled).
    static void addActions(QObject *list)
    {
        // The actions are direct children of `list`. enabledStates reads them back in creation
        // order: visible, visible, hidden.
        for (int i = 0; i < 3; ++i) {
            auto *action = new QAction(list);
            action->setVisible(i < 2);
        }
    }
    static QList<bool> enabledStates(QObject *list)
    {
        QList<bool> states;
        // The states list in the same order the actions were created, so the expected lists read
        // first, second, third.
        for (QAction *action : list->findChildren<QAction *>())
            states << action->isEnabled();
        return states;
    }

private slots:
    void centredInTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("place");
        // The panel is 300 by 74. The expected places match half the leftover space with integer
        // division: (700−300)/2 = 200 and (500−74)/2 = 213. For the narrow window, (201−300)/2
        // truncates to −49 and (100−74)/2 = 13.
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
        // While the panel is up, the window it covers is disabled.
        QVERIFY(!form.isEnabled());
    }

    void emptyMessageIsTranslated_data()
    {
        QTest::addColumn<bool>("translator");
        QTest::addColumn<QString>("text");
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
        // The language file is a first line followed by text=translation pairs. The pair maps the
        // default wait text to its English form.
        lng.write("h\nLütfen Bekleyiniz...=Please wait...\n");
        lng.close();
        TFileSearch fs;
        fs.SetFilename(lng.fileName());
        TKvGenelCmp g;
        if (translator)
            g.SetFileSearch(&fs);
        QWidget form;
        // With no message given, the default Turkish wait text is used. It is passed through the
        // language file only when a file search is set.
        g.FFormFiltreBasla(&form, nullptr);
        QCOMPARE(panelOf(&form)->Label()->text(), text);
    }

    void secondStartKeepsTheFirstPanel()
    {
        TKvGenelCmp g;
        QWidget form;
        form.resize(700, 500);
        g.FFormFiltreBasla(&form, nullptr, QStringLiteral("bir"));
        TPanelFiltreA *first = panelOf(&form);
        // The form is re-enabled and shrunk between the two starts. The second start must still
        // disable it, but must not move, re-centre or relabel the panel already there.
        form.setEnabled(true);
        form.resize(400, 300);
        g.FFormFiltreBasla(&form, nullptr, QStringLiteral("iki"));
        QCOMPARE(form.findChildren<TPanelFiltreA *>().size(), 1);
        QCOMPARE(panelOf(&form), first);
        QCOMPARE(first->Label()->text(), QStringLiteral("bir"));
        // The position is still the one centred for 700 by 500, not recomputed for 400 by 300.
        QCOMPARE(first->pos(), QPoint(200, 213));
        QVERIFY(!form.isEnabled());
    }

    void finishRemovesThePanelAndEnables()
    {
        TKvGenelCmp g;
        QWidget form;
        QObject actions;
        addActions(&actions);
        g.FFormFiltreBasla(&form, &actions, QString());
        // Starting disables every action in the list, the hidden one included.
        QCOMPARE(enabledStates(&actions), (QList<bool>{false, false, false}));
        QPointer<QLabel> label = panelOf(&form)->Label();
        new QWidget(panelOf(&form)); // something else on the panel
        auto *extra = new QLabel(&form);
        // A QLabel, not a panel, carrying the same object name. Finishing removes it as well as
        // the real panel.
        extra->setObjectName(QStringLiteral("PanelFILTRE")); // every component of that name goes
        g.FFormFiltreBitir(&form, &actions);
        QVERIFY(!form.findChild<QObject *>(QStringLiteral("PanelFILTRE")));
        // The panel's own label is deleted with the panel, so the guarded pointer is cleared.
        QVERIFY(label.isNull());
        QVERIFY(form.isEnabled());
        // Finishing re-enables only the visible actions. The hidden third one stays disabled.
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
        // Finishing works with no panel present. It still enables the form and the visible
        // actions.
        QVERIFY(form.isEnabled());
        QCOMPARE(enabledStates(&actions), (QList<bool>{true, true, false}));
        // Null window and action list are accepted by both the finish and the start calls.
        g.FFormFiltreBitir(nullptr, nullptr); // nothing to do, and no failure
        g.FFormFiltreBasla(nullptr, nullptr, QString());
    }

    void abortRemovesThePanel()
    {
        TKvGenelCmp g;
        QWidget form;
        g.FFormFiltreBasla(&form, nullptr, QString());
        // The test requires kvGuard around the KvAbort call to yield false. Afterwards the panel
        // is gone and the form is enabled again, as after FFormFiltreBitir.
        QVERIFY(!kvGuard([&] { g.KvAbort(&form, nullptr, nullptr); }));
        QVERIFY(!panelOf(&form));
        QVERIFY(form.isEnabled());
    }
};

QTEST_MAIN(TestKvWaitPanel)
#include "tst_kvwaitpanel.moc"
