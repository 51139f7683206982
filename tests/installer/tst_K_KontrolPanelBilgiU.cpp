// The control panel window: the addresses it refuses, what it saves into the settings file,
// and a settings file that cannot be written. Behind it the main window of a program folder of
// the test's own.
#include "Genel.h"
#include "K_KontrolPanelBilgiU.h"
#include "KvFormControls.h"
#include "KvGenelU.h"
#include "KvStorage.h"
#include "MainWindowRig.h"
#include "TestSupport.h"
#include "WriteBlock.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

// The settings file of the program folder as text.
static QString settingsText()
{
    // The file is read again on every call, so the text shows what is on disk now rather than the
    // values FsAyar holds.
    return QString::fromUtf8(readFile(ExeDir() + "settings.ini"));
}

class TestKontrolPanelBilgi : public QObject
{
    Q_OBJECT
    MainWindowRig main;

private slots:
    void controlPanelRefusals_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank address") << "   " << 3056 << "IP adresini giriniz";
        QTest::newRow("port 0") << "10.0.0.5" << 0 << "Port numarasını giriniz";
        // 70000 is above the largest port number, 65535, and is refused like port 0.
        QTest::newRow("port too big") << "10.0.0.5" << 70000 << "Port numarasını giriniz";
    }

    void controlPanelRefusals()
    {
        QFETCH(QString, ip);
        QFETCH(int, port);
        QFETCH(QString, message);
        ScriptedDialogs dialogs;
        TK_KontrolPanelBilgiF dialog(main->FsAyar, GenelCmp);
        dialog.show();
        kvControl<QLineEdit>(&dialog, "EditIP")->setText(ip);
        kvControl<QSpinBox>(&dialog, "EditPORT")->setValue(port);
        kvControl<QPushButton>(&dialog, "sButton1")->click();
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, message);
        // A refusal keeps the dialog open with result 0.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

    void controlPanelSaves()
    {
        // With the main window as parent, the dialog takes that window's title.
        TK_KontrolPanelBilgiF dialog(main->FsAyar, GenelCmp, main.get());
        QCOMPARE(dialog.windowTitle(), main->windowTitle());
        QCOMPARE(kvControl<QLineEdit>(&dialog, "EditIP")->text(), QString("192.168.0.1"));
        QCOMPARE(kvControl<QSpinBox>(&dialog, "EditPORT")->value(), 3056);
        // The spaces around the address are dropped before it is saved.
        kvControl<QLineEdit>(&dialog, "EditIP")->setText(" 10.0.0.5 ");
        kvControl<QSpinBox>(&dialog, "EditPORT")->setValue(4000);
        kvControl<QPushButton>(&dialog, "sButton1")->click();
        QCOMPARE(dialog.result(), 1);
        const QString saved = settingsText();
        // The saved line may end in either line ending.
        QVERIFY2(saved.contains("KPIP=10.0.0.5\r\n") || saved.contains("KPIP=10.0.0.5\n"), qPrintable(saved));
        QVERIFY(saved.contains("KPGUNCELLEMEPORT=4000"));

        TK_KontrolPanelBilgiF again(main->FsAyar, GenelCmp);
        QCOMPARE(kvControl<QLineEdit>(&again, "EditIP")->text(), QString("10.0.0.5"));
        kvControl<QLineEdit>(&again, "EditIP")->setText("1.1.1.1");
        kvControl<QPushButton>(&again, "sButton2")->click();
        QCOMPARE(again.result(), 2);
        TK_KontrolPanelBilgiF escaped(main->FsAyar, GenelCmp);
        escaped.reject();
        QCOMPARE(escaped.result(), 2);
        QVERIFY(settingsText().contains("KPIP=10.0.0.5"));
    }

    // A settings file that cannot be written: the dialog says which file and what to do; the
    // address holds for this run and the file stays as it was.
    void controlPanelSaveThatFails()
    {
        ScriptedDialogs dialogs;
        const QString file = ExeDir() + "settings.ini";
        // The file has to exist so that WriteBlock has something to block and the before-and-after
        // comparison has a text to compare.
        if (!QFileInfo::exists(file))
            main->FsAyar->SaveValues();
        const QString before = settingsText();
        TK_KontrolPanelBilgiF dialog(main->FsAyar, GenelCmp, main.get());
        kvControl<QLineEdit>(&dialog, "EditIP")->setText("10.9.8.7");
        {
            // The block's scope covers only the click, so the file is writable again for the
            // checks that follow.
            WriteBlock block({file});
            kvControl<QPushButton>(&dialog, "sButton1")->click();
        }
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY2(dialogs.shown[0].text.startsWith("Ayarlar \"" + QDir::toNativeSeparators(file) + "\" dosyasına kaydedilemedi."),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(dialogs.shown[0].caption, QString("Bilgi"));
        // A failed write still accepts the dialog with result 1, and FsAyar keeps the new address
        // in memory.
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(main->FsAyar->Values("KPIP").toString(), QString("10.9.8.7"));
        QCOMPARE(settingsText(), before);
    }
};

QTEST_MAIN(TestKontrolPanelBilgi)
#include "tst_K_KontrolPanelBilgiU.moc"
