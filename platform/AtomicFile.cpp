#include "AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kv {

namespace {

void setError(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
}

// QSaveFile writes into a temporary file beside the target, named "<target>.XXXXXX" where the
// file system cannot make an unnamed one; a process killed meanwhile leaves it there. A user's
// "settings.ini.backup" has a name of that form too, so ours carry a mark of their own (an
// extended attribute) and a lock while they are written: a file with the mark whose lock no
// live process holds is a leftover, and the next write of the same target removes it.
const char kPendingMark[] = "user.korvantu.pending";

void markPending(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return;
    ::flock(fd, LOCK_EX | LOCK_NB); // first: a file with the mark is always held while in use
    ::fsetxattr(fd, kPendingMark, "1", 1, 0);
}

// Before the temporary file takes the target's name: the target never carries the mark.
void unmarkPending(QFileDevice &file)
{
    if (file.handle() >= 0)
        ::fremovexattr(file.handle(), kPendingMark);
}

// Removes path when it is a plain file that no live process holds the lock of and, with
// needMark, carries the mark.
void removeUnheld(const QString &path, bool needMark)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (!needMark || ::fgetxattr(fd, kPendingMark, nullptr, 0) >= 0)
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlink(name.constData());
    ::close(fd);
}

// The paths of the files in folder whose whole names match names.
QStringList namesIn(const QDir &folder, const QRegularExpression &names)
{
    QStringList paths;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (names.match(name).hasMatch())
            paths << folder.filePath(name);
    return paths;
}

// The names beside target that match pattern (applied to the name after target's own and a dot).
QStringList namesBeside(const QString &target, const QString &pattern)
{
    const QFileInfo info(target);
    return namesIn(info.absoluteDir(), QRegularExpression(QStringLiteral("^%1\\.%2$").arg(
                                           QRegularExpression::escape(info.fileName()), pattern)));
}

void removeSaveFileLeftovers(const QString &target)
{
    for (const QString &path : namesBeside(target, QStringLiteral("[A-Za-z0-9]{6}")))
        removeUnheld(path, true);
}

// Pushes the last bytes to the disk and commits; a write that fails only when it reaches the
// disk shows at the flush, and QSaveFile would otherwise commit the short file over the old one.
bool commit(QSaveFile &file, QString *error)
{
    if (!flushAll(file, error)) {
        file.cancelWriting();
        return false;
    }
    unmarkPending(file);
    errno = 0;
    if (!file.commit()) {
        setError(error, writeFailureReason(file, errno));
        return false;
    }
    return true;
}

bool fail(QSaveFile &file, const QString &reason, QString *error)
{
    setError(error, reason);
    file.cancelWriting();
    return false;
}

bool openForWriting(QSaveFile &file, QString *error)
{
    removeSaveFileLeftovers(file.fileName());
    errno = 0;
    if (file.open(QIODevice::WriteOnly)) {
        markPending(file);
        return true;
    }
    setError(error, writeFailureReason(file, errno));
    return false;
}

} // namespace

QString writeFailureReason(const QFileDevice &file, int systemError)
{
    // A device without a reason of its own gives QIODevice's "Unknown error" (translated).
    const QString own = file.errorString();
    if (!own.isEmpty() && own != QFile().errorString())
        return own;
    if (systemError != 0)
        return qt_error_string(systemError);
    const QStorageInfo storage(QFileInfo(file.fileName()).absolutePath());
    if (storage.isValid() && storage.bytesAvailable() == 0)
        return qt_error_string(ENOSPC);
    return QStringLiteral("The data did not reach the disk.");
}

bool writeAll(QFileDevice &file, const char *data, qint64 size, QString *error)
{
    errno = 0;
    if (file.write(data, size) == size)
        return true;
    setError(error, writeFailureReason(file, errno));
    return false;
}

bool flushAll(QFileDevice &file, QString *error)
{
    errno = 0;
    const bool flushed = file.flush();
    const int code = errno;
    if (flushed && file.error() == QFileDevice::NoError)
        return true;
    setError(error, writeFailureReason(file, code));
    return false;
}

static QString fileNotWrittenPrefix(const QString &fileName)
{
    return QStringLiteral("The file \"%1\" could not be written: ").arg(fileName);
}

QString fileNotWrittenText(const QString &fileName, const QString &reason)
{
    return fileNotWrittenPrefix(fileName) + reason;
}

QString reasonFileNotWritten(const QString &message, const QString &fileName)
{
    const QString prefix = fileNotWrittenPrefix(fileName);
    return message.startsWith(prefix) ? message.mid(prefix.size()) : message;
}

bool writeFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (!openForWriting(file, error))
        return false;
    QString reason;
    if (!writeAll(file, bytes.constData(), bytes.size(), &reason))
        return fail(file, reason, error);
    return commit(file, error);
}

bool copyFileAtomic(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        setError(error, in.errorString());
        return false;
    }
    QSaveFile out(target);
    if (!openForWriting(out, error))
        return false;
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        if (in.error() != QFileDevice::NoError)
            return fail(out, in.errorString(), error);
        QString reason;
        if (!writeAll(out, block.constData(), block.size(), &reason))
            return fail(out, reason, error);
    }
    out.setPermissions(in.permissions());
    return commit(out, error);
}

// The temporary file, which remembers the first write the disk refused (in part or whole).
class PendingFile::Device : public QFile
{
public:
    using QFile::QFile;
    QString refused; // why, empty while every byte was taken

protected:
    qint64 writeData(const char *data, qint64 size) override
    {
        errno = 0;
        const qint64 written = QFile::writeData(data, size);
        if (written != size && refused.isEmpty())
            refused = writeFailureReason(*this, errno);
        return written;
    }
};

namespace {

// How long a download's temporary file must have stood unchanged before it counts as left behind
// (a writer keeps writing into its file, and holds its lock besides; downloads of earlier
// versions of this program held none).
constexpr qint64 kLeftoverAgeMs = 2 * 1000;

// What a temporary file's name adds to its target's, after a dot.
const QString kPartName = QStringLiteral("[0-9a-f]{8}\\.part");

void removeOldUnheld(const QStringList &paths)
{
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString &path : paths)
        if (QFileInfo(path).lastModified().msecsTo(now) >= kLeftoverAgeMs)
            removeUnheld(path, false);
}

} // namespace

void PendingFile::removeLeftovers(const QString &target)
{
    removeOldUnheld(namesBeside(target, kPartName));
}

void PendingFile::removeLeftovers(const QString &folder, const QRegularExpression &targets)
{
    if (!targets.isValid() || folder.isEmpty())
        return;
    const QRegularExpression names(
        QRegularExpression::anchoredPattern(QStringLiteral("(?:%1)\\.%2").arg(targets.pattern(), kPartName)),
        targets.patternOptions());
    removeOldUnheld(namesIn(QDir(folder), names));
}

PendingFile::PendingFile(const QString &target) : m_target(target) {}

PendingFile::~PendingFile() { discard(); }

QFile *PendingFile::device() { return m_file && m_file->isOpen() ? m_file.get() : nullptr; }

void PendingFile::discard()
{
    if (!m_file)
        return;
    m_file->close();
    m_file->remove();
    m_file.reset();
}

bool PendingFile::open(QString *error)
{
    discard();
    removeLeftovers(m_target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1.%2.part")
                                 .arg(m_target)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        auto file = std::make_unique<Device>(name);
        errno = 0;
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            ::flock(file->handle(), LOCK_EX | LOCK_NB); // held while this process writes it
            m_file = std::move(file);
            return true;
        }
        const int code = errno;
        if (!QFileInfo(name).isSymLink() && !QFileInfo::exists(name)) { // not a name already taken
            setError(error, writeFailureReason(*file, code));
            return false;
        }
    }
    setError(error, qt_error_string(EEXIST));
    return false;
}

bool PendingFile::commit(QString *error)
{
    if (!device()) {
        setError(error, QStringLiteral("The file is not open."));
        return false;
    }
    QString reason = m_file->refused;
    if (reason.isEmpty() && flushAll(*m_file, &reason)) {
        m_file->close();
        if (m_file->error() != QFileDevice::NoError)
            reason = writeFailureReason(*m_file, 0);
    }
    if (!reason.isEmpty() || !replaceFile(m_file->fileName(), m_target, &reason)) {
        setError(error, reason);
        discard();
        return false;
    }
    m_file.reset();
    return true;
}

bool replaceFile(const QString &source, const QString &target, QString *error)
{
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    setError(error, qt_error_string(errno));
    return false;
}

} // namespace kv
