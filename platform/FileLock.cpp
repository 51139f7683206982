#include "FileLock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kv {

FileLock::FileLock(const QString &fileName) : m_lock(lockFileName(fileName)) {}

FileLock::~FileLock() = default; // QLockFile releases a lock it holds

QString FileLock::lockFileName(const QString &fileName) { return fileName + QStringLiteral(".lock"); }

namespace {

// How long a lock file without its owner's name is watched before it counts as left behind: a
// live holder writes its name into the file right after making it, well within this time.
constexpr unsigned long ownerlessGraceMs = 20;

struct LockFileState {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    QDateTime modified;
};

LockFileState stateOf(const QString &lockFile)
{
    const QFileInfo info(lockFile);
    LockFileState s;
    s.exists = info.exists() || info.isSymLink();
    s.regular = info.isFile() && !info.isSymLink();
    s.size = info.size();
    s.modified = info.lastModified();
    return s;
}

// Whether a process holds the lock file: QLockFile keeps a lock on the file itself (flock) for
// as long as it holds it. A file that cannot be looked at counts as held.
bool heldNow(const QString &lockFile)
{
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Held by nobody, now and a moment later (a live maker takes its lock right after making the file).
bool heldByNobody(const QString &lockFile)
{
    if (heldNow(lockFile))
        return false;
    QThread::msleep(ownerlessGraceMs);
    return !heldNow(lockFile);
}

} // namespace

bool removeOwnerlessLock(QLockFile &lock)
{
    qint64 pid = 0;
    QString host, app;
    const QString lockFile = lock.fileName();
    const LockFileState before = stateOf(lockFile);
    // A live maker holds its lock from right after making the file, before it writes its name.
    if (lock.isLocked() || !before.regular || lock.getLockInfo(&pid, &host, &app) || heldNow(lockFile))
        return false;
    QThread::msleep(ownerlessGraceMs);
    const LockFileState after = stateOf(lockFile);
    if (!after.regular || after.size != before.size || after.modified != before.modified
        || lock.getLockInfo(&pid, &host, &app))
        return false;
    return lock.removeStaleLockFile();
}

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
        const LockFileState state = stateOf(m_lock.fileName());
        if (state.exists && !state.regular)
            return Result::NotALockFile; // a folder (or the like) that no holder will let go
        if (removeOwnerlessLock(m_lock))
            continue;
        // Nobody holds it, yet it could not be taken over (it names no owner or a gone one, and
        // cannot be removed: its folder is read-only, say): no other program is saving, so
        // nothing is held and the save goes on, its own write saying what fails.
        if (heldByNobody(m_lock.fileName()))
            return Result::NoLockFile;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return Result::Busy;
        QThread::msleep(unsigned(qMin(retryMs, left)));
    }
}

} // namespace kv
