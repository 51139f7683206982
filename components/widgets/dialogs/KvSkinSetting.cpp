/*
 * Keeps one computer's skin settings in an ini file and edits them through a dialog that works on
 * a live skin manager. LoadSkinSettings applies the file, or fixed defaults, to the manager inside
 * one BeginUpdate/EndUpdate pair. When the dialog is shown it snapshots the manager's settings,
 * and after that each control changes the manager at once. One button writes the controls to the
 * file, the other reloads the file, and reject puts the snapshot back. Each handler does nothing
 * while the dialog has no manager.
 */
#include "KvSkinSetting.h"

#include "ui_KvSkinSetting.h"

#include "Dialogs.h"
#include "IniFile.h"
#include "KVFormHeader.h"
#include "KvAbort.h"
#include "KvFormStyle.h"
#include "KvSettingsFile.h"
#include "KvGenelServices.h"
#include "Application.h"
#include "Machine.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTimer>
#include <memory>

namespace {

const QString kSection = QStringLiteral("SKIN");
// Used when there is no settings file and when the file lacks SKINDIR; the skin name below serves
// the same two cases for NAME.
const QString kDefaultSkinDir = QStringLiteral("C:\\KORVANTU\\SKINS");
const QString kDefaultSkin = QStringLiteral("Topaz (internal)");
constexpr quint32 kLabelColour = 0x352C24;

// Switches the four show and hide effects together and leaves the skin-changing effect as it is;
// the dialog's animation check box stands for all four.
void setAnimations(TsSkinManager *manager, bool active)
{
    manager->AnimEffects.FormShow.Active = active;
    manager->AnimEffects.FormHide.Active = active;
    manager->AnimEffects.DialogShow.Active = active;
    manager->AnimEffects.DialogHide.Active = active;
}

// Appends a separator unless one already ends the folder: C:\SKINS gains a backslash, /opt/skins
// or a mixed path gains a slash, and an empty folder becomes "/".
QString withDelimiter(const QString &folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    // A Windows-style folder keeps its own separator.
    return folder + (folder.contains(u'\\') && !folder.contains(u'/') ? u'\\' : u'/');
}

// The caption of the application's main window (its first main window, or its title).
QString mainFormCaption()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(widget))
            return widget->windowTitle();
    return kv::app::title();
}

void colourLabel(QLabel *label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, KvColorFromBGR(kLabelColour));
    label->setPalette(palette);
}

} // namespace

// Builds the folder, then "Skin_", the machine name and ".ini": for folder D:\INI and machine PC1
// the result is D:\INI\Skin_PC1.ini. The machine name comes from the general component when there
// is one, otherwise from the computer name.
QString SkinFileName(TKvSkinManager *SkinManager)
{
    QString folder = SkinManager->SkinIniFolder;
    // No folder: the settings folder rather than the root of the file system.
    if (folder.isEmpty() && SkinManager->GenelCmp)
        folder = SkinManager->GenelCmp->IniDizini();
    const QString machine =
        SkinManager->GenelCmp ? SkinManager->GenelCmp->GetMachine() : kv::machine::computerName();
    return QStringLiteral("%1Skin_%2.ini").arg(withDelimiter(folder), machine);
}

void LoadSkinSettings(TKvSkinManager *SkinManager)
{
    if (!SkinManager)
        return;
    const QString fileName = SkinFileName(SkinManager);
    SkinManager->BeginUpdate();
    // Without a file only the active flag, the directory and the name are set; hue, saturation,
    // borders and animations keep whatever the manager already has.
    if (!QFileInfo::exists(fileName)) {
        SkinManager->SetActive(SkinManager->DefaultActive);
        SkinManager->SetSkinDirectory(kDefaultSkinDir);
        SkinManager->SetSkinName(kDefaultSkin);
    } else {
        // A missing key falls back to its default: off for the flags and 0 for hue and saturation.
        const kv::IniFile ini(fileName, kv::IniFile::Encoding::Ansi);
        SkinManager->SetSkinDirectory(ini.readString(kSection, QStringLiteral("SKINDIR"), kDefaultSkinDir));
        SkinManager->SetSkinName(ini.readString(kSection, QStringLiteral("NAME"), kDefaultSkin));
        SkinManager->SetActive(ini.readBool(kSection, QStringLiteral("ACTIVE"), false));
        SkinManager->SetHueOffset(ini.readInteger(kSection, QStringLiteral("HUE"), 0));
        SkinManager->SetSaturation(ini.readInteger(kSection, QStringLiteral("SATURATION"), 0));
        SkinManager->SetExtendedBorders(ini.readBool(kSection, QStringLiteral("EXTENDEDBORDERS"), false));
        setAnimations(SkinManager, ini.readBool(kSection, QStringLiteral("WINDOWANIMATION"), false));
    }
    SkinManager->EndUpdate();
}

void ShowSkinSettings(TKvSkinManager *SkinManager)
{
    // The form is owned here and is freed when the modal run returns, whatever its result.
    auto form = std::make_unique<TKvSkinSettingF>();
    form->SkinManager = SkinManager;
    kv::dialogs::execModal(form.get());
}

TKvSkinSettingF::TKvSkinSettingF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TKvSkinSettingF>())
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(398, 300), 11);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(21);
    titleFont.setBold(true);
    ui->sLabelFX1->setFont(titleFont);
    auto *shadow = new QGraphicsDropShadowEffect(ui->sLabelFX1);
    shadow->setOffset(2, 2);
    shadow->setBlurRadius(4);
    ui->sLabelFX1->setGraphicsEffect(shadow);
    // The title and the other labels, the two value labels among them, all take the same text
    // colour.
    for (QLabel *label : {ui->sLabelFX1, ui->sLabel3, ui->Label2, ui->Label3, ui->sLabel1, ui->Label4, ui->sLabel2})
        colourLabel(label);
    QFont valueFont(QStringLiteral("Arial"));
    valueFont.setPixelSize(13);
    valueFont.setBold(true);
    ui->sLabel1->setFont(valueFont);
    QPalette navy = ui->CheckTema->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    navy.setColor(QPalette::ButtonText, QColor(0, 0, 0x80));
    ui->CheckTema->setPalette(navy);

    // Each handler runs through kvGuarded. The combo box uses activated, which fires only on a
    // user's choice, so FillSkinList's own changes to the selection never call ComboTEMAChange.
    connect(ui->CheckTema, &QCheckBox::clicked, this, kvGuarded([this] { CheckTemaClick(); }));
    connect(ui->ComboTEMA, &QComboBox::activated, this, kvGuarded([this] { ComboTEMAChange(); }));
    ui->DirEditTEMA->AfterDialog = [this](QString &Name, bool &Action) { DirEditTEMAAfterDialog(Name, Action); };
    // The track bars change the manager on their mouse release, which these filters catch.
    ui->sTrackBar1->installEventFilter(this);
    ui->sTrackBar2->installEventFilter(this);
    connect(ui->CheckAnimation, &QCheckBox::clicked, this, kvGuarded([this] { CheckAnimationClick(); }));
    connect(ui->CheckBoxExtendedBorder, &QCheckBox::clicked, this,
            kvGuarded([this] { CheckBoxExtendedBorderClick(); }));
    connect(ui->sBitBtn1, &QPushButton::clicked, this, kvGuarded([this] { sBitBtn1Click(); }));
    connect(ui->sBitBtn2, &QPushButton::clicked, this, kvGuarded([this] { sBitBtn2Click(); }));
}

TKvSkinSettingF::~TKvSkinSettingF() = default;

void TKvSkinSettingF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore from minimised; only a show
    // made by the program takes a new snapshot and refills the controls.
    if (!event->spontaneous())
        kvGuard([this] { FormShow(); });
}

void TKvSkinSettingF::FormShow()
{
    setWindowTitle(mainFormCaption());
    if (!SkinManager)
        return;
    // The snapshot is taken before any control can change the manager, and reject restores only a
    // valid one.
    m_shown.valid = true;
    m_shown.active = SkinManager->Active();
    m_shown.skinName = SkinManager->SkinName();
    m_shown.skinDirectory = SkinManager->SkinDirectory();
    m_shown.hue = SkinManager->HueOffset();
    m_shown.saturation = SkinManager->Saturation();
    m_shown.extendedBorders = SkinManager->ExtendedBorders();
    m_shown.animations = SkinManager->AnimEffects;
    if (SkinManager->GenelCmp)
        SkinManager->GenelCmp->ControlDilYukle(this);
    ui->DirEditTEMA->setText(SkinManager->SkinDirectory());
    ui->CheckTema->setChecked(SkinManager->Active());
    FillSkinList();
    ui->sTrackBar1->setValue(SkinManager->HueOffset());
    ui->sLabel1->setText(QString::number(SkinManager->HueOffset()));
    ui->sTrackBar2->setValue(SkinManager->Saturation());
    ui->sLabel2->setText(QString::number(SkinManager->Saturation()));
    // The animation box shows the form-show effect, which setAnimations keeps in step with the
    // other three.
    ui->CheckAnimation->setChecked(SkinManager->AnimEffects.FormShow.Active);
    ui->CheckBoxExtendedBorder->setChecked(SkinManager->ExtendedBorders());
}

void TKvSkinSettingF::FillSkinList()
{
    if (!SkinManager)
        return;
    QStringList names;
    SkinManager->GetSkinNames(names);
    ui->ComboTEMA->clear();
    ui->ComboTEMA->addItems(names);
    // A current skin that is missing from the list gives index -1, which leaves the combo box with
    // no selection; both the change handler and the save handle that case.
    ui->ComboTEMA->setCurrentIndex(names.indexOf(SkinManager->SkinName()));
}

void TKvSkinSettingF::CheckTemaClick()
{
    if (SkinManager)
        SkinManager->SetActive(ui->CheckTema->isChecked());
}

void TKvSkinSettingF::ComboTEMAChange()
{
    if (!SkinManager || ui->ComboTEMA->currentIndex() < 0)
        return;
    SkinManager->SetSkinName(ui->ComboTEMA->currentText());
    // The check box state is applied again together with the new name.
    SkinManager->SetActive(ui->CheckTema->isChecked());
}

void TKvSkinSettingF::DirEditTEMAAfterDialog(QString &Name, bool &Action)
{
    Q_UNUSED(Action);
    if (!SkinManager)
        return;
    // The list is refilled from the manager after its directory changes; Action is left as the
    // caller set it.
    SkinManager->SetSkinDirectory(Name);
    FillSkinList();
}

void TKvSkinSettingF::trackBarMouseUp(bool hue)
{
    // Nothing happens while the manager is loading a skin, or when the bar's position equals the
    // manager's current value, so a click without movement changes nothing.
    if (!SkinManager || SkinManager->SkinLoading())
        return;
    QSlider *bar = hue ? ui->sTrackBar1 : ui->sTrackBar2;
    const int position = bar->value();
    if (position == (hue ? SkinManager->HueOffset() : SkinManager->Saturation()))
        return;
    (hue ? ui->sLabel1 : ui->sLabel2)->setText(QString::number(position));
    // The skin-changing effect is off only for this one setter and is then restored, so a hue or
    // saturation step is applied without it.
    const bool animated = SkinManager->AnimEffects.SkinChanging.Active;
    SkinManager->AnimEffects.SkinChanging.Active = false;
    if (hue)
        SkinManager->SetHueOffset(position);
    else
        SkinManager->SetSaturation(position);
    SkinManager->AnimEffects.SkinChanging.Active = animated;
}

void TKvSkinSettingF::sTrackBar1MouseUp() { trackBarMouseUp(true); }

void TKvSkinSettingF::sTrackBar2MouseUp() { trackBarMouseUp(false); }

bool TKvSkinSettingF::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == ui->sTrackBar1 || watched == ui->sTrackBar2)) {
        // The handler reads the position the track bar takes on this release.
        const bool hue = watched == ui->sTrackBar1;
        QTimer::singleShot(0, this, kvGuarded([this, hue] { trackBarMouseUp(hue); }));
    }
    // The release is not consumed; the track bar still handles it before the queued call runs.
    return QDialog::eventFilter(watched, event);
}

void TKvSkinSettingF::CheckAnimationClick()
{
    if (SkinManager)
        setAnimations(SkinManager, ui->CheckAnimation->isChecked());
}

void TKvSkinSettingF::CheckBoxExtendedBorderClick()
{
    if (SkinManager)
        SkinManager->SetExtendedBorders(ui->CheckBoxExtendedBorder->isChecked());
}

void TKvSkinSettingF::SaveSkinSettings()
{
    if (!SkinManager)
        return;
    const kv::settings::SaveLock lock(SkinFileName(SkinManager)); // held from the read to the write
    kv::IniFile ini(SkinFileName(SkinManager), kv::IniFile::Encoding::Ansi);
    // Every value is written from the controls, not from the manager; the directory is the edit's
    // text.
    ini.writeBool(kSection, QStringLiteral("ACTIVE"), ui->CheckTema->isChecked());
    // With no entry selected, the skin the manager wears is stored.
    const QString name =
        ui->ComboTEMA->currentIndex() >= 0 ? ui->ComboTEMA->currentText() : SkinManager->SkinName();
    ini.writeString(kSection, QStringLiteral("NAME"), name);
    ini.writeInteger(kSection, QStringLiteral("HUE"), ui->sTrackBar1->value());
    ini.writeInteger(kSection, QStringLiteral("SATURATION"), ui->sTrackBar2->value());
    ini.writeString(kSection, QStringLiteral("SKINDIR"), ui->DirEditTEMA->text());
    ini.writeBool(kSection, QStringLiteral("WINDOWANIMATION"), ui->CheckAnimation->isChecked());
    ini.writeBool(kSection, QStringLiteral("EXTENDEDBORDERS"), ui->CheckBoxExtendedBorder->isChecked());
    kv::settings::saveIni(ini);
}

void TKvSkinSettingF::sBitBtn1Click()
{
    // done runs only after the save returns, so a save that throws leaves the dialog open with its
    // live changes.
    SaveSkinSettings();
    done(QDialog::Accepted);
}

void TKvSkinSettingF::sBitBtn2Click()
{
    // Reloads the file, which discards the live changes, and closes as accepted, so reject's
    // restore of the snapshot does not run.
    LoadSkinSettings(SkinManager);
    done(QDialog::Accepted);
}

void TKvSkinSettingF::reject()
{
    // With no manager, or when the show returned before taking the snapshot, the dialog only
    // closes.
    if (SkinManager && m_shown.valid) {
        // The settings are restored in one update, with the directory before the name as
        // LoadSkinSettings sets them.
        SkinManager->BeginUpdate();
        SkinManager->SetSkinDirectory(m_shown.skinDirectory);
        SkinManager->SetSkinName(m_shown.skinName);
        SkinManager->SetActive(m_shown.active);
        SkinManager->SetHueOffset(m_shown.hue);
        SkinManager->SetSaturation(m_shown.saturation);
        SkinManager->SetExtendedBorders(m_shown.extendedBorders);
        SkinManager->AnimEffects = m_shown.animations;
        SkinManager->EndUpdate();
    }
    QDialog::reject();
}
