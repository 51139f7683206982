/*
 * Applies the settings-file rules. Each save first checks that an existing file is readable, then
 * writes through the atomic writers, and turns every refusal into an EKvFileError naming the file.
 * SaveLock wraps FileLock with one shared wait time, which setSaveLockWait changes for every lock
 * taken later.
 */
#include "KvSettingsFile.h"

#include "AtomicFile.h"
#include "KvErrors.h"

#include <QFile>
#include <QFileInfo>

namespace kv::settings {

namespace {

[[noreturn]] void notRead(const QString &fileName)
{
    throw EKvFileError(
        QStringLiteral("The file \"%1\" could not be read, so it is not overwritten.").arg(fileName));
}

[[noreturn]] void notWritten(const QString &fileName, const QString &reason)
{
    throw EKvFileError(fileNotWrittenText(fileName, reason));
}

std::chrono::milliseconds lockWait{3000};

} // namespace

std::chrono::milliseconds saveLockWait() { return lockWait; }

void setSaveLockWait(std::chrono::milliseconds wait) { lockWait = wait; }

SaveLock::SaveLock(const QString &fileName) : m_lock(fileName)
{
    // An empty name takes no lock, and the save goes on to succeed or fail in its own write.
    if (fileName.isEmpty())
        return;
    switch (m_lock.lock(lockWait)) {
    // Busy, or something that is no lock file in the lock's place, refuses the save. Locked and
    // NoLockFile let it go on, the latter with no lock held.
    case FileLock::Result::Busy:
        throw EKvFileError(QStringLiteral("The file \"%1\" is being saved by another program, so it was not saved "
                                          "now. Please try again in a moment.")
                               .arg(fileName));
    case FileLock::Result::NotALockFile:
        throw EKvFileError(QStringLiteral("The file \"%1\" was not saved: \"%2\" stands where its lock file "
                                          "belongs and is no lock file. Please remove or rename it.")
                               .arg(fileName, FileLock::lockFileName(fileName)));
    case FileLock::Result::Locked:
    case FileLock::Result::NoLockFile:
        break;
    }
}

bool mayRewrite(const QString &fileName)
{
    if (!QFileInfo::exists(fileName))
        return true;
    QFile file(fileName);
    // An existing file that cannot be opened for reading may hold data, so it is not replaced.
    return file.open(QIODevice::ReadOnly);
}

void saveIni(const IniFile &ini)
{
    // This is checked before writing, so content that was never read is not written over.
    if (ini.readFailed())
        notRead(ini.fileName());
    QString error;
    if (!ini.updateFile(&error))
        notWritten(ini.fileName(), error);
}

void saveText(const QString &fileName, const QString &text, TextEncoding encoding)
{
    if (!mayRewrite(fileName))
        notRead(fileName);
    QString error;
    if (!writeTextFileAtomic(fileName, text, encoding, &error))
        notWritten(fileName, error);
}

void saveBytes(const QString &fileName, const QByteArray &bytes)
{
    if (!mayRewrite(fileName))
        notRead(fileName);
    QString error;
    if (!writeFileAtomic(fileName, bytes, &error))
        notWritten(fileName, error);
}

} // namespace kv::settings
