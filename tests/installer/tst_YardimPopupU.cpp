// The help menu: its topics, what the main window's help button does with each (also without a
// web browser), and the window header of every window of the installer.
#include "AboutU.h"
#include "Genel.h"
#include "K_KontrolPanelBilgiU.h"
#include "K_KurulumTipU.h"
#include "KvFormControls.h"
#include "KVFormHeader.h"
#include "KvGenelU.h"
#include "MainWindowRig.h"
#include "TestSupport.h"
#include "YardimPopupU.h"
#include "YardimU.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

// helpMenu drives the whole flow from the shared main window's help button. The other slots build
// the windows directly.
class TestYardimPopup : public QObject
{
    Q_OBJECT
    MainWindowRig main;

private slots:
    void everyWindowHasItsHeader()
    {
        TK_KurulumTipF type;
        TK_KontrolPanelBilgiF panel(main->FsAyar, GenelCmp);
        TYardimPopup popup;
        TYardimF help;
        // KvFindFormHeader gives null for a window without a header, and the class name shows
        // which window failed.
        for (QWidget *w : std::initializer_list<QWidget *>{main.get(), &type, &panel, &popup, &help})
            QVERIFY2(KvFindFormHeader(w), w->metaObject()->className());
        QCOMPARE(KvFindFormHeader(&type)->height(), 52);
        QCOMPARE(KvFindFormHeader(&popup)->height(), 41);
        QCOMPARE(KvFindFormHeader(&popup)->GetImageIndex(), 2);
        // The two dialogs' headers are given no picture, and show none.
        for (QWidget *w : std::initializer_list<QWidget *>{&type, &panel}) {
            TKVFormHeader *header = KvFindFormHeader(w);
            QCOMPARE(header->ImageList(), nullptr);
            // The header is rendered with grab, so the check looks at what is actually drawn in
            // the icon place, not only at the missing image list.
            QVERIFY2(headerIconPlaceEmpty(header->grab().toImage()), w->metaObject()->className());
        }
        // The popup's header has a picture and must fail the same check, which shows that the
        // check can tell the two cases apart.
        QVERIFY(!headerIconPlaceEmpty(KvFindFormHeader(&popup)->grab().toImage()));
    }

    void helpTopics_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("durum");
        // Each button sets Durum to its topic, from 1 to 5. Closing through the Kapat action
        // leaves -1.
        QTest::newRow("how to use") << "ButtonYardim" << 1;
        QTest::newRow("online guide") << "ButtontamYardim" << 2;
        QTest::newRow("pdf guide") << "sButton1" << 3;
        QTest::newRow("knowledge base") << "sButton2" << 4;
        QTest::newRow("contact") << "sButton3" << 5;
        QTest::newRow("escape") << "" << -1;
    }

    void helpTopics()
    {
        QFETCH(QString, button);
        QFETCH(int, durum);
        TYardimPopup popup(main.get());
        popup.show();
        QCOMPARE(popup.windowTitle(), main->windowTitle());
        if (button.isEmpty())
            popup.Kapat->trigger();
        else
            kvControl<QPushButton>(&popup, button.toLatin1())->click();
        QCOMPARE(popup.Durum, durum);
        // Every choice, and the close as well, hides the popup.
        QVERIFY(!popup.isVisible());
    }

    // The main window's help button carries out the chosen topic. Without a web browser (or a
    // program for the guide) the user reads the address to open by hand.
    void helpMenu_data()
    {
        QTest::addColumn<QString>("button");
        // modals lists the class names of the modal dialogs in the order they open. opened lists
        // the addresses or files handed to the shell.
        QTest::addColumn<QStringList>("modals");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("started"); // a program takes what is opened
        QTest::addColumn<QString>("message");
        const QString portal = PortalUrl();
        const QString onlineGuide = portal + "/bilgibankasi/index.php?tamvik-programi-kurulum-talimati/190/m";
        const QString pdf = ExeDir() + "tamvikkurulum.pdf";
        const QString noBrowser = "Web tarayıcısı başlatılamadı.\n"
                                  "Sayfayı açmak için aşağıdaki adresi tarayıcınıza yazınız:\n";
        // The help text topic opens TYardimF on top of the popup and hands nothing to the shell.
        QTest::newRow("help text") << "ButtonYardim" << QStringList{"TYardimPopup", "TYardimF"} << QStringList{}
                                   << true << QString();
        QTest::newRow("online guide") << "ButtontamYardim" << QStringList{"TYardimPopup"} << QStringList{onlineGuide}
                                      << true << QString();
        QTest::newRow("pdf guide") << "sButton1" << QStringList{"TYardimPopup"} << QStringList{pdf} << true
                                   << QString();
        // With no PDF on disk, the shell is not asked at all and no message follows.
        QTest::newRow("pdf guide missing") << "sButton1" << QStringList{"TYardimPopup"} << QStringList{} << false
                                           << QString();
        QTest::newRow("knowledge base") << "sButton2" << QStringList{"TYardimPopup"}
                                        << QStringList{portal + "/bilgibankasi"} << true << QString();
        QTest::newRow("about box") << "sButton3" << QStringList{"TYardimPopup", "TAboutF"} << QStringList{} << true
                                   << QString();
        // Closing the popup without a choice does nothing further.
        QTest::newRow("none") << "" << QStringList{"TYardimPopup"} << QStringList{} << true << QString();
        // When the shell reports that no program started, a message with the caption Bilgi gives
        // the address to type by hand.
        QTest::newRow("online guide, no browser") << "ButtontamYardim" << QStringList{"TYardimPopup"}
                                                  << QStringList{onlineGuide} << false << noBrowser + onlineGuide;
        QTest::newRow("knowledge base, no browser") << "sButton2" << QStringList{"TYardimPopup"}
                                                    << QStringList{portal + "/bilgibankasi"} << false
                                                    << noBrowser + portal + "/bilgibankasi";
        // For the PDF, the message names the file with native separators.
        QTest::newRow("pdf guide, no reader") << "sButton1" << QStringList{"TYardimPopup"} << QStringList{pdf} << false
                                              << "Dosyayı açabilecek bir program başlatılamadı.\n"
                                                 "Dosyayı kendiniz açınız:\n" + QDir::toNativeSeparators(pdf);
    }

    void helpMenu()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, modals);
        QFETCH(QStringList, opened);
        QFETCH(bool, started);
        QFETCH(QString, message);
        const QString pdf = ExeDir() + "tamvikkurulum.pdf";
        if (opened.contains(pdf)) // the guide is there exactly when the shell is asked to open it
            QVERIFY(writeFile(pdf, "%PDF-1.4"));
        // The guard removes the PDF when the slot ends, even if a check fails early, so "pdf guide
        // missing" never finds a file left by another row.
        auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
        ScriptedDialogs dialogs;
        ShellRecorder shell;
        // started is the answer the recorded shell gives to every open request.
        shell.started = started;
        QString aboutCaption, aboutTitle, aboutVersion;
        // Every modal dialog comes here: the popup gets the row's button clicked, the about box
        // gives up its texts, and 0 is returned as each dialog's result.
        dialogs.anyModal = [&](QDialog *d) {
            if (auto *popup = qobject_cast<TYardimPopup *>(d); popup && !button.isEmpty())
                kvControl<QPushButton>(popup, button.toLatin1())->click();
            if (auto *about = qobject_cast<TAboutF *>(d)) {
                aboutCaption = about->windowTitle();
                aboutTitle = kvControl<QLabel>(about, "LabelTitle")->text();
                aboutVersion = kvControl<QLabel>(about, "LabelVersion")->text();
            }
            return 0;
        };
        // ButtonYardimClick opens the popup and then carries out the topic chosen in it.
        main->ButtonYardimClick();
        QCOMPARE(dialogs.modalShown, modals);
        QCOMPARE(shell.opened, opened);
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(dialogs.shown[0].caption, QString("Bilgi"));
        // The about box takes the main window's title and shows the installer's name and version.
        if (modals.contains("TAboutF")) {
            QCOMPARE(aboutCaption, main->windowTitle());
            QCOMPARE(aboutTitle, QString("KORVANTU Tamvik Installer"));
            QCOMPARE(aboutVersion, QString("s1.02.01"));
        }
    }
};

QTEST_MAIN(TestYardimPopup)
#include "tst_YardimPopupU.moc"
