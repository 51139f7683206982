#include "FileLock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace kv {

FileLock::FileLock(const QString &fileName) : m_lock(lockFileName(fileName)) {}

FileLock::~FileLock() = default; // QLockFile releases a lock it holds

QString FileLock::lockFileName(const QString &fileName) { return fileName + QStringLiteral(".lock"); }

namespace {

// How old a lock file that nobody holds must be before it counts as left behind. A live maker
// takes its lock (flock) right after creating the file and then writes its name into it: only a
// maker stalled between those two calls for this long could be taken for a dead one.
constexpr qint64 leftBehindAgeMs = 1000;

struct LockFileState {
    bool exists = false;
    bool regular = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
};

// One look at what stands at the lock file's name (the name itself, never what a link points
// at). One call, so a lock file that another program makes or removes meanwhile is seen either
// whole or not at all, never as something that exists but is no file.
LockFileState stateOf(const QString &lockFile)
{
    LockFileState s;
    struct stat st;
    if (::lstat(QFile::encodeName(lockFile).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.regular = S_ISREG(st.st_mode);
    s.size = qint64(st.st_size);
    s.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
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

// How long ago the lock file was last changed (made, or given its owner's name), in ms; a
// time in the future counts as long ago, as no maker can have written it just now.
qint64 ageMs(const LockFileState &state)
{
    struct timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 nowNs = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return qAbs(nowNs - state.modifiedNs) / 1000000;
}

// A lock file that no process holds and that has not changed for a while: what a process that is
// gone left behind (or one that is just letting it go, which removes it a moment later).
bool leftBehind(const QString &lockFile, const LockFileState &state)
{
    return state.regular && ageMs(state) >= leftBehindAgeMs && !heldNow(lockFile);
}

// Whether the lock file names a process of this computer that still runs (a holder on a file
// system without flock holds no file lock, yet is there).
bool namesLiveOwner(const QLockFile &lock)
{
    qint64 pid = 0;
    QString host, app;
    if (!lock.getLockInfo(&pid, &host, &app) || pid <= 0 || host != QSysInfo::machineHostName())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

bool removeOwnerlessLock(QLockFile &lock)
{
    qint64 pid = 0;
    QString host, app;
    const QString lockFile = lock.fileName();
    if (lock.isLocked() || lock.getLockInfo(&pid, &host, &app) || !leftBehind(lockFile, stateOf(lockFile)))
        return false;
    return lock.removeStaleLockFile(); // takes the file's own lock first: never one a maker holds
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
        if (leftBehind(m_lock.fileName(), stateOf(m_lock.fileName())) && !namesLiveOwner(m_lock))
            return Result::NoLockFile;
        const qint64 left = deadline.remainingTime();
        if (left <= 0)
            return Result::Busy;
        QThread::msleep(unsigned(qMin(retryMs, left)));
    }
}

} // namespace kv
