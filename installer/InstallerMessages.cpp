#include "InstallerMessages.h"

#include "Dialogs.h"
#include "Shell.h"

#include <QDir>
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

static bool readOnly(const QString &path)
{
    const QFileInfo info(path);
    constexpr QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite));
}

bool IsReadOnlyFile(const QString &fileName)
{
    const QFileInfo info(fileName);
    return !info.isSymLink() && info.isFile() && readOnly(fileName);
}

bool IsReadOnlyFolder(const QString &folder) { return QFileInfo(folder).isDir() && readOnly(folder); }

bool WriteRefusedByPermission(const QString &fileName)
{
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
    if (kv::shell::open(address))
        return;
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
    if (m_told.contains(key))
        return false;
    m_told.insert(key);
    ShowInformation(parent, text);
    return true;
}

QString FolderNotWritableKey(const QString &folder)
{
    return QStringLiteral("folder not writable:") + QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

QString ProgramFolderNotWritableText(const QString &fileName, const QString &reason)
{
    const QString advice =
        WriteRefusedByPermission(fileName)
            ? QStringLiteral("Programı yazma izniniz olan bir klasöre kurunuz ya da bu klasöre yazma izni veriniz; "
                             "sonra programı yeniden başlatınız.")
            : QStringLiteral("Diskte yer açınız; sonra programı yeniden başlatınız.");
    return QStringLiteral("Tamvik Installer kendi klasörüne yazamıyor:\n%1\n\"%2\" dosyası yazılamadı: %3\n%4")
        .arg(FolderOf(fileName), QFileInfo(fileName).fileName(), reason, advice);
}
