// The skin settings of a computer: the settings file, the skin manager and the dialog.
#include "Application.h"
#include "CodePage.h"
#include "KvFormControls.h"
#include "KvGenelU.h"
#include "KvSkinSetting.h"
#include "Machine.h"
#include "TestSupport.h"
#include "sDirectoryEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv::dialogs;

namespace {

// The skin dialog's controls, found by their component names.
struct SkinControls {
    // Keep form as the first field: the default initialisers of the control pointers below read
    // it, and fields are initialised in declaration order, so each lookup runs only after form has
    // been set from the constructor argument.
    explicit SkinControls(const QObject *shown) : form(shown) {}
    const QObject *form;
    TsDirectoryEdit *DirEditTEMA = kvControl<TsDirectoryEdit>(form, "DirEditTEMA");
    QCheckBox *CheckTema = kvControl<QCheckBox>(form, "CheckTema");
    QComboBox *ComboTEMA = kvControl<QComboBox>(form, "ComboTEMA");
    QSlider *sTrackBar1 = kvControl<QSlider>(form, "sTrackBar1");
    QLabel *sLabel1 = kvControl<QLabel>(form, "sLabel1");
    QSlider *sTrackBar2 = kvControl<QSlider>(form, "sTrackBar2");
    QLabel *sLabel2 = kvControl<QLabel>(form, "sLabel2");
    QCheckBox *CheckAnimation = kvControl<QCheckBox>(form, "CheckAnimation");
    QCheckBox *CheckBoxExtendedBorder = kvControl<QCheckBox>(form, "CheckBoxExtendedBorder");
    QPushButton *sBitBtn1 = kvControl<QPushButton>(form, "sBitBtn1");
    QPushButton *sBitBtn2 = kvControl<QPushButton>(form, "sBitBtn2");
};

// Returns a fresh SkinControls, so each call repeats all eleven name lookups on the given form.
// Tests call it again after the form's contents change instead of keeping pointers.
SkinControls controls(const QObject *form) { return SkinControls(form); }

} // namespace

// init and cleanup give each test its own manager, general component, scripted dialogs and
// temporary settings folder. The application's style and palette are global, though, so any test
// that turns skinning on must turn it off again before it ends.
class TestKvSkin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Points KV_REGISTRY at a file inside m_dir that these tests never write. m_dir lives for
        // the whole run, so the path stays valid.
        qputenv("KV_REGISTRY", m_dir.filePath("none.ini").toLocal8Bit());
        // With the computer name fixed to PC01, every settings file name in these tests ends in
        // Skin_PC01.ini.
        kv::machine::setComputerNameOverride(QStringLiteral("PC01"));
        // Records the desktop style and window colour before any skin is applied, so
        // skinIsPaintedAndTakenOff can check that switching skinning off brings both back.
        m_desktopStyle = QApplication::style()->name();
        m_desktopWindow = QGuiApplication::palette().color(QPalette::Window);
    }
    void cleanupTestCase() { kv::machine::setComputerNameOverride(QString()); }

    void init()
    {
        m_dialogs = new ScriptedDialogs;
        // The manager reaches the general component through GenelCmp, and cleanup deletes the
        // manager before the component.
        m_genel = new TKvGenelCmp;
        m_manager = new TKvSkinManager;
        m_manager->GenelCmp = m_genel;
        m_folder = new QTemporaryDir;
        // A new empty temporary folder for each test, so every test starts with no settings file
        // unless it writes one.
        m_manager->SkinIniFolder = m_folder->path();
    }
    void cleanup()
    {
        delete m_manager;
        delete m_genel;
        delete m_dialogs;
        delete m_folder;
    }

    void fileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // A separator is added only when the folder lacks one, and the folder's own kind of
        // separator is used, as the Windows row shows.
        QTest::newRow("no delimiter") << "/srv/Ayar" << "/srv/Ayar/Skin_PC01.ini";
        QTest::newRow("delimiter") << "/srv/Ayar/" << "/srv/Ayar/Skin_PC01.ini";
        QTest::newRow("windows folder") << "C:\\Ayar" << "C:\\Ayar\\Skin_PC01.ini";
    }
    void fileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        m_manager->SkinIniFolder = folder;
        QCOMPARE(SkinFileName(m_manager), file);
    }

    // With an empty SkinIniFolder, the file lies in the component's IniDizini() folder, and the
    // name is appended directly with no separator added. The program directory is pointed at a
    // temporary folder so IniDizini() has a place, and it is reset afterwards.
    void fileNameWithoutFolderIsInTheSettings()
    {
        QTemporaryDir program;
        kv::app::setProgramDir(program.path());
        m_manager->SkinIniFolder.clear();
        QCOMPARE(SkinFileName(m_manager), m_genel->IniDizini() + "Skin_PC01.ini");
        kv::app::setProgramDir(QString());
    }

    void loadWithoutFile_data()
    {
        QTest::addColumn<bool>("defaultActive");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    // With no file, only Active, the skin folder and the skin name are reset. Active takes
    // DefaultActive; it is first set the other way so the check proves where the value came from.
    // Hue, saturation, borders and the animation keep what they had, and SkinApplied follows
    // Active.
    void loadWithoutFile()
    {
        QFETCH(bool, defaultActive);
        m_manager->DefaultActive = defaultActive;
        m_manager->SetActive(!defaultActive);
        m_manager->SetHueOffset(40);
        m_manager->SetSaturation(-20);
        m_manager->SetExtendedBorders(true);
        m_manager->AnimEffects.FormShow.Active = false;
        LoadSkinSettings(m_manager);
        QCOMPARE(m_manager->Active(), defaultActive);
        QCOMPARE(m_manager->SkinDirectory(), QStringLiteral("C:\\KORVANTU\\SKINS"));
        QCOMPARE(m_manager->SkinName(), QStringLiteral("Topaz (internal)"));
        QCOMPARE(m_manager->HueOffset(), 40);
        QCOMPARE(m_manager->Saturation(), -20);
        QVERIFY(m_manager->ExtendedBorders());
        QVERIFY(!m_manager->AnimEffects.FormShow.Active);
        QCOMPARE(m_manager->SkinApplied(), defaultActive);
    }

    void loadFromFile()
    {
        writeFile(SkinFileName(m_manager), "[SKIN]\r\nACTIVE=1\r\nNAME=Fusion (internal)\r\nHUE=120\r\n"
                                           "SATURATION=-30\r\nSKINDIR=/opt/skins\r\nWINDOWANIMATION=1\r\n"
                                           "EXTENDEDBORDERS=1\r\n");
        m_manager->SetActive(false);
        // Every window effect starts off, so WINDOWANIMATION=1 must turn each of them on.
        for (auto *effect : effects())
            effect->Active = false;
        LoadSkinSettings(m_manager);
        QVERIFY(m_manager->Active());
        QCOMPARE(m_manager->SkinName(), QStringLiteral("Fusion (internal)"));
        QCOMPARE(m_manager->HueOffset(), 120);
        QCOMPARE(m_manager->Saturation(), -30);
        QCOMPARE(m_manager->SkinDirectory(), QStringLiteral("/opt/skins"));
        QVERIFY(m_manager->ExtendedBorders());
        for (auto *effect : effects())
            QVERIFY(effect->Active);
    }

    // Unlike a missing file, a file that lacks keys resets every value. The unreadable HUE gives
    // 0, replacing 10, and missing EXTENDEDBORDERS and WINDOWANIMATION turn both off even though
    // borders were on.
    void loadMissingKeysTakeDefaults()
    {
        writeFile(SkinFileName(m_manager), "[SKIN]\r\nHUE=abc\r\n");
        m_manager->SetHueOffset(10);
        m_manager->SetExtendedBorders(true);
        LoadSkinSettings(m_manager);
        QVERIFY(!m_manager->Active());
        QCOMPARE(m_manager->SkinName(), QStringLiteral("Topaz (internal)"));
        QCOMPARE(m_manager->SkinDirectory(), QStringLiteral("C:\\KORVANTU\\SKINS"));
        QCOMPARE(m_manager->HueOffset(), 0);
        QVERIFY(!m_manager->ExtendedBorders());
        QVERIFY(!m_manager->AnimEffects.DialogHide.Active);
    }

    // Painting switches to the Fusion style with the skin's palette. A hue offset of 180 turns the
    // window colour's hue half a circle, wrapping at 360: a hue of 200 becomes 20. A saturation of
    // −100 leaves a grey with saturation 0. Turning skinning off restores the desktop style and
    // colour recorded in initTestCase.
    void skinIsPaintedAndTakenOff()
    {
        m_manager->SetActive(true);
        m_manager->SetSkinName(QStringLiteral("Topaz (internal)"));
        QVERIFY(m_manager->SkinApplied());
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        const QColor topaz = QGuiApplication::palette().color(QPalette::Window);
        QCOMPARE(topaz, m_manager->SkinPalette("Topaz (internal)").color(QPalette::Window));
        m_manager->SetHueOffset(180);
        const QColor turned = QGuiApplication::palette().color(QPalette::Window);
        QCOMPARE(turned.hslHue(), (topaz.hslHue() + 180) % 360);
        m_manager->SetSaturation(-100);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window).hslSaturation(), 0);
        m_manager->SetActive(false);
        QVERIFY(!m_manager->SkinApplied());
        QCOMPARE(QApplication::style()->name(), m_desktopStyle);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), m_desktopWindow);
    }

    // The folder's .qss and .asz files and its subfolders become skin names after the internal
    // skins, in the order shown; the .txt file is ignored.
    void folderSkins()
    {
        QTemporaryDir skins;
        writeFile(skins.filePath("Neon.qss"), "QWidget { color: red; }");
        writeFile(skins.filePath("Blue Ice.asz"), "skin");
        writeFile(skins.filePath("readme.txt"), "no skin");
        QDir(skins.path()).mkdir("Office");
        m_manager->SetSkinDirectory(skins.path());
        QStringList names;
        m_manager->GetSkinNames(names);
        const QStringList expected = TsSkinManager::InternalSkins() + QStringList{"Blue Ice", "Neon", "Office"};
        QCOMPARE(names, expected);
        m_manager->SetActive(true);
        m_manager->SetSkinName("Neon");
        QVERIFY(m_manager->SkinApplied());
        // A .qss skin is painted as the application's style sheet.
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QWidget { color: red; }"));
        // Choosing a .asz skin also clears the sheet left by Neon.
        m_manager->SetSkinName("Blue Ice"); // kept, not painted
        QVERIFY(!m_manager->SkinApplied());
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // On show, the dialog copies each manager value into its control, shows slider values as text,
    // and takes its title from the shown main window. The folder edit is read-only, so the folder
    // can change only through its button.
    void dialogShowsTheManager()
    {
        QMainWindow main;
        main.setWindowTitle("Muhasebe");
        main.show();
        m_manager->SetSkinDirectory(m_folder->path());
        m_manager->SetSkinName("Topaz (internal)");
        m_manager->SetActive(false);
        m_manager->SetHueOffset(72);
        m_manager->SetSaturation(-36);
        m_manager->SetExtendedBorders(true);
        m_manager->AnimEffects.FormShow.Active = false;
        TKvSkinSettingF form;
        form.SkinManager = m_manager;
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Muhasebe"));
        QCOMPARE(controls(&form).DirEditTEMA->text(), m_folder->path());
        QVERIFY(!controls(&form).CheckTema->isChecked());
        QCOMPARE(controls(&form).ComboTEMA->currentText(), QStringLiteral("Topaz (internal)"));
        QCOMPARE(controls(&form).sTrackBar1->value(), 72);
        QCOMPARE(controls(&form).sLabel1->text(), QStringLiteral("72"));
        QCOMPARE(controls(&form).sTrackBar2->value(), -36);
        QCOMPARE(controls(&form).sLabel2->text(), QStringLiteral("-36"));
        QVERIFY(!controls(&form).CheckAnimation->isChecked());
        QVERIFY(controls(&form).CheckBoxExtendedBorder->isChecked());
        QVERIFY(controls(&form).DirEditTEMA->isReadOnly());
        QCOMPARE(form.size(), QSize(398, 300));
    }

    // Each control writes to the manager at once, without waiting for OK.
    void dialogChangesTheManagerLive()
    {
        TKvSkinSettingF form;
        form.SkinManager = m_manager;
        form.show();
        controls(&form).CheckTema->click();
        QCOMPARE(m_manager->Active(), controls(&form).CheckTema->isChecked());
        // Checking the box first makes the click leave it unchecked. That turns off the four
        // window effects, but the skin-changing effect stays on.
        controls(&form).CheckAnimation->setChecked(true);
        controls(&form).CheckAnimation->click();
        for (auto *effect : {&m_manager->AnimEffects.FormShow, &m_manager->AnimEffects.FormHide,
                             &m_manager->AnimEffects.DialogShow, &m_manager->AnimEffects.DialogHide})
            QVERIFY(!effect->Active);
        QVERIFY(m_manager->AnimEffects.SkinChanging.Active);
        controls(&form).CheckBoxExtendedBorder->click();
        QCOMPARE(m_manager->ExtendedBorders(), controls(&form).CheckBoxExtendedBorder->isChecked());
        // setValue alone does not reach the manager; the value is taken in the mouse-up handler,
        // called here directly.
        controls(&form).sTrackBar1->setValue(90);
        form.sTrackBar1MouseUp();
        QCOMPARE(m_manager->HueOffset(), 90);
        QCOMPARE(controls(&form).sLabel1->text(), QStringLiteral("90"));
        QVERIFY(m_manager->AnimEffects.SkinChanging.Active);
        // A release with the mouse reaches the same handler.
        controls(&form).sTrackBar2->setValue(50);
        QTest::mouseRelease(controls(&form).sTrackBar2, Qt::LeftButton);
        // QTRY_COMPARE keeps checking until the saturation arrives, in case the release is handled
        // later.
        QTRY_COMPARE(m_manager->Saturation(), 50);
        QCOMPARE(controls(&form).sLabel2->text(), QStringLiteral("50"));
    }

    // The scripted directory answers the folder picker. Picking updates the manager's folder and
    // the edit, and refills the list with the internal skins plus the one .qss file, which comes
    // last.
    void folderPickerRefillsTheList()
    {
        QTemporaryDir skins;
        writeFile(skins.filePath("Neon.qss"), "");
        TKvSkinSettingF form;
        form.SkinManager = m_manager;
        form.show();
        m_dialogs->directory = skins.path();
        controls(&form).DirEditTEMA->ButtonClick();
        QCOMPARE(m_manager->SkinDirectory(), skins.path());
        QCOMPARE(controls(&form).DirEditTEMA->text(), skins.path());
        QCOMPARE(controls(&form).ComboTEMA->count(), TsSkinManager::InternalSkins().size() + 1);
        QCOMPARE(controls(&form).ComboTEMA->itemText(controls(&form).ComboTEMA->count() - 1), QStringLiteral("Neon"));
    }

    // The script is registered before ShowSkinSettings, which runs the dialog modally, and the
    // script's return value becomes the dialog's result. The sliders are moved without their
    // mouse-up handler, yet the file holds 36 and −72, so OK saves the values shown in the
    // controls. The keys are written in a fixed order with CRLF endings and a closing blank line.
    void saveWritesTheKeysInOrder()
    {
        m_manager->SetSkinDirectory("/opt/skins/Çalışma");
        m_manager->SetSkinName("Topaz (internal)");
        m_dialogs->onModal("TKvSkinSettingF", [](QDialog *d) {
            auto *form = static_cast<TKvSkinSettingF *>(d);
            form->show();
            controls(form).CheckTema->setChecked(true);
            controls(form).sTrackBar1->setValue(36);
            controls(form).sTrackBar2->setValue(-72);
            controls(form).CheckAnimation->setChecked(true);
            controls(form).sBitBtn1->click();
            return form->result();
        });
        ShowSkinSettings(m_manager);
        QCOMPARE(m_dialogs->modalShown, QStringList{"TKvSkinSettingF"});
        const QByteArray file = readFile(SkinFileName(m_manager));
        // The file is read back with the ANSI code page, so the Turkish letters in SKINDIR must
        // come back unchanged through that encoding.
        QCOMPARE(kv::codepage::decodeAnsi(file),
                 QStringLiteral("[SKIN]\r\nACTIVE=1\r\nNAME=Topaz (internal)\r\nHUE=36\r\nSATURATION=-72\r\n"
                                "SKINDIR=/opt/skins/Çalışma\r\nWINDOWANIMATION=1\r\nEXTENDEDBORDERS=0\r\n\r\n"));
        QVERIFY(!file.startsWith("\xEF\xBB\xBF"));
    }

    // Esc and the frame's close button save nothing and take back what was changed live.
    void dismissingRestoresTheShownState_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("frame close") << false;
    }
    // Before opening, the manager gets values that differ from what the script sets, and two
    // effects are switched off apart from the rest. This shows that closing restores each effect's
    // own earlier state rather than one shared value.
    void dismissingRestoresTheShownState()
    {
        QFETCH(bool, escape);
        QTemporaryDir skins;
        writeFile(skins.filePath("Neon.qss"), "");
        m_manager->SetSkinDirectory(m_folder->path());
        m_manager->SetSkinName("Topaz (internal)");
        m_manager->SetActive(false);
        m_manager->SetHueOffset(12);
        m_manager->SetSaturation(-24);
        m_manager->SetExtendedBorders(false);
        m_manager->AnimEffects.FormShow.Active = false;
        m_manager->AnimEffects.DialogHide.Active = false;
        // Set inside the script, because by the time ShowSkinSettings returns the live changes
        // have been undone.
        bool liveChanges = false;
        m_dialogs->onModal("TKvSkinSettingF", [&](QDialog *d) {
            auto *form = static_cast<TKvSkinSettingF *>(d);
            form->show();
            controls(form).CheckTema->click();
            m_dialogs->directory = skins.path();
            controls(form).DirEditTEMA->ButtonClick();
            controls(form).ComboTEMA->setCurrentIndex(controls(form).ComboTEMA->count() - 1);
            form->ComboTEMAChange();
            controls(form).sTrackBar1->setValue(200);
            form->sTrackBar1MouseUp();
            controls(form).sTrackBar2->setValue(60);
            form->sTrackBar2MouseUp();
            // Unchecking first makes the click turn the animation on, FormShow included.
            controls(form).CheckAnimation->setChecked(false);
            controls(form).CheckAnimation->click();
            controls(form).CheckBoxExtendedBorder->click();
            // the application wears the changes while the dialog is open
            liveChanges = m_manager->SkinName() == QLatin1String("Neon") && m_manager->HueOffset() == 200
                          && m_manager->Saturation() == 60 && m_manager->Active() && m_manager->ExtendedBorders()
                          && m_manager->AnimEffects.FormShow.Active;
            if (escape)
                QTest::keyClick(form, Qt::Key_Escape);
            else
                form->close();
            return form->result();
        });
        ShowSkinSettings(m_manager);
        QCOMPARE(m_dialogs->modalShown, QStringList{"TKvSkinSettingF"});
        QVERIFY(liveChanges);
        QVERIFY(!QFileInfo::exists(SkinFileName(m_manager)));
        QCOMPARE(m_manager->SkinDirectory(), m_folder->path());
        QCOMPARE(m_manager->SkinName(), QStringLiteral("Topaz (internal)"));
        QVERIFY(!m_manager->Active());
        QCOMPARE(m_manager->HueOffset(), 12);
        QCOMPARE(m_manager->Saturation(), -24);
        QVERIFY(!m_manager->ExtendedBorders());
        QVERIFY(!m_manager->AnimEffects.FormShow.Active);
        QVERIFY(!m_manager->AnimEffects.DialogHide.Active);
        // FormHide was never switched off, so restoring brings it back on while the other two stay
        // off.
        QVERIFY(m_manager->AnimEffects.FormHide.Active);
        QVERIFY(!m_manager->SkinApplied()); // skinning is off again: the desktop's look
    }

    // The settings folder points into a subfolder that does not exist, so writing the file fails.
    void saveFailureKeepsTheDialogOpen()
    {
        m_manager->SkinIniFolder = m_folder->filePath("missing/folder");
        m_dialogs->onModal("TKvSkinSettingF", [](QDialog *d) {
            auto *form = static_cast<TKvSkinSettingF *>(d);
            form->show();
            controls(form).sBitBtn1->click();
            return form->result();
        });
        ShowSkinSettings(m_manager);
        QCOMPARE(m_dialogs->shown.size(), 1); // the error, and the dialog was not closed by it
        // The error text names the file that could not be written.
        QVERIFY(m_dialogs->shown[0].text.contains("Skin_PC01.ini"));
        QVERIFY(!QFileInfo::exists(SkinFileName(m_manager)));
    }

    // The settings file stores Topaz with hue 0, and loading it paints that skin. The script then
    // tries every list entry after the first and a hue of 200 live, and closes with the second
    // button.
    void kapatRestoresTheStoredSkin()
    {
        writeFile(SkinFileName(m_manager), "[SKIN]\r\nACTIVE=1\r\nNAME=Topaz (internal)\r\nHUE=0\r\n");
        LoadSkinSettings(m_manager);
        m_dialogs->onModal("TKvSkinSettingF", [](QDialog *d) {
            auto *form = static_cast<TKvSkinSettingF *>(d);
            form->show();
            for (int i = 1; i < controls(form).ComboTEMA->count(); ++i) {
                controls(form).ComboTEMA->setCurrentIndex(i);
                form->ComboTEMAChange();
            }
            controls(form).sTrackBar1->setValue(200);
            form->sTrackBar1MouseUp();
            controls(form).sBitBtn2->click();
            return form->result();
        });
        ShowSkinSettings(m_manager);
        // The button brings back the stored skin and hue, and the palette is Topaz's again.
        QCOMPARE(m_manager->SkinName(), QStringLiteral("Topaz (internal)"));
        QCOMPARE(m_manager->HueOffset(), 0);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window),
                 m_manager->SkinPalette("Topaz (internal)").color(QPalette::Window));
        // Takes the skin off, so the global style does not carry into the tests that follow.
        m_manager->SetActive(false);
    }

    // The message carries the address of a variable that holds the manager pointer, not the
    // pointer itself. The script records which manager the dialog was given and rejects it.
    void messageOpensTheDialog()
    {
        TKvSkinManager *variable = m_manager;
        m_dialogs->onModal("TKvSkinSettingF", [this](QDialog *d) {
            m_shownFor = static_cast<TKvSkinSettingF *>(d)->SkinManager;
            return int(QDialog::Rejected);
        });
        TKvGenelCmp::PostMessage(m_genel->WindowHandle(), KV_MSG_SKIN_SETTINGS, quintptr(&variable), 0);
        // The message is posted, so it is handled only once the event loop runs; QTRY_COMPARE
        // waits for it.
        QTRY_COMPARE(m_dialogs->modalShown, QStringList{"TKvSkinSettingF"});
        QCOMPARE(m_shownFor.data(), m_manager);
        // No variable, or no manager in it: nothing opens.
        TKvSkinManager *none = nullptr;
        // A variable holding null, or no variable at all, makes SendMessage return 0 without
        // opening a dialog, so the count stays at one.
        QCOMPARE(TKvGenelCmp::SendMessage(m_genel, KV_MSG_SKIN_SETTINGS, quintptr(&none), 0), 0);
        QCOMPARE(TKvGenelCmp::SendMessage(m_genel, KV_MSG_SKIN_SETTINGS, 0, 0), 0);
        QCOMPARE(m_dialogs->modalShown.size(), 1);
    }

private:
    // The four window effects that WINDOWANIMATION switches together. SkinChanging is left out,
    // because the animation check box leaves it on.
    QList<TsSkinManager::TAnimEffect *> effects()
    {
        return {&m_manager->AnimEffects.FormShow, &m_manager->AnimEffects.FormHide,
                &m_manager->AnimEffects.DialogShow, &m_manager->AnimEffects.DialogHide};
    }

    // Outlives every test function; it holds the file that KV_REGISTRY names.
    QTemporaryDir m_dir;
    QString m_desktopStyle;
    QColor m_desktopWindow;
    ScriptedDialogs *m_dialogs = nullptr;
    TKvGenelCmp *m_genel = nullptr;
    TKvSkinManager *m_manager = nullptr;
    QTemporaryDir *m_folder = nullptr;
    // Filled by the script in messageOpensTheDialog.
    QPointer<TKvSkinManager> m_shownFor;
};

QTEST_MAIN(TestKvSkin)
#include "tst_KvGenelSkin.moc"
