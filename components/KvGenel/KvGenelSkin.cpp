// The skin settings dialog opened through message 5144.
#include "KvGenelU.h"

void TKvGenelCmp::ShowSkinSettingsFromMessage(quintptr skinManagerAddress)
{
    Q_UNUSED(skinManagerAddress);
}
