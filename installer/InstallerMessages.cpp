/*
 * Shows the installer's message boxes through the dialogs component and words failed file writes
 * for the user. readOnly's permission checks choose the advice texts. TurkishReason maps platform
 * error strings to Turkish by comparing them with the platform wording of known errno codes.
 * TFailureNotices keeps a set of keys so that each failure is reported only once until Clear.
 */
#include "InstallerMessages.h"

#include "Dialogs.h"
#include "Shell.h"

#include <QDir>
#include <QList>
#include <QPair>

#include <cerrno>
#include <QFileInfo>

using namespace kv::dialogs;

void ShowInformation(QWidget *parent, const QString &text)
{
    messageBox(parent, text, QStringLiteral("Bilgi"), MB_OK | MB_ICONINFORMATION);
}

bool AskYesNo(QWidget *parent, const QString &text)
{
    return messageBox(parent, text, QStringLiteral("Soru"), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// False for a path that does not exist. True when the running user cannot write the path, or when
// none of its owner, group or other write bits is set.
static bool readOnly(const QString &path)
{
    const QFileInfo info(path);
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

QString TurkishReason(const QString &reason)
{
    static const QList<QPair<int, const char *>> known = {
        {EACCES, "Erişim engellendi"},
        {EPERM, "İşleme izin verilmedi"},
        {ENOSPC, "Diskte yeterli boş yer yok"},
        {EDQUOT, "Disk kotası doldu"},
        {EFBIG, "Dosya çok büyük"},
        {EROFS, "Dosya sistemi salt okunur"},
        {ENOENT, "Dosya ya da klasör bulunamadı"},
        {ENOTDIR, "Yoldaki bir ad klasör değil"},
        {EISDIR, "Bu ad bir klasörün"},
        {EEXIST, "Dosya zaten var"},
        {ENAMETOOLONG, "Dosya adı çok uzun"},
        {EMFILE, "Açık dosya sayısı sınıra ulaştı"},
        {EIO, "Diske yazılırken donanım hatası oluştu"},
    };
    const QString trimmed = reason.trimmed();
    // Comparing with the platform's own wording of each code lets the match work whatever language
    // the system uses; the match is exact after trimming.
    for (const auto &[code, turkish] : known)
        if (trimmed == qt_error_string(code))
            return QString::fromUtf8(turkish);
    // These are Qt's own messages, which have no errno code to look up.
    if (trimmed == QLatin1String("The data did not reach the disk."))
        return QStringLiteral("Veriler diske ulaşmadı");
    // Qt's atomic save, when the file it would replace may not be written.
    if (trimmed.startsWith(QLatin1String("Existing file ")) && trimmed.endsWith(QLatin1String(" is not writable")))
        return QStringLiteral("Var olan dosyaya yazma izni yok");
    // An unknown reason is returned as given, untrimmed.
    return reason;
}

bool IsReadOnlyFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    // A symbolic link never counts as read-only, even when its target is a read-only file.
    return !info.isSymLink() && info.isFile() && readOnly(fileName);
}

bool IsReadOnlyFolder(const QString &folder) { return QFileInfo(folder).isDir() && readOnly(folder); }

bool WriteRefusedByPermission(const QString &fileName)
{
    // A missing file is not read-only, so for a new file only the folder's permissions decide.
    return readOnly(fileName) || readOnly(QFileInfo(fileName).absolutePath());
}

QString WriteFailureAdvice(const QString &fileName)
{
    return WriteRefusedByPermission(fileName)
               ? QStringLiteral("Dosyanın salt okunur olmadığından ve bu klasöre yazma izniniz olduğundan emin olunuz.")
               : QStringLiteral("Diskte yeterli boş yer olduğundan emin olunuz.");
}

QString FolderOf(const QString &fileName) { return QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()); }

void OpenAddress(QWidget *parent, const QString &address)
{
    // The function returns silently when the shell took the address.
    if (kv::shell::open(address))
        return;
    // A URL gets the browser text; anything else is treated as a file path and shown with native
    // separators.
    const bool web = kv::shell::isUrl(address);
    ShowInformation(parent, web ? QStringLiteral("Web tarayıcısı başlatılamadı.\n"
                                                 "Sayfayı açmak için aşağıdaki adresi tarayıcınıza yazınız:\n%1")
                                      .arg(address)
                                : QStringLiteral("Dosyayı açabilecek bir program başlatılamadı.\n"
                                                 "Dosyayı kendiniz açınız:\n%1")
                                      .arg(QDir::toNativeSeparators(address)));
}

bool TFailureNotices::Tell(QWidget *parent, const QString &key, const QString &text)
{
    // A repeated key shows no box and returns false. The key is recorded before the box is shown.
    if (m_told.contains(key))
        return false;
    m_told.insert(key);
    ShowInformation(parent, text);
    return true;
}

QString FolderNotWritableKey(const QString &folder)
{
    // Clearing the absolute path makes spellings such as "a/b/" and "a/./b" give the same key.
    return QStringLiteral("folder not writable:") + QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString ProgramFolderNotWritableText(const QString &fileName, const QString &reason)
{
    const QString advice =
        WriteRefusedByPermission(fileName)
            ? QStringLiteral("Programı yazma izniniz olan bir klasöre kurunuz ya da bu klasöre yazma izni veriniz; "
                             "sonra programı yeniden başlatınız.")
            : QStringLiteral("Diskte yer açınız; sonra programı yeniden başlatınız.");
    // The arguments fill %1 folder, %2 file name, %3 Turkish reason and %4 advice in one pass, so
    // a "%" inside the folder name is not replaced again.
    return QStringLiteral("Tamvik Installer kendi klasörüne yazamıyor:\n%1\n\"%2\" dosyası yazılamadı: %3\n%4")
        .arg(FolderOf(fileName), QFileInfo(fileName).fileName(), TurkishReason(reason), advice);
}
