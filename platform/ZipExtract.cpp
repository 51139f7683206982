/*
 * Extracts chosen entries of a ZIP archive through libzip into one folder, each under its base
 * name only. extractMatching opens the archive and checks destDir, then walks the entries in index
 * order. Each entry is filtered by name, link type and pattern, and bounded by its declared size
 * and the free space. Its data then streams into a newly created file, which is removed on any
 * failure. Deleters release the archive and each entry handle on every return; Result's error and
 * flags describe the first failure.
 */
#include "ZipExtract.h"

#include "AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace kv::zip {

QString entryBaseName(const QString &entryName)
{
    // lastIndexOf gives -1 when neither separator occurs, so the whole name is kept.
    // "dir\\sub/a.dll" gives "a.dll"; "dir/" gives an empty name, which is skipped as a folder.
    const qsizetype cut = std::max(entryName.lastIndexOf(u'/'), entryName.lastIndexOf(u'\\'));
    return entryName.mid(cut + 1);
}

namespace {

struct ArchiveCloser {
    // zip_discard closes without writing anything back; the archive is only read.
    void operator()(zip_t *z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t *f) const { zip_fclose(f); }
};

bool isSymlinkEntry(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0)
        return false;
    // Unix external attributes hold st_mode in their upper 16 bits. Entries from other systems, or
    // whose attributes cannot be read, count as no link.
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

QString zipErrorText(zip_t *archive)
{
    return QString::fromLocal8Bit(zip_strerror(archive));
}

// Why an entry of the declared size may not be written into destDir, or an empty text.
QString sizeRefusal(const QString &name, zip_uint64_t declared, qint64 maxEntrySize)
{
    // A negative maxEntrySize is clamped to 0, so only empty entries pass. With a maximum of 100,
    // a declared size of 101 is refused.
    if (declared > zip_uint64_t(std::max<qint64>(maxEntrySize, 0)))
        return QStringLiteral("%1 declares %2 bytes, more than the %3 an entry may have")
            .arg(name).arg(declared).arg(maxEntrySize);
    return QString();
}

// Whether destDir's file system can take an entry of the declared size; when not, result says
// why, with the figures.
bool roomFor(const QString &name, zip_uint64_t declared, const QString &destDir, Result &result)
{
    QStorageInfo storage(destDir);
    const qint64 available = storage.isValid() ? storage.bytesAvailable() : -1;
    // Unknown free space does not block the entry. Otherwise the entry must fit in what exceeds
    // the reserve: with 100 MiB free and 64 MiB reserved, it may have at most 36 MiB. The
    // available >= reserve test comes first so the unsigned subtraction cannot wrap.
    if (available < 0 || (available >= kFreeSpaceReserve && declared <= zip_uint64_t(available - kFreeSpaceReserve)))
        return true;
    result.error = QStringLiteral("%1 (%2 needs %3 bytes; %4 has %5 bytes free, of which %6 must stay free)")
                       .arg(qt_error_string(ENOSPC), name)
                       .arg(declared)
                       .arg(destDir)
                       .arg(available)
                       .arg(kFreeSpaceReserve);
    result.writeFailed = true;
    result.roomEntry = name;
    result.roomNeeded = qint64(declared);
    result.roomAvailable = available;
    return false;
}

} // namespace

Result extractMatching(const QString &zipPath, const QString &destDir, const QStringList &patterns,
                       qint64 maxEntrySize)
{
    Result result;
    int errorCode = 0;
    // The archive is opened read-only; the path is in the file system's encoding.
    std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &errorCode));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        result.error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return result;
    }
    const QFileInfo dest(destDir);
    // A link is refused even when it points to a folder.
    if (!dest.isDir() || dest.isSymLink()) {
        result.error = QStringLiteral("%1 is not a folder").arg(destDir);
        return result;
    }

    QList<QRegularExpression> matchers;
    for (const QString &p : patterns)
        matchers << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p, QRegularExpression::UnanchoredWildcardConversion).prepend(u'^').append(u'$'),
                                       QRegularExpression::CaseInsensitiveOption);

    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // ZIP_FL_ENC_GUESS returns names converted to UTF-8, which fromUtf8 expects.
        const char *rawName = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!rawName) {
            result.error = zipErrorText(archive.get());
            return result;
        }
        const QString base = entryBaseName(QString::fromUtf8(rawName));
        if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
            continue; // folders and names that are no file
        if (isSymlinkEntry(archive.get(), zip_uint64_t(i)))
            continue;
        const bool wanted = std::any_of(matchers.cbegin(), matchers.cend(),
                                        [&](const QRegularExpression &m) { return m.match(base).hasMatch(); });
        if (!wanted)
            continue;
        const QString target = QDir(destDir).filePath(base);
        // The first entry with a given target path wins; later ones are skipped without error.
        if (result.extracted.contains(target))
            continue;
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            result.error = QStringLiteral("%1: the entry's size cannot be read").arg(base);
            return result;
        }
        // Size and room are judged from the declared size before anything is written; the data
        // itself is checked against it while reading.
        const zip_uint64_t declared = stat.size;
        result.error = sizeRefusal(base, declared, maxEntrySize);
        if (!result.error.isEmpty())
            return result;
        if (!roomFor(base, declared, destDir, result))
            return result;

        const QFileInfo targetInfo(target);
        // Removing first makes the NewOnly open below fail rather than follow a link that appears
        // afterwards.
        if (targetInfo.isSymLink() || targetInfo.exists())
            QFile::remove(target); // never write through a link that is already there

        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!entry) {
            result.error = zipErrorText(archive.get());
            return result;
        }
        QFile out(target);
        errno = 0;
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            result.error = writeFailureReason(out, errno);
            result.writeFailed = true;
            return result;
        }
        QByteArray buffer(256 * 1024, Qt::Uninitialized);
        zip_uint64_t written = 0;
        for (;;) {
            // One byte past the declared size is enough to tell that the data is longer.
            const zip_uint64_t chunk = std::min<zip_uint64_t>(zip_uint64_t(buffer.size()), declared - written + 1);
            const zip_int64_t n = zip_fread(entry.get(), buffer.data(), chunk);
            if (n < 0) {
                result.error = QString::fromLocal8Bit(zip_file_strerror(entry.get()));
                out.remove();
                return result;
            }
            // No data before the declared size is reached means the entry is short.
            if (n == 0 && written != declared) {
                result.error = QStringLiteral("%1 ends after %2 of the %3 bytes it declares").arg(base).arg(written).arg(declared);
                out.remove();
                return result;
            }
            if (n == 0)
                break;
            // Nothing beyond the declared size is written.
            if (zip_uint64_t(n) > declared - written) {
                result.error = QStringLiteral("%1 holds more than the %2 bytes it declares").arg(base).arg(declared);
                out.remove();
                return result;
            }
            written += zip_uint64_t(n);
            // The reason for a failed write is left in result.error.
            if (!writeAll(out, buffer.constData(), n, &result.error)) {
                result.writeFailed = true;
                out.remove();
                return result;
            }
        }
        // The last bytes reach the disk only now: a disk that refuses them fails the entry,
        // rather than leaving a short file counted as extracted.
        const bool flushed = flushAll(out, &result.error);
        out.close();
        if (!flushed || out.error() != QFileDevice::NoError) {
            // When flushing succeeded but closing reported an error, the reason comes from the
            // file; otherwise flushAll's text stays.
            if (flushed)
                result.error = writeFailureReason(out, 0);
            result.writeFailed = true;
            out.remove();
            return result;
        }
        // Only files fully written and flushed are listed.
        result.extracted << target;
    }
    // Reached only when every entry passed; an archive with no matching entries succeeds with an
    // empty list.
    result.ok = true;
    return result;
}

} // namespace kv::zip
