#pragma once
// One program of the suite as the installer sees it (TInstallerObject) and its row on the
// main window (TInstallerPanel).
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QString>

enum TInstallType { itNone = 0, itServer = 1, itClient = 2, itServerClient = 3 };

class TInstallerPanel;

// A label that opens its address through the shell when clicked.
class TsWebLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString URL MEMBER URL)
public:
    explicit TsWebLabel(QWidget *parent = nullptr);
    QString URL;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TInstallerObject : public QObject
{
    Q_OBJECT
public:
    explicit TInstallerObject(QObject *owner = nullptr);
    ~TInstallerObject() override;

    QString ProgramAdi;
    QString ProgramKodu;
    QString ProgramDizin;
    QString SetupFileName;
    QString RegKey;
    TInstallerPanel *Panel = nullptr;
    bool Installed = false;
    QString InstalledVersion;
    bool UptoDate = false;
    QString WebVersion;
    QString DownloadAdres;
    TInstallType InstallerType = itNone;
    QString KontrolPanelAdres;
    bool KPSetupVar = false;

    void AssignPrg(const QString &ProgramAdi_, const QString &ProgramKodu_, const QString &ProgramDizin_,
                   const QString &RegKey_, const QString &SetupFileName_, const QString &KpSetupVar_);
    void GetInstalledVersion();
    void GetWebVersion();
    void InitPanel(QWidget *Prnt);
};

class TInstallerPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 50;

    explicit TInstallerPanel(QWidget *parent = nullptr);
    ~TInstallerPanel() override;

    QLabel *LabelProgramAdi = nullptr;
    QLabel *LabelInstalled = nullptr;
    QLabel *LabelLatest = nullptr;
    TsWebLabel *LabelBilgi = nullptr;
    TsWebLabel *LabelGuncel = nullptr;
    QCheckBox *CheckProcess = nullptr;
    QLabel *WarningImage = nullptr;
    QPointer<TInstallerObject> InstallerObject;

    void InitPanel();
};

// The main window's hidden pictures whose images the rows copy.
extern QPointer<QLabel> WarningPicture;
extern QPointer<QLabel> CheckPicture;
