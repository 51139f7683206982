// The installer's whole road, in-process, against a real portal and control panel on
// 127.0.0.1 serving real ZIP packages whose setups run as real processes.
#include "KvFormControls.h"
#include "AnaFormU.h"
#include "Application.h"
#include "CodePage.h"
#include "DownloadU.h"
#include "Genel.h"
#include "HttpClient.h"
#include "IniFile.h"
#include "K_KontrolPanelBilgiU.h"
#include "K_KurulumTipU.h"
#include "YardimU.h"
#include "YardimPopupU.h"
#include "KvStorage.h"
#include "Machine.h"
#include "ProgramStart.h"
#include "Shell.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "WriteBlock.h"
#include "ZipExtract.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStorageInfo>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include <cerrno>
#include <unistd.h>

using namespace kv::dialogs;

namespace {
// One program as the test publishes it. It covers the program's line in the portal's program list,
// its entries in the version list, its ZIP package on the portal and its bare setup on the control
// panel. When installed is set, it also gets an uninstall entry that makes the installer see it as
// installed.
struct Program {
    // Goes into the program's registry key and, in download-only mode, into the saved file name
    // "<name> <version>.zip".
    QString name;
    // The key row() searches by, and the package path "/paket/<code>.zip".
    QString code;
    // Published as SETUP. The control panel serves it as "/<setup>", and the package holds it
    // under "kurulum/" unless entry gives another spelling.
    QString setup;
    QString version;    // current version on the portal
    QString installed;  // installed before the test, empty when not
    // Published as KPSETUPVAR. The tests set "1" for a program whose setup a client takes from the
    // control panel instead of the portal.
    QString kp = QStringLiteral("0");
    bool package = true; // the portal has its package
    QString entry = {};  // the setup's name in the package, when it differs from setup
};
} // namespace

// Each slot runs against fresh state. init() builds a temporary folder, a portal and a
// control-panel server, scripted dialogs and the program-folder and shell hooks; cleanup() tears
// them down. So no test sees another's files, routes or scripted answers.
class TestInstallerRoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstRunAsksInstallTypeAndWritesSettings();
    void firstRunClientCancelledAsksAgain();
    void batchInstallsTickedPrograms();
    void failingPackageStopsTheBatch();
    void downloadOnlySavesPackages();
    void leftoversOfKilledDownloadsAreSwept();
    void clientInstallTakesSetupFromControlPanel();
    void selfUpdateStartsNewSetupAndCloses();
    void selfUpdateThatCannotStartIsReported();
    void confirmedCancel_data();
    void confirmedCancel();
    void packageThatCannotBeSaved_data();
    void packageThatCannotBeSaved();
    void setupNamedInAnotherCase_data();
    void setupNamedInAnotherCase();
    void readOnlyEarlierDownloadStays_data();
    void readOnlyEarlierDownloadStays();
    void setupTooLargeForTemp();
    void setupThatRegistersNothing();
    void linksWithoutABrowserSayWhereToGo();
    void cutCompressedDownloadIsNotUsed_data();
    void cutCompressedDownloadIsNotUsed();
    void hostileListValuesStayInTheirFolders();
    void brokenListsGiveRowsOrTheMessage();
    void listFailures_data();
    void listFailures();
    void cancelWhileFetchingShowsNothing();
    void closingWhileFetchingDoesNotCrash();
    void installTypeButtonRefreshes();
    void wheelScrollsRowsBy24();
    void rowListFillsItsArea_data();
    void rowListFillsItsArea();
    void downloadWindowShowsRedirectAndUnknownLength();
    void namesAndVersionsShowAsGiven();
    void textsAreNotCut();
    void downloadEndsWithTheFinalSizes();
    void downloadTargetThatCannotBeCreated();
    void waitPictureTurnsWhileFetching();
    void folderThatCannotBeWritten_data();
    void folderThatCannotBeWritten();
    void settingsThatCannotBeWritten_data();
    void settingsThatCannotBeWritten();
    void clientInReadOnlyFolderIsToldOnce();
    void unreadableSettingsAreNotOverwritten();
    void secondInstanceEnds();
    void crashedInstallersLockIsTakenOver_data();
    void crashedInstallersLockIsTakenOver();
    void exitStatus_data();
    void exitStatus();

private:
    // Every file a test touches lies under the slot's temporary folder, the installer's program
    // folder "app" included.
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void writeSettings(const QByteArray &kvStored);
    void publish(const QList<Program> &programs);
    std::unique_ptr<TAnaFormF> start(bool waitReady = true);
    TInstallerObject *row(TAnaFormF &form, const QString &code);
    QStringList setupLog() const;

    // Reset last in cleanup(), which removes the folder with everything the slot wrote.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestHttpServer> m_portal;
    std::unique_ptr<TestHttpServer> m_controlPanel;
    // Stands in for the installer's dialogs. Handlers registered with onModal answer modal
    // dialogs, modalShown lists the dialogs shown by class name, and shown records messages, whose
    // texts come from texts(). answers, directory and whileShown script the message boxes and the
    // folder picker.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Every address or file the installer asked the shell to open, in order.
    QStringList m_opened;
    // Set by the terminate handler instead of ending the test process, so a test can see the
    // installer give up.
    bool m_terminated = false;
};

// The portal must exist before writeSettings(), which writes its address into settings.ini.
// INSTALLTYPE=1 makes each start a server install without the first-run question; the first-run
// tests rewrite the file without it.
void TestInstallerRoad::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_portal = std::make_unique<TestHttpServer>();
    m_controlPanel = std::make_unique<TestHttpServer>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_terminated = false;
    m_opened.clear();
    QDir().mkpath(path(QStringLiteral("app")));
    kv::app::setProgramDir(path(QStringLiteral("app")));
    kv::app::setTerminateHandler([this] { m_terminated = true; });
    // The opener records the target and reports success without starting anything;
    // linksWithoutABrowserSayWhereToGo swaps in one that fails.
    kv::shell::setOpener([this](const QString &target) {
        m_opened << target;
        return true;
    });
    // listFailures exempts this computer under the name "TESTPC", so the exemption is matched
    // without regard to case.
    kv::machine::setComputerNameOverride(QStringLiteral("testpc"));
    // KV_REGISTRY points the installer's registry at an ini file of the test's own, empty when the
    // slot starts.
    qputenv("KV_REGISTRY", path(QStringLiteral("registry.ini")).toUtf8());
    writeFile(path(QStringLiteral("registry.ini")), QByteArray());
    writeSettings("INSTALLTYPE=1\r\n");
}

// The hooks into this object are cleared first, so nothing that outlives the slot calls back into
// it. The folder goes last, after the servers and the dialogs.
void TestInstallerRoad::cleanup()
{
    kv::app::setTerminateHandler({});
    kv::shell::setOpener({});
    m_dialogs.reset();
    m_portal.reset();
    m_controlPanel.reset();
    m_dir.reset();
}

// The settings file is CRLF text with the portal address under [Portal]. When kvStored is not
// empty it becomes the [KvStored] section as given, so it must carry its own line ends. An empty
// kvStored leaves the section out, and the tests use that as a first start.
void TestInstallerRoad::writeSettings(const QByteArray &kvStored)
{
    QByteArray text = "[Portal]\r\nURL=" + m_portal->url().toUtf8() + "\r\n";
    if (!kvStored.isEmpty())
        text += "[KvStored]\r\n" + kvStored;
    writeFile(path(QStringLiteral("app/settings.ini")), text);
}

// Publishes the programs on both servers and prepares the machine. For kSuite's Stok, the program
// list gets "PROGRAM=Stok,KODU=STK1,SETUP=stok.exe,DIZIN=data,REGISTRYKEY=<its
// key>,KPSETUPVAR=0<br>" and the version list
// "SURUM_STK1=7.02.00<br>DOWNLOADLINK_STK1=<portal>/paket/STK1.zip<br>". Both lists are set after
// the loop, so each call replaces them whole.
void TestInstallerRoad::publish(const QList<Program> &programs)
{
    QByteArray list, versions;
    for (const Program &p : programs) {
        const QString regKey = QStringLiteral("KORVANTU %1_is1").arg(p.name);
        const QString installDir = path(QStringLiteral("programs/") + p.code);
        // The portal answers in the system's code page.
        list += kv::codepage::encodeAnsi(QStringLiteral("PROGRAM=%1,KODU=%2,SETUP=%3,DIZIN=data,REGISTRYKEY=%4,KPSETUPVAR=%5<br>")
                                             .arg(p.name, p.code, p.setup, regKey, p.kp));
        // The version list goes out as UTF-8, unlike the program list.
        versions += QStringLiteral("SURUM_%1=%2<br>DOWNLOADLINK_%1=%3<br>")
                        .arg(p.code, p.version, m_portal->url(QStringLiteral("/paket/") + p.code + QStringLiteral(".zip")))
                        .toUtf8();
        // An installed program gets its data folder and an uninstall entry carrying the installed
        // version.
        if (!p.installed.isEmpty()) {
            QDir().mkpath(installDir + QStringLiteral("/data"));
            registerUninstall(regKey, p.installed, installDir);
        }
        // The setup script is given the portal's version and logs each run to setup.log. After a
        // batch the tests find each row's installed version equal to its web version, so a run
        // records the version it was given.
        const QByteArray script =
            setupScript(regKey, p.version, installDir, QStringLiteral("data"), path(QStringLiteral("setup.log")));
        if (p.package) {
            const QString zip = path(p.code + QStringLiteral(".zip"));
            const QString entry = p.entry.isEmpty() ? p.setup : p.entry;
            // readme.txt rides along so the batch test can check that only the setup is taken out
            // of the package.
            QVERIFY(makeZip(zip, {{"readme.txt", "x"}, {"kurulum/" + entry.toUtf8(), script}}));
            m_portal->setBody(QStringLiteral("/paket/") + p.code + QStringLiteral(".zip"), readFile(zip));
        }
        // The control panel serves the bare setup for every program, whether or not the portal has
        // a package.
        m_controlPanel->setBody(QStringLiteral("/") + p.setup, script);
    }
    m_portal->setBody(QString::fromLatin1(ProgramListUrl), list);
    m_portal->setBody(QString::fromLatin1(VersionListUrl), versions);
}

// Shows the main window and, unless told not to, waits up to 10 s for the action button to appear
// or the installer to give up. The wait sits in a lambda because QTRY_VERIFY returns from the
// enclosing function on failure, which a function returning a value cannot do.
std::unique_ptr<TAnaFormF> TestInstallerRoad::start(bool waitReady)
{
    auto form = std::make_unique<TAnaFormF>();
    form->show();
    if (waitReady) {
        TAnaFormF *f = form.get();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(kvControl<QPushButton>(f, "ButtonIslem")->isVisible() || m_terminated, 10000); }();
    }
    return form;
}

// Returns the first row whose code matches, or nullptr. Callers that dereference the result rely
// on that program having been published.
TInstallerObject *TestInstallerRoad::row(TAnaFormF &form, const QString &code)
{
    for (TInstallerObject *object : form.InstallerObjects())
        if (object->ProgramKodu == code)
            return object;
    return nullptr;
}

// Each setup run appends its arguments one per line and then "--": a quick run logs "/NOCANCEL",
// "/SILENT", "--", and a plain run logs only "--". Empty lines are dropped, and the tests expect
// an empty list when no setup ran.
QStringList TestInstallerRoad::setupLog() const
{
    return QString::fromUtf8(readFile(m_dir->filePath(QStringLiteral("setup.log")))).split(u'\n', Qt::SkipEmptyParts);
}

// The suite most slots publish. TIS1 is the installer itself, installed at its current version.
// MUH1 has an older version installed, so it is offered as an update and ticked. STK1 is not
// installed, and TOK7 is installed at its current version.
static const QList<Program> kSuite = {
    {QStringLiteral("Installer"), QStringLiteral("TIS1"), QStringLiteral("setup.exe"), QStringLiteral("1.02.01"),
     QStringLiteral("1.02.01")},
    {QStringLiteral("Muhasebe"), QStringLiteral("MUH1"), QStringLiteral("muhasebe.exe"), QStringLiteral("7.01.03"),
     QStringLiteral("7.01.02")},
    {QStringLiteral("Stok"), QStringLiteral("STK1"), QStringLiteral("stok.exe"), QStringLiteral("7.02.00"), QString()},
    {QStringLiteral("Kontrol Panel"), QStringLiteral("TOK7"), QStringLiteral("kp.exe"), QStringLiteral("3.00.00"),
     QStringLiteral("3.00.00")},
};

// First start as a server install: the scripted dialog picks type 1 and returns 0 without being
// run. The settings then hold the type and the control panel's default address and port beside the
// kept portal address, and each row shows what its program needs. version.txt is written, and the
// wait panel and its turning picture are stopped.
void TestInstallerRoad::firstRunAsksInstallTypeAndWritesSettings()
{
    publish(kSuite);
    writeSettings(QByteArray());
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 1;
        return 0;
    });
    auto form = start();
    // modalShown names dialogs by class, in the order they were shown.
    QCOMPARE(m_dialogs->modalShown.value(0), QStringLiteral("TK_KurulumTipF"));
    const kv::IniFile ini(path(QStringLiteral("app/settings.ini")), kv::IniFile::Encoding::Utf8);
    QCOMPARE(ini.readString(QStringLiteral("KvStored"), QStringLiteral("INSTALLTYPE")), QStringLiteral("1"));
    QCOMPARE(ini.readString(QStringLiteral("KvStored"), QStringLiteral("KPIP")), QStringLiteral("192.168.0.1"));
    QCOMPARE(ini.readString(QStringLiteral("KvStored"), QStringLiteral("KPGUNCELLEMEPORT")), QStringLiteral("3056"));
    QCOMPARE(ini.readString(QStringLiteral("Portal"), QStringLiteral("URL")), m_portal->url());

    QCOMPARE(form->windowTitle(), QStringLiteral("KORVANTU Tamvik Installer s1.02.01f"));
    QCOMPARE(kvControl<QPushButton>(form.get(), "ButtonInstallType")->text(), QStringLiteral("Sunucu Kurulumu"));
    QCOMPARE(form->InstallerObjects().size(), 4);
    QCOMPARE(row(*form, "MUH1")->Panel->CheckProcess->text(), QStringLiteral("Güncelle"));
    QVERIFY(row(*form, "MUH1")->Panel->CheckProcess->isChecked());
    QCOMPARE(row(*form, "STK1")->Panel->CheckProcess->text(), QStringLiteral("Yükle"));
    QVERIFY(!row(*form, "STK1")->Panel->CheckProcess->isChecked());
    QVERIFY(!row(*form, "TIS1")->Panel->CheckProcess->isVisible());
    QVERIFY(row(*form, "TIS1")->UptoDate);
    QCOMPARE(row(*form, "TOK7")->Panel->LabelInstalled->text(), QStringLiteral("3.00.00"));
    QVERIFY(QFileInfo(path(QStringLiteral("app/version.txt"))).isFile());
    QVERIFY(kvControl<QFrame>(form.get(), "PanelWait")->isHidden());
    QVERIFY(!kvControl<QLabel>(form.get(), "ImageWait")->findChild<QTimer *>(QStringLiteral("TimerWait"))->isActive());
}

// The user picks a client install, cancels the control-panel dialog with result 2, then cancels
// the type question when it is asked again. Handlers registered for one dialog are used in the
// order given. The window closes, no settings are stored and the portal is never asked for a list.
void TestInstallerRoad::firstRunClientCancelledAsksAgain()
{
    publish(kSuite);
    writeSettings(QByteArray());
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 2;
        return 0;
    });
    m_dialogs->onModal(QStringLiteral("TK_KontrolPanelBilgiF"), [](QDialog *) { return 2; });
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *) { return 0; }); // cancelled: InstallRes 0
    // The action button never shows here, so start() is told not to wait for it.
    auto form = start(false);
    QTRY_VERIFY(form->IsClosing());
    QCOMPARE(m_dialogs->modalShown,
             (QStringList{"TK_KurulumTipF", "TK_KontrolPanelBilgiF", "TK_KurulumTipF"}));
    QVERIFY(!readFile(path(QStringLiteral("app/settings.ini"))).contains("KvStored"));
    QVERIFY(m_portal->requests().isEmpty());
}

// MUH1 is ticked as an update and STK1 by hand, with quick mode on. The result is two download
// windows, two silent setup runs with no message, and both rows marked installed and up to date.
// Temp/setup starts as a symbolic link to a folder outside the program folder; the link is
// replaced and the folder it points at is left as it was.
void TestInstallerRoad::batchInstallsTickedPrograms()
{
    publish(kSuite);
    // A setup folder that is a link elsewhere: the link goes, what it points at stays.
    QDir().mkpath(path(QStringLiteral("elsewhere")));
    writeFile(path(QStringLiteral("elsewhere/keep.txt")), "keep");
    QDir().mkpath(path(QStringLiteral("app/Temp")));
    // On this platform QFile::link makes a symbolic link.
    QVERIFY(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("app/Temp/setup"))));
    auto form = start();
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QCheckBox>(form.get(), "CheckBoxHizli")->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(readFile(path(QStringLiteral("elsewhere/keep.txt"))), QByteArray("keep"));
    QVERIFY(!QFileInfo(path(QStringLiteral("app/Temp/setup"))).isSymLink());

    QCOMPARE(m_dialogs->modalShown, (QStringList{"TDownloadF", "TDownloadF"}));
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    // Quick mode passes "/NOCANCEL" and "/SILENT" to each setup.
    QCOMPARE(setupLog(), (QStringList{"/NOCANCEL", "/SILENT", "--", "/NOCANCEL", "/SILENT", "--"}));
    for (const char *code : {"MUH1", "STK1"}) {
        TInstallerObject *object = row(*form, QLatin1String(code));
        QVERIFY(object->Installed);
        QVERIFY(object->UptoDate);
        // The installed label shows the web version because the setup registered that version.
        QCOMPARE(object->Panel->LabelInstalled->text(), object->WebVersion);
        QVERIFY(!object->Panel->CheckProcess->isVisible());
        QVERIFY(object->Panel->WarningImage->isVisible());
    }
    // The package is taken out under Temp/setup, and only its setup: readme.txt is not extracted.
    QVERIFY(QFileInfo(path(QStringLiteral("app/Temp/setup/stok.exe"))).isFile());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("app/Temp/setup/readme.txt"))));

    // With nothing ticked, the batch says so.
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Yapılacak herhangi bir yükleme veya güncelleme işlemi bulunamadı."});
}

// BRD1 is added after STK1, and STK1's package is missing. MUH1, earlier in the list, is still
// updated. Then the failed download shows its message and ends the batch, so BRD1's package is
// never asked for and no temp.zip is left in Temp.
void TestInstallerRoad::failingPackageStopsTheBatch()
{
    QList<Program> suite = kSuite;
    suite.append({QStringLiteral("Bordro"), QStringLiteral("BRD1"), QStringLiteral("bordro.exe"),
                  QStringLiteral("1.00.00"), QString()});
    suite[2].package = false; // STK1: the portal answers 404
    publish(suite);
    auto form = start();
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    row(*form, "BRD1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    QCOMPARE(m_dialogs->texts(), QStringList{"Kurulum dosyası indirilemedi. Daha sonra tekrar deneyiniz."});
    QVERIFY(row(*form, "MUH1")->UptoDate);
    QVERIFY(!row(*form, "STK1")->Installed);
    QVERIFY(!m_portal->requests().contains(QStringLiteral("/paket/BRD1.zip")));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("app/Temp/temp.zip"))));
}

// Download-only mode turns every row's box into an unticked "İndir" and hides quick mode. The
// ticked packages are saved byte for byte as published, as "<name> <version>.zip", in the folder
// the scripted picker returns. No setup runs, and the saved rows are disabled.
void TestInstallerRoad::downloadOnlySavesPackages()
{
    publish(kSuite);
    auto form = start();
    QDir().mkpath(path(QStringLiteral("indir")));
    m_dialogs->directory = path(QStringLiteral("indir"));
    kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    QCOMPARE(kvControl<QPushButton>(form.get(), "ButtonIslem")->text(), QStringLiteral("İndir"));
    QVERIFY(kvControl<QCheckBox>(form.get(), "CheckBoxHizli")->isHidden());
    for (TInstallerObject *object : form->InstallerObjects()) {
        QCOMPARE(object->Panel->CheckProcess->text(), QStringLiteral("İndir"));
        QVERIFY(!object->Panel->CheckProcess->isChecked());
    }
    row(*form, "TIS1")->Panel->CheckProcess->setChecked(true);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    // The installer's own package is only saved here, so the window stays open.
    QVERIFY(form->isVisible()); // the installer's own package does not update it here
    for (const char *code : {"TIS1", "STK1"}) {
        TInstallerObject *object = row(*form, QLatin1String(code));
        const QString saved = path(QStringLiteral("indir/%1 %2.zip").arg(object->ProgramAdi, object->WebVersion));
        QVERIFY2(QFileInfo(saved).isFile(), qPrintable(saved));
        QCOMPARE(readFile(saved), readFile(path(QLatin1String(code) + QStringLiteral(".zip"))));
        QCOMPARE(object->Panel->CheckProcess->text(), QStringLiteral("İndirildi"));
        QVERIFY(!object->Panel->CheckProcess->isEnabled());
    }
    QVERIFY(setupLog().isEmpty());

    // A cancelled folder picker ends the click silently.
    m_dialogs->directory.clear();
    // With directory empty, the scripted folder picker acts as cancelled, so this click shows
    // nothing.
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QVERIFY(m_dialogs->shown.isEmpty());

    // Leaving download-only mode refreshes the rows.
    const int before = int(m_portal->requests().size());
    kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    QTRY_VERIFY(kvControl<QPushButton>(form.get(), "ButtonIslem")->isVisible());
    QCOMPARE(kvControl<QPushButton>(form.get(), "ButtonIslem")->text(), QStringLiteral("İşleme Başla"));
    // The two new requests are the program list and the version list, fetched again.
    QCOMPARE(int(m_portal->requests().size()), before + 2);
}

// Downloads killed midway leave "<file>.<8 hex digits>.part" beside their file; a package named
// after an earlier version is never downloaded again, so its leftovers go with the next download
// of the program. Only those: the user's other files in the folder stay.
void TestInstallerRoad::leftoversOfKilledDownloadsAreSwept()
{
    publish(kSuite);
    auto form = start();
    const QString indir = path(QStringLiteral("indir/"));
    const QString temp = path(QStringLiteral("app/Temp/"));
    QDir().mkpath(indir);
    QDir().mkpath(temp);
    // Swept: this program's leftovers in the download folder, for the current and for an earlier
    // version, and the leftovers of temp.zip and kp.exe in Temp.
    const QStringList swept{indir + QStringLiteral("Stok 7.01.09.zip.0123abcd.part"),
                            indir + QStringLiteral("Stok 7.02.00.zip.89abcdef.part"),
                            temp + QStringLiteral("temp.zip.0badf00d.part"), temp + QStringLiteral("kp.exe.00c0ffee.part")};
    // Each kept name differs from a swept one in one way: no ".part" ending, something after
    // ".part", upper-case hex, another base name, another program, a program whose name only
    // begins with "Stok", a file that is no package, or a plain file in Temp.
    const QStringList kept{indir + QStringLiteral("Stok 7.01.09.zip"),
                           indir + QStringLiteral("Stok 7.01.08.zip.fedcba98.part.keep"),
                           indir + QStringLiteral("Stok 7.01.08.zip.FEDCBA98.part"),
                           indir + QStringLiteral("Stok notlar.txt.0123abcd.part"),
                           indir + QStringLiteral("Muhasebe 7.01.02.zip.0123abcd.part"), // other programs'
                           indir + QStringLiteral("Stok Plus 1.00.zip.0123abcd.part"),
                           indir + QStringLiteral("film.mkv.0123abcd.part"),
                           temp + QStringLiteral("notlar.txt")};
    for (const QString &file : swept + kept) {
        writeFile(file, "part of a download");
        // Every planted file is aged, so only fresh, written just now, looks like a download still
        // under way.
        QVERIFY(ageFile(file, 60));
    }
    const QString fresh = indir + QStringLiteral("Stok 7.01.07.zip.01234567.part"); // being written now
    writeFile(fresh, "part of a download");
    m_dialogs->directory = indir;
    kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    // The new package is saved beside the files that stay.
    QVERIFY(QFileInfo(indir + QStringLiteral("Stok 7.02.00.zip")).isFile());
    for (const QString &file : swept)
        QVERIFY2(!QFileInfo::exists(file), qPrintable(file));
    for (const QString &file : kept + QStringList{fresh})
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
}

// Client install: STK1 is marked as coming from the control panel, and the settings give the
// control panel's address and this server's port. TOK7 is not offered, and MUH1 is left unticked
// because clients update from the server. STK1's setup is fetched from the control panel as
// "/stok.exe", saved straight into Temp and run without parameters, since quick mode is off.
void TestInstallerRoad::clientInstallTakesSetupFromControlPanel()
{
    QList<Program> suite = kSuite;
    suite[2].kp = QStringLiteral("1"); // STK1 comes from the control panel on clients
    publish(suite);
    writeSettings(QStringLiteral("INSTALLTYPE=2\r\nKPIP=127.0.0.1\r\nKPGUNCELLEMEPORT=%1\r\n")
                      .arg(m_controlPanel->port())
                      .toUtf8());
    auto form = start();
    QVERIFY(!row(*form, "TOK7")); // control-panel programs are not offered on clients
    QCOMPARE(kvControl<QPushButton>(form.get(), "ButtonInstallType")->text(), QStringLiteral("İstemci Kurulumu"));
    QVERIFY(!row(*form, "MUH1")->Panel->CheckProcess->isChecked()); // updated from the server
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    QCOMPARE(m_controlPanel->requests(), QStringList{"/stok.exe"});
    QVERIFY(!m_portal->requests().contains(QStringLiteral("/paket/STK1.zip")));
    QCOMPARE(setupLog(), QStringList{"--"}); // quick mode off: no parameters
    QVERIFY(QFileInfo(path(QStringLiteral("app/Temp/stok.exe"))).isFile());
    // The row shows what is installed now, so the program is not offered a second time.
    TInstallerObject *stok = row(*form, "STK1");
    QCOMPARE(stok->InstalledVersion, QStringLiteral("7.02.00"));
    QCOMPARE(stok->Panel->LabelInstalled->text(), QStringLiteral("7.02.00"));
    QVERIFY(stok->UptoDate);
    QVERIFY(!stok->Panel->CheckProcess->isChecked());
    QVERIFY(!stok->Panel->CheckProcess->isVisible());
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    // The second click asks nothing of the control panel: its one request is still the only one,
    // and the nothing-to-do message comes instead.
    QCOMPARE(m_controlPanel->requests(), QStringList{"/stok.exe"});
    QCOMPARE(m_dialogs->texts(), QStringList{"Yapılacak herhangi bir yükleme veya güncelleme işlemi bulunamadı."});

    // The client's notice is plain text (no address to open) and lies inside its row.
    TInstallerPanel *muhasebe = row(*form, "MUH1")->Panel;
    QLabel *notice = muhasebe->LabelGuncel;
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QStringLiteral("Programı sunucu bilgisayardan güncelleyebilirsiniz."));
    QVERIFY(!notice->font().underline());
    QCOMPARE(notice->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(muhasebe->contentsRect().contains(notice->geometry()));
    // The text's bounding box, with word wrap inside the label's own size, must fit that size, so
    // the notice shows whole.
    const QRect needed = QFontMetrics(notice->font())
                             .boundingRect(QRect(QPoint(), notice->size()),
                                           int(Qt::TextWordWrap) | notice->alignment().toInt(), notice->text());
    QVERIFY2(needed.width() <= notice->width() && needed.height() <= notice->height(),
             qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
    QVERIFY(row(*form, "STK1")->Panel->LabelBilgi->font().underline()); // the links stay links

    // A control panel that does not have the setup.
    m_dialogs->shown.clear();
    // Without the route the control panel has no setup to give; only the message's first 46
    // characters are compared.
    m_controlPanel->removeRoute(QStringLiteral("/stok.exe"));
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(m_dialogs->texts().value(0).left(46), QStringLiteral("Kurulum dosyası Kontrol Panel den alınamadı. Y"));
}

// A newer installer version on the portal ticks the installer's own row and disables its box. With
// that row moved last, MUH1 is installed first. Then the self-update notice is shown, the window
// closes, and the installer's setup runs with the quick-mode parameters.
void TestInstallerRoad::selfUpdateStartsNewSetupAndCloses()
{
    QList<Program> suite = kSuite;
    suite[0].version = QStringLiteral("1.02.02");
    suite.move(0, 3); // the installer's row comes last
    publish(suite);
    auto form = start();
    QCheckBox *own = row(*form, "TIS1")->Panel->CheckProcess;
    QVERIFY(own->isChecked());
    QVERIFY(!own->isEnabled());
    kvControl<QCheckBox>(form.get(), "CheckBoxHizli")->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    // Rows before the installer's row are installed first, then the installer updates itself.
    QCOMPARE(m_dialogs->modalShown, (QStringList{"TDownloadF", "TDownloadF"}));
    QCOMPARE(m_dialogs->texts(),
             QStringList{"Tamam butonuna bastıktan sonra Tamvik Installer programı kendisini güncelleyecek. "});
    QVERIFY(form->IsClosing());
    // Polled, since the installer's setup may log after the click has returned; six lines are two
    // runs of three.
    QTRY_COMPARE(setupLog().size(), 6);
    QCOMPARE(setupLog().mid(3), (QStringList{"/NOCANCEL", "/SILENT", "--"}));
}

// MUH1 is made current, so only the installer's row is ticked. Its package holds a file that
// cannot start, so a second message reports the failure after the self-update notice, and the
// window stays open.
void TestInstallerRoad::selfUpdateThatCannotStartIsReported()
{
    QList<Program> suite = kSuite;
    suite[0].version = QStringLiteral("1.02.02");
    suite[1].installed = suite[1].version;
    publish(suite);
    // The package holds a setup that cannot run (no interpreter line, no executable format).
    QVERIFY(makeZip(path(QStringLiteral("bad.zip")), {{"setup.exe", QByteArray("\x01\x02 not a program", 16)}}));
    m_portal->setBody(QStringLiteral("/paket/TIS1.zip"), readFile(path(QStringLiteral("bad.zip"))));
    auto form = start();
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(m_dialogs->texts().size(), 2);
    QVERIFY(m_dialogs->texts().at(1).startsWith(QStringLiteral("Tamvik Installer kurulum dosyası başlatılamadı")));
    // The notice comes through the general component, with its caption; the installer's own
    // message is captioned as its others are.
    QCOMPARE(m_dialogs->shown[0].caption, form->windowTitle() + QStringLiteral(" - Bilgi"));
    QCOMPARE(m_dialogs->shown[1].caption, QStringLiteral("Bilgi"));
    QVERIFY(!form->IsClosing());
    QVERIFY(form->isVisible());
}

// Each row gives the answer to the cancel question, whether the download ends while the question
// is open, and whether the batch runs in download-only mode.
void TestInstallerRoad::confirmedCancel_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("afterTheEnd"); // the download ends while the question is open
    QTest::addColumn<bool>("downloadOnly");
    QTest::newRow("yes while downloading") << int(IDYES) << false << false;
    QTest::newRow("yes after the download ended") << int(IDYES) << true << false;
    QTest::newRow("yes after the download ended, download only") << int(IDYES) << true << true;
    QTest::newRow("no after the download ended") << int(IDNO) << true << false;
}

// "İptal Et" while a package comes: a Yes stops the batch before any setup runs, also when the
// download ended while the question was open; the package goes (an earlier copy in the
// download folder stays) and the row stays as it was. A No lets the batch go on.
void TestInstallerRoad::confirmedCancel()
{
    QFETCH(int, answer);
    QFETCH(bool, afterTheEnd);
    QFETCH(bool, downloadOnly);
    // BRD1 follows STK1, so a stopped batch shows in BRD1's package never being asked for.
    QList<Program> suite = kSuite;
    suite.append({QStringLiteral("Bordro"), QStringLiteral("BRD1"), QStringLiteral("bordro.exe"),
                  QStringLiteral("1.00.00"), QString()});
    publish(suite);
    // STK1's package is held back 600 ms, long enough for the cancel to arrive while it downloads.
    TestHttpServer::Route slow;
    slow.body = readFile(path(QStringLiteral("STK1.zip")));
    slow.delayMs = 600;
    m_portal->setRoute(QStringLiteral("/paket/STK1.zip"), slow);
    const QString earlier = path(QStringLiteral("indir/Stok 7.02.00.zip"));
    auto form = start();
    if (downloadOnly) {
        QDir().mkpath(path(QStringLiteral("indir")));
        writeFile(earlier, "earlier");
        m_dialogs->directory = path(QStringLiteral("indir"));
        kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    }
    TInstallerPanel *stok = row(*form, "STK1")->Panel;
    const QString tick = stok->CheckProcess->text();
    // MUH1 is unticked so that STK1's download is the first window.
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    stok->CheckProcess->setChecked(true);
    row(*form, "BRD1")->Panel->CheckProcess->setChecked(true);
    // "İptal Et" as soon as the package is on its way (the server holds its body back 600 ms).
    m_dialogs->onModal(QStringLiteral("TDownloadF"), [](QDialog *d) {
        auto *download = static_cast<TDownloadF *>(d);
        // The timer is parented to the dialog and goes with it. It checks every 20 ms and presses
        // the dialog's cancel button once, as soon as the client is busy.
        auto *poll = new QTimer(download);
        QObject::connect(poll, &QTimer::timeout, download, [download, poll] {
            if (download->HttpCliDownload->isBusy()) {
                poll->stop();
                download->sButton1Click();
            }
        });
        poll->start(20);
        // Unlike the handlers that only set a result, this one runs the dialog for real, so the
        // download takes place.
        return d->exec();
    });
    bool askedWhileBusy = false;
    // whileShown runs while the question is on screen. It records whether the download was still
    // running and, in the after-the-end rows, waits up to 5 s for the download to finish before
    // the answer is given.
    m_dialogs->whileShown = [&](const ScriptedDialogs::Shown &) {
        auto *http = form->findChild<kv::HttpClient *>(QStringLiteral("HttpCliDownload"));
        askedWhileBusy = http->isBusy();
        if (afterTheEnd)
            QTRY_VERIFY_WITH_TIMEOUT(!http->isBusy(), 5000);
    };
    // The scripted message box gives this row's answer to the question.
    m_dialogs->answers = {answer};
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    QVERIFY(askedWhileBusy);
    QCOMPARE(m_dialogs->texts(), QStringList{"İptal etmek istiyor musunuz."});
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Soru"));
    // After No the batch goes on: both download windows open and both programs install.
    if (answer == IDNO) {
        QCOMPARE(m_dialogs->modalShown, (QStringList{"TDownloadF", "TDownloadF"}));
        QVERIFY(row(*form, "STK1")->Installed);
        QVERIFY(row(*form, "BRD1")->Installed);
        return;
    }
    QCOMPARE(m_dialogs->modalShown, QStringList{"TDownloadF"}); // the batch stopped there
    QVERIFY(setupLog().isEmpty());
    QVERIFY(!m_portal->requests().contains(QStringLiteral("/paket/BRD1.zip")));
    QVERIFY(!row(*form, "STK1")->Installed);
    QCOMPARE(stok->LabelInstalled->text(), QStringLiteral("Yüklü Değil"));
    QCOMPARE(stok->CheckProcess->text(), tick);
    QVERIFY(stok->CheckProcess->isChecked());
    QVERIFY(stok->CheckProcess->isEnabled());
    // Temp holds no file at all, hidden ones included, so neither a partial download nor the
    // package stays behind.
    QCOMPARE(QDir(path(QStringLiteral("app/Temp"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("app/Temp/setup/stok.exe"))));
    if (downloadOnly) {
        QCOMPARE(readFile(earlier), QByteArray("earlier"));
        QCOMPARE(QDir(path(QStringLiteral("indir"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Stok 7.02.00.zip"});
    }
}

void TestInstallerRoad::packageThatCannotBeSaved_data()
{
    // Each row names how saving fails and whether the batch runs in download-only mode.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("downloadOnly");
    QTest::newRow("download only, 404") << "404" << true;
    QTest::newRow("download only, cut answer") << "cut" << true;
    QTest::newRow("download only, full disk") << "full disk" << true;
    QTest::newRow("download only, disk full while downloading") << "full while downloading" << true;
    QTest::newRow("install, full Temp") << "full disk" << false;
    QTest::newRow("install, Temp full while downloading") << "full while downloading" << false;
}

// A package that cannot be saved: an earlier copy in the download folder stays as it was, no
// partial file is left, and the message says why: the server for a missing or cut answer, the
// folder and the system's reason when the disk does not take it.
void TestInstallerRoad::packageThatCannotBeSaved()
{
    QFETCH(QString, failure);
    QFETCH(bool, downloadOnly);
    publish(kSuite);
    const QString package = QStringLiteral("/paket/STK1.zip");
    // With the route removed, the server has no package to give.
    if (failure == QLatin1String("404"))
        m_portal->removeRoute(package);
    if (failure == QLatin1String("cut")) {
        TestHttpServer::Route cut;
        cut.body = readFile(path(QStringLiteral("STK1.zip")));
        // The answer is cut at half the package's length.
        cut.cutAfter = cut.body.size() / 2;
        m_portal->setRoute(package, cut);
    }
    if (failure == QLatin1String("full while downloading")) { // large enough to reach the disk as it comes
        // One MiB of random bytes from a fixed seed, which compression cannot shrink, so the
        // package reaches the disk in pieces while it downloads.
        QByteArray filler(1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(1254).fillRange(reinterpret_cast<quint32 *>(filler.data()), filler.size() / 4);
        QVERIFY(makeZip(path(QStringLiteral("big.zip")), {{"stok.exe", "x"}, {"data.bin", filler}}));
        m_portal->setBody(package, readFile(path(QStringLiteral("big.zip"))));
    }
    auto form = start();
    const QString earlier = path(QStringLiteral("indir/Stok 7.02.00.zip"));
    if (downloadOnly) {
        QDir().mkpath(path(QStringLiteral("indir")));
        writeFile(earlier, "earlier");
        m_dialogs->directory = path(QStringLiteral("indir"));
        kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    }
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    {
        // For the full-disk rows a NoFileGrowth lives only for the click: 0 for a disk full from
        // the start, 64 KiB for one that fills partway through. The scope ends it before the
        // checks.
        std::optional<NoFileGrowth> full;
        if (failure.startsWith(QLatin1String("full")))
            full.emplace(failure == QLatin1String("full disk") ? 0 : 64 * 1024);
        kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    }

    // The message names the folder that was written to: the download folder in download-only mode,
    // Temp otherwise.
    const QString folder = QDir::toNativeSeparators(downloadOnly ? path(QStringLiteral("indir")) : path(QStringLiteral("app/Temp")));
    // A disk that does not take the file gets a message naming the folder and the system's reason;
    // a missing or cut answer gets the server message.
    const QString expected = failure.startsWith(QLatin1String("full"))
                                 ? QStringLiteral("Kurulum dosyası \"%1\" klasörüne yazılamadı: %2\n"
                                                  "Diskte yeterli boş yer olduğundan emin olunuz.")
                                       .arg(folder, QStringLiteral("Dosya çok büyük"))
                                 : QStringLiteral("Kurulum dosyası indirilemedi. Daha sonra tekrar deneyiniz.");
    QCOMPARE(m_dialogs->texts(), QStringList{expected});
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Bilgi"));
    QVERIFY(setupLog().isEmpty());
    // Whatever failed, the row is not marked as downloaded.
    QVERIFY(row(*form, "STK1")->Panel->CheckProcess->text() != QStringLiteral("İndirildi"));
    QCOMPARE(QDir(path(QStringLiteral("app/Temp"))).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (downloadOnly) {
        QCOMPARE(readFile(earlier), QByteArray("earlier"));
        QCOMPARE(QDir(path(QStringLiteral("indir"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Stok 7.02.00.zip"});
    }
}

void TestInstallerRoad::setupNamedInAnotherCase_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("setup"); // the list's SETUP
    QTest::addColumn<QString>("entry"); // the name in the package
    QTest::newRow("upper case") << "STK1" << "stok.exe" << "STOK.EXE";
    QTest::newRow("mixed case") << "STK1" << "stok.exe" << "Stok.Exe";
    // Without regard to the user's language, as Windows upper-cases names: "ı" is "I".
    QTest::newRow("dotless i") << "STK1" << "stokı.exe" << "STOKI.EXE";
    QTest::newRow("the installer's own, upper case") << "TIS1" << "setup.exe" << "SETUP.EXE";
}

// The list's SETUP is found in the package whatever the case of its letters, as on Windows:
// the setup runs (the installer's own updates the installer).
void TestInstallerRoad::setupNamedInAnotherCase()
{
    QFETCH(QString, code);
    QFETCH(QString, setup);
    QFETCH(QString, entry);
    QList<Program> suite = kSuite;
    suite[1].installed = suite[1].version; // MUH1 up to date: only the row of the test is ticked
    // Only the row under test gets the odd setup name, and its package entry is written in the
    // other spelling.
    for (Program &p : suite) {
        if (p.code == code) {
            p.setup = setup;
            p.entry = entry;
        }
    }
    const bool installer = code == QLatin1String("TIS1");
    // The installer's own row is offered only when the portal has a newer version.
    if (installer)
        suite[0].version = QStringLiteral("1.02.02");
    publish(suite);
    auto form = start();
    row(*form, code)->Panel->CheckProcess->setChecked(true);
    kvControl<QCheckBox>(form.get(), "CheckBoxHizli")->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    if (installer) {
        QCOMPARE(m_dialogs->texts(),
                 QStringList{"Tamam butonuna bastıktan sonra Tamvik Installer programı kendisini güncelleyecek. "});
        QVERIFY(form->IsClosing());
        // Polled, since the self-update's setup may log after the click has returned.
        QTRY_COMPARE(setupLog(), (QStringList{"/NOCANCEL", "/SILENT", "--"}));
        return;
    }
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(setupLog(), (QStringList{"/NOCANCEL", "/SILENT", "--"}));
    // The extracted setup keeps the spelling it has in the package.
    QVERIFY(QFileInfo(path(QStringLiteral("app/Temp/setup/")) + entry).isFile());
    QVERIFY(row(*form, code)->Installed);
    QVERIFY(row(*form, code)->UptoDate);
}

void TestInstallerRoad::readOnlyEarlierDownloadStays_data()
{
    QTest::addColumn<bool>("whileDownloading"); // else read-only before the batch starts
    QTest::newRow("read-only before the batch") << false;
    QTest::newRow("made read-only while it downloads") << true;
}

// An earlier download the user made read-only is not replaced: the batch ends with a message
// that names the file, the file keeps what it held, and nothing is left beside it.
void TestInstallerRoad::readOnlyEarlierDownloadStays()
{
    QFETCH(bool, whileDownloading);
    publish(kSuite);
    // The package is held back 400 ms. In the while-downloading row, this lets the file be made
    // read-only after the request arrives and before the download ends.
    TestHttpServer::Route slow;
    slow.body = readFile(path(QStringLiteral("STK1.zip")));
    slow.delayMs = 400;
    m_portal->setRoute(QStringLiteral("/paket/STK1.zip"), slow);
    auto form = start();
    QDir().mkpath(path(QStringLiteral("indir")));
    const QString earlier = path(QStringLiteral("indir/Stok 7.02.00.zip"));
    writeFile(earlier, "earlier");
    // Read permission only, for owner, group and others.
    const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    QTimer watch; // makes the file read-only once its download has begun
    // watch is declared outside the branch so it can be stopped after the click in both rows.
    if (whileDownloading) {
        connect(&watch, &QTimer::timeout, [&] {
            if (m_portal->requests().contains(QStringLiteral("/paket/STK1.zip")))
                QFile::setPermissions(earlier, readOnly);
        });
        watch.start(10);
    } else {
        QVERIFY(QFile::setPermissions(earlier, readOnly));
    }
    m_dialogs->directory = path(QStringLiteral("indir"));
    kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    // TOK7, ticked after STK1, shows the batch ending at the read-only file: its package is never
    // asked for.
    row(*form, "TOK7")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    watch.stop();

    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("\"%1\" dosyası salt okunur olduğu için yenisiyle değiştirilmedi; dosya olduğu "
                                        "gibi duruyor.\nDosyanın salt okunur özelliğini kaldırıp tekrar deneyiniz.")
                             .arg(QDir::toNativeSeparators(earlier))});
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Bilgi"));
    QCOMPARE(m_dialogs->modalShown, QStringList{"TDownloadF"}); // the batch ended there
    // In the before-the-batch row the read-only file is found before the download starts, so
    // STK1's package is never even requested.
    QCOMPARE(m_portal->requests().contains(QStringLiteral("/paket/STK1.zip")), whileDownloading);
    QVERIFY(!m_portal->requests().contains(QStringLiteral("/paket/TOK7.zip")));
    QCOMPARE(readFile(earlier), QByteArray("earlier"));
    QVERIFY(!(QFile::permissions(earlier) & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)));
    QCOMPARE(QDir(path(QStringLiteral("indir"))).entryList(QDir::Files | QDir::Hidden), QStringList{"Stok 7.02.00.zip"});
    // The row stays ready to be tried again.
    QCOMPARE(row(*form, "STK1")->Panel->CheckProcess->text(), QStringLiteral("İndir"));
    QVERIFY(row(*form, "STK1")->Panel->CheckProcess->isEnabled());
}

// A setup larger than the room Temp has: the message is Turkish and its figures are those the
// user can check (the setup's size, the free space as it is, and the reserve apart from it).
// Temp is a small file system of its own (mounting one needs root).
void TestInstallerRoad::setupTooLargeForTemp()
{
    const QString temp = path(QStringLiteral("app/Temp"));
    QDir().mkpath(temp);
    // Temp is mounted as an 80 MB tmpfs; where that fails, the test is skipped.
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=80m"), QStringLiteral("tmpfs"), temp});
    if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        QSKIP("a small file system for Temp cannot be mounted here (needs root)");
    // The guard unmounts Temp when the slot ends, whether the slot passed or failed after this
    // point.
    auto unmount = qScopeGuard([temp] { QProcess::execute(QStringLiteral("umount"), {temp}); });

    publish(kSuite);
    // 31457675 bytes is 30 MiB (31457280) plus 395.
    const qint64 size = 31457675; // 30 MiB and a little: more than the 16 MiB above the reserve
    // The setup sits under "kurulum/", as in the published packages.
    QVERIFY(makeZip(path(QStringLiteral("big.zip")), {{"kurulum/stok.exe", QByteArray(size, '\0')}}));
    m_portal->setBody(QStringLiteral("/paket/STK1.zip"), readFile(path(QStringLiteral("big.zip"))));
    auto form = start();
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    // The message's figures are the setup's size, the reserve kept free, their sum as the space
    // needed, and the free space measured now. The check that free space is below that sum shows
    // the case applies on this mount.
    const qint64 reserve = kv::zip::kFreeSpaceReserve;
    const qint64 free = QStorageInfo(temp).bytesAvailable();
    QVERIFY(free > 0 && free < reserve + size);
    QCOMPARE(m_dialogs->texts(),
             QStringList{QStringLiteral("Kurulum dosyası \"%1\" klasörüne çıkarılamadı: diskte yeterli boş yer yok.\n"
                                        "stok.exe dosyası %2 tutuyor ve Tamvik Installer diskte ayrıca %3 boş yer "
                                        "bırakıyor; bunun için en az %4 boş yer gerekir, diskte %5 boş yer var.\n"
                                        "Diskte yer açınız; sonra tekrar deneyiniz.")
                             .arg(QDir::toNativeSeparators(path(QStringLiteral("app/Temp/setup"))), SizeToText(size),
                                  SizeToText(reserve), SizeToText(size + reserve), SizeToText(free))});
    QVERIFY(setupLog().isEmpty());
    QVERIFY(!row(*form, "STK1")->Installed);
    // The window is destroyed before the guard unmounts Temp.
    form.reset();
}

// A setup that ran but registered nothing: the row reads "Yüklü Değil", as the list shows it.
void TestInstallerRoad::setupThatRegistersNothing()
{
    publish(kSuite);
    // The package holds only a shell script at its root, which appends "ran" to ran.log and
    // registers nothing.
    QVERIFY(makeZip(path(QStringLiteral("none.zip")),
                    {{"stok.exe", "#!/bin/sh\necho ran >> '" + path(QStringLiteral("ran.log")).toUtf8() + "'\n"}}));
    m_portal->setBody(QStringLiteral("/paket/STK1.zip"), readFile(path(QStringLiteral("none.zip"))));
    auto form = start();
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    TInstallerPanel *stok = row(*form, "STK1")->Panel;
    stok->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    // The setup ran exactly once.
    QCOMPARE(readFile(path(QStringLiteral("ran.log"))), QByteArray("ran\n"));
    QVERIFY(!row(*form, "STK1")->Installed);
    QCOMPARE(stok->LabelInstalled->text(), QStringLiteral("Yüklü Değil"));
    // So the program is still offered for install.
    QCOMPARE(stok->CheckProcess->text(), QStringLiteral("Yükle"));
    QVERIFY(stok->CheckProcess->isVisible());
}

// With no web browser to start, a program's link and the logo tell the user the address.
void TestInstallerRoad::linksWithoutABrowserSayWhereToGo()
{
    publish(kSuite);
    auto form = start();
    // Replaced after start(), so from here on the opener reports failure for every target.
    kv::shell::setOpener([this](const QString &target) {
        m_opened << target;
        return false;
    });
    const QString text = QStringLiteral("Web tarayıcısı başlatılamadı.\n"
                                        "Sayfayı açmak için aşağıdaki adresi tarayıcınıza yazınız:\n%1");
    TsWebLabel *link = row(*form, "STK1")->Panel->LabelBilgi;
    QTest::mouseClick(link, Qt::LeftButton);
    // Image2Click is the logo's click handler, called directly.
    form->Image2Click();
    // The program's link goes to its page on the portal, and the logo to the portal's root with a
    // trailing slash. Each failed open shows a message with its address.
    const QStringList opened{m_portal->url(QStringLiteral("/programlar/prg.php?id=STK1")), m_portal->url() + u'/'};
    QCOMPARE(m_opened, opened);
    QCOMPARE(m_dialogs->texts(), (QStringList{text.arg(opened[0]), text.arg(opened[1])}));
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Bilgi"));
}

void TestInstallerRoad::cutCompressedDownloadIsNotUsed_data()
{
    QTest::addColumn<bool>("controlPanel");
    QTest::newRow("download only") << false;
    QTest::newRow("setup from the control panel") << true;
}

// A server that compresses although asked not to and ends the body halfway, without a length:
// the package is not kept as downloaded and the setup is not run.
void TestInstallerRoad::cutCompressedDownloadIsNotUsed()
{
    QFETCH(bool, controlPanel);
    QList<Program> suite = kSuite;
    // On a client STK1 comes from the control panel; in the download-only row it is still fetched
    // from the portal.
    suite[2].kp = QStringLiteral("1");
    publish(suite);
    TestHttpServer::Route cut;
    // The body is sent gzip-compressed with no announced length. It is cut after half of the
    // compressed bytes, so the break falls inside the compressed stream.
    cut.encoding = "gzip";
    cut.announced = -1;
    // The control-panel row serves a bare setup script, the other row the package.
    cut.body = controlPanel ? setupScript("x", "1", path("x"), "data", path("setup.log"))
                            : readFile(path(QStringLiteral("STK1.zip")));
    cut.cutAfter = TestHttpServer::gzip(cut.body).size() / 2;
    if (controlPanel) {
        writeSettings(QStringLiteral("INSTALLTYPE=2\r\nKPIP=127.0.0.1\r\nKPGUNCELLEMEPORT=%1\r\n")
                          .arg(m_controlPanel->port())
                          .toUtf8());
        m_controlPanel->setRoute(QStringLiteral("/stok.exe"), cut);
    } else {
        m_portal->setRoute(QStringLiteral("/paket/STK1.zip"), cut);
    }
    auto form = start();
    if (!controlPanel) {
        QDir().mkpath(path(QStringLiteral("indir")));
        m_dialogs->directory = path(QStringLiteral("indir"));
        kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    }
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();

    QVERIFY2(m_dialogs->texts().value(0).startsWith(controlPanel ? QStringLiteral("Kurulum dosyası Kontrol Panel den alınamadı.")
                                                                 : QStringLiteral("Kurulum dosyası indirilemedi.")),
             qPrintable(m_dialogs->texts().join(u'|')));
    QVERIFY(setupLog().isEmpty());
    QVERIFY(!row(*form, "STK1")->Installed);
    QVERIFY(row(*form, "STK1")->Panel->CheckProcess->text() != QStringLiteral("İndirildi"));
    // The download folder stays empty: nothing of the cut package is kept.
    QVERIFY(QDir(path(QStringLiteral("indir"))).isEmpty());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("app/Temp/stok.exe"))));
}

void TestInstallerRoad::hostileListValuesStayInTheirFolders()
{
    // Two list values that point outside. First, STK1's DOWNLOADLINK is a file: URL, and the
    // download fails with the usual message.
    QList<Program> suite = kSuite;
    // Seen from Temp/setup, "../../escape.exe" would name app/escape.exe.
    suite[2].setup = QStringLiteral("../../escape.exe");
    publish(suite);
    // A package link that is no web address.
    m_portal->setBody(QString::fromLatin1(VersionListUrl),
                      "SURUM_STK1=7.02.00<br>DOWNLOADLINK_STK1=file:///etc/passwd<br>"
                                            "SURUM_MUH1=7.01.03<br>DOWNLOADLINK_MUH1=" +
                          m_portal->url(QStringLiteral("/paket/MUH1.zip")).toUtf8());
    auto form = start();
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(m_dialogs->texts(), QStringList{"Kurulum dosyası indirilemedi. Daha sonra tekrar deneyiniz."});

    // The right address, but a SETUP name that would leave the setup folder.
    writeFile(path(QStringLiteral("app/version.txt")),
              "SURUM_STK1=7.02.00\r\nDOWNLOADLINK_STK1=" + m_portal->url(QStringLiteral("/paket/STK1.zip")).toUtf8());
    // The package does hold escape.exe, so the setup is refused for its name alone.
    QVERIFY(makeZip(path(QStringLiteral("esc.zip")),
                    {{"escape.exe", setupScript("x", "1", path("x"), "data", path("setup.log"))}}));
    m_portal->setBody(QStringLiteral("/paket/STK1.zip"), readFile(path(QStringLiteral("esc.zip"))));
    // GetWebVersion runs after version.txt is rewritten with the portal link, so the next click
    // downloads the package and stops when the setup is to be taken out.
    row(*form, "STK1")->GetWebVersion();
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    m_dialogs->shown.clear();
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    // The package comes, but the setup name is refused with the damaged-package message. Nothing
    // is run, and nothing is written above the setup folder.
    QCOMPARE(m_dialogs->texts(), QStringList{"Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir."});
    QVERIFY(setupLog().isEmpty());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("escape.exe"))));
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("app/escape.exe"))));
}

void TestInstallerRoad::brokenListsGiveRowsOrTheMessage()
{
    // A broken program list still gives rows: each of the first three pieces makes a row with an
    // empty code, ahead of the real ones.
    publish(kSuite);
    // Garbage, a line without keys, a huge line, bytes that are no text and a value with "=".
    QByteArray list = "garbage without fields<br>,,,<br>KODU=<br>PROGRAM=Yar\xFDm,KODU=YRM1<br>"; // "Yarım" in the system code page
    list += "PROGRAM=Ar\xA0Ge,KODU=NBS1,REGISTRYKEY=K\xA0Y<br>"; // no-break spaces stay what they are
    list += "PROGRAM=" + QByteArray(1 << 20, 'x') + ",KODU=BIG1<br>";
    // The explicit length of 40 keeps the zero byte and everything after it in the array.
    list += QByteArray("PROGRAM=\xff\xfe\x00\x81,KODU=BIN1,SETUP=a=b.exe<br>", 40);
    m_portal->setBody(QString::fromLatin1(ProgramListUrl), list);
    // The broken version list leaves YRM1 without a version.
    m_portal->setBody(QString::fromLatin1(VersionListUrl), "SURUM_YRM1<br>===<br>DOWNLOADLINK_<br>");
    auto form = start();
    QVERIFY(m_dialogs->shown.isEmpty());
    QStringList codes;
    for (TInstallerObject *object : form->InstallerObjects())
        codes << object->ProgramKodu;
    // Rows keep the list's order, empty codes included.
    QCOMPARE(codes, (QStringList{"", "", "", "YRM1", "NBS1", "BIG1", "BIN1"}));
    QCOMPARE(row(*form, "YRM1")->ProgramAdi, QStringLiteral("Yarım"));
    QCOMPARE(row(*form, "NBS1")->ProgramAdi, QStringLiteral("Ar\u00A0Ge"));
    QCOMPARE(row(*form, "NBS1")->RegKey, QStringLiteral("K\u00A0Y"));
    QCOMPARE(row(*form, "YRM1")->Panel->LabelLatest->text(), QStringLiteral("Alınamadı."));
    // Only the first "=" splits a field: "SETUP=a=b.exe" gives "a=b.exe".
    QCOMPARE(row(*form, "BIN1")->SetupFileName, QStringLiteral("a=b.exe"));
    // BIG1 has no version, so it shows no box.
    QVERIFY(!row(*form, "BIG1")->Panel->CheckProcess->isVisible());
    // The window is destroyed before the second start.
    form.reset();

    // A "list" far larger than any list is refused with the connection message.
    m_dialogs->shown.clear();
    TestHttpServer::Route huge;
    // A body of 17 MiB of "a".
    huge.body = QByteArray(17 * 1024 * 1024, 'a');
    m_portal->setRoute(QString::fromLatin1(ProgramListUrl), huge);
    form = start();
    // The installer gives up through the terminate handler.
    QTRY_VERIFY(m_terminated);
    QCOMPARE(m_dialogs->texts(), QStringList{"Sunucuya bağlanılamadı. Daha sonra tekrar deneyiniz."});
}

void TestInstallerRoad::listFailures_data()
{
    // Each row names which list fails, the computer exempted in the settings, whether the
    // installer should give up, and whether the list is cut instead of missing.
    QTest::addColumn<bool>("programListFails");
    QTest::addColumn<QString>("exempt");
    QTest::addColumn<bool>("terminated");
    QTest::addColumn<bool>("cut"); // sent gzip-compressed and cut halfway instead of missing
    QTest::newRow("program list 404") << true << QString() << true << false;
    QTest::newRow("version list 404") << false << QString() << true << false;
    QTest::newRow("version list 404, exempted computer") << false << QStringLiteral("TESTPC") << false << false;
    QTest::newRow("program list cut") << true << QString() << true << true;
    QTest::newRow("version list cut") << false << QString() << true << true;
}

// Every row shows the connection message. Only with the version list missing on an exempted
// computer does the installer stay open, and then the rows show no version.
void TestInstallerRoad::listFailures()
{
    QFETCH(bool, programListFails);
    QFETCH(QString, exempt);
    QFETCH(bool, terminated);
    QFETCH(bool, cut);
    publish(kSuite);
    const QString list = QString::fromLatin1(programListFails ? ProgramListUrl : VersionListUrl);
    m_portal->removeRoute(list);
    if (cut) {
        TestHttpServer::Route route;
        // 200 entries make a body long enough to be cut halfway through its compressed form.
        for (int i = 0; i < 200; ++i)
            route.body += "PROGRAM=P" + QByteArray::number(i) + ",KODU=K" + QByteArray::number(i * 7919) + "<br>";
        route.encoding = "gzip";
        route.announced = -1;
        route.cutAfter = TestHttpServer::gzip(route.body).size() / 2;
        m_portal->setRoute(list, route);
    }
    // The settings are written in full here so that EXEMPTCOMPUTER can sit beside the portal
    // address.
    writeFile(path(QStringLiteral("app/settings.ini")),
              "[Portal]\r\nURL=" + m_portal->url().toUtf8() + "\r\nEXEMPTCOMPUTER=" + exempt.toUtf8()
                  + "\r\n[KvStored]\r\nINSTALLTYPE=1\r\n");
    // A stale version.txt survives a failed program list but is gone after a failed version list.
    writeFile(path(QStringLiteral("app/version.txt")), "SURUM_MUH1=old\r\n");
    auto form = start();
    QTRY_VERIFY(m_terminated || kvControl<QPushButton>(form.get(), "ButtonIslem")->isVisible());
    QCOMPARE(m_dialogs->texts(), QStringList{"Sunucuya bağlanılamadı. Daha sonra tekrar deneyiniz."});
    QCOMPARE(m_terminated, terminated);
    QCOMPARE(QFileInfo::exists(path(QStringLiteral("app/version.txt"))), programListFails);
    if (!terminated) {
        QCOMPARE(row(*form, "MUH1")->Panel->LabelLatest->text(), QStringLiteral("Alınamadı."));
        QVERIFY(!row(*form, "MUH1")->Panel->CheckProcess->isVisible());
    }
}

// Acts as the user while the window waits in its nested loop: calls act once the list
// fetch is under way.
static void whenFetching(TAnaFormF *form, int requests, std::function<void()> act)
{
    // Parented to the form, and deleted once it has acted.
    auto *poll = new QTimer(form);
    QObject::connect(poll, &QTimer::timeout, form, [=]() mutable {
        // requests counts timer ticks that find the client busy, not requests. With 2, act runs on
        // the second busy tick, which may still belong to the first request.
        if (form->HttpCliWebVersion->isBusy() && requests-- <= 1) {
            poll->stop();
            poll->deleteLater();
            act();
        }
    });
    poll->start(20);
}

// The program list never comes. While the installer waits, the wait panel shows and the
// install-type button is disabled; "İptal" then closes the window with no message.
void TestInstallerRoad::cancelWhileFetchingShowsNothing()
{
    publish(kSuite);
    TestHttpServer::Route stall;
    // The route announces 100 bytes and then stalls, which keeps the client busy until the request
    // is cancelled.
    stall.stall = true;
    stall.announced = 100;
    m_portal->setRoute(QString::fromLatin1(ProgramListUrl), stall);
    auto form = start(false);
    bool waitShown = false, buttonEnabled = true;
    whenFetching(form.get(), 1, [&] {
        waitShown = kvControl<QFrame>(form.get(), "PanelWait")->isVisible();
        buttonEnabled = kvControl<QPushButton>(form.get(), "ButtonInstallType")->isEnabled();
        kvControl<QPushButton>(form.get(), "SpeedButtonConnectCancel")->click();
    });
    QTRY_VERIFY(form->IsClosing());
    QVERIFY(waitShown);
    QVERIFY(!buttonEnabled);
    QVERIFY(m_dialogs->shown.isEmpty());
    // "İptal" when no request runs does nothing.
    form->SpeedButtonConnectCancelClick();
}

// The version list stalls and the window is closed while it waits. It closes with no rows, no
// message and no give-up.
void TestInstallerRoad::closingWhileFetchingDoesNotCrash()
{
    publish(kSuite);
    TestHttpServer::Route stall;
    stall.stall = true;
    stall.announced = 100;
    m_portal->setRoute(QString::fromLatin1(VersionListUrl), stall);
    auto form = start(false);
    // Close from inside the nested wait of the version list, as the window's close button would.
    whenFetching(form.get(), 2, [&] { form->close(); });
    QTRY_VERIFY(form->IsClosing() && !form->HttpCliWebVersion->isBusy());
    // Gives events queued by the close 50 ms to run before the checks.
    QTest::qWait(50);
    QVERIFY(form->InstallerObjects().isEmpty());
    QVERIFY(m_dialogs->shown.isEmpty());
    QVERIFY(!m_terminated);
    form.reset();
}

// Choosing type 3 relabels the button, stores 3 and fetches both lists again. The four requests
// are the two lists at start and the same two again.
void TestInstallerRoad::installTypeButtonRefreshes()
{
    publish(kSuite);
    auto form = start();
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 3;
        return 0;
    });
    kvControl<QPushButton>(form.get(), "ButtonInstallType")->click();
    QCOMPARE(kvControl<QPushButton>(form.get(), "ButtonInstallType")->text(), QStringLiteral("Sunucu - İstemci Kurulumu"));
    const kv::IniFile ini(path(QStringLiteral("app/settings.ini")), kv::IniFile::Encoding::Utf8);
    QCOMPARE(ini.readString(QStringLiteral("KvStored"), QStringLiteral("INSTALLTYPE")), QStringLiteral("3"));
    QCOMPARE(m_portal->requests().size(), 4);

    // Client chosen, control panel cancelled: nothing changes.
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 2;
        return 0;
    });
    // Result 2 cancels the control-panel dialog, so the client choice is dropped.
    m_dialogs->onModal(QStringLiteral("TK_KontrolPanelBilgiF"), [](QDialog *) { return 2; });
    kvControl<QPushButton>(form.get(), "ButtonInstallType")->click();
    QCOMPARE(form->GetInstallType(), itServerClient);
    // No refresh happened.
    QCOMPARE(m_portal->requests().size(), 4);

    // The logo opens the maker's site.
    form->Image2Click();
    QCOMPARE(m_opened, QStringList{m_portal->url() + QStringLiteral("/")});
}

void TestInstallerRoad::wheelScrollsRowsBy24()
{
    // 20 rows give the scroll bar room to move.
    QList<Program> suite;
    for (int i = 0; i < 20; ++i)
        suite.append({QStringLiteral("Program %1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("p.exe"),
                      QStringLiteral("1.00"), QString()});
    publish(suite);
    auto form = start();
    QScrollBar *bar = kvControl<QScrollArea>(form.get(), "sScrollBox1")->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 100);
    QWidget *rows = kvControl<QScrollArea>(form.get(), "sScrollBox1")->viewport();
    // The wheel event goes straight to the viewport's centre, with an angle delta only.
    auto wheel = [&](int delta) {
        const QPointF at(rows->width() / 2.0, rows->height() / 2.0);
        QWheelEvent event(at, rows->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(rows, &event);
    };
    // One notch down (-120) scrolls by 24, and one notch up scrolls back by 24.
    wheel(-120);
    QCOMPARE(bar->value(), 24);
    wheel(-120);
    QCOMPARE(bar->value(), 48);
    wheel(120);
    QCOMPARE(bar->value(), 24);
}

void TestInstallerRoad::rowListFillsItsArea_data()
{
    // Three rows fit without scrolling; thirty do not.
    QTest::addColumn<int>("programs");
    QTest::newRow("3 programs") << 3;
    QTest::newRow("30 programs") << 30;
}

// The row list takes the whole height between the column titles and the buttons, however many
// rows it holds; its bar moves by whole rows, and at its end the last row shows whole.
void TestInstallerRoad::rowListFillsItsArea()
{
    QFETCH(int, programs);
    QList<Program> suite;
    for (int i = 0; i < programs; ++i)
        suite.append({QStringLiteral("Program %1").arg(i), QStringLiteral("P%1").arg(i), QStringLiteral("p.exe"),
                      QStringLiteral("1.00"), QString()});
    publish(suite);
    auto form = start();
    auto *list = kvControl<QScrollArea>(form.get(), "sScrollBox1");
    const QRect titles = kvControl<QFrame>(form.get(), "sPanel2")->geometry();
    const QRect buttons = kvControl<QFrame>(form.get(), "sPanel1")->geometry();
    // The list spans the window's width and exactly the height between the column-title panel and
    // the button panel.
    QCOMPARE(list->geometry(), QRect(0, titles.bottom() + 1, form->width(), buttons.top() - titles.bottom() - 1));
    QWidget *viewport = list->viewport();
    QScrollBar *bar = list->verticalScrollBar();
    // When every row fits there is nothing to scroll.
    if (programs * TInstallerPanel::RowHeight <= viewport->height()) {
        QCOMPARE(bar->maximum(), 0);
        return;
    }
    QCOMPARE(bar->singleStep(), TInstallerPanel::RowHeight);
    // The page step is the viewport height rounded down to whole rows: with rows of 24 and a
    // viewport of 300 it would be 12 × 24 = 288. Polled, since it is set once the layout settles.
    QTRY_COMPARE(bar->pageStep(), viewport->height() / TInstallerPanel::RowHeight * TInstallerPanel::RowHeight);
    bar->setValue(bar->maximum());
    // Lets the scroll area move its contents before the last row's place is read.
    QCoreApplication::processEvents();
    TInstallerPanel *last = form->InstallerObjects().constLast()->Panel;
    const QRect shown(last->mapTo(viewport, QPoint(0, 0)), last->size());
    // At the end of the range, the last row's bottom edge is the viewport's last pixel row.
    QCOMPARE(shown.bottom(), viewport->height() - 1);
    // Arrows and pages from the top keep the top row whole.
    bar->setValue(0);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(bar->value() % TInstallerPanel::RowHeight, 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(bar->value() % TInstallerPanel::RowHeight, 0);
}

// The package address answers 302 with another path, which sends the package without a length. The
// download window shows the final address, no size and a full bar.
void TestInstallerRoad::downloadWindowShowsRedirectAndUnknownLength()
{
    publish(kSuite);
    TestHttpServer::Route moved;
    moved.status = 302;
    moved.location = "/elsewhere/STK1.zip";
    m_portal->setRoute(QStringLiteral("/paket/STK1.zip"), moved);
    TestHttpServer::Route noLength;
    noLength.body = readFile(path(QStringLiteral("STK1.zip")));
    noLength.announced = -1;
    m_portal->setRoute(QStringLiteral("/elsewhere/STK1.zip"), noLength);
    auto form = start();
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    QString link, size;
    int progress = -1, maximum = -1;
    // Runs the dialog, then reads its labels as they stood when it finished.
    m_dialogs->onModal(QStringLiteral("TDownloadF"), [&](QDialog *d) {
        const int result = d->exec();
        auto *download = static_cast<TDownloadF *>(d);
        link = kvControl<QLabel>(download, "LabelLink")->text();
        size = kvControl<QLabel>(download, "LabelDosyaBoyutu")->text();
        progress = kvControl<QProgressBar>(download, "Progress")->value();
        maximum = kvControl<QProgressBar>(download, "Progress")->maximum();
        return result;
    });
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QVERIFY(m_dialogs->shown.isEmpty());
    QCOMPARE(link, m_portal->url(QStringLiteral("/elsewhere/STK1.zip")));
    QCOMPARE(size, QString()); // no length announced: nothing to show
    QCOMPARE(progress, maximum);
    QVERIFY(row(*form, "STK1")->Installed);
}

// Whether label shows its text as it stands (tags and all) rather than as markup.
static bool shownAsGiven(const QLabel *label)
{
    // Rendered as markup, the tags would vanish and the label would need less than the raw text's
    // width. A size hint at least that wide means the tags are shown as written.
    const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
    return label->sizeHint().width() >= textWidth;
}

// Names and versions carrying HTML tags and an entity show as written, both in the row and in the
// download window.
void TestInstallerRoad::namesAndVersionsShowAsGiven()
{
    const QString name = QStringLiteral("Prog <b>A</b> &amp;");
    const QString version = QStringLiteral("<i>7.01.03</i>");
    const QString installed = QStringLiteral("<b>7.01.02</b>");
    publish({{name, QStringLiteral("PRGA"), QStringLiteral("proga.exe"), version, installed}});
    auto form = start();
    TInstallerPanel *panel = row(*form, "PRGA")->Panel;
    QCOMPARE(panel->LabelProgramAdi->text(), name);
    QCOMPARE(panel->LabelInstalled->text(), installed);
    QCOMPARE(panel->LabelLatest->text(), version);
    for (const QLabel *label : {panel->LabelProgramAdi, panel->LabelInstalled, panel->LabelLatest})
        QVERIFY2(shownAsGiven(label), qPrintable(label->objectName()));

    QStringList texts;
    bool asGiven = true;
    m_dialogs->onModal(QStringLiteral("TDownloadF"), [&](QDialog *d) {
        const int result = d->exec();
        for (const char *label : {"LabelProgramAdi", "LabelYukluSurum", "LabelGuncelSurum"}) {
            texts << kvControl<QLabel>(d, label)->text();
            asGiven = asGiven && shownAsGiven(kvControl<QLabel>(d, label));
        }
        return result;
    });
    // PRGA has an older version installed, so it is ticked as an update.
    QVERIFY(panel->CheckProcess->isChecked());
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(texts, (QStringList{name, installed, version}));
    QVERIFY(asGiven);
    QVERIFY(row(*form, "PRGA")->Installed);
}

// The texts of window's visible labels, check boxes and buttons that do not fit their controls
// (a label that wraps: in its height), or that a picture beside them covers.
static QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const QRect windowRect = window->rect();
    for (QWidget *c : window->findChildren<QWidget *>()) {
        // Controls not visible within the window are skipped.
        if (!c->isVisibleTo(window))
            continue;
        // What the control shows lies inside the window (a title label may run past its edge).
        const QRect shown(c->mapTo(window, QPoint()), QSize(qMin(c->sizeHint().width(), c->width()), c->height()));
        // The width counted is the smaller of the control's size hint and its width, so a label
        // wider than its text is not held against the window's edge.
        bool fits = windowRect.contains(shown);
        QString text;
        // A label with text also fails when a visible picture with the same parent overlaps the
        // span its text takes from the label's left edge.
        if (auto *label = qobject_cast<QLabel *>(c)) {
            text = label->text();
            // A wrapping label fits when the height it needs at its width is within its height;
            // any other label needs its hinted width.
            if (label->wordWrap())
                fits = fits && label->heightForWidth(label->width()) <= label->height();
            else
                fits = fits && label->sizeHint().width() <= label->width();
            // The window's picture that shows through a label is no text of its own.
            for (const QLabel *picture : window->findChildren<QLabel *>())
                if (picture != label && !picture->pixmap().isNull() && picture->isVisibleTo(window)
                    && picture->parentWidget() == label->parentWidget() && !text.isEmpty()
                    && picture->geometry().intersects(QRect(label->pos(), QSize(label->fontMetrics().horizontalAdvance(text),
                                                                               label->height()))))
                    fits = false;
        } else if (auto *check = qobject_cast<QCheckBox *>(c)) {
            text = check->text();
            fits = fits && check->sizeHint().width() <= check->width();
        } else if (auto *button = qobject_cast<QPushButton *>(c)) {
            text = button->text();
            // A button's text advance, plus its icon's width and gap when it has an icon, plus the
            // fixed allowance, must fit within its width.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            fits = fits && button->fontMetrics().horizontalAdvance(text) + icon + 8 <= button->width();
        } else {
            continue;
        }
        // Only controls with text are reported, each as its object name followed by the quoted
        // text.
        if (!text.isEmpty() && !fits)
            cut << QStringLiteral("%1 \"%2\"").arg(c->objectName(), text);
    }
    return cut;
}

// Every text of the installer's windows shows whole in the font the system has (which is wider
// than the one the windows were drawn for).
void TestInstallerRoad::textsAreNotCut()
{
    publish(kSuite);
    auto form = start();
    // Quick mode's box shows only in some modes, so it is checked to be on screen before its text
    // is judged.
    QVERIFY(kvControl<QCheckBox>(form.get(), "CheckBoxHizli")->isVisible());
    QCOMPARE(cutTexts(form.get()).join(u'|'), QString());
    // Starts non-empty, so the comparison fails if the download window never opens.
    QStringList downloadCut{QStringLiteral("not shown")};
    m_dialogs->onModal(QStringLiteral("TDownloadF"), [&](QDialog *d) {
        const int result = d->exec();
        downloadCut = cutTexts(d);
        return result;
    });
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(downloadCut.join(u'|'), QString());

    // The other dialogs are built directly with the form as parent, and each is shown, checked and
    // hidden in turn.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.push_back(std::make_unique<TK_KurulumTipF>(form.get()));
    dialogs.push_back(std::make_unique<TK_KontrolPanelBilgiF>(nullptr, nullptr, form.get()));
    dialogs.push_back(std::make_unique<TYardimF>(form.get()));
    dialogs.push_back(std::make_unique<TYardimPopup>(form.get()));
    for (const auto &dialog : dialogs) {
        dialog->show();
        QCOMPARE(cutTexts(dialog.get()).join(u'|'), QString());
        dialog->hide();
    }
}

// A 6 MiB package of random bytes arrives in many blocks. When the download window closes, its
// size and received labels both show the package's size, the bar stands at 100, and at least one
// progress update was counted.
void TestInstallerRoad::downloadEndsWithTheFinalSizes()
{
    publish(kSuite);
    // A package that arrives in many blocks, most of them within 200 ms of the last redraw.
    QByteArray filler(6 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(1254).fillRange(reinterpret_cast<quint32 *>(filler.data()), filler.size() / 4);
    const QByteArray script = setupScript(QStringLiteral("KORVANTU Stok_is1"), QStringLiteral("7.02.00"),
                                          path(QStringLiteral("programs/STK1")), QStringLiteral("data"),
                                          path(QStringLiteral("setup.log")));
    QVERIFY(makeZip(path(QStringLiteral("big.zip")), {{"stok.exe", script}, {"data.bin", filler}}));
    const QByteArray package = readFile(path(QStringLiteral("big.zip")));
    m_portal->setBody(QStringLiteral("/paket/STK1.zip"), package);
    auto form = start();
    row(*form, "MUH1")->Panel->CheckProcess->setChecked(false);
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    QString size, received;
    int progress = -1, updates = 0;
    m_dialogs->onModal(QStringLiteral("TDownloadF"), [&](QDialog *d) {
        const int result = d->exec();
        auto *download = static_cast<TDownloadF *>(d);
        size = kvControl<QLabel>(download, "LabelDosyaBoyutu")->text();
        received = kvControl<QLabel>(download, "LabelIndirilen")->text();
        progress = kvControl<QProgressBar>(download, "Progress")->value();
        updates = download->ProgressUpdates;
        return result;
    });
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QVERIFY2(m_dialogs->shown.isEmpty(), qPrintable(m_dialogs->texts().join(u'|')));
    QCOMPARE(size, SizeToText(package.size()));
    QCOMPARE(received, SizeToText(package.size()));
    QCOMPARE(progress, 100);
    QVERIFY(updates >= 1);
    QVERIFY(row(*form, "STK1")->Installed);
}

// A folder in place of the download target stops the batch with a message naming it, before either
// package is asked for.
void TestInstallerRoad::downloadTargetThatCannotBeCreated()
{
    publish(kSuite);
    auto form = start();
    QDir().mkpath(path(QStringLiteral("indir")));
    m_dialogs->directory = path(QStringLiteral("indir"));
    kvControl<QCheckBox>(form.get(), "CheckBoxDownload")->click();
    // A folder stands where the package would be saved: the file cannot be created there.
    const QString target = path(QStringLiteral("indir/Stok 7.02.00.zip"));
    // mkpath makes a folder at the very path the package would be saved to.
    QVERIFY(QDir().mkpath(target));
    row(*form, "STK1")->Panel->CheckProcess->setChecked(true);
    row(*form, "TOK7")->Panel->CheckProcess->setChecked(true);
    kvControl<QPushButton>(form.get(), "ButtonIslem")->click();
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("\"%1\" dosyası oluşturulamadı: bu adda bir klasör var.\n"
                                                            "Klasörü taşıyınız ya da başka bir indirme klasörü "
                                                            "seçiniz.")
                                                 .arg(QDir::toNativeSeparators(target))});
    QCOMPARE(m_dialogs->modalShown, QStringList{"TDownloadF"}); // the batch stopped there
    QCOMPARE(row(*form, "STK1")->Panel->CheckProcess->text(), QStringLiteral("İndir"));
    QVERIFY(!m_portal->requests().contains(QStringLiteral("/paket/STK1.zip")));
    QVERIFY(!m_portal->requests().contains(QStringLiteral("/paket/TOK7.zip")));
}

// While the program list stalls, the wait picture's timer runs and its pixmap changes within 300
// ms.
void TestInstallerRoad::waitPictureTurnsWhileFetching()
{
    publish(kSuite);
    TestHttpServer::Route stall;
    stall.stall = true;
    stall.announced = 100;
    m_portal->setRoute(QString::fromLatin1(ProgramListUrl), stall);
    auto form = start(false);
    QLabel *picture = kvControl<QLabel>(form.get(), "ImageWait");
    auto *turn = picture->findChild<QTimer *>(QStringLiteral("TimerWait"));
    QVERIFY(turn);
    qint64 first = 0, later = 0;
    bool turning = false;
    whenFetching(form.get(), 1, [&] {
        turning = turn->isActive();
        // A new pixmap gets a new cache key, so different keys show that the frame changed.
        first = picture->pixmap().cacheKey();
        QTest::qWait(300); // the portal stays silent meanwhile
        later = picture->pixmap().cacheKey();
        kvControl<QPushButton>(form.get(), "SpeedButtonConnectCancel")->click();
    });
    QTRY_VERIFY(form->IsClosing());
    QVERIFY(turning);
    QVERIFY(first != later);
}

void TestInstallerRoad::folderThatCannotBeWritten_data()
{
    // Each row blocks writes to the program folder by permission or by a full disk.
    QTest::addColumn<bool>("fullDisk"); // else a folder without write permission
    QTest::newRow("read-only folder") << false;
    QTest::newRow("full disk") << true;
}

// The program folder cannot be written, either through a write block on "app" or through a disk
// that fills once the version list has arrived. Either way one message names the folder, the wait
// ends and the window stays usable. Once writing works again, the install-type button fetches the
// lists again and writes version.txt.
void TestInstallerRoad::folderThatCannotBeWritten()
{
    QFETCH(bool, fullDisk);
    publish(kSuite);
    std::optional<WriteBlock> block;
    std::optional<NoFileGrowth> full;
    if (!fullDisk)
        block.emplace(QStringList{path(QStringLiteral("app"))});
    auto form = start(false);
    // The disk fills up once the version list has come, before "version.txt" is written.
    int lists = 0;
    // documentEnd fires once per list, and the second one is the version list.
    connect(form->HttpCliWebVersion, &kv::HttpClient::documentEnd, form.get(), [&] {
        if (fullDisk && ++lists == 2)
            full.emplace();
    });
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs->shown.isEmpty(), 10000);
    // The blocks are lifted as soon as the message is there, so the later refresh can write.
    block.reset();
    full.reset();
    const QString text = m_dialogs->texts().value(0);
    QVERIFY2(text.startsWith(QStringLiteral("Tamvik Installer kendi klasörüne yazamıyor:\n")
                             + QDir::toNativeSeparators(path(QStringLiteral("app"))) + u'\n'),
             qPrintable(text));
    if (fullDisk) {
        QVERIFY2(text.endsWith(QStringLiteral("\n\"version.txt\" dosyası yazılamadı: %1\n"
                                              "Diskte yer açınız; sonra programı yeniden başlatınız.")
                                   .arg(QStringLiteral("Dosya çok büyük"))),
                 qPrintable(text));
    } else {
        QVERIFY(text.contains(QStringLiteral("yazma izni")));
    }
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Bilgi"));
    QCOMPARE(m_dialogs->shown.size(), 1);
    // The wait has ended and the window can be acted on: help, the install type, closing.
    QVERIFY(kvControl<QFrame>(form.get(), "PanelWait")->isHidden());
    QPushButton *installType = kvControl<QPushButton>(form.get(), "ButtonInstallType");
    QVERIFY(installType->isVisible());
    QVERIFY(installType->isEnabled());
    QCOMPARE(installType->text(), QStringLiteral("Sunucu Kurulumu"));
    QVERIFY(kvControl<QPushButton>(form.get(), "ButtonYardim")->isVisible());
    QVERIFY(!kvControl<QPushButton>(form.get(), "ButtonIslem")->isVisible());
    QVERIFY(!m_terminated);
    QVERIFY(!form->IsClosing());

    // Once the folder can be written, the install-type button refreshes the lists.
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 1;
        return 0;
    });
    installType->click();
    QTRY_VERIFY(kvControl<QPushButton>(form.get(), "ButtonIslem")->isVisible());
    QCOMPARE(form->InstallerObjects().size(), 4);
    QVERIFY(QFileInfo(path(QStringLiteral("app/version.txt"))).isFile());
}

void TestInstallerRoad::settingsThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("fullDisk"); // else a read-only settings file
    QTest::newRow("read-only file") << false;
    QTest::newRow("full disk") << true;
}

// The settings file cannot be saved, either because it is read-only or because the disk is full.
// The message names the file, the file keeps its bytes, and the chosen type still holds for the
// rest of the run.
void TestInstallerRoad::settingsThatCannotBeWritten()
{
    QFETCH(bool, fullDisk);
    publish(kSuite);
    writeSettings(QByteArray()); // the first start: the install type is asked
    const QString settings = path(QStringLiteral("app/settings.ini"));
    const QByteArray before = readFile(settings);
    std::optional<WriteBlock> block;
    std::optional<NoFileGrowth> full;
    if (!fullDisk)
        block.emplace(QStringList{settings});
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [&](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 1;
        // The full disk starts inside the dialog handler, after start-up has read its files and
        // before the choice is saved.
        if (fullDisk)
            full.emplace(); // the disk is full when the choice is saved
        return 0;
    });
    // Only the settings file cannot be written: the user reads the message, the rest goes on.
    m_dialogs->whileShown = [&](const ScriptedDialogs::Shown &) {
        // Lifting the blocks while the message is on screen lets the rest of start-up write.
        block.reset();
        full.reset();
    };
    auto form = start();
    QCOMPARE(m_dialogs->shown.size(), 1);
    const QString text = m_dialogs->texts().value(0);
    QVERIFY2(text.startsWith(QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi.").arg(QDir::toNativeSeparators(settings))),
             qPrintable(text));
    QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Bilgi"));
    if (fullDisk) {
        QVERIFY2(text.contains(QStringLiteral("\n\"%1\" klasörüne yazılamadı: %2\nDiskte yeterli boş yer olduğundan emin olunuz.")
                                   .arg(QDir::toNativeSeparators(path(QStringLiteral("app"))), QStringLiteral("Dosya çok büyük"))),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("salt okunur")));
    } else {
        QVERIFY(text.contains(QStringLiteral("salt okunur")));
    }
    QCOMPARE(readFile(settings), before);
    // The choice holds for this run: the rows are there.
    QVERIFY(kvControl<QPushButton>(form.get(), "ButtonIslem")->isVisible());
    QCOMPARE(form->GetInstallType(), itServer);
    QCOMPARE(form->InstallerObjects().size(), 4);
    QVERIFY(!m_terminated);
}

// A first start as a client in a program folder that cannot be written: the control-panel
// dialog's save, the first run's save and the version list's save all fail for one reason,
// which the user reads once; the window then stays usable.
void TestInstallerRoad::clientInReadOnlyFolderIsToldOnce()
{
    publish(kSuite);
    writeSettings(QByteArray()); // the first start: the install type is asked
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 2;
        return 0;
    });
    m_dialogs->onModal(QStringLiteral("TK_KontrolPanelBilgiF"), [](QDialog *d) {
        static_cast<TK_KontrolPanelBilgiF *>(d)->sButton1Click(); // "Tamam" with the stored address
        // After the click, the dialog's own result is returned as the modal answer.
        return d->result();
    });
    std::optional<WriteBlock> block;
    // The whole program folder is read-only from before the start.
    block.emplace(QStringList{path(QStringLiteral("app"))});
    auto form = start(false);
    QTRY_VERIFY_WITH_TIMEOUT(kvControl<QPushButton>(form.get(), "ButtonInstallType")->isVisible(), 10000);
    // Lifted once the window is usable, before the checks.
    block.reset();
    QCOMPARE(m_dialogs->modalShown, (QStringList{"TK_KurulumTipF", "TK_KontrolPanelBilgiF"}));
    // The three failed saves give a single message.
    QCOMPARE(m_dialogs->shown.size(), 1);
    const QString text = m_dialogs->texts().value(0);
    QVERIFY2(text.startsWith(QStringLiteral("Tamvik Installer kendi klasörüne yazamıyor:\n")
                             + QDir::toNativeSeparators(path(QStringLiteral("app")))),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("yazma izni")), qPrintable(text));
    QVERIFY(kvControl<QFrame>(form.get(), "PanelWait")->isHidden());
    QCOMPARE(kvControl<QPushButton>(form.get(), "ButtonInstallType")->text(), QStringLiteral("İstemci Kurulumu"));
    QVERIFY(!m_terminated);
}

// A settings file that cannot be read is not written over (the settings it holds would be
// lost): the message says so in Turkish, with advice about reading it, not about disk space.
void TestInstallerRoad::unreadableSettingsAreNotOverwritten()
{
    publish(kSuite);
    const QString settings = path(QStringLiteral("app/settings.ini"));
    // Without read permission; root reads any file, so for root a folder stands in its place.
    const bool root = geteuid() == 0;
    if (root) {
        QVERIFY(QFile::remove(settings));
        QVERIFY(QDir().mkpath(settings));
    } else {
        // Write permission only, so the file cannot be read.
        QVERIFY(QFile::setPermissions(settings, QFileDevice::WriteOwner));
    }
    // Restores read permission when the slot ends, also after a failed check.
    auto restore = qScopeGuard([&] {
        if (!root)
            QFile::setPermissions(settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    });
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *d) {
        static_cast<TK_KurulumTipF *>(d)->InstallRes = 1;
        return 0;
    });
    auto form = start(false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_dialogs->shown.isEmpty(), 10000);
    // An unreadable file reads as a first start, so the type question comes.
    QCOMPARE(m_dialogs->modalShown, QStringList{"TK_KurulumTipF"}); // it read as a first start
    QCOMPARE(m_dialogs->texts().value(0),
             QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi: dosya okunamadığı için, içindeki ayarlar "
                            "kaybolmasın diye üzerine yazılmadı.\nDosyanın okunabilir olduğundan emin olunuz; sonra "
                            "programı yeniden başlatınız. Seçimleriniz yalnızca bu çalışma için geçerli olacak.")
                 .arg(QDir::toNativeSeparators(settings)));
    QCOMPARE(QFileInfo(settings).isDir(), root);
    // The mask 0x7777 covers Qt's permission bits for owner, user, group and others; of them only
    // the owner's write bit may be set.
    if (!root)
        QCOMPARE(QFile::permissions(settings) & 0x7777, QFileDevice::WriteOwner);
}

// A second start while another instance holds the lock. RunKelpin1 returns 1 after a single
// message naming the program folder, with no dialog, no request and no main window, and the other
// instance's lock file stays.
void TestInstallerRoad::secondInstanceEnds()
{
    publish(kSuite);
    // With the handler cleared, the run's end shows in RunKelpin1's return value rather than in
    // m_terminated.
    kv::app::setTerminateHandler({});
    QLockFile running(InstallerLockFileName());
    // The test's own QLockFile plays the running installer.
    QVERIFY(running.tryLock(0));
    QCOMPARE(RunKelpin1(), 1);
    QCOMPARE(m_dialogs->texts(), QStringList{QStringLiteral("Tamvik Installer bu klasörden zaten çalışıyor:\n%1\n"
                                                            "Açık olan Tamvik Installer penceresini kullanınız.")
                                                 .arg(QDir::toNativeSeparators(path(QStringLiteral("app"))))});
    QVERIFY(m_dialogs->modalShown.isEmpty());
    QVERIFY(m_portal->requests().isEmpty());
    QVERIFY(!AnaFormF);
    QVERIFY(QFileInfo::exists(InstallerLockFileName())); // the running installer's lock stays
    // The program's icon and its desktop entry's name, for the window manager.
    QVERIFY(!QApplication::windowIcon().isNull());
    QCOMPARE(QApplication::windowIcon().availableSizes().value(0), QSize(256, 256));
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("kelpin1"));
}

void TestInstallerRoad::crashedInstallersLockIsTakenOver_data()
{
    QTest::addColumn<bool>("empty");
    QTest::newRow("left by a process that is gone") << false;
    QTest::newRow("empty: killed before it wrote its name") << true;
}

// A lock file left behind is taken over. It is written as a running installer writes it, then its
// owner is made a process that has ended, or the file is emptied.
void TestInstallerRoad::crashedInstallersLockIsTakenOver()
{
    QFETCH(bool, empty);
    publish(kSuite);
    writeSettings(QByteArray());
    kv::app::setTerminateHandler({});
    // A lock as a running installer writes it, left by a process that is gone.
    QByteArray lock;
    {
        // Locked only to capture what QLockFile writes; the lock is released and its file removed
        // when own goes out of scope.
        QLockFile own(InstallerLockFileName());
        QVERIFY(own.tryLock(0));
        lock = readFile(InstallerLockFileName());
    }
    // A short sleep process gives the number of a process that has ended by the time the lock is
    // written.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    // The captured lock's first line is swapped for the ended process's number, and everything
    // from the first newline on is kept.
    lock = empty ? QByteArray() : QByteArray::number(pid) + lock.mid(lock.indexOf('\n'));
    QVERIFY(writeFile(InstallerLockFileName(), lock));
    QVERIFY(ageFile(InstallerLockFileName(), 5)); // left by an earlier start
    // The first-run question is cancelled: the program ends normally and frees its lock.
    m_dialogs->onModal(QStringLiteral("TK_KurulumTipF"), [](QDialog *) { return 0; });
    // If the run hangs, the watchdog ends its event loop with 99 after 30 s, so the comparison
    // fails instead of the test stalling.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(30000);
    QCOMPARE(RunKelpin1(), 0);
    QCOMPARE(m_dialogs->modalShown, QStringList{"TK_KurulumTipF"});
    QVERIFY(m_dialogs->shown.isEmpty());
    // Ending normally removed the lock file.
    QVERIFY(!QFileInfo::exists(InstallerLockFileName()));
}

void TestInstallerRoad::exitStatus_data()
{
    // Each row names how the run ends, the exit status expected and the messages shown.
    QTest::addColumn<QString>("road");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("messages");
    const QStringList failed{"Sunucuya bağlanılamadı. Daha sonra tekrar deneyiniz."};
    QTest::newRow("program list fails") << "program list" << 1 << failed;
    QTest::newRow("version list fails") << "version list" << 1 << failed;
    QTest::newRow("cancelled while fetching") << "cancel" << 0 << QStringList();
    QTest::newRow("closed by the user") << "close" << 0 << QStringList();
}

// The process's exit status, through the program's own start: failures end non-zero.
void TestInstallerRoad::exitStatus()
{
    QFETCH(QString, road);
    QFETCH(int, status);
    QFETCH(QStringList, messages);
    publish(kSuite);
    kv::app::setTerminateHandler({});
    if (road == QLatin1String("program list"))
        m_portal->removeRoute(QString::fromLatin1(ProgramListUrl));
    if (road == QLatin1String("version list"))
        m_portal->removeRoute(QString::fromLatin1(VersionListUrl));
    if (road == QLatin1String("cancel")) {
        TestHttpServer::Route stall;
        stall.stall = true;
        stall.announced = 100;
        m_portal->setRoute(QString::fromLatin1(ProgramListUrl), stall);
    }
    // Acts as the user on the program's window once it is there.
    QTimer user;
    // Ticks every 20 ms and does nothing until the main window exists. In the cancel road it
    // clicks "İptal" once the list fetch is busy; in the close road it closes the window once the
    // action button shows.
    connect(&user, &QTimer::timeout, [&] {
        if (!AnaFormF)
            return;
        if (road == QLatin1String("cancel") && AnaFormF->HttpCliWebVersion->isBusy()) {
            user.stop();
            kvControl<QPushButton>(AnaFormF.data(), "SpeedButtonConnectCancel")->click();
        }
        if (road == QLatin1String("close") && kvControl<QPushButton>(AnaFormF.data(), "ButtonIslem")->isVisible()) {
            user.stop();
            AnaFormF->close();
        }
    });
    user.start(20);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(30000);
    QCOMPARE(RunKelpin1(), status);
    QCOMPARE(m_dialogs->texts(), messages);
    // Every road leaves the lock freed.
    QVERIFY(!QFileInfo::exists(InstallerLockFileName()));
}

// Creates the QApplication the windows need and runs every private slot, each between init() and
// cleanup().
QTEST_MAIN(TestInstallerRoad)
#include "tst_AnaFormU.moc"
