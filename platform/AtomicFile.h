#pragma once
// Replacing a file in one step: the new contents go to a temporary file beside it, which takes
// the file's place only when every byte reached the disk. Any failure (a folder that cannot be
// written, a full disk seen at the flush, a source that cannot be read) leaves the old file as
// it was and removes the temporary one.
//
// The temporary file is named "<file>.XXXXXX" where the file system cannot make an unnamed one;
// it carries a mark of its own (the extended attribute "user.korvantu.pending") and a lock while
// it is written. One that a killed process left (marked, its lock held by nobody) is removed
// by the next write of the same file; files without the mark (a user's "settings.ini.backup")
// are never touched.
//
// The reasons given on failure are the system's (such as "No space left on device"), never
// empty: Qt leaves its own reason empty when the disk takes only part of a write, so the error
// code of the failed call is read as well.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class QRegularExpression;

namespace kv {

// Writes bytes as the whole of fileName. Returns false on failure, with the reason in error
// (the caller's; may be null).
bool writeFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

// Replaces target with a copy of source, read in blocks, with the source's permissions.
// Returns false on failure, with the reason in error (may be null).
bool copyFileAtomic(const QString &source, const QString &target, QString *error = nullptr);

// Moves source over target in one step: whatever stood at target (a file, or a link, never
// what the link points at) is replaced. Both must be in one file system (the same folder, as a
// temporary file beside its target is). Returns false on failure (target a folder, say), with
// the reason in error (may be null); source and target then stay as they were.
bool replaceFile(const QString &source, const QString &target, QString *error = nullptr);

// A file written piece by piece under a fresh name beside its target (the target's name with a
// random part and ".part" added), which takes the target's place only when commit() succeeds:
// until then, and when the object goes without a commit, whatever stood at the target stays as
// it was and the temporary file is removed. A link at the target is replaced, never written
// through (QSaveFile would follow it). For writers that stream, such as downloads.
// The temporary file is locked while it is written; a process killed meanwhile leaves it behind,
// and the next open() for the same target removes such leftovers (see removeLeftovers).
class PendingFile
{
public:
    explicit PendingFile(const QString &target);
    ~PendingFile();
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;

    // Creates the temporary file. False when it cannot be created, with the reason in error
    // (may be null).
    bool open(QString *error = nullptr);
    // The open temporary file to write to, owned by this object; null when it is not open.
    QFile *device();
    QString target() const { return m_target; }
    // Pushes the data to the disk, closes the file and moves it over the target. False when the
    // disk refused any of the data (also a write the caller did not check) or the move failed,
    // with the reason in error (may be null); the temporary file is then removed and the target
    // stays as it was.
    bool commit(QString *error = nullptr);

    // Removes what earlier runs killed while writing left beside target: files named as this
    // class names its temporary files for target (target, ".", 8 hex digits, ".part"), plain
    // files unchanged for 2 seconds that no live process holds the lock of. Nothing else.
    static void removeLeftovers(const QString &target);
    // The same for every target in folder whose whole name matches targets (such as the
    // earlier versions' names of a download that is named after its version): only files
    // named as this class names its temporary files for such a target, unheld and unchanged
    // for 2 seconds. Nothing when targets is not a valid expression.
    static void removeLeftovers(const QString &folder, const QRegularExpression &targets);

private:
    class Device;
    void discard();

    QString m_target;
    std::unique_ptr<Device> m_file;
};

// Why writing to file failed, in the system's words, never empty: the file's own reason when
// Qt gives one; else the text of systemError, the error code (errno) read right after the
// failed call; else a full disk when the file system of the file's folder has no room left.
QString writeFailureReason(const QFileDevice &file, int systemError);

// Writes bytes to file (open for writing) and, with flush, pushes them to the disk. Returns
// false when the file did not take them all, with the reason (writeFailureReason) in error
// (may be null).
bool writeAll(QFileDevice &file, const char *data, qint64 size, QString *error);
bool flushAll(QFileDevice &file, QString *error);

// The library's message for a file that could not be written: the file's full name (so its
// folder) and the reason, as "The file "/app/settings.ini" could not be written: No space left
// on device".
QString fileNotWrittenText(const QString &fileName, const QString &reason);
// The reason in a message made by fileNotWrittenText for fileName; any other message whole.
QString reasonFileNotWritten(const QString &message, const QString &fileName);

} // namespace kv
