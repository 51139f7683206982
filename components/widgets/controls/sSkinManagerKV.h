#pragma once
// TKvSkinManager: the skin manager with the settings the library's skin dialog needs: the
// folder of the per-computer skin settings file, skinning on or off when there is no such
// file, and the general component (computer name, translation).
#include "KvGenelServices.h"
#include "sSkinManager.h"

#include <QPointer>


class TKvSkinManager : public TsSkinManager
{
    Q_OBJECT
    Q_PROPERTY(QString SkinIniFolder MEMBER SkinIniFolder)
    Q_PROPERTY(bool DefaultActive MEMBER DefaultActive)

public:
    explicit TKvSkinManager(QObject *owner = nullptr) : TsSkinManager(owner) {}

    QString SkinIniFolder;
    bool DefaultActive = false;
    // Not owned; null when none is set or it has gone away.
    QPointer<KvGenelServices> GenelCmp;
};
