#pragma once
// Extraction of chosen entries from a ZIP package, without the entries' folder names.
#include <QtGlobal>
#include <QString>
#include <QStringList>

namespace kv::zip {

struct Result {
    bool ok = false;
    QString error;
    // The failure was destDir's, not the package's: an entry could not be written there (a full
    // disk, or one without room for it); error then gives the system's reason.
    bool writeFailed = false;
    // When an entry was refused for want of room (writeFailed): its base name, the bytes it
    // needs and the free space destDir's file system had, as the system counts it (of which
    // kFreeSpaceReserve must stay free); otherwise empty and -1.
    QString roomEntry;
    qint64 roomNeeded = -1;
    qint64 roomAvailable = -1;
    QStringList extracted; // full paths of the files written
};

// The largest entry extracted: 2 GiB, far above any setup of the suite, so that a small
// archive cannot fill the disk with one entry.
constexpr qint64 kMaxEntrySize = qint64(2) * 1024 * 1024 * 1024;
// Free space that must stay on destDir's file system after an entry is written.
constexpr qint64 kFreeSpaceReserve = qint64(64) * 1024 * 1024;

// Extracts every file entry whose base name matches one of the wildcard patterns (compared
// without regard to case, as on Windows) into destDir. Only an entry's base name counts,
// with both "/" and "\" as separators, so nothing can be written outside destDir; symbolic
// link entries are skipped; when two entries share a base name the first one is kept.
// Sizes are bounded before anything is written: an entry that declares more than maxEntrySize
// bytes fails the extraction; so does an entry whose data turns out longer than it declared
// (writing stops at the declared size). An entry that destDir's file system cannot take while
// keeping kFreeSpaceReserve free, or one that cannot be written there, fails it with
// writeFailed. A failure (ok false, error set) removes the file being written; files of entries
// extracted before it stay and are listed in extracted.
Result extractMatching(const QString &zipPath, const QString &destDir, const QStringList &patterns,
                       qint64 maxEntrySize = kMaxEntrySize);

// The base name of an entry name, with "/" and "\" both taken as separators.
QString entryBaseName(const QString &entryName);

} // namespace kv::zip
