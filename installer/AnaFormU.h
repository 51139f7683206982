#pragma once
// The installer's main window: start-up, the two lists, the program rows and the batch.
#include "InstallerClasses.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class TKvGenelCmp;
class TKvStorage;
class TFileSearch;
namespace kv {
class HttpClient;
}
namespace Ui {
class TAnaFormF;
}

extern const char *const CompanyName;
extern const char *const ProductName;
extern const char *const ProductVersion;
extern const char *const BuildLetter;
extern const char *const ProgramListUrl;
extern const char *const VersionListUrl;

class TAnaFormF;
// The program's one general component, owned by the main window.
extern QPointer<TKvGenelCmp> GenelCmp;
// The main window while it exists.
extern QPointer<TAnaFormF> AnaFormF;

class TAnaFormF : public QWidget
{
    Q_OBJECT
public:
    explicit TAnaFormF(QWidget *parent = nullptr);
    ~TAnaFormF() override;

    Ui::TAnaFormF *ui;
    TKvStorage *FsAyar;
    TFileSearch *FileSearch1;
    kv::HttpClient *HttpCliWebVersion;
    QTimer *TimerProgramYukle;
    QList<QPointer<TInstallerObject>> ProgramList;

    // Event handlers, public so that tests can drive them as a user would.
    void TimerProgramYukleTimer();
    void ButtonInstallTypeClick();
    void ButtonIslemClick();
    void CheckBoxDownloadClick();
    void ButtonYardimClick();
    void SpeedButtonConnectCancelClick();
    void Image2Click();

    TInstallType GetInstallType() const;
    static QString InstallTypeName(int installType);
    QList<TInstallerObject *> InstallerObjects() const;
    bool IsClosing() const { return m_closing; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void InitCaption();
    QString GetBetaSuffix() const;
    void RefreshPrograms();
    void ClearPrograms();
    void FormClose();
    bool FetchList(const QString &url, const QString &localFile, QStringList &lines);
    bool GetProgramList();
    bool GetVersionList();
    void LoadPrograms();
    void SelfUpdate(TInstallerObject *object);
    int AskInstallType();
    bool AskControlPanel();

    bool m_closing = false;
    bool m_formClosed = false;
};
