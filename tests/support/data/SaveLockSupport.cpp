/*
 * Holds a file's save lock from this process while a save runs, expects an EKvFileError naming the
 * file and "another program", then checks that the file's bytes are unchanged.
 */
#include "SaveLockSupport.h"

#include "FileLock.h"
#include "KvErrors.h"
#include "KvSettingsFile.h"
#include "TestSupport.h"

#include <QScopeGuard>
#include <QTest>

namespace kvtest {

void expectSaveRefusedWhileLocked(const QString &path, const std::function<void()> &save)
{
    const QByteArray before = readFile(path);
    const std::chrono::milliseconds wait = kv::settings::saveLockWait();
    // A short wait makes the refused save fail fast; the guard restores the earlier wait on every
    // return, QFAIL's included.
    kv::settings::setSaveLockWait(std::chrono::milliseconds(100));
    const auto restoreWait = qScopeGuard([wait] { kv::settings::setSaveLockWait(wait); });
    kv::FileLock otherProgram(path);
    // Taking the lock with no wait must succeed, or the test cannot stand in for the other
    // program.
    QCOMPARE(otherProgram.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
    try {
        save();
        QFAIL("saved over a file another program was saving");
    } catch (const EKvFileError &e) {
        QVERIFY2(e.Message().contains(path) && e.Message().contains(QStringLiteral("another program")),
                 qPrintable(e.Message()));
    }
    QCOMPARE(readFile(path), before);
}

} // namespace kvtest
