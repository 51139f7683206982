// The installer's install-type, control-panel and help windows, the help menu's topics and
// the about box.
#include "AboutU.h"
#include "AnaFormU.h"
#include "Application.h"
#include "FileSearch.h"
#include "Genel.h"
#include "K_KontrolPanelBilgiU.h"
#include "K_KurulumTipU.h"
#include "KVAbout.h"
#include "KVFormHeader.h"
#include "KvGenelU.h"
#include "KvStorage.h"
#include "TestSupport.h"
#include "WriteBlock.h"
#include "YardimPopupU.h"
#include "YardimU.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

template <typename T>
static T *child(QObject *parent, const char *name)
{
    // A missing child stops the whole run with qFatal, so callers never dereference null.
    T *found = parent->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

static QString settingsText()
{
    QFile f(ExeDir() + "settings.ini");
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class TestLibDialogs : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    // One main window serves every test in this class. It is destroyed in cleanupTestCase before
    // the program directory is cleared.
    std::unique_ptr<TAnaFormF> main;

private slots:
    void initTestCase()
    {
        // The program directory is set to the temporary directory before the main window is built
        // on the next line.
        kv::app::setProgramDir(dir.path());
        main = std::make_unique<TAnaFormF>();
        // The load timer is stopped so the main window does not run its own start-up work while
        // tests drive its windows directly.
        main->TimerProgramYukle->stop(); // the windows here are driven one by one
    }
    void cleanupTestCase()
    {
        // The main window goes first, while the program directory still points at the temporary
        // directory.
        main.reset();
        kv::app::setProgramDir(QString());
    }

    void everyWindowHasItsHeader()
    {
        TK_KurulumTipF type;
        TK_KontrolPanelBilgiF panel(main->FsAyar, GenelCmp);
        TYardimPopup popup;
        TYardimF help;
        for (QWidget *w : std::initializer_list<QWidget *>{main.get(), &type, &panel, &popup, &help})
            QVERIFY2(KvFindFormHeader(w), w->metaObject()->className());
        // Header heights differ per window: 52 for the install-type dialog and 41 for the help
        // popup. The popup's header uses image index 2.
        QCOMPARE(KvFindFormHeader(&type)->height(), 52);
        QCOMPARE(KvFindFormHeader(&popup)->height(), 41);
        QCOMPARE(KvFindFormHeader(&popup)->GetImageIndex(), 2);
        // The two dialogs' headers are given no picture, and show none.
        for (QWidget *w : std::initializer_list<QWidget *>{&type, &panel}) {
            // Without an image list the header's icon area must stay empty when painted. The
            // popup's header, which has a picture, must not be empty there.
            TKVFormHeader *header = KvFindFormHeader(w);
            QCOMPARE(header->ImageList(), nullptr);
            QVERIFY2(headerIconPlaceEmpty(header->grab().toImage()), w->metaObject()->className());
        }
        QVERIFY(!headerIconPlaceEmpty(KvFindFormHeader(&popup)->grab().toImage()));
    }

    // The help text opens at its beginning, and its scroll bar says so: the thumb is at the top
    // of the bar and stands out darker than the groove left below it (a long thumb drawn nearly
    // in the colour of the text around it, above a darker groove, reads as a thumb at the bottom).
    void helpTextOpensAtTheTop()
    {
        // The window is shown and awaited until exposed, so the scroll bar has real geometry and a
        // range before it is read.
        TYardimF help(main.get());
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        auto *memo = child<QPlainTextEdit>(&help, "Memo1");
        QScrollBar *bar = memo->verticalScrollBar();
        QVERIFY(bar->maximum() > 0); // the text is longer than the window
        QCOMPARE(bar->value(), 0);
        QCOMPARE(memo->cursorForPosition(QPoint(2, 2)).blockNumber(), 0);

        // A style option is filled from the bar's own state. This makes the style report the same
        // groove and thumb rectangles it paints.
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.singleStep = bar->singleStep();
        const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
        const QRect thumb = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
        // The thumb top at the groove top means "at the beginning". A bottom more than 4 pixels
        // above the groove bottom leaves a strip of groove below the thumb to sample.
        QCOMPARE(thumb.top(), groove.top());
        QVERIFY(thumb.bottom() < groove.bottom() - 4);
        const QImage painted = bar->grab().toImage();
        const int x = thumb.center().x();
        // qGray gives a 0–255 lightness. The thumb's centre must be more than 40 levels darker
        // than the groove midway between the thumb's bottom and the groove's bottom.
        const int thumbGray = qGray(painted.pixel(x, thumb.center().y()));
        const int grooveGray = qGray(painted.pixel(x, (thumb.bottom() + groove.bottom()) / 2));
        QVERIFY2(thumbGray + 40 < grooveGray, qPrintable(QString("thumb %1, groove %2").arg(thumbGray).arg(grooveGray)));
    }

    void installType_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("server") << "sButton1" << 1;
        QTest::newRow("client") << "sButton2" << 2;
        QTest::newRow("both") << "sButton3" << 3;
        QTest::newRow("cancel") << "sButton4" << 0;
        // An empty button name means Escape is pressed instead. Like the cancel button, it leaves
        // InstallRes at 0.
        QTest::newRow("escape") << "" << 0;
    }
    void installType()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        TK_KurulumTipF dialog(main.get());
        // The dialog takes its title from its parent, the main window, and has a fixed size of 508
        // by 350.
        QCOMPARE(dialog.windowTitle(), main->windowTitle());
        QCOMPARE(dialog.size(), QSize(508, 350));
        dialog.show();
        if (button.isEmpty())
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            child<QPushButton>(&dialog, button.toLatin1())->click();
        QCOMPARE(dialog.InstallRes, result);
        QVERIFY(!dialog.isVisible());
    }

    // The captions fit their buttons, with the program's condensed stand-in for Tahoma and
    // with whatever face the system picks without it.
    void installTypeCaptionsFit_data()
    {
        // The substitution is added before the dialog is built, so its fonts resolve through it.
        // It is removed right after construction, before any check can fail, so later tests never
        // see it.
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
            // Each caption's preferred width must fit the button's actual width.
            QVERIFY2(b->sizeHint().width() <= b->width(), qPrintable(b->text()));
            // pixelSize() is −1 for fonts sized in points. So this check also requires the button
            // fonts to be set in pixels, at more than 8.
            QVERIFY(b->font().pixelSize() > 8);
        }
    }

    void installTypeHelpAndClose()
    {
        ScriptedDialogs dialogs;
        // Every modal dialog closes at once with its current result, and modalShown records each
        // class name. Pressing help shows exactly one help window and returns to the dialog.
        dialogs.anyModal = [](QDialog *d) { return d->result(); };
        TK_KurulumTipF dialog;
        dialog.show();
        child<QPushButton>(&dialog, "ButtonYardim")->click();
        QCOMPARE(dialogs.modalShown, QStringList({"TYardimF"}));
        QVERIFY(dialog.isVisible()); // back in the dialog
        dialog.close();
        // Closing the window without choosing leaves InstallRes at 0.
        QCOMPARE(dialog.InstallRes, 0);
    }

    void controlPanelRefusals_data()
    {
        QTest::addColumn<QString>("ip");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("message");
        // An address of blanks counts as missing. Port 0 and 70000 are both refused with the port
        // message.
        QTest::newRow("blank address") << "   " << 3056 << "IP adresini giriniz";
        QTest::newRow("port 0") << "10.0.0.5" << 0 << "Port numarasını giriniz";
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
        child<QLineEdit>(&dialog, "EditIP")->setText(ip);
        child<QSpinBox>(&dialog, "EditPORT")->setValue(port);
        child<QPushButton>(&dialog, "sButton1")->click();
        // Exactly one message is shown. The dialog stays open with result 0, so the user can
        // correct the entry.
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, message);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

    void controlPanelSaves()
    {
        TK_KontrolPanelBilgiF dialog(main->FsAyar, GenelCmp, main.get());
        QCOMPARE(dialog.windowTitle(), main->windowTitle());
        QCOMPARE(child<QLineEdit>(&dialog, "EditIP")->text(), QString("192.168.0.1"));
        QCOMPARE(child<QSpinBox>(&dialog, "EditPORT")->value(), 3056);
        child<QLineEdit>(&dialog, "EditIP")->setText(" 10.0.0.5 ");
        child<QSpinBox>(&dialog, "EditPORT")->setValue(4000);
        child<QPushButton>(&dialog, "sButton1")->click();
        QCOMPARE(dialog.result(), 1);
        const QString saved = settingsText();
        // Either line ending is accepted, since the check only needs the key and value on a line
        // of their own.
        QVERIFY2(saved.contains("KPIP=10.0.0.5\r\n") || saved.contains("KPIP=10.0.0.5\n"), qPrintable(saved));
        QVERIFY(saved.contains("KPGUNCELLEMEPORT=4000"));

        TK_KontrolPanelBilgiF again(main->FsAyar, GenelCmp);
        QCOMPARE(child<QLineEdit>(&again, "EditIP")->text(), QString("10.0.0.5"));
        child<QLineEdit>(&again, "EditIP")->setText("1.1.1.1");
        // The second button returns 2 without saving. A rejected dialog also reports 2, and the
        // file still holds the address saved earlier.
        child<QPushButton>(&again, "sButton2")->click();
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
        // The settings file is written first if missing. This gives WriteBlock an existing file to
        // lock and makes `before` its real content.
        ScriptedDialogs dialogs;
        const QString file = ExeDir() + "settings.ini";
        if (!QFileInfo::exists(file))
            main->FsAyar->SaveValues();
        const QString before = settingsText();
        TK_KontrolPanelBilgiF dialog(main->FsAyar, GenelCmp, main.get());
        child<QLineEdit>(&dialog, "EditIP")->setText("10.9.8.7");
        {
            // The block lasts only for the click, so the save fails but later tests can write the
            // file again.
            WriteBlock block({file});
            child<QPushButton>(&dialog, "sButton1")->click();
        }
        QCOMPARE(dialogs.shown.size(), 1);
        // The message names the file with native separators and starts with the failure sentence.
        // What follows it is not compared.
        QVERIFY2(dialogs.shown[0].text.startsWith("Ayarlar \"" + QDir::toNativeSeparators(file) + "\" dosyasına kaydedilemedi."),
                 qPrintable(dialogs.shown[0].text));
        QCOMPARE(dialogs.shown[0].caption, QString("Bilgi"));
        // The dialog still closes with result 1. The new address is kept in FsAyar for this run,
        // while the file keeps its earlier content.
        QCOMPARE(dialog.result(), 1);
        QCOMPARE(main->FsAyar->Values("KPIP").toString(), QString("10.9.8.7"));
        QCOMPARE(settingsText(), before);
    }

    void helpTopics_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("durum");
        QTest::newRow("how to use") << "ButtonYardim" << 1;
        QTest::newRow("online guide") << "ButtontamYardim" << 2;
        QTest::newRow("pdf guide") << "sButton1" << 3;
        QTest::newRow("knowledge base") << "sButton2" << 4;
        QTest::newRow("contact") << "sButton3" << 5;
        // Without a button the popup is closed through its Kapat action, which leaves Durum at −1.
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
            child<QPushButton>(&popup, button.toLatin1())->click();
        QCOMPARE(popup.Durum, durum);
        QVERIFY(!popup.isVisible());
    }

    // The main window's help button carries out the chosen topic. Without a web browser (or a
    // program for the guide) the user reads the address to open by hand.
    void helpMenu_data()
    {
        // `modals` lists the class names of modal windows in the order they were shown. `opened`
        // lists what the shell was asked to open. `started` is the answer the recorder gives to
        // that request.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("modals");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<bool>("started"); // a program takes what is opened
        QTest::addColumn<QString>("message");
        const QString portal = PortalUrl();
        const QString onlineGuide = portal + "/bilgibankasi/index.php?tamvik-programi-kurulum-talimati/190/m";
        const QString pdf = ExeDir() + "tamvikkurulum.pdf";
        const QString noBrowser = "Web tarayıcısı başlatılamadı.\n"
                                  "Sayfayı açmak için aşağıdaki adresi tarayıcınıza yazınız:\n";
        QTest::newRow("help text") << "ButtonYardim" << QStringList{"TYardimPopup", "TYardimF"} << QStringList{}
                                   << true << QString();
        QTest::newRow("online guide") << "ButtontamYardim" << QStringList{"TYardimPopup"} << QStringList{onlineGuide}
                                      << true << QString();
        QTest::newRow("pdf guide") << "sButton1" << QStringList{"TYardimPopup"} << QStringList{pdf} << true
                                   << QString();
        // Without the guide file nothing is passed to the shell and no message appears. The help
        // popup is the only window shown.
        QTest::newRow("pdf guide missing") << "sButton1" << QStringList{"TYardimPopup"} << QStringList{} << false
                                           << QString();
        QTest::newRow("knowledge base") << "sButton2" << QStringList{"TYardimPopup"}
                                        << QStringList{portal + "/bilgibankasi"} << true << QString();
        QTest::newRow("about box") << "sButton3" << QStringList{"TYardimPopup", "TAboutF"} << QStringList{} << true
                                   << QString();
        // The popup closes without a choice, so nothing follows it.
        QTest::newRow("none") << "" << QStringList{"TYardimPopup"} << QStringList{} << true << QString();
        QTest::newRow("online guide, no browser") << "ButtontamYardim" << QStringList{"TYardimPopup"}
                                                  << QStringList{onlineGuide} << false << noBrowser + onlineGuide;
        QTest::newRow("knowledge base, no browser") << "sButton2" << QStringList{"TYardimPopup"}
                                                    << QStringList{portal + "/bilgibankasi"} << false
                                                    << noBrowser + portal + "/bilgibankasi";
        // When no program opens the guide, the message ends with the file's path in native
        // separators rather than the address form used for web pages.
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
        // The guard removes the guide file even when a check fails, so later rows start without
        // it.
        auto removePdf = qScopeGuard([&] { QFile::remove(pdf); });
        ScriptedDialogs dialogs;
        ShellRecorder shell;
        shell.started = started;
        QString aboutCaption, aboutTitle, aboutVersion;
        // Each modal window passes through here. The help popup gets the row's button clicked
        // while it runs modally, and the about box has its texts read before it closes. Returning
        // 0 closes either one.
        dialogs.anyModal = [&](QDialog *d) {
            if (auto *popup = qobject_cast<TYardimPopup *>(d); popup && !button.isEmpty())
                child<QPushButton>(popup, button.toLatin1())->click();
            if (auto *about = qobject_cast<TAboutF *>(d)) {
                aboutCaption = about->windowTitle();
                aboutTitle = child<QLabel>(about, "LabelTitle")->text();
                aboutVersion = child<QLabel>(about, "LabelVersion")->text();
            }
            return 0;
        };
        // Runs the whole help flow: popup, then the chosen topic's window, shell request or
        // message.
        main->ButtonYardimClick();
        QCOMPARE(dialogs.modalShown, modals);
        QCOMPARE(shell.opened, opened);
        // A row expects either no message or exactly its one message, shown with the caption
        // "Bilgi".
        QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(dialogs.shown[0].caption, QString("Bilgi"));
        if (modals.contains("TAboutF")) {
            QCOMPARE(aboutCaption, main->windowTitle());
            QCOMPARE(aboutTitle, QString("KORVANTU Tamvik Installer"));
            QCOMPARE(aboutVersion, QString("s1.02.01"));
        }
    }

    void aboutBox()
    {
        ScriptedDialogs dialogs;
        TKVAbout about;
        // The component reports its own version through the "About" property.
        QCOMPARE(about.property("About").toString(), QString("s1.04"));
        about.Caption = "Hakkında";
        about.ProgramName = "Program";
        // The given staff lines are appended after the built-in team list. The last two lines must
        // be these, and a built-in heading must appear earlier.
        about.SetTeam({"----- Destek -----", "Deniz Kaya"});
        QStringList lines;
        QString warning = "unset";
        QString caption;
        dialogs.anyModal = [&](QDialog *d) -> int {
            auto *form = static_cast<TAboutF *>(d);
            lines = form->TeamLines();
            warning = child<QLabel>(form, "PanelUyari")->text();
            caption = form->windowTitle();
            return 1;
        };
        // Each Execute hands the current caption, team and warning to the box. The second call,
        // after UyariMetni is set, shows the warning that the first left empty.
        about.Execute(); // no general component: shown untranslated
        QCOMPARE(caption, QString("Hakkında"));
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.mid(lines.size() - 2), QStringList({"----- Destek -----", "Deniz Kaya"}));
        QVERIFY(lines.contains("----- Proje Yönetimi -----"));
        QCOMPARE(warning, QString());
        about.UyariMetni = "Deneme sürümü";
        about.Execute();
        QCOMPARE(warning, QString("Deneme sürümü"));
    }

    void aboutLabelsAndLinks()
    {
        ShellRecorder shell;
        TAboutF form;
        // A label whose text is only a dash, with or without spaces around it, is hidden on show.
        // A label with real text stays visible.
        child<QLabel>(&form, "sLabel2")->setText(" - ");
        child<QLabel>(&form, "sLabelFX4")->setText("-");
        form.FormShow();
        QVERIFY(child<QLabel>(&form, "sLabel2")->isHidden());
        QVERIFY(child<QLabel>(&form, "sLabelFX4")->isHidden());
        QVERIFY(!child<QLabel>(&form, "sLabel7")->isHidden());
        form.sLabel1Click(child<QLabel>(&form, "sLabel4"));
        form.sLabel8Click(child<QLabel>(&form, "sLabel7"));
        // The web label opens its own text. The mail label opens its text prefixed with "mailto:".
        // Both go to the shell recorder in click order.
        QCOMPARE(shell.opened, QStringList({child<QLabel>(&form, "sLabel4")->text(),
                                            "mailto:" + child<QLabel>(&form, "sLabel7")->text()}));
    }

    void aboutTeam()
    {
        TKvGenelCmp genel;
        TFileSearch fs;
        QFile lng(dir.filePath("English.lng"));
        QVERIFY(lng.open(QIODevice::WriteOnly));
        // A first line, then text=translation pairs for the two captions the team view uses.
        lng.write("h\r\nGizle=Hide\r\nYazılım Ekibi=Software Team\r\n");
        lng.close();
        fs.SetFilename(lng.fileName());
        genel.SetFileSearch(&fs);
        TKVAbout about;
        about.GenelCmp = &genel;
        TAboutF form;
        // With a language file set, the team button's captions appear translated: "Hide" while the
        // list runs, "Software Team" otherwise.
        form.GenelCmp = about.GenelCmp; // what TKVAbout::Execute hands the box
        auto *panel = child<QLabel>(&form, "PanelTeam");
        auto *team = child<QLabel>(&form, "LabelTeam");
        auto *ok = child<QPushButton>(&form, "ButtonTamam");
        const QStringList lines = form.TeamLines();

        // Twice in quick succession: the first line, then the normal view.
        form.LabelTeamClick();
        // The first click shows the first team line in the panel and hides OK. The second click
        // goes back to the normal view at once.
        QVERIFY(!panel->isHidden());
        QCOMPARE(panel->text(), lines.first());
        QCOMPARE(team->text(), QString("Hide"));
        QVERIFY(ok->isHidden());
        form.LabelTeamClick();
        QVERIFY(panel->isHidden());
        QCOMPARE(team->text(), QString("Software Team"));
        QVERIFY(!ok->isHidden());

        // "Gizle" stays visible and clickable beside the running lines, and stops them.
        form.show();
        form.LabelTeamClick();
        QVERIFY(!panel->isHidden());
        QVERIFY(team->isVisible());
        QVERIFY(!team->geometry().intersects(panel->geometry()));
        QVERIFY(form.rect().contains(team->geometry()));
        // On the shown form the team label is the widget at its own centre. So nothing covers it
        // and the mouse click below reaches it.
        QCOMPARE(form.childAt(team->geometry().center()), static_cast<QWidget *>(team));
        QTest::mouseClick(team, Qt::LeftButton);
        QVERIFY(panel->isHidden());
        // Clicking it stops the running lines: the timer ends, the panel hides and OK comes back.
        QVERIFY(!form.TimerTeam->isActive());
        QCOMPARE(team->text(), QString("Software Team"));
        QVERIFY(!ok->isHidden());
        QCOMPARE(form.childAt(team->geometry().center()), static_cast<QWidget *>(team));
        QVERIFY(!team->geometry().intersects(ok->geometry()));

        // Left alone, the list runs to its end and the box returns to its normal view.
        form.TimerTeam->setInterval(1);
        // With a 1 ms interval the list runs through quickly. QTRY_VERIFY keeps polling until the
        // panel hides on its own.
        form.LabelTeamClick();
        QTRY_VERIFY(panel->isHidden());
        QVERIFY(!ok->isHidden());

        // An empty staff list ends at once.
        child<QPlainTextEdit>(&form, "MemoTeam")->clear();
        // With no staff lines there is nothing to run. The panel stays hidden and the timer is
        // never left active.
        form.LabelTeamClick();
        QVERIFY(panel->isHidden());
        QVERIFY(!ok->isHidden());
        QVERIFY(!form.TimerTeam->isActive());
    }

    // Qt's own texts follow the interface language: the standard buttons of the message boxes
    // and the edits' context menus.
    void qtTextsFollowTheLanguage_data()
    {
        // Every row writes the same file content. Only the file name differs, so the language is
        // chosen from the name, including a bare locale code such as "de".
        QTest::addColumn<QString>("languageFile");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("undo");
        QTest::newRow("Turkish interface (no language file)") << "" << "Tamam" << "Evet" << "Hayır" << "Geri al";
        QTest::newRow("Turkish language file") << "türkçe.lng" << "Tamam" << "Evet" << "Hayır" << "Geri al";
        QTest::newRow("English.lng") << "English.lng" << "OK" << "Yes" << "No" << "Undo";
        QTest::newRow("Deutsch.lng") << "Deutsch.lng" << "OK" << "Ja" << "Nein" << "Rückgängig";
        QTest::newRow("de.lng (a locale code)") << "de.lng" << "OK" << "Ja" << "Nein" << "Rückgängig";
    }
    void qtTextsFollowTheLanguage()
    {
        QFETCH(QString, languageFile);
        QFETCH(QString, ok);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, undo);
        TFileSearch fs;
        if (!languageFile.isEmpty()) {
            QFile lng(dir.filePath(languageFile));
            QVERIFY(lng.open(QIODevice::WriteOnly));
            lng.write("h\r\nA=B\r\n");
            lng.close();
            fs.SetFilename(lng.fileName());
        }
        TKvGenelCmp genel;
        genel.SetFileSearch(&fs); // the library's language selection

        // The real message boxes, answered by clicking as a user would.
        auto answer = [](int style, const QString &click) {
            // messageBox blocks in its own event loop, so a timer polls every 10 ms for the active
            // message box. It stops once the box is found.
            QStringList captions;
            QTimer clicker;
            QObject::connect(&clicker, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                clicker.stop();
                for (QAbstractButton *button : box->buttons()) {
                    // The '&' mnemonic marks are removed before comparing captions.
                    const QString caption = button->text().remove(u'&');
                    captions << caption;
                    if (caption == click)
                        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                }
            });
            clicker.start(10);
            const int result = kv::dialogs::messageBox(nullptr, "Metin", "Başlık", style);
            // Captions are sorted because the order of the buttons depends on the platform style.
            captions.sort();
            return std::make_pair(result, captions);
        };
        const auto [plain, plainButtons] = answer(kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION, ok);
        QCOMPARE(plain, int(kv::dialogs::IDOK));
        QCOMPARE(plainButtons, QStringList{ok});
        const auto [question, questionButtons] = answer(kv::dialogs::MB_YESNO | kv::dialogs::MB_ICONQUESTION, no);
        QCOMPARE(question, int(kv::dialogs::IDNO));
        QStringList expected{yes, no};
        expected.sort();
        QCOMPARE(questionButtons, expected);

        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        // The first action of a line edit's standard menu is Undo. Its text carries a mnemonic and
        // a tab-separated shortcut, so only the part before the tab is compared.
        QCOMPARE(menu->actions().value(0)->text().remove(u'&').section(u'\t', 0, 0), undo); // "&Undo\tCtrl+Z"

        // Back to the program's own language for the tests that follow.
        genel.SetFileSearch(nullptr);
    }
};

QTEST_MAIN(TestLibDialogs)
#include "tst_lib_dialogs.moc"
