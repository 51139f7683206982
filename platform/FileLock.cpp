#include "FileLock.h"

#include <QDeadlineTimer>
#include <QThread>

namespace kv {

FileLock::FileLock(const QString &fileName) : m_lock(lockFileName(fileName)) {}

FileLock::~FileLock() = default; // QLockFile releases a lock it holds

QString FileLock::lockFileName(const QString &fileName) { return fileName + QStringLiteral(".lock"); }

FileLock::Result FileLock::lock(std::chrono::milliseconds wait)
{
    // QLockFile's own wait sleeps ever longer between its tries (up to seconds); asking again
    // every few milliseconds takes a lock soon after its holder lets it go.
    constexpr qint64 retryMs = 5;
    if (m_lock.isLocked())
        return Result::Locked;
    const QDeadlineTimer deadline(qint64(wait.count()));
    for (;;) {
        if (m_lock.tryLock(0)) // a lock whose holder is gone is removed here first
            return Result::Locked;
        if (m_lock.error() != QLockFile::LockFailedError)
            return Result::NoLockFile;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return Result::Busy;
        QThread::msleep(unsigned(qMin(retryMs, left)));
    }
}

} // namespace kv
