// The lock file beside a settings file: waiting for its holder, the lock of a program that
// ended, and a folder that is not there.
#include "FileLock.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestFileLock : public QObject
{
    Q_OBJECT
private slots:
    void fileLockWaitsForItsHolder();
    void fileLockOfAGoneProcessIsTakenOver();
    void fileLockWithoutAFolder();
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

QTEST_MAIN(TestFileLock)
#include "tst_FileLock.moc"
