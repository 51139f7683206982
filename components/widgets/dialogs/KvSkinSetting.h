#pragma once
// The skin settings of one computer: the file "Skin_<computer>.ini" in the skin manager's
// settings folder (section "SKIN", system code page), and the dialog TKvSkinSettingF that
// changes the skin manager live and writes the file.
#include "sSkinManagerKV.h"

#include <QDialog>
#include <QPointer>

#include <memory>

namespace Ui {
class TKvSkinSettingF;
}

// The settings file of this computer for the manager (not null; not owned).
QString SkinFileName(TKvSkinManager *SkinManager);
// Applies the settings file to the manager, or the defaults when there is none; nothing for
// a null manager. The manager is not owned.
void LoadSkinSettings(TKvSkinManager *SkinManager);
// Shows the dialog modally for the manager (not owned) and frees it.
void ShowSkinSettings(TKvSkinManager *SkinManager);

class TKvSkinSettingF : public QDialog
{
    Q_OBJECT
public:
    explicit TKvSkinSettingF(QWidget *parent = nullptr);
    ~TKvSkinSettingF() override;

    // The manager the dialog changes; not owned. Without one the dialog changes nothing.
    QPointer<TKvSkinManager> SkinManager;

    void FormShow();
    void FillSkinList();
    // Writes the dialog's settings to the manager's file; throws EKvFileError when it can't.
    void SaveSkinSettings();

    void CheckTemaClick();
    void ComboTEMAChange();
    void DirEditTEMAAfterDialog(QString &Name, bool &Action);
    void sTrackBar1MouseUp();
    void sTrackBar2MouseUp();
    void CheckAnimationClick();
    void CheckBoxExtendedBorderClick();
    void sBitBtn1Click();
    void sBitBtn2Click();

    // Esc and the window frame's close button: the manager goes back to the state it had when
    // the dialog was shown (the live changes are undone, nothing is saved), then the dialog
    // closes.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The manager's settings that the dialog changes live.
    struct ShownState {
        bool valid = false;
        bool active = false;
        QString skinName;
        QString skinDirectory;
        int hue = 0;
        int saturation = 0;
        bool extendedBorders = false;
        TsSkinManager::TAnimEffects animations;
    };

    // Hue (hue true) or saturation from its track bar.
    void trackBarMouseUp(bool hue);

    std::unique_ptr<Ui::TKvSkinSettingF> ui;
    ShownState m_shown;
};
