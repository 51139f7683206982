#include "SettingsFile.h"

#include "AtomicFile.h"
#include "InstallerMessages.h"
#include "KvErrors.h"
#include "KvStorage.h"

#include <QDir>

bool SaveSettings(TKvStorage *settings, QWidget *parent)
{
    try {
        settings->SaveValues();
        return true;
    } catch (const EKvFileError &e) {
        const QString file = settings->GetFileName();
        const QString text = QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi.\n"
                                            "\"%2\" klasörüne yazılamadı: %3\n"
                                            "%4 Seçimleriniz yalnızca bu çalışma için geçerli olacak.")
                                 .arg(QDir::toNativeSeparators(file), FolderOf(file),
                                      kv::reasonFileNotWritten(e.Message(), file), WriteFailureAdvice(file));
        ShowInformation(parent, text);
        return false;
    }
}
