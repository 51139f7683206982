// The install-type window: its four answers and Esc, captions that fit their buttons, and the
// help it opens. Behind it the main window of a program folder of the test's own.
#include "K_KurulumTipU.h"
#include "KvFormControls.h"
#include "MainWindowRig.h"
#include "TestSupport.h"

#include <QPushButton>
#include <QTest>

class TestKurulumTip : public QObject
{
    Q_OBJECT
    MainWindowRig main;

private slots:
    void installType_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("server") << "sButton1" << 1;
        QTest::newRow("client") << "sButton2" << 2;
        QTest::newRow("both") << "sButton3" << 3;
        QTest::newRow("cancel") << "sButton4" << 0;
        QTest::newRow("escape") << "" << 0;
    }

    void installType()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TK_KurulumTipF dialog(main.get());
        QCOMPARE(dialog.windowTitle(), main->windowTitle());
        QCOMPARE(dialog.size(), QSize(508, 350));
        dialog.show();
        if (button.isEmpty())
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            kvControl<QPushButton>(&dialog, button.toLatin1())->click();
        QCOMPARE(dialog.InstallRes, result);
        QVERIFY(!dialog.isVisible());
    }

    // The captions fit their buttons, with the program's condensed stand-in for Tahoma and
    // with whatever face the system picks without it.
    void installTypeCaptionsFit_data()
    {
        QTest::addColumn<QString>("standIn");
        QTest::newRow("system's choice") << "";
        QTest::newRow("condensed stand-in") << "DejaVu Sans Condensed";
    }

    void installTypeCaptionsFit()
    {
        QFETCH(QString, standIn);
        if (!standIn.isEmpty())
            QFont::insertSubstitution("Tahoma", standIn);
        TK_KurulumTipF dialog;
        QFont::removeSubstitutions("Tahoma");
        const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 5);
        for (QPushButton *b : buttons) {
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
            QVERIFY(b->font().pixelSize() > 8);
        }
    }

    void installTypeHelpAndClose()
    {
        ScriptedDialogs dialogs;
        dialogs.anyModal = [](QDialog *d) { return d->result(); };
        TK_KurulumTipF dialog;
        dialog.show();
        kvControl<QPushButton>(&dialog, "ButtonYardim")->click();
        QCOMPARE(dialogs.modalShown, QStringList({"TYardimF"}));
        QVERIFY(dialog.isVisible()); // back in the dialog
        dialog.close();
        QCOMPARE(dialog.InstallRes, 0);
    }
};

QTEST_MAIN(TestKurulumTip)
#include "tst_K_KurulumTipU.moc"
