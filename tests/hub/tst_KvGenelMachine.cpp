// Machine, system and shell operations with their Linux stand-ins.
#include "Application.h"
#include "KvAbort.h"
#include "KvGenelU.h"
#include "TestSupport.h"
#include "Machine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using kv::machine::WindowsVersion;
// Both types are registered with the meta-type system so they can serve as columns of the data
// tables below.
Q_DECLARE_METATYPE(WindowsVersion)
Q_DECLARE_METATYPE(QList<kv::machine::NetworkAdapter>)

static void writeBytes(const QString &path, const QByteArray &bytes)
{
    // If QVERIFY fails, it returns from this helper only; the failure is still recorded for the
    // running test.
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

static void writeScript(const QString &path, const QByteArray &body)
{
    // The shebang line is put in front of the body, and the owner's execute bit is added so the
    // script can be started directly by its path.
    writeBytes(path, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
}

// A single temporary directory serves every slot and is removed together with the test object, so
// files written in one slot are still there in the next.
class TestLibMachine : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    TKvGenelCmp g;

private slots:
    // Each override is cleared after every test function, so a later test sees the real machine
    // again.
    void cleanup()
    {
        kv::machine::setWindowsVersionOverride(nullptr);
        kv::machine::setSpoolProgram(QString());
        kv::machine::setDmiDirectory(QString());
    }

    void versionTable_data()
    {
        QTest::addColumn<WindowsVersion>("version");
        QTest::addColumn<int>("code");
        // The helper builds one version record; the service-pack text defaults to empty and the
        // query result to success.
        auto v = [](int id, int major, int minor, const QString &csd = QString(), bool ok = true) {
            WindowsVersion w;
            w.ok = ok;
            w.platformId = id;
            w.major = major;
            w.minor = minor;
            w.csdVersion = csd;
            return w;
        };
        QTest::newRow("95") << v(1, 4, 0) << 1;
        // Windows 98 and 98 SE differ only in their service-pack text, " B" against " A".
        QTest::newRow("98") << v(1, 4, 10, " B") << 2;
        QTest::newRow("98 SE") << v(1, 4, 10, " A") << 3;
        QTest::newRow("Me") << v(1, 4, 90) << 5;
        QTest::newRow("NT 4") << v(2, 4, 0) << 4;
        QTest::newRow("NT 3.51") << v(2, 3, 51) << 4;
        QTest::newRow("2000") << v(2, 5, 0) << 6;
        QTest::newRow("XP") << v(2, 5, 1) << 7;
        QTest::newRow("2003") << v(2, 5, 2) << 8;
        QTest::newRow("Vista") << v(2, 6, 0) << 9;
        QTest::newRow("7") << v(2, 6, 1) << 10;
        QTest::newRow("8") << v(2, 6, 2) << 11;
        // Versions newer than 8, like an unknown family, map to 0.
        QTest::newRow("8.1") << v(2, 6, 3) << 0;
        QTest::newRow("10") << v(2, 10, 0) << 0;
        QTest::newRow("other family") << v(3, 6, 1) << 0;
        // A failed query gives 0 even though its numbers are those of Windows 7.
        QTest::newRow("query failed") << v(2, 6, 1, QString(), false) << 0;
    }
    void versionTable()
    {
        QFETCH(WindowsVersion, version);
        QFETCH(int, code);
        // The mapping is checked on its own first, then through GetWindowsVersion with the
        // override set. The override stays set until cleanup clears it.
        QCOMPARE(kv::machine::windowsVersionCode(version), code);
        kv::machine::setWindowsVersionOverride(&version);
        QCOMPARE(g.GetWindowsVersion(), code);
    }

    void osControl_data()
    {
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("7 over 8") << 1 << false; // code 10
        QTest::newRow("unknown") << 3 << false;  // code 0
    }
    void osControl()
    {
        QFETCH(int, minor);
        QFETCH(bool, allowed);
        // The recorder collects every dialog shown during the slot.
        ScriptedDialogs dialogs;
        WindowsVersion v;
        v.minor = minor;
        kv::machine::setWindowsVersionOverride(&v);
        // A limit of 8 refuses both code 10 and code 0, showing the same single message each time.
        QCOMPARE(g.ProgramOSControl(8, "Tamvik"), allowed);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].text, QStringLiteral("Tamvik kullandığınız işletim sistemini desteklememektedir.\r\n"
                                                       "Lütfen KORVANTU yetkili birimleriyle irtibata geçiniz."));
        // XP gives code 7, which is under the limit of 8: it is allowed, and the dialog count
        // stays at 1.
        v.major = 5; // XP, code 7
        v.minor = 1;
        kv::machine::setWindowsVersionOverride(&v);
        QVERIFY(g.ProgramOSControl(8, "Tamvik"));
        QCOMPARE(dialogs.shown.size(), 1);
        QVERIFY(g.IsOSNT());
    }

    // Instances count as long as they run, also once their executable was replaced on disk, as
    // an update replaces it.
    void runningProgramsReplacedOnDisk()
    {
        const QString program = dir.filePath("kvsayac");
        // A copy of sleep under a name of its own lets the two instances be counted by that name.
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), program));
        QProcess first, second;
        for (QProcess *p : {&first, &second}) {
            p->start(program, {"30"});
            QVERIFY(p->waitForStarted());
        }
        // The guard kills both processes even when a check returns from the slot early.
        const auto stop = qScopeGuard([&] {
            for (QProcess *p : {&first, &second}) {
                p->kill();
                p->waitForFinished();
            }
        });
        // The name is matched regardless of case: the upper-case "KVSAYAC" finds the two "kvsayac"
        // instances.
        QCOMPARE(g.CalisanProgramSay("KVSAYAC"), 2);
        const QString update = dir.filePath("kvsayac.new");
        QVERIFY(QFile::copy(QStandardPaths::findExecutable("sleep"), update));
        // std::rename puts a new file in place of the running executable, as an update does, while
        // both processes keep running.
        QVERIFY(std::rename(QFile::encodeName(update).constData(), QFile::encodeName(program).constData()) == 0);
        QCOMPARE(g.CalisanProgramSay("kvsayac"), 2);
        // With the file gone altogether, both instances are still counted.
        QVERIFY(QFile::remove(program));
        QCOMPARE(g.CalisanProgramSay("kvsayac"), 2);
    }

    void macAddressChoice_data()
    {
        using kv::machine::NetworkAdapter;
        QTest::addColumn<QList<NetworkAdapter>>("adapters");
        QTest::addColumn<QString>("mac");
        const NetworkAdapter lo{"00:00:00:00:00:00", true, true, true, {"127.0.0.1"}};
        const NetworkAdapter ifb{"F6:3A:1C:22:90:01", false, false, false, {}}; // down, made up at random
        const NetworkAdapter eth{"02:FC:00:00:00:01", true, false, true, {"10.0.2.15"}};
        const NetworkAdapter docker{"02:42:AC:11:00:01", true, false, false, {"172.17.0.1"}};
        const NetworkAdapter wlan{"3C:A9:F4:00:11:22", true, false, true, {"192.168.1.7"}};
        QTest::newRow("the adapter that carries the address, not a down one before it")
            << QList<NetworkAdapter>{lo, ifb, eth} << "02-fc-00-00-00-01";
        QTest::newRow("the address's adapter before others that are up")
            << QList<NetworkAdapter>{lo, wlan, eth, docker} << "02-fc-00-00-00-01";
        // No adapter here carries the address. docker is up, but wlan, up and with its third flag
        // set like eth, wins over it.
        QTest::newRow("an adapter that is up, a permanent address first")
            << QList<NetworkAdapter>{ifb, docker, wlan} << "3c-a9-f4-00-11-22";
        QTest::newRow("only a down one") << QList<NetworkAdapter>{lo, ifb} << "f6-3a-1c-22-90-01";
        // The loopback alone gives an empty result.
        QTest::newRow("only the loopback") << QList<NetworkAdapter>{lo} << "";
    }

    void macAddressChoice()
    {
        QFETCH(QList<kv::machine::NetworkAdapter>, adapters);
        QFETCH(QString, mac);
        QCOMPARE(kv::machine::pickMacAddress(adapters, "10.0.2.15"), mac);
    }

    void runningPrograms()
    {
        // The bare file name of this test's own executable is used.
        const QString own = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QVERIFY(g.CalisanProgramSay(own.toUpper()) >= 1);
        QVERIFY(g.CalisanProgramSay(own) >= 1);
        // A full path matches nothing, so only bare names are compared; an empty name matches
        // nothing either.
        QCOMPARE(g.CalisanProgramSay(QCoreApplication::applicationFilePath()), 0);
        QCOMPARE(g.CalisanProgramSay(QString()), 0);
        QCOMPARE(g.CalisanProgramSay("no-such-program-here"), 0);
        QCOMPARE(g.GetTerServExeCount(), 0); // no terminal-server sessions here
    }

    void network()
    {
        const QString ip = g.GetLocalIP();
        // The local address is either empty or a dotted quad, and never the loopback address.
        QVERIFY(ip.isEmpty() || QRegularExpression(R"(^\d+\.\d+\.\d+\.\d+$)").match(ip).hasMatch());
        QVERIFY(ip != "127.0.0.1");
        const QString mac = g.GetMACAddress();
        // The MAC address is either empty or six lower-case hex pairs joined by dashes.
        QVERIFY(mac.isEmpty() || QRegularExpression("^([0-9a-f]{2}-){5}[0-9a-f]{2}$").match(mac).hasMatch());
        // The adapter that carries the local address is the one named.
        for (const QNetworkInterface &i : QNetworkInterface::allInterfaces())
            for (const QNetworkAddressEntry &entry : i.addressEntries())
                if (!ip.isEmpty() && entry.ip().toString() == ip && i.hardwareAddress().count(u':') == 5)
                    QCOMPARE(mac, i.hardwareAddress().toLower().replace(u':', u'-'));
    }

    void names()
    {
        kv::machine::setComputerNameOverride("KASA1");
        // KV_REGISTRY points at a file that does not exist, so the computer-name override gives
        // the name.
        qputenv("KV_REGISTRY", dir.filePath("none.ini").toLocal8Bit());
        QCOMPARE(g.GetMachine(), QString("KASA1"));
        const QString registry = dir.filePath("registry.ini");
        // The sections mirror registry key paths. The name found there, MUHASEBE, wins over the
        // override KASA1.
        writeBytes(registry, "[SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName]\nComputerName=MUHASEBE\n"
                             "[HARDWARE\\DESCRIPTION\\System]\nSystemBiosDate=06/23/99\n");
        qputenv("KV_REGISTRY", registry.toLocal8Bit());
        QCOMPARE(g.GetMachine(), QString("MUHASEBE"));
        QCOMPARE(g.BiosDate(), QString("06/23/99"));
        qputenv("KV_REGISTRY", dir.filePath("none.ini").toLocal8Bit());
        // With no registry file, the BIOS date is read from the "bios_date" file in the DMI
        // directory, and its trailing newline is dropped.
        writeBytes(dir.filePath("bios_date"), "03/14/2019\n");
        kv::machine::setDmiDirectory(dir.path());
        QCOMPARE(g.BiosDate(), QString("03/14/2019"));
        // A missing DMI directory gives an empty date rather than an error.
        kv::machine::setDmiDirectory(dir.filePath("missing"));
        QCOMPARE(g.BiosDate(), QString());
        // Cleanup does not reset the computer name or the environment, so the slot restores both
        // itself.
        kv::machine::setComputerNameOverride(QString());
        qunsetenv("KV_REGISTRY");
    }

    void shell()
    {
        // The recorder keeps the targets handed to the shell, in order, instead of opening them.
        ShellRecorder shell;
        g.WebTo("http://example.invalid/a");
        // MailTo puts "mailto:" before the address.
        g.MailTo("destek@example.invalid");
        QVERIFY(g.ShellExec(dir.filePath("doc.pdf"), QString()));
        // With no topic object, the help file is opened like any document.
        QVERIFY(g.RunCHMFile(dir.filePath("help.chm"), nullptr, {}));
        QCOMPARE(shell.opened, QStringList({"http://example.invalid/a", "mailto:destek@example.invalid",
                                            dir.filePath("doc.pdf"), dir.filePath("help.chm")}));
        // A topic page needs the HTML Help viewer, which this machine does not have.
        QObject topic;
        QVERIFY(!g.RunCHMFile(dir.filePath("help.chm"), &topic, {"QObject=page.htm"}));
        {
            // Where there is one, it gets the file and topic as one argument, as they stand.
            const QString bin = dir.filePath("bin");
            QDir().mkpath(bin);
            const QString log = dir.filePath("hh.txt");
            // The script writes the argument count and each argument to a ".part" file and then
            // renames it, so the wait below only ever sees a finished log.
            writeScript(bin + "/hh", QStringLiteral("printf '%s\\n' \"$#\" \"$@\" > \"%1.part\"; mv \"%1.part\" \"%1\"\n")
                                         .arg(log)
                                         .toLocal8Bit());
            const QByteArray path = qgetenv("PATH");
            // The script directory is put first on PATH so "hh" is found; the guard restores PATH
            // even when a check fails.
            qputenv("PATH", bin.toLocal8Bit() + ':' + path);
            const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
            // The name contains a space and quotes to show it is passed unchanged.
            const QString help = dir.filePath("Yardım \"Son\".chm");
            // The topic is looked up by the object's class name, "QObject". The viewer gets one
            // argument, the file name followed by "::/" and the topic with its trailing backslash,
            // as the log checked below shows.
            QVERIFY(g.RunCHMFile(help, &topic, {"QObject=konu\\"}));
            QTRY_VERIFY(QFile::exists(log));
            QFile f(log);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(f.readAll()), "1\n" + help + "::/konu\\\n");
        }
        // A program with parameters is started.
        const QString marker = dir.filePath("ran.txt");
        writeScript(dir.filePath("run.sh"), "echo \"$1\" > \"$2\"\n");
        // The quoted parameters are split as a shell would split them: "a b" becomes the first
        // argument and the marker path the second.
        QVERIFY(g.ShellExec(dir.filePath("run.sh"), QStringLiteral("\"a b\" \"%1\"").arg(marker)));
        // The program starts without waiting, so the check is retried until the marker holds
        // output.
        QTRY_VERIFY(QFile::exists(marker) && QFileInfo(marker).size() > 0);
        QFile f(marker);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a b\n"));
    }

    void spool()
    {
        const QString job = dir.filePath("job.prn");
        writeBytes(job, "PRINT");
        const QString log = dir.filePath("spooled.txt");
        // The fake spooler logs its argument count and its second and third arguments.
        writeScript(dir.filePath("lp"), QStringLiteral("echo \"$#|$2|$3\" > \"%1\"\n").arg(log).toLocal8Bit());
        kv::machine::setSpoolProgram(dir.filePath("lp"));
        // Success returns 0. Three arguments are passed: the printer name, quotes and all, as the
        // second and the job file as the third.
        QCOMPARE(g.SpoolFile(job, "Muhasebe \"A\""), 0);
        QCOMPARE(QString::fromUtf8(readFile(log)), QString("3|Muhasebe \"A\"|%1\n").arg(job));
        // A relative name that begins with "-" reaches the spooler as a file, not an option.
        writeBytes(dir.filePath("-n 5.prn"), "PRINT");
        const QString cwd = QDir::currentPath();
        // The working directory is changed so the relative name resolves. It is restored right
        // after the call, before any check can return early.
        QDir::setCurrent(dir.path());
        const int spooled = g.SpoolFile("-n 5.prn", "-P");
        QDir::setCurrent(cwd);
        QCOMPARE(spooled, 0);
        // The relative name reaches the spooler as an absolute path, while "-P" stays the printer
        // argument.
        QCOMPARE(QString::fromUtf8(readFile(log)), QString("3|-P|%1\n").arg(dir.filePath("-n 5.prn")));
        // A missing job file returns 2, and a spooler that exits with a failure returns 1.
        QCOMPARE(g.SpoolFile(dir.filePath("missing.prn"), "P"), 2);
        writeScript(dir.filePath("lp"), "exit 1\n");
        QCOMPARE(g.SpoolFile(job, "P"), 1);
    }

    void fileHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::newRow("utf-8") << QByteArray("\xEF\xBB\xBFx") << 1;
        // The length argument keeps the embedded zero byte, which the plain char* constructor
        // would stop at.
        QTest::newRow("utf-16 le") << QByteArray("\xFF\xFEx\0", 4) << 3;
        QTest::newRow("utf-16 be") << QByteArray("\xFE\xFF\0x", 4) << 2;
        QTest::newRow("plain") << QByteArray("abc") << 4;
        // A cut-off UTF-8 mark counts as plain text, like an empty file.
        QTest::newRow("short") << QByteArray("\xEF\xBB") << 4;
        QTest::newRow("empty") << QByteArray() << 4;
    }
    void fileHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        const QString path = dir.filePath("head.txt");
        writeBytes(path, bytes);
        QCOMPARE(g.GetFileHeader(path), code);
        // A missing file throws EKvFileError instead of returning a code.
        QVERIFY_THROWS_EXCEPTION(EKvFileError, g.GetFileHeader(dir.filePath("absent")));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        // Extensions match regardless of case. Only jpg, jpeg, bmp, gif and wmf count; a bare
        // "jpg" has no extension.
        QTest::newRow("JPG") << "a/photo.JPG" << true;
        QTest::newRow("jpeg") << "x.jpeg" << true;
        QTest::newRow("bmp") << "x.bmp" << true;
        QTest::newRow("gif") << "x.gif" << true;
        QTest::newRow("wmf") << "x.wmf" << true;
        QTest::newRow("png") << "x.png" << false;
        QTest::newRow("ico") << "x.ico" << false;
        QTest::newRow("none") << "jpg" << false;
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(g.FileIsPicture(name), picture);
    }

    void textFiles()
    {
        const QString path = dir.filePath("values.txt");
        // Both "\n" and "\r" become CRLF, and the last line gets one too. The Turkish letters Ş
        // and İ are written as one byte each, as the expected bytes show.
        g.StringSaveToFile("A=1\nŞehir=İzmir\rC=3", path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("A=1\r\n\xDE" "ehir=\xDDzmir\r\nC=3\r\n"));
        // The key "şehir" finds "Şehir", so keys match regardless of case under Turkish casing.
        QCOMPARE(g.FileLoadToString(path, "şehir"), QString("İzmir"));
        QCOMPARE(g.FileLoadToString(path, "D"), QString());
        // A directory path gives an empty value, just like a missing key.
        QCOMPARE(g.FileLoadToString(dir.path(), "A"), QString());
    }

    void delays()
    {
        int delivered = 0;
        // A zero-delay timer is queued and fires only once events are processed.
        QTimer::singleShot(0, this, [&] { ++delivered; });
        // KvDelay(0) returns without processing events, so the timer has not fired.
        g.KvDelay(0);
        QCOMPARE(delivered, 0);
        // A 20 ms delay processes events, so the queued timer fires exactly once.
        g.KvDelay(20);
        QCOMPARE(delivered, 1);
    }

    void dateTimes()
    {
        // The whole part of the value is the day and the fraction the time of day: 18.5 / 24 ≈
        // 0.770833.
        const double value = 41334 + 18.5 / 24; // 1 March 2013 18:30
        QCOMPARE(g.GetDate(value), 41334.0);
        QVERIFY(qAbs(g.GetTime(value) - 18.5 / 24) < 1e-9);
        // GetLastTime, scaled to milliseconds, is 86 399 059 ms, that is 23:59:59.059.
        const double last = g.GetLastTime() * 86400000.0;
        QVERIFY(qAbs(last - (86399000.0 + 59)) < 1e-3);
    }
};

QTEST_MAIN(TestLibMachine)
#include "tst_KvGenelMachine.moc"
