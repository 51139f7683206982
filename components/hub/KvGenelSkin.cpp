// The skin settings dialog opened through message 5144.
#include "KvGenelU.h"

#include "KvAbort.h"
#include "KvSkinSetting.h"

void TKvGenelCmp::ShowSkinSettingsFromMessage(quintptr skinManagerAddress)
{
    // A message without a variable, or a variable without a manager, opens nothing.
    auto *variable = reinterpret_cast<TKvSkinManager **>(skinManagerAddress);
    if (!variable || !*variable)
        return;
    kvGuard([variable] { ShowSkinSettings(*variable); });
}
