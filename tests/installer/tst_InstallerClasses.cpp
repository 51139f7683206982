// The program rows: their states by the installed and the current version, a row and its
// program going in either order, and the version list: written as the portal sends it, read
// once for every row.
#include "Application.h"
#include "InstallerClasses.h"
#include "TestSupport.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

// Every slot but rowState works in m_dir. rowState builds a fresh folder for each row and points
// the program folder back at m_dir when it ends.
class TestInstallerUnits : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rowState_data();
    void rowState();
    void rowAndProgramGoInEitherOrder();
    void versionListIsReadOnceForEveryRow();
    void versionFileReadsBackAsFetched_data();
    void versionFileReadsBackAsFetched();

private:
    QTemporaryDir m_dir;
};

void TestInstallerUnits::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    kv::app::setProgramDir(m_dir.path());
    qputenv("KV_REGISTRY", m_dir.filePath(QStringLiteral("registry.ini")).toUtf8());
}

void TestInstallerUnits::rowState_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("current");
    QTest::addColumn<int>("installType");
    QTest::addColumn<QString>("latestText");
    QTest::addColumn<QString>("check");   // caption when shown, empty when hidden
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QString>("guncel");  // LabelGuncel text when shown, empty when hidden
    QTest::addColumn<bool>("guncelLink"); // LabelGuncel looks like a link and has an address

    // Each row gives a program code, the installed version (empty means not installed) and the
    // version in version.txt (empty means no file), followed by what the row should show.
    QTest::newRow("to update") << "PRG1" << "7.01.02" << "7.01.03" << int(itServer) << "7.01.03" << "Güncelle" << true
                               << true << true << "Yapılan güncellemeler" << true;
    QTest::newRow("up to date") << "PRG1" << "7.01.03" << "7.01.03" << int(itServer) << "7.01.03" << "" << false
                                << true << true << "" << true;
    // Versions are compared as text, not as numbers: "10.0" sorts before "9.9" because '1' < '9',
    // so an update is offered.
    QTest::newRow("textual: 10.0 < 9.9") << "PRG1" << "10.0" << "9.9" << int(itServer) << "9.9" << "Güncelle" << true
                                        << true << true << "Yapılan güncellemeler" << true;
    // "7.1" sorts after "7.01.01" at its third character ('1' > '0'), so the row counts as up to
    // date and hides its check box.
    QTest::newRow("textual: 7.1 >= 7.01.01") << "PRG1" << "7.1" << "7.01.01" << int(itServer) << "7.01.01" << ""
                                            << false << true << true << "" << true;
    QTest::newRow("not installed") << "PRG1" << "" << "7.01.03" << int(itServer) << "7.01.03" << "Yükle" << false
                                   << true << false << "" << true;
    // TOK7 starts ticked even though nothing is installed.
    QTest::newRow("control panel server") << "TOK7" << "" << "7.01.03" << int(itServer) << "7.01.03" << "Yükle"
                                          << true << false << false << "" << true;
    // TIS1 is ticked and disabled, and it is the only code whose LabelBilgi is hidden.
    QTest::newRow("installer's own update") << "TIS1" << "1.00" << "1.01" << int(itServer) << "1.01" << "Güncelle"
                                            << true << false << true << "Yapılan güncellemeler" << true;
    // A client with an older program gets no check box, and LabelGuncel shows a plain notice with
    // no address.
    QTest::newRow("client updates from server")
        << "PRG1" << "7.01.02" << "7.01.03" << int(itClient) << "7.01.03" << "" << false << true << true
        << "Programı sunucu bilgisayardan güncelleyebilirsiniz." << false;
    QTest::newRow("client's own installer update") << "TIS1" << "1.00" << "1.01" << int(itClient) << "1.01"
                                                   << "Güncelle" << true << false << true << "Yapılan güncellemeler"
                                                   << true;
    // Without a current version, LabelLatest reads "Alınamadı." and neither a check box nor a
    // warning picture is shown.
    QTest::newRow("no current version") << "PRG1" << "7.01.02" << "" << int(itServer) << "Alınamadı." << "" << false
                                        << true << false << "" << true;
}

void TestInstallerUnits::rowState()
{
    QFETCH(QString, code);
    QFETCH(QString, installed);
    QFETCH(QString, current);
    QFETCH(int, installType);
    QFETCH(QString, latestText);
    QFETCH(QString, check);
    QFETCH(bool, ticked);
    QFETCH(bool, enabled);
    QFETCH(bool, picture);
    QFETCH(QString, guncel);
    QFETCH(bool, guncelLink);

    // Each row gets its own folder, registry file and version.txt, so no entry or file left by one
    // row reaches the next.
    QTemporaryDir dir;
    kv::app::setProgramDir(dir.path());
    qputenv("KV_REGISTRY", dir.filePath(QStringLiteral("registry.ini")).toUtf8());
    if (!installed.isEmpty()) {
        // The data folder under prog matches the "data" given to AssignPrg, and the uninstall
        // entry points at prog. The row expects Installed to be true from these two alone.
        QDir().mkpath(dir.filePath(QStringLiteral("prog/data")));
        registerUninstall(QStringLiteral("Key_is1"), installed, dir.filePath(QStringLiteral("prog")));
    }
    // The file is CRLF separated, and its SURUM_ and DOWNLOADLINK_ names are built from the row's
    // code.
    if (!current.isEmpty())
        writeFile(dir.filePath(QStringLiteral("version.txt")),
                  ("SURUM_" + code + "=" + current + "\r\nDOWNLOADLINK_" + code + "=http://x/p.zip\r\n").toUtf8());

    QWidget list;
    // The list gets a vertical layout ending in a stretch, and InitPanel places the row inside it.
    auto *layout = new QVBoxLayout(&list);
    layout->addStretch();
    TInstallerObject object;
    object.AssignPrg(QStringLiteral("Program"), code, QStringLiteral("data"), QStringLiteral("Key_is1"),
                     QStringLiteral("setup.exe"), QStringLiteral("1"));
    object.InstallerType = TInstallType(installType);
    object.InitPanel(&list);
    // The list is shown before any checks, because isVisible is false for every child of a hidden
    // widget.
    list.show();
    // With no argument, GetWebVersion reads version.txt from the program folder itself.
    object.GetWebVersion();

    TInstallerPanel *row = object.Panel;
    QCOMPARE(object.Installed, !installed.isEmpty());
    QCOMPARE(row->LabelInstalled->text(), installed.isEmpty() ? QStringLiteral("Yüklü Değil") : installed);
    QCOMPARE(row->LabelLatest->text(), latestText);
    QCOMPARE(row->CheckProcess->isVisible(), !check.isEmpty());
    if (!check.isEmpty()) {
        QCOMPARE(row->CheckProcess->text(), check);
        QCOMPARE(row->CheckProcess->isEnabled(), enabled);
    }
    // The tick is also checked when the check box is hidden, and there it must be off.
    QCOMPARE(row->CheckProcess->isChecked(), ticked);
    QCOMPARE(row->WarningImage->isVisible(), picture);
    QCOMPARE(row->LabelGuncel->isVisible(), !guncel.isEmpty());
    if (!guncel.isEmpty())
        QCOMPARE(row->LabelGuncel->text(), guncel);
    // A link has an address, an underline and the hand cursor; a notice has none of them.
    QCOMPARE(!row->LabelGuncel->URL.isEmpty(), guncelLink);
    QCOMPARE(row->LabelGuncel->font().underline(), guncelLink);
    QCOMPARE(row->LabelGuncel->cursor().shape(), guncelLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QCOMPARE(row->LabelBilgi->isVisible(), code != QLatin1String("TIS1"));
    // The download address comes only from the DOWNLOADLINK_ line; without a version file it stays
    // empty.
    QCOMPARE(object.DownloadAdres, current.isEmpty() ? QString() : QStringLiteral("http://x/p.zip"));
    // This points later slots back at the shared folder, since this row's QTemporaryDir is deleted
    // when the function returns.
    kv::app::setProgramDir(m_dir.path());
}

// The row list owns the rows; a program and its row only hold guarded pointers to each other.
void TestInstallerUnits::rowAndProgramGoInEitherOrder()
{
    {
        // The list is held by unique_ptr so that it can be freed while the program still exists.
        auto list = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(list.get());
        layout->addStretch();
        TInstallerObject object;
        object.InitPanel(list.get());
        QVERIFY(object.Panel);
        QCOMPARE(object.Panel->parentWidget(), list.get());
        // The row reaches its program through InstallerObject, a guarded pointer read with data().
        QCOMPARE(object.Panel->InstallerObject.data(), &object);
        list.reset(); // the list frees its row
        // Panel clears itself when the list deletes the row, so the program is left with a null
        // row and not a dangling one.
        QVERIFY(!object.Panel);
        object.GetWebVersion(); // without a row, only the versions are read
    }
    {
        QWidget list;
        auto *layout = new QVBoxLayout(&list);
        layout->addStretch();
        auto object = std::make_unique<TInstallerObject>();
        object->InitPanel(&list);
        QPointer<TInstallerPanel> row = object->Panel;
        // Freeing the program first leaves the row alive as a child of the list, with its back
        // pointer cleared.
        object.reset(); // the row stays in the list that owns it
        QVERIFY(row);
        QVERIFY(!row->InstallerObject);
        QCOMPARE(list.findChildren<TInstallerPanel *>().size(), 1);
    }
    {
        TInstallerObject object;
        // A null list is accepted and leaves Panel null.
        object.InitPanel(nullptr); // no list, no row
        QVERIFY(!object.Panel);
    }
}

// A refresh reads "version.txt" once and looks every program up in it; what a program reads
// is what it reads from the file on its own.
void TestInstallerUnits::versionListIsReadOnceForEveryRow()
{
    const QString file = m_dir.filePath(QStringLiteral("version.txt"));
    QFile::remove(file);
    // With no version.txt, Load still returns a list, but Exists is false.
    QVERIFY(!TVersionList::Load().Exists());
    // The file mixes a line without '=', a lower-case name followed by an upper-case duplicate, a
    // line with an empty name, a value that contains '=' and an empty value.
    writeFile(file, "no value here\r\nsurum_tmu7=7.01.03\r\nSURUM_TMU7=9.99.99\r\n=orphan\r\n"
                    "DOWNLOADLINK_TMU7=http://x/a=b.zip\r\nSURUM_TST7=\r\n");
    const TVersionList list = TVersionList::Load();
    QVERIFY(list.Exists());
    // Names match regardless of letter case, and of two matching lines the first one wins:
    // 7.01.03, not 9.99.99.
    QCOMPARE(list.Value(QStringLiteral("SURUM_TMU7")), QStringLiteral("7.01.03")); // the first line counts
    // Only the first '=' splits a line, so the address keeps its own '='.
    QCOMPARE(list.Value(QStringLiteral("DownloadLink_TMU7")), QStringLiteral("http://x/a=b.zip"));
    QCOMPARE(list.Value(QStringLiteral("SURUM_TST7")), QString());
    // An empty value and a name that is absent both read as an empty string.
    QCOMPARE(list.Value(QStringLiteral("SURUM_NONE")), QString());
    for (const QString &code : {QStringLiteral("TMU7"), QStringLiteral("TST7"), QStringLiteral("NONE")}) {
        // once reads the shared list and own reads the file itself. Both start from the same
        // address, so the two must keep or replace it alike.
        TInstallerObject once, own;
        once.ProgramKodu = own.ProgramKodu = code;
        once.DownloadAdres = own.DownloadAdres = QStringLiteral("kept");
        once.GetWebVersion(list);
        own.GetWebVersion();
        QCOMPARE(once.WebVersion, own.WebVersion);
        QCOMPARE(once.DownloadAdres, own.DownloadAdres);
        QCOMPARE(once.UptoDate, own.UptoDate);
    }
    QFile::remove(file);
    TInstallerObject missing;
    missing.DownloadAdres = QStringLiteral("kept");
    missing.GetWebVersion(TVersionList::Load());
    // A list that does not exist must not clear an address the program already has.
    QCOMPARE(missing.DownloadAdres, QStringLiteral("kept")); // a missing file leaves the address
}


void TestInstallerUnits::versionFileReadsBackAsFetched_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("fileStart");
    QTest::newRow("plain") << QByteArray("SURUM_X=1<br>DOWNLOADLINK_X=http://p/x.zip") << QByteArray("SURUM_X");
    QTest::newRow("Turkish letters") << QByteArray("SURUM_\xDE=1.0<br>DOWNLOADLINK_\xDE=http://p/\xFE.zip")
                                     << QByteArray("SURUM_\xDE"); // stays in the code page
    // The portal's answer begins with the UTF-8 preamble: in the code page its three letters
    // would be read back as a preamble, and the first name lost.
    QTest::newRow("preamble") << QByteArray("\xEF\xBB\xBFSURUM_X=1<br>SURUM_Y=\xFD") << QByteArray("\xEF\xBB\xBF\xC3\xAF");
}

void TestInstallerUnits::versionFileReadsBackAsFetched()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, fileStart);
    const QString file = m_dir.filePath(QStringLiteral("version.txt"));
    // PortalListLines turns the portal's answer into lines, and each line must come back unchanged
    // after the write and the read.
    const QStringList lines = PortalListLines(body);
    QVERIFY(WriteVersionFile(file, lines));
    // Only the opening bytes of the file are compared, to see how the first name was stored.
    QVERIFY(readFile(file).startsWith(fileStart));
    const TVersionList list = TVersionList::Read(file);
    // Each line is split at its first '='. The name must look up exactly the rest of the line, so
    // nothing is lost or altered on the way through the file.
    for (const QString &line : lines) {
        const QString name = line.section(u'=', 0, 0);
        QCOMPARE(list.Value(name), line.section(u'=', 1));
    }
}

QTEST_MAIN(TestInstallerUnits)
#include "tst_InstallerClasses.moc"
