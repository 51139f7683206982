/*
 * Saves a TKvStorage with SaveValues and, when that throws EKvFileError, sorts the failure into
 * one of four Turkish messages, each with a key, then passes both to the notice list or shows the
 * message at once. The cases hinge on whether the error text carries the "could not be written"
 * prefix for this file, then on whether the file can be read or its folder written.
 */
#include "SettingsFile.h"

#include "AtomicFile.h"
#include "InstallerMessages.h"
#include "KvErrors.h"
#include "KvStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Closes three of the four messages; the read-only-folder message comes from
// ProgramFolderNotWritableText and does not carry it.
const QString kOnlyThisRun = QStringLiteral("Seçimleriniz yalnızca bu çalışma için geçerli olacak.");

// A settings file that is there but cannot be read: saving it would lose what it holds.
bool unreadable(const QString &fileName)
{
    // A missing file counts as readable, so a save that failed before writing with no file there
    // gets the "busy" message.
    if (!QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    return !file.open(QIODevice::ReadOnly);
}

} // namespace

bool SaveSettings(TKvStorage *settings, QWidget *parent, TFailureNotices *notices)
{
    const QString file = settings->GetFileName();
    QString key, text;
    try {
        settings->SaveValues();
        return true;
    } catch (const EKvFileError &e) {
        const QString native = QDir::toNativeSeparators(file);
        // Strips the prefix that fileNotWrittenText puts before the reason for this file; without
        // that prefix the whole message comes back, so an unchanged text marks a failure other
        // than a write of this file.
        const QString reason = kv::reasonFileNotWritten(e.Message(), file);
        const bool written = reason != e.Message(); // else the save stopped before writing
        if (!written && unreadable(file)) {
            key = QStringLiteral("settings not read:") + file;
            text = QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi: dosya okunamadığı için, içindeki "
                                  "ayarlar kaybolmasın diye üzerine yazılmadı.\n"
                                  "Dosyanın okunabilir olduğundan emin olunuz; sonra programı yeniden "
                                  "başlatınız. %2")
                       .arg(native, kOnlyThisRun);
        } else if (!written) {
            key = QStringLiteral("settings busy:") + file;
            text = QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi: dosyayı şu anda başka bir program "
                                  "kaydediyor.\nBiraz sonra tekrar deneyiniz. %2")
                       .arg(native, kOnlyThisRun);
        } else if (IsReadOnlyFolder(QFileInfo(file).absolutePath())) {
            // No file can be written there: the program's folder message says it for all of them.
            key = FolderNotWritableKey(QFileInfo(file).absolutePath());
            text = ProgramFolderNotWritableText(file, reason);
        } else {
            // The reason is part of the key, so a second failure of the same file for another
            // reason is still reported, while the same reason again is not.
            key = QStringLiteral("settings not written:") + file + u':' + reason;
            text = QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi.\n"
                                  "\"%2\" klasörüne yazılamadı: %3\n"
                                  "%4 %5")
                       .arg(native, FolderOf(file), TurkishReason(reason), WriteFailureAdvice(file), kOnlyThisRun);
        }
    }
    // Without a notice list every failure is shown, even one already shown during the same action.
    if (notices)
        notices->Tell(parent, key, text);
    else
        ShowInformation(parent, text);
    return false;
}
