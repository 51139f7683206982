// Database server management: SQL Server instances through the Browser service, the Firebird
// client's version, the server's folder, its function libraries and waiting for the server.
#include "Application.h"
#include "FileVersion.h"
#include "FirebirdService.h"
#include "KvAbort.h"
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "SqlBrowser.h"
#include "SystemCommands.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

using namespace kv::dialogs;

namespace {

// Stands in for the SQL Server Browser: answers every request with the given datagrams.
class BrowserResponder : public QObject
{
public:
    // Binds a UDP socket to loopback on a port the system picks, then points the sqlbrowser client
    // at that port. Each request datagram is recorded in requests and answered with every scripted
    // reply, in order, sent back to the sender's address and port.
    explicit BrowserResponder(QList<QByteArray> replies) : m_replies(std::move(replies))
    {
        // Port 0 lets the system choose a free port; localPort() at the end of the constructor
        // reads the chosen one, so the redirect must come after this bind.
        m_socket.bind(QHostAddress::LocalHost, 0);
        connect(&m_socket, &QUdpSocket::readyRead, this, [this] {
            while (m_socket.hasPendingDatagrams()) {
                QHostAddress from;
                quint16 port = 0;
                // The buffer is sized from pendingDatagramSize() before reading, so the whole
                // datagram fits and none of it is cut off.
                QByteArray data(int(m_socket.pendingDatagramSize()), Qt::Uninitialized);
                m_socket.readDatagram(data.data(), data.size(), &from, &port);
                // Requests are kept byte for byte, so a test can check the exact request sent,
                // such as the single byte 0x02 in findSQLServersCollectsEveryAnswer.
                requests << data;
                // Every reply goes out for each request. With two scripted replies, one request
                // gets two answers, which lets the tests tell the collect-everything search apart
                // from the first-answer-only one.
                for (const QByteArray &reply : m_replies)
                    m_socket.writeDatagram(reply, from, port);
            }
        });
        kv::sqlbrowser::setRedirect(QHostAddress::LocalHost, m_socket.localPort());
    }
    // Clears the redirect with a null address and port 0, so later tests no longer send to this
    // socket once it closes.
    ~BrowserResponder() override { kv::sqlbrowser::setRedirect(QHostAddress(), 0); }
    QList<QByteArray> requests;

private:
    QUdpSocket m_socket;
    QList<QByteArray> m_replies;
};

// Builds one scripted answer: a fixed three-byte header, 0x05 then two zero bytes, ahead of the
// text. The explicit size 3 keeps the zero bytes, which the C-string constructor would stop at.
QByteArray reply(const QByteArray &text) { return QByteArray("\x05\x00\x00", 3) + text; }

// The service manager stand-in: records attaches and answers with the scripted errors.
struct ScriptedServer {
    QStringList errors; // one per attach; an empty text lets it through; none left: success
    QList<QStringList> attaches;
    // Sets the server folder reported by kv::firebird to baseLocation and installs an attach hook.
    // Each attach records its parameter list and then consumes the next scripted error; a
    // non-empty one is thrown as ServiceError.
    explicit ScriptedServer(const QString &baseLocation = QString())
    {
        kv::firebird::setFakeBaseLocation(baseLocation);
        kv::firebird::setAttachHook([this](const QStringList &params) {
            attaches << params;
            // takeFirst gives each attach its own scripted outcome. With errors {busy} the first
            // attach throws, and the second finds the list empty and succeeds.
            const QString error = errors.isEmpty() ? QString() : errors.takeFirst();
            if (!error.isEmpty())
                throw kv::firebird::ServiceError(error);
        });
    }
    // Both hooks are cleared here because the attach lambda captures this and must not outlive the
    // object.
    ~ScriptedServer()
    {
        kv::firebird::setAttachHook({});
        kv::firebird::setFakeBaseLocation(QString());
    }
};

// Replaces the system command runner with a recorder. Each call is stored as program plus a single
// space plus parameters, and it reports success without running anything.
struct CommandRecorder {
    QStringList commands;
    CommandRecorder()
    {
        kv::syscmd::setRunner([this](const QString &program, const QString &parameters) {
            commands << program + QLatin1Char(' ') + parameters;
            return true;
        });
    }
    // Removes the runner, whose lambda captures this, before the recorder is destroyed.
    ~CommandRecorder() { kv::syscmd::setRunner({}); }
};

// A function-library copy in the making: a server folder (with its "UDF" folder unless told
// otherwise, holding the installed build when one is given), the service manager stand-in on it,
// the recorded service commands, and a new build of the library ("build 2") in a source folder.
struct UdfCopy {
    // root is declared before server, and members are built in declaration order, so root.path()
    // is already valid when server is initialised with it; source precedes library for the same
    // reason.
    QTemporaryDir root, source;
    ScriptedServer server;
    CommandRecorder commands;
    const QString library; // the new build
    // Example: UdfCopy("build 1") writes "build 1" to root/UDF/KvUdf.so and "build 2" to
    // source/KvUdf.so. The installed and new copies then differ, which triggers the restart
    // question.
    explicit UdfCopy(const QByteArray &installedBuild = QByteArray(), bool withUdfFolder = true)
        : server(root.path()), library(source.filePath("KvUdf.so"))
    {
        // Without the UDF folder nothing can be written to the target; udfCopyFails relies on
        // this.
        if (withUdfFolder)
            QDir(root.path()).mkdir("UDF");
        // An empty build leaves no installed copy, which is the plain-copy case in
        // udfCopiedWhenMissing.
        if (!installedBuild.isEmpty())
            writeFile(installed(), installedBuild);
        writeFile(library, "build 2");
    }
    // The library of that name in the server's "UDF" folder.
    QString installed(const QString &name = QStringLiteral("KvUdf.so")) const { return root.filePath("UDF/" + name); }
};

// The exact question text expected before an installed library is replaced, with \r\n line breaks
// as the dialog receives them.
const QString kRestartQuestion = QStringLiteral(
    "Dikkat : Programı kullanmaya devam edebilmeniz için\r\nFirebird veritabanının kapatılıp yeniden açılması "
    "gerekiyor.\r\nFirebird veritabanına bağlı tüm işlemler kapatılacaktır.\r\nDevam etmek istiyor musunuz?");

} // namespace

// init gives every test function a new ScriptedDialogs and a new TKvGenelCmp, and cleanup resets
// the process-wide sqlbrowser and Firebird settings, so no test sees another's state.
class TestKvServers : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dialogs = new ScriptedDialogs;
        m_genel = new TKvGenelCmp;
    }
    // The settings are reset here rather than in each test, because a failing QCOMPARE returns
    // early and would skip any reset written later in that test.
    void cleanup()
    {
        delete m_genel;
        delete m_dialogs;
        kv::sqlbrowser::setReceiveTimeout(0);
        // firebirdVersion passes a pointer to a local QString, so the override must be cleared
        // before that string is gone.
        kv::firebird::setClientVersionOverride(nullptr);
    }

    // Rows map a browser reply to the instance names found in it. A named instance becomes
    // SERVER\INSTANCE; MSSQLSERVER becomes "(local)".
    void replyParse_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("instances");
        QTest::newRow("named and default")
            << "SERVERNAME;PC1;INSTANCENAME;SQLEXPRESS;ISCLUSTERED;NO;VERSION;10.0.1600.22;TCP;1433;;"
               "SERVERNAME;PC1;INSTANCENAME;MSSQLSERVER;ISCLUSTERED;NO;VERSION;9.00.1399.06;TCP;1434;;"
            << QStringList{"PC1\\SQLEXPRESS", "(local)"};
        // The first record's INSTANCENAME value is empty, so that record gives nothing; only PC2's
        // DATA record is kept.
        QTest::newRow("empty value skipped")
            << "SERVERNAME;PC1;INSTANCENAME;;ISCLUSTERED;NO;;SERVERNAME;PC2;INSTANCENAME;DATA;;"
            << QStringList{"PC2\\DATA"};
        // A server name of one space yields no entry at all.
        QTest::newRow("blank name") << "SERVERNAME; ;INSTANCENAME;X;;" << QStringList{};
        // Keys may come in any order and the final record needs no closing ";;".
        QTest::newRow("no trailing separator") << "INSTANCENAME;A;SERVERNAME;S" << QStringList{"S\\A"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void replyParse()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, instances);
        QStringList list;
        TKvGenelCmp::SQLServerReplyParse(reply, list);
        QCOMPARE(list, instances);
    }

    // Two datagrams holding three instances all end up in the list. The earlier "old" entry is
    // gone, so the list is cleared first. Lowercase names come back uppercased: "pc1"/"sqlexpress"
    // becomes "PC1\SQLEXPRESS".
    void findSQLServersCollectsEveryAnswer()
    {
        kv::sqlbrowser::setReceiveTimeout(300);
        BrowserResponder responder({reply("ServerName;pc1;InstanceName;sqlexpress;tcp;1433;;"
                                          "ServerName;pc1;InstanceName;MSSQLSERVER;;"),
                                    reply("ServerName;depo;InstanceName;muhasebe;;")});
        QStringList list{"old"};
        m_genel->FindSQLServers(list, false);
        // Exactly one request is sent, the single byte 0x02.
        QCOMPARE(responder.requests, QList<QByteArray>{QByteArray(1, '\x02')});
        QCOMPARE(list, (QStringList{"PC1\\SQLEXPRESS", "(local)", "DEPO\\MUHASEBE"}));
    }

    // With local set, only the first datagram is read: "a" is kept and "b", from the second reply,
    // is dropped.
    void findSQLServersLocalTakesTheFirstAnswer()
    {
        kv::sqlbrowser::setReceiveTimeout(300);
        BrowserResponder responder({reply("ServerName;pc1;InstanceName;a;;"), reply("ServerName;pc1;InstanceName;b;;")});
        QStringList list;
        m_genel->FindSQLServers(list, true);
        QCOMPARE(list, QStringList{"PC1\\A"});
    }

    // With no answer the list is emptied, and the call lasts about the receive timeout; 150 ms
    // leaves 50 ms of slack against the 200 set.
    void findSQLServersWithoutAnswer()
    {
        kv::sqlbrowser::setReceiveTimeout(200);
        BrowserResponder responder({});
        QStringList list{"old"};
        QElapsedTimer clock;
        clock.start();
        m_genel->FindSQLServers(list, false);
        QVERIFY(list.isEmpty());
        QVERIFY(clock.elapsed() >= 150);
        QCOMPARE(kv::sqlbrowser::receiveTimeout(), 200);
        kv::sqlbrowser::setReceiveTimeout(0);
        // A timeout of 0 restores the default of 5000 ms.
        QCOMPARE(kv::sqlbrowser::receiveTimeout(), 5000);
    }

    // An unresolvable host name makes send throw SocketError instead of returning.
    void browserHostNotFound()
    {
        kv::sqlbrowser::Client client;
        QVERIFY_THROWS_EXCEPTION(kv::sqlbrowser::SocketError, client.send("no such host", QByteArray(1, '\x02')));
    }

    // The accepted range starts between 2.0.1 and 2.0.3 and covers 2.1, 2.5 and every 3.0.x. 4.0,
    // the 6.3 numbers and an empty version are rejected.
    void firebirdVersion_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("supported");
        QTest::newRow("2.5") << "2.5.2.26540" << true;
        QTest::newRow("2.1") << "2.1.3.18185" << true;
        QTest::newRow("2.0.3") << "2.0.3.12981" << true;
        QTest::newRow("2.0.1") << "2.0.1.12855" << false;
        QTest::newRow("3.0, the client this build is tested with") << "3.0.1.32609" << true;
        QTest::newRow("3.0.11") << "3.0.11.33637" << true;
        QTest::newRow("4.0") << "4.0.2.2816" << false;
        QTest::newRow("InterBase compatibility numbers") << "6.3.11.33637" << false;
        QTest::newRow("none") << "" << false;
    }
    // On rejection exactly one dialog appears, and the shell opens FIREBIRD2KURULUM.TXT from the
    // program directory; on acceptance neither happens.
    void firebirdVersion()
    {
        QFETCH(QString, version);
        QFETCH(bool, supported);
        QTemporaryDir dir;
        kv::app::setProgramDir(dir.path());
        kv::firebird::setClientVersionOverride(&version);
        ShellRecorder shell;
        QCOMPARE(m_genel->FirebirdSurumKontrol(), supported);
        // The program directory is reset before any comparison, since a failing QCOMPARE leaves
        // the function at once.
        kv::app::setProgramDir(QString());
        if (supported) {
            QVERIFY(m_dialogs->shown.isEmpty());
            QVERIFY(shell.opened.isEmpty());
            return;
        }
        QCOMPARE(m_dialogs->shown.size(), 1);
        // The message carries the reported version, while the required part stays "2.1.xxxx" for
        // every row.
        QCOMPARE(m_dialogs->shown[0].text, "Uyumsuz firebird sürümü : \r\nKullanılan Sürüm : " + version
                                               + "\r\nGerekli Sürüm : 2.1.xxxx");
        QCOMPARE(m_dialogs->shown[0].caption, QStringLiteral("Bilgi"));
        QCOMPARE(m_dialogs->shown[0].style, int(MB_OK));
        QCOMPARE(shell.opened, QStringList{dir.path() + "/FIREBIRD2KURULUM.TXT"});
    }

    // Example: "LI-V6.3.11.33637 Firebird 3.0" gives "3.0.11.33637", with the major and minor
    // taken from the product name and the last two numbers from the V part. Without a product name
    // the V numbers are used as they are; without a V part the result is empty.
    void clientVersionText_data()
    {
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("version");
        QTest::newRow("Firebird 3.0") << "LI-V6.3.11.33637 Firebird 3.0" << "3.0.11.33637";
        QTest::newRow("Firebird 2.5") << "WI-V2.5.2.26540 Firebird 2.5" << "2.5.2.26540";
        QTest::newRow("no product name") << "LI-V2.1.3.18185" << "2.1.3.18185";
        QTest::newRow("no numbers") << "Firebird 3.0" << "";
        QTest::newRow("empty") << "" << "";
    }
    void clientVersionText()
    {
        QFETCH(QString, reported);
        QFETCH(QString, version);
        QCOMPARE(kv::firebird::clientVersionOf(reported), version);
    }

    void clientVersionOfThisMachine()
    {
        // The library linked here is Firebird 3.0's client: its version, not the InterBase
        // compatibility numbers, and one the check accepts.
        const QString version = kv::firebird::clientVersion();
        QVERIFY2(version.startsWith(QLatin1String("3.0.")), qPrintable(version));
        // Four dot-separated parts, such as 3.0.x.y.
        QCOMPARE(version.split(u'.').size(), 4);
        QVERIFY(m_genel->FirebirdSurumKontrol());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Uses a real local server prepared by kvtest, so the folder returned must exist and end in
    // '/'.
    void firebirdPathOfTheLocalServer()
    {
        kvtest::prepareFirebirdEnvironment();
        QString path;
        m_genel->GetFirebirdPath(QStringLiteral("masterkey"), path);
        QVERIFY2(path.endsWith(u'/'), qPrintable(path));
        QVERIFY(QFileInfo(path).isDir());
    }

    // A refused login propagates as ServiceError, leaves path untouched and makes exactly one
    // attach, as sysdba with the given password.
    void firebirdPathLoginRefused()
    {
        ScriptedServer server;
        server.errors << QStringLiteral("Your user name and password are not defined.");
        QString path = "unchanged";
        QVERIFY_THROWS_EXCEPTION(kv::firebird::ServiceError, m_genel->GetFirebirdPath("wrong", path));
        QCOMPARE(path, QStringLiteral("unchanged"));
        QCOMPARE(server.attaches, (QList<QStringList>{{"user_name=sysdba", "password=wrong"}}));
    }

    // With no installed copy, every listed library is copied without asking and without stopping
    // or starting the service.
    void udfCopiedWhenMissing()
    {
        UdfCopy udf;
        const QString helper = udf.source.filePath("KvUdf2.so");
        writeFile(helper, "helper");
        QVERIFY(kvGuard([&] { m_genel->FirebirdUDFKopyala({udf.library, helper}, "masterkey"); }));
        QCOMPARE(readFile(udf.installed()), QByteArray("build 2"));
        QCOMPARE(readFile(udf.installed("KvUdf2.so")), QByteArray("helper"));
        QVERIFY(udf.commands.commands.isEmpty());
        QVERIFY(m_dialogs->shown.isEmpty());
    }

    // Because the installed build differs, the user is asked once. After yes, the service is
    // stopped, the library replaced and the service started, in that order.
    void udfReplacedAfterTheQuestion()
    {
        UdfCopy udf("build 1");
        m_dialogs->answers << IDYES;
        QVERIFY(kvGuard([&] { m_genel->FirebirdUDFKopyala({udf.library}, "masterkey"); }));
        QCOMPARE(m_dialogs->texts(), QStringList{kRestartQuestion});
        QCOMPARE(udf.commands.commands, (QStringList{"NET STOP FirebirdGuardianDefaultInstance",
                                                     "NET START FirebirdGuardianDefaultInstance"}));
        QCOMPARE(readFile(udf.installed()), QByteArray("build 2"));
    }

    // After no, kvGuard reports false, no command runs and the old build stays in place.
    void udfRestartRefused()
    {
        UdfCopy udf("build 1");
        m_dialogs->answers << IDNO;
        QVERIFY(!kvGuard([&] { m_genel->FirebirdUDFKopyala({udf.library}, "masterkey"); }));
        QCOMPARE(m_dialogs->shown.size(), 1); // the question, nothing more
        QVERIFY(udf.commands.commands.isEmpty());
        QCOMPARE(readFile(udf.installed()), QByteArray("build 1"));
    }

    // Identical contents mean nothing to replace: no question and no commands.
    void udfAlreadyInPlace()
    {
        UdfCopy udf("build 2");
        QVERIFY(kvGuard([&] { m_genel->FirebirdUDFKopyala({udf.library}, "masterkey"); }));
        QVERIFY(m_dialogs->shown.isEmpty());
        QVERIFY(udf.commands.commands.isEmpty());
    }

    // The copy cannot be written, so one dialog names the source file and the target folder. The
    // folder is then opened and explorer.exe is run to select the source file.
    void udfCopyFails()
    {
        UdfCopy udf(QByteArray(), false); // no UDF folder: the copy cannot be written
        ShellRecorder shell;
        const QString &a = udf.library;
        QVERIFY(!kvGuard([&] { m_genel->FirebirdUDFKopyala({a}, "masterkey"); }));
        const QString rootPath = udf.root.path() + "/";
        QCOMPARE(m_dialogs->texts(),
                 QStringList{"Dikkat : Programın çalışması için gerekli olan \"KvUdf.so\" dosyası kopyalanamadı "
                             "(güvenlik seviyesi yazılımlarından kaynaklanabilir).\r\nProgramın çalışmaya devam "
                             "edebilmesi için aşağıdaki dosyayı belirtilen hedefe kopyalayınız.\r\nKaynak Dosya : "
                             + a + "\r\nHedef Klasör : " + rootPath + "UDF"});
        QCOMPARE(shell.opened, QStringList{rootPath + "UDF"});
        QCOMPARE(udf.commands.commands, QStringList{"explorer.exe /select,\"" + a + "\""});
    }

    // Columns: scripted attach errors, tries allowed, whether to raise, then the expected return
    // value, number of attaches and whether an exception escaped. Only the busy message is
    // retried; any other error ends the wait at once.
    void waitForFirebird_data()
    {
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("raise");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("raised");
        const QString busy = QStringLiteral("Cannot attach to services manager");
        QTest::newRow("keeps refusing") << QStringList{busy, busy, busy} << 3 << false << false << 3 << false;
        QTest::newRow("keeps refusing, raise") << QStringList{busy, busy, busy} << 3 << true << false << 3 << true;
        // One busy refusal, then the second attach succeeds, so the result is true after 2
        // attempts.
        QTest::newRow("second try") << QStringList{busy} << 3 << false << true << 2 << false;
        QTest::newRow("other error") << QStringList{"Unable to complete network request"} << 3 << false << false << 1
                                     << false;
        QTest::newRow("other error, raise") << QStringList{"login refused"} << 3 << true << false << 1 << true;
        // With zero tries no attach happens, and nothing is thrown even though raise is set.
        QTest::newRow("no tries") << QStringList{} << 0 << true << false << 0 << false;
    }
    // The third argument, 20, is the pause in ms between attempts.
    void waitForFirebird()
    {
        QFETCH(QStringList, errors);
        QFETCH(int, tries);
        QFETCH(bool, raise);
        QFETCH(bool, answered);
        QFETCH(int, attempts);
        QFETCH(bool, raised);
        ScriptedServer server;
        server.errors = errors;
        bool result = false;
        bool threw = false;
        QElapsedTimer clock;
        clock.start();
        try {
            result = m_genel->WaitForFirebird("masterkey", tries, 20, raise);
        } catch (const kv::firebird::ServiceError &e) {
            threw = true;
            // The escaping error is the last attempt's: for "keeps refusing, raise", attempts is
            // 3, so errors.value(2).
            QCOMPARE(e.message(), errors.value(attempts - 1));
        }
        QCOMPARE(result, answered);
        QCOMPARE(threw, raised);
        QCOMPARE(server.attaches.size(), attempts);
        if (attempts > 1)
            QVERIFY(clock.elapsed() >= 20 * (attempts - 1) - 5);
    }

    // NET-style parameters become systemctl calls. The verb matches in either case,
    // FirebirdGuardianDefaultInstance maps to firebird3.0, and a quoted name stays one argument
    // after "--", so "-H host" is not read as an option. Anything else yields an empty program.
    void netCommands_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("stop") << "STOP FirebirdGuardianDefaultInstance" << "systemctl"
                              << QStringList{"stop", "--", "firebird3.0"};
        QTest::newRow("start") << "start FirebirdGuardianDefaultInstance" << "systemctl"
                               << QStringList{"start", "--", "firebird3.0"};
        QTest::newRow("other service") << "START \"My Service\"" << "systemctl"
                                       << QStringList{"start", "--", "My Service"};
        QTest::newRow("a service named like an option") << "STOP \"-H host\"" << "systemctl"
                                                        << QStringList{"stop", "--", "-H host"};
        QTest::newRow("no request") << "USE X:" << "" << QStringList{};
        QTest::newRow("empty") << "" << "" << QStringList{};
    }
    void netCommands()
    {
        QFETCH(QString, parameters);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const kv::syscmd::Command command = kv::syscmd::netCommand(parameters);
        QCOMPARE(command.program, program);
        QCOMPARE(command.arguments, arguments);
    }

    // Equal contents give an equal non-empty product version, different contents a different one,
    // and a missing file an empty one.
    void productVersionIsTheBuild()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.so"), "build 1");
        writeFile(dir.filePath("b.so"), "build 1");
        writeFile(dir.filePath("c.so"), "build 2");
        const QString a = kv::fileversion::productVersion(dir.filePath("a.so"));
        QVERIFY(!a.isEmpty());
        QCOMPARE(kv::fileversion::productVersion(dir.filePath("b.so")), a);
        QVERIFY(kv::fileversion::productVersion(dir.filePath("c.so")) != a);
        QVERIFY(kv::fileversion::productVersion(dir.filePath("missing.so")).isEmpty());
    }

private:
    ScriptedDialogs *m_dialogs = nullptr;
    TKvGenelCmp *m_genel = nullptr;
};

QTEST_MAIN(TestKvServers)
#include "tst_KvGenelServer.moc"
