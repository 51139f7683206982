#pragma once
// TsSkinManager: the application's skin manager. The skins of the original platform have no
// Qt counterpart, so the manager keeps every setting and applies what Qt can show:
// - an internal skin is a Qt style with a palette: "Topaz (internal)" (Fusion with warm
//   colours) and one "<style> (internal)" per Qt style of this machine;
// - a skin in the skin folder is a Qt style sheet ("<name>.qss", applied to the application)
//   or a skin file of the original platform ("<name>.asz" or a sub-folder), which is listed,
//   selected and stored, but shown in the desktop's look;
// - the hue offset turns, the saturation scales the colours of the skin's palette;
// - extended borders (window shadows) and the window animations are kept only: the window
//   manager draws borders and windows open without animation.
// While skinning is off, or no skin is named, the application keeps the desktop's look.
#include <QObject>
#include <QPalette>
#include <QString>
#include <QStringList>

class TsSkinManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString SkinName READ SkinName WRITE SetSkinName)
    Q_PROPERTY(QString SkinDirectory READ SkinDirectory WRITE SetSkinDirectory)
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(int HueOffset READ HueOffset WRITE SetHueOffset)
    Q_PROPERTY(int Saturation READ Saturation WRITE SetSaturation)
    Q_PROPERTY(bool ExtendedBorders READ ExtendedBorders WRITE SetExtendedBorders)

public:
    struct TAnimEffect {
        bool Active = true;
    };
    struct TAnimEffects {
        TAnimEffect FormShow, FormHide, DialogShow, DialogHide, SkinChanging;
    };

    explicit TsSkinManager(QObject *owner = nullptr);
    ~TsSkinManager() override;

    // The application's skin manager: the first one made that still exists (as the
    // platform's DefaultManager); null when there is none. Not owned.
    static TsSkinManager *DefaultManager();

    QString SkinName() const { return m_skinName; }
    void SetSkinName(const QString &name);
    QString SkinDirectory() const { return m_skinDirectory; }
    void SetSkinDirectory(const QString &dir);
    bool Active() const { return m_active; }
    void SetActive(bool active);
    int HueOffset() const { return m_hueOffset; }
    void SetHueOffset(int hue);
    int Saturation() const { return m_saturation; }
    void SetSaturation(int saturation);
    bool ExtendedBorders() const { return m_extendedBorders; }
    void SetExtendedBorders(bool value) { m_extendedBorders = value; }
    TAnimEffects AnimEffects;

    // True while a skin is being put on the application.
    bool SkinLoading() const { return m_loading; }
    // Internal skins first, then the skins of the skin folder.
    void GetSkinNames(QStringList &names) const;
    static QStringList InternalSkins();
    // Whether the current skin is painted on the application (not only stored).
    bool SkinApplied() const { return m_applied; }

    // Changes between the two calls are applied once, at the end.
    void BeginUpdate() { ++m_updating; }
    void EndUpdate();

    // The palette a skin gives the application with the current hue and saturation; the
    // desktop's palette for a skin that has none.
    QPalette SkinPalette(const QString &name) const;
    static QPalette ShiftPalette(const QPalette &palette, int hue, int saturation);

signals:
    void SkinChanged();

private:
    void apply();
    void restoreDesktop();
    QString folderSkinFile(const QString &name, const QString &suffix) const;

    QString m_skinName;
    QString m_skinDirectory;
    bool m_active = true;
    int m_hueOffset = 0;
    int m_saturation = 0;
    bool m_extendedBorders = false;
    bool m_loading = false;
    bool m_applied = false;
    int m_updating = 0;
    bool m_pending = false;
    // The desktop's look, taken before the first skin goes on.
    bool m_haveDesktop = false;
    QString m_desktopStyle;
    QPalette m_desktopPalette;
    QString m_desktopStyleSheet;
};
