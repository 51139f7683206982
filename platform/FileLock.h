#pragma once
// An advisory lock beside a file, for programs that read a file, change it and write it back:
// while one program holds the lock of a file, another that asks for it waits, so neither
// writes over what the other has just saved. The lock is the file "<file>.lock" (QLockFile),
// which names the process that holds it; a lock left behind by a process that is gone (one
// killed while it saved, say) is taken over at once, and so is a lock file that names no owner
// (its maker was killed before it wrote its name). Only programs that ask for the lock are
// held back: reading the file is never blocked.
#include <QLockFile>
#include <QString>

#include <chrono>

namespace kv {

class FileLock
{
public:
    enum class Result {
        Locked,     // this object holds the lock
        Busy,       // another process (or another FileLock) still held it after the wait
        NoLockFile, // no lock file can be made beside the file (its folder is missing or
                    // cannot be written, the disk is full, ...), or one that no process holds
                    // cannot be taken over (removed): nothing is held
        NotALockFile, // something that is no lock file (a folder, say) stands at the lock
                      // file's name and keeps it taken: nothing is held, and waiting won't help
    };

    // The lock of fileName; nothing is taken yet.
    explicit FileLock(const QString &fileName);
    // Releases the lock when this object holds it.
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // Takes the lock, waiting at most wait while another holder has it (Locked at once when
    // this object holds it already). Blocks the calling thread meanwhile (it asks again every
    // few milliseconds); a wait of zero asks once. A holder that has kept the lock for more
    // than 30 seconds counts as gone (QLockFile's stale time). A lock file without an owner's
    // name that nobody holds is taken over once it is a second old (younger, its maker may be
    // about to write its name).
    Result lock(std::chrono::milliseconds wait);
    bool isLocked() const { return m_lock.isLocked(); }
    void unlock() { m_lock.unlock(); }

    // The lock file of fileName: fileName + ".lock".
    static QString lockFileName(const QString &fileName);

private:
    QLockFile m_lock;
};

// Removes the file of lock (not held by this object) when it names no owner: empty, or cut
// short, as a process killed between making it and writing its name into it leaves it. QLockFile
// would wait its stale time for it (30 s; for ever with a stale time of 0). It is removed only
// when it is at least a second old and no process holds the lock on it (a maker holds it from
// right after making the file). Returns whether it was removed; the caller then tries the lock
// again.
bool removeOwnerlessLock(QLockFile &lock);

} // namespace kv
