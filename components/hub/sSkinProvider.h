#pragma once
// TsSkinProvider: a window's skin provider. The skin manager here puts its skin on the whole
// application, so the provider only names the skin section of its window; the form display
// gives every window it prepares one (owned by the window) when it has none of its own.
#include <QObject>
#include <QString>

class TsSkinProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString SkinSection MEMBER SkinSection)
public:
    // owner, when given, owns the provider.
    explicit TsSkinProvider(QObject *owner = nullptr) : QObject(owner) { setObjectName(QStringLiteral("sSkinProvider1")); }

    QString SkinSection = QStringLiteral("FORM");
};
