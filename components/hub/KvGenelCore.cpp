// The general component itself: construction, the hidden window and Assign.
#include "KvGenelU.h"

#include "KvAbort.h"
#include "KvAdQuery.h"
#include "KvBalloonHint.h"
#include "KvGridDialogSet.h"

#include <QCoreApplication>

TKvGenelCmp::TKvGenelCmp(QObject *owner) : KvGenelServices(owner)
{
    SoruSor = true;
    // The grids the component prepares open the library's dialogs and panels.
    KvInstallGridDialogs();
}

TKvGenelCmp::~TKvGenelCmp() = default;

void TKvGenelCmp::SetDBIsUnicode(bool value)
{
    m_dbIsUnicode = value;
    KvAdQueryDBIsUnicode = value;
}

TKvBalloonHint *TKvGenelCmp::GetBalloonHint() const { return m_balloonHint; }

void TKvGenelCmp::SetBalloonHint(TKvBalloonHint *hint) { m_balloonHint = hint; }

void TKvGenelCmp::PostMessage(QObject *window, int msg, quintptr wParam, quintptr lParam)
{
    if (window)
        QCoreApplication::postEvent(window, new KvWindowMessage(msg, wParam, lParam));
}

qintptr TKvGenelCmp::SendMessage(TKvGenelCmp *window, int msg, quintptr wParam, quintptr lParam)
{
    return window ? window->WndProc(msg, wParam, lParam) : 0;
}

bool TKvGenelCmp::event(QEvent *e)
{
    if (auto *message = dynamic_cast<KvWindowMessage *>(e)) {
        WndProc(int(e->type()), message->WParam, message->LParam);
        return true;
    }
    return KvGenelServices::event(e);
}

qintptr TKvGenelCmp::WndProc(int msg, quintptr wParam, quintptr lParam)
{
    switch (msg) {
    case KV_MSG_NOTIFY:
        // The code part is assigned only when its upper 16 bits are not all zero. The method
        // is a handler of the host's: a silent abort ends it, any other error is shown, and
        // neither reaches the event loop.
        if ((lParam >> 16) != 0) {
            auto code = reinterpret_cast<TKvNotifyCode>(lParam);
            kvGuard([&] { code(reinterpret_cast<void *>(wParam), this); });
        }
        return 0;
    case KV_MSG_SKIN_SETTINGS:
        ShowSkinSettingsFromMessage(wParam);
        return 0;
    default:
        return 0; // the default window procedure answers nothing here
    }
}

void TKvGenelCmp::Assign(const TKvGenelCmp *source)
{
    if (!source)
        return;
    DatabaseType = source->DatabaseType;
    DBUserName = source->DBUserName;
    DBPassword = source->DBPassword;
    DBCharSet = source->DBCharSet;
    DBCollate = source->DBCollate;
    m_dbIsUnicode = source->m_dbIsUnicode; // the field only, not the unit-wide switch
    DBServer = source->DBServer;
    Yetkili = source->Yetkili;
    YetkiliDuzeyi = source->YetkiliDuzeyi;
    MesajTipi = source->MesajTipi;
    ServerTarih = source->ServerTarih;
    ServerTarihTick = source->ServerTarihTick;
    ServerTarihSynced = source->ServerTarihSynced;
    FormBoyutTipi = source->FormBoyutTipi;
    DilDosyasiCikariliyor = source->DilDosyasiCikariliyor;
}
