// Files replaced in one step, written at once or piece by piece, on a disk that refuses the
// data, and the message that names a file not written.
#include "AtomicFile.h"
#include "TestSupport.h"
#include "WriteBlock.h"

#include <QDir>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <sys/xattr.h>

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    void atomicWritesFailingAtTheDiskKeepOldFile_data();
    void atomicWritesFailingAtTheDiskKeepOldFile();
    void pendingFileReplacesOnlyWhenComplete();
    void pendingFileRemovesLeftoversOfKilledRuns_data();
    void pendingFileRemovesLeftoversOfKilledRuns();
    void atomicWriteRemovesItsOwnLeftovers();
};

void TestAtomicFile::atomicWritesFailingAtTheDiskKeepOldFile_data() { fullDiskRows(); }

// Both ways of replacing a file in one step: a write refused at the disk leaves the old file
// and no work file, and gives the system's reason.
void TestAtomicFile::atomicWritesFailingAtTheDiskKeepOldFile()
{
    QFETCH(qint64, allowed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    const QByteArray contents(100000, 'n');
    writeFile(target, "old");
    writeFile(source, contents);

    QString error;
    QVERIFY(kv::writeFileAtomic(target, "new", &error));
    QCOMPARE(readFile(target), QByteArray("new"));
    QVERIFY(kv::copyFileAtomic(source, target, &error));
    QCOMPARE(readFile(target).size(), 100000);
    writeFile(target, "old");

    QString writeError, copyError;
    bool written = true, copied = true;
    {
        const NoFileGrowth refused(allowed);
        QVERIFY(refused.active);
        written = kv::writeFileAtomic(target, contents, &writeError);
        copied = kv::copyFileAtomic(source, target, &copyError);
    }
    QVERIFY(!written);
    QVERIFY(!copied);
    QCOMPARE(writeError, qt_error_string(EFBIG));
    QCOMPARE(copyError, qt_error_string(EFBIG));
    QCOMPARE(readFile(target), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"source.bin", "target.bin"}));

    QVERIFY(!kv::copyFileAtomic(dir.filePath(QStringLiteral("missing.bin")), target, &error));
    QCOMPARE(readFile(target), QByteArray("old"));

    // The library's message names the file and gives the reason.
    QCOMPARE(kv::fileNotWrittenText(target, writeError),
             QStringLiteral("The file \"%1\" could not be written: %2").arg(target, qt_error_string(EFBIG)));
    QCOMPARE(kv::reasonFileNotWritten(kv::fileNotWrittenText(target, writeError), target), writeError);
}

// A file written piece by piece replaces its target only when complete: until then, and when
// the disk refuses it, an earlier file there stays; no work file is left either way.
void TestAtomicFile::pendingFileReplacesOnlyWhenComplete()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Prog A 7.01.03.zip"));
    writeFile(target, "earlier");
    const QByteArray body(100000, 'b');
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); };

    {
        kv::PendingFile dropped(target);
        QVERIFY(dropped.open());
        QVERIFY(dropped.device()->write(body) == body.size());
        QCOMPARE(readFile(target), QByteArray("earlier"));
    }
    QCOMPARE(files(), QStringList{"Prog A 7.01.03.zip"});

    for (const qint64 allowed : {qint64(0), qint64(4096)}) {
        kv::PendingFile refused(target);
        QVERIFY(refused.open());
        QString error;
        {
            const NoFileGrowth full(allowed);
            QVERIFY(full.active);
            refused.device()->write(body);
            QVERIFY(!refused.commit(&error));
        }
        QCOMPARE(error, qt_error_string(EFBIG));
        QCOMPARE(readFile(target), QByteArray("earlier"));
        QCOMPARE(files(), QStringList{"Prog A 7.01.03.zip"});
    }

    kv::PendingFile complete(target);
    QVERIFY(complete.open());
    complete.device()->write(body);
    QVERIFY(complete.commit());
    QCOMPARE(readFile(target), body);
    QCOMPARE(files(), QStringList{"Prog A 7.01.03.zip"});

    // A link at the target is replaced, never written through.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    writeFile(elsewhere, "keep");
    QFile::remove(target);
    QVERIFY(QFile::link(elsewhere, target));
    kv::PendingFile overLink(target);
    QVERIFY(overLink.open());
    overLink.device()->write("new");
    QVERIFY(overLink.commit());
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(readFile(target), QByteArray("new"));
    QCOMPARE(readFile(elsewhere), QByteArray("keep"));

    // A folder at the target: the move fails, the folder stays and the work file goes.
    const QString folder = dir.filePath(QStringLiteral("folder.zip"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    kv::PendingFile overFolder(folder);
    QVERIFY(overFolder.open());
    overFolder.device()->write("x");
    QString error;
    QVERIFY(!overFolder.commit(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    QCOMPARE(files(), (QStringList{"elsewhere.txt", "Prog A 7.01.03.zip"}));

    // A folder that cannot take a new file: nothing to write to, and the reason.
    kv::PendingFile nowhere(dir.filePath(QStringLiteral("missing/a.zip")));
    QVERIFY(!nowhere.open(&error));
    QCOMPARE(error, qt_error_string(ENOENT));
    QVERIFY(!nowhere.device());
}

// The temporary files of downloads killed with kill -9 are removed when the same target is
// written again: only names of their own pattern, only those no live process holds, only those
// that stood still for a while; everything else beside them stays.
void TestAtomicFile::pendingFileRemovesLeftoversOfKilledRuns_data()
{
    QTest::addColumn<bool>("wholeFolder");
    // The next download of the same file, and a sweep for every version of a program's package.
    QTest::newRow("next write of the target") << false;
    QTest::newRow("targets matching in the folder") << true;
}

void TestAtomicFile::pendingFileRemovesLeftoversOfKilledRuns()
{
    QFETCH(bool, wholeFolder);
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    if (flock.isEmpty())
        QSKIP("flock (util-linux) is needed to hold a file's lock from another process");
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("Prog A 7.01.03.zip"));
    writeFile(target, "earlier");
    const auto put = [&](const QString &name, bool aged) {
        const QString path = dir.filePath(name);
        writeFile(path, "part of a download");
        if (aged)
            QVERIFY(ageFile(path, 60));
    };
    // A writer that holds its file's lock, and one killed while it held it.
    const auto holder = [&](QProcess &p, const QString &name) {
        // -o: flock itself is the only holder, so killing it lets the lock go
        p.start(flock, {QStringLiteral("-n"), QStringLiteral("-o"), dir.filePath(name), QStringLiteral("sleep"),
                        QStringLiteral("5")});
        QVERIFY(p.waitForStarted());
        QTest::qWait(200);
    };
    put(QStringLiteral("Prog A 7.01.03.zip.0123abcd.part"), true); // left by a killed run
    put(QStringLiteral("Prog A 7.01.03.zip.89abcdef.part"), true);
    QProcess killed;
    holder(killed, QStringLiteral("Prog A 7.01.03.zip.89abcdef.part"));
    killed.kill();
    QVERIFY(killed.waitForFinished());
    put(QStringLiteral("Prog A 7.01.03.zip.fedcba98.part"), true); // a live writer's, stalled
    QProcess live;
    holder(live, QStringLiteral("Prog A 7.01.03.zip.fedcba98.part"));
    put(QStringLiteral("Prog A 7.01.03.zip.00000001.part"), false); // written just now
    // Left by a killed download of the earlier version, whose name the next one does not share.
    const QString earlierVersion = QStringLiteral("Prog A 7.01.02.zip.4567cdef.part");
    put(earlierVersion, true);
    const QStringList others{QStringLiteral("Prog A 7.01.03.zip.backup.part"),
                             QStringLiteral("Prog A 7.01.03.zip.0123ABCD.part"),
                             QStringLiteral("Prog A 7.01.03.zip.0123abcd.part.keep"),
                             QStringLiteral("Prog B 1.0.zip.0123abcd.part"), QStringLiteral("0123abcd.part")};
    for (const QString &name : others)
        put(name, true);

    kv::PendingFile next(target);
    if (wholeFolder)
        kv::PendingFile::removeLeftovers(dir.path(), QRegularExpression(QStringLiteral("Prog A .*\\.zip")));
    else
        QVERIFY(next.open());
    live.kill();
    live.waitForFinished();
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
    if (!wholeFolder)
        left.removeOne(QFileInfo(next.device()->fileName()).fileName());
    QStringList expected = others;
    if (!wholeFolder)
        expected << earlierVersion;
    expected << QStringLiteral("Prog A 7.01.03.zip") << QStringLiteral("Prog A 7.01.03.zip.fedcba98.part")
             << QStringLiteral("Prog A 7.01.03.zip.00000001.part");
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

// Where the file system makes no unnamed files, a save killed while it wrote leaves
// "<file>.XXXXXX" beside the file. The next save of that file removes those that carry the
// library's mark and that no live process holds; a user's file of such a name stays.
void TestAtomicFile::atomicWriteRemovesItsOwnLeftovers()
{
    const QString flock = QStandardPaths::findExecutable(QStringLiteral("flock"));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("FilterSort.Ini"));
    writeFile(target, "earlier");
    const auto put = [&](const QString &name, bool marked) {
        const QString path = dir.filePath(name);
        writeFile(path, "part of a save");
        if (marked && ::setxattr(QFile::encodeName(path).constData(), "user.korvantu.pending", "1", 1, 0) != 0)
            QSKIP("this file system keeps no extended attributes");
    };
    put(QStringLiteral("FilterSort.Ini.Ab3dE9"), true); // left by a killed save
    put(QStringLiteral("FilterSort.Ini.backup"), false); // the user's
    put(QStringLiteral("FilterSort.Ini.q8Rt2w"), true);  // a live save's
    put(QStringLiteral("Other.Ini.Ab3dE9"), true);      // another file's
    QProcess live;
    if (!flock.isEmpty()) {
        live.start(flock, {QStringLiteral("-n"), QStringLiteral("-o"), dir.filePath(QStringLiteral("FilterSort.Ini.q8Rt2w")),
                           QStringLiteral("sleep"), QStringLiteral("5")});
        QVERIFY(live.waitForStarted());
        QTest::qWait(200);
    }

    QVERIFY(kv::writeFileAtomic(target, "new"));
    live.kill();
    live.waitForFinished();
    QCOMPARE(readFile(target), QByteArray("new"));
    QVERIFY(::getxattr(QFile::encodeName(target).constData(), "user.korvantu.pending", nullptr, 0) < 0);
    QStringList expected{QStringLiteral("FilterSort.Ini"), QStringLiteral("FilterSort.Ini.backup"),
                         QStringLiteral("Other.Ini.Ab3dE9")};
    if (!flock.isEmpty())
        expected << QStringLiteral("FilterSort.Ini.q8Rt2w");
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), expected);
}

QTEST_MAIN(TestAtomicFile)
#include "tst_AtomicFile.moc"
