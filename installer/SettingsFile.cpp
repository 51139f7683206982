#include "SettingsFile.h"

#include "Dialogs.h"
#include "KvErrors.h"
#include "KvStorage.h"

#include <QDir>

bool SaveSettings(TKvStorage *settings, QWidget *parent)
{
    try {
        settings->SaveValues();
        return true;
    } catch (const EKvFileError &) {
        const QString text =
            QStringLiteral("Ayarlar \"%1\" dosyasına kaydedilemedi.\n"
                           "Dosyanın salt okunur olmadığından ve bu klasöre yazma izniniz olduğundan emin olunuz. "
                           "Seçimleriniz yalnızca bu çalışma için geçerli olacak.")
                .arg(QDir::toNativeSeparators(settings->GetFileName()));
        kv::dialogs::messageBox(parent, text, QStringLiteral("Bilgi"),
                                kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION);
        return false;
    }
}
