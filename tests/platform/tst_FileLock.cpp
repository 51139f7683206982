// The lock file beside a settings file: waiting for its holder, the lock of a program that
// ended or was killed before it wrote its name, a folder that is not there and one that stands
// at the lock's name.
#include "FileLock.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void fileLockWaitsForItsHolder();
    void fileLockOfAGoneProcessIsTakenOver();
    void fileLockWithoutAFolder();
    void fileLockWithoutAnOwnerIsTakenOver_data();
    void fileLockWithoutAnOwnerIsTakenOver();
    void aFreshLockWithoutAnOwnerIsLeftToItsMaker();
    void folderAtTheLockSaysSo();
    void aLockNobodyHoldsThatCannotGoHoldsNothingUp();
};

// A second holder waits for the first and gets the lock once it is let go; the lock file is
// gone when nobody holds it.
void TestFileLock::fileLockWaitsForItsHolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    kv::FileLock first(path);
    QCOMPARE(first.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
    QCOMPARE(first.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked); // held already
    kv::FileLock second(path);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(second.lock(std::chrono::milliseconds(100)), kv::FileLock::Result::Busy);
    QVERIFY(waited.elapsed() >= 100);
    QVERIFY(!second.isLocked());
    first.unlock();
    QCOMPARE(second.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
    second.unlock();
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
}

// The lock of a program that ended without letting it go (killed, say) is taken at once.
void TestFileLock::fileLockOfAGoneProcessIsTakenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString lockFile = kv::FileLock::lockFileName(path);
    QByteArray lock;
    {
        QLockFile own(lockFile);
        QVERIFY(own.tryLock(0));
        lock = readFile(lockFile);
    }
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    QVERIFY(writeFile(lockFile, QByteArray::number(pid) + lock.mid(lock.indexOf('\n'))));
    kv::FileLock taker(path);
    QCOMPARE(taker.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
}

void TestFileLock::fileLockWithoutAFolder()
{
    QTemporaryDir dir;
    kv::FileLock lock(dir.filePath(QStringLiteral("missing/settings.ini")));
    QCOMPARE(lock.lock(std::chrono::milliseconds(100)), kv::FileLock::Result::NoLockFile);
    QVERIFY(!lock.isLocked());
}

void TestFileLock::fileLockWithoutAnOwnerIsTakenOver_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a line end only") << QByteArray("\n");
    QTest::newRow("no number where the owner belongs") << QByteArray("kelp");
}

// A saver killed after it made the lock file but before it wrote its name into it leaves a
// lock that no process holds: it is taken over at once, not after QLockFile's 30 seconds.
void TestFileLock::fileLockWithoutAnOwnerIsTakenOver()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(kv::FileLock::lockFileName(path), contents));
    QVERIFY(ageFile(kv::FileLock::lockFileName(path), 5));
    kv::FileLock taker(path);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(taker.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
    QVERIFY(waited.elapsed() < 1000);
    // and the lock is real: another holder waits for it
    kv::FileLock second(path);
    QCOMPARE(second.lock(std::chrono::milliseconds(50)), kv::FileLock::Result::Busy);
}

// A lock file just made that names no owner yet may be a live maker's, about to take its lock
// and write its name: it is not taken over at once, only once it has stayed so for a second.
void TestFileLock::aFreshLockWithoutAnOwnerIsLeftToItsMaker()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QVERIFY(writeFile(kv::FileLock::lockFileName(path), QByteArray()));
    kv::FileLock taker(path);
    QCOMPARE(taker.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Busy);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(taker.lock(std::chrono::milliseconds(3000)), kv::FileLock::Result::Locked);
    QVERIFY(waited.elapsed() < 2000);
}

// A folder at the lock file's name is no lock anyone will let go: at once, a result of its own.
void TestFileLock::folderAtTheLockSaysSo()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QVERIFY(QDir().mkpath(kv::FileLock::lockFileName(path)));
    kv::FileLock lock(path);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(lock.lock(std::chrono::milliseconds(2000)), kv::FileLock::Result::NotALockFile);
    QVERIFY(waited.elapsed() < 1000);
    QVERIFY(!lock.isLocked());
    QVERIFY(QFileInfo(kv::FileLock::lockFileName(path)).isDir());
}

// A lock file that no process holds but that cannot be removed (here made immutable; a
// read-only folder does the same for other users) holds no save up as if another program were
// saving: nothing is held, at once, and the save's own write says what fails.
void TestFileLock::aLockNobodyHoldsThatCannotGoHoldsNothingUp()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString lockFile = kv::FileLock::lockFileName(path);
    QVERIFY(writeFile(lockFile, QByteArray()));
    QVERIFY(ageFile(lockFile, 5));
    const QString chattr = QStandardPaths::findExecutable(QStringLiteral("chattr"));
    if (chattr.isEmpty() || QProcess::execute(chattr, {QStringLiteral("+i"), lockFile}) != 0)
        QSKIP("no file can be made immutable here");
    const auto mutableAgain = qScopeGuard([&] { QProcess::execute(chattr, {QStringLiteral("-i"), lockFile}); });
    kv::FileLock lock(path);
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(lock.lock(std::chrono::milliseconds(2000)), kv::FileLock::Result::NoLockFile);
    QVERIFY(waited.elapsed() < 1000);
    QVERIFY(!lock.isLocked());
}

QTEST_MAIN(TestFileLock)
#include "tst_FileLock.moc"
