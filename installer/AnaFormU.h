#pragma once
// The installer's main window: start-up, the two lists, the program rows and the batch.
#include "InstallerClasses.h"
#include "InstallerMessages.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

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
// The program's one general component, owned by the main window; null before the main window
// is made and after it has gone.
extern QPointer<TKvGenelCmp> GenelCmp;
// The main window while it exists, null otherwise. The dialogs do not use it: the main window
// hands each what it needs.
extern QPointer<TAnaFormF> AnaFormF;

class TAnaFormF : public QWidget
{
    Q_OBJECT
public:
    // parent: normally null (the main window is the program's top window); owns the form
    // when set. The form becomes AnaFormF and makes GenelCmp.
    explicit TAnaFormF(QWidget *parent = nullptr);
    ~TAnaFormF() override;

    // The form's components; the form owns them.
    TKvStorage *FsAyar;
    TFileSearch *FileSearch1;
    kv::HttpClient *HttpCliWebVersion;
    QTimer *TimerProgramYukle;
    // The program objects of the last refresh, in list order; the form owns them (their rows
    // belong to the row list). A gone object reads as null.
    QList<QPointer<TInstallerObject>> ProgramList;

    // Event handlers, public so that tests can drive them as a user would. A settings file or
    // a "version.txt" that cannot be written is reported with its folder and the system's reason;
    // the window stays usable. A help topic or the logo whose page no web browser can open is
    // reported with the address to open by hand.
    void TimerProgramYukleTimer();
    void ButtonInstallTypeClick();
    void ButtonIslemClick();
    void CheckBoxDownloadClick();
    void ButtonYardimClick();
    void SpeedButtonConnectCancelClick();
    void Image2Click();

    // The stored install type; a value that is no number or out of range reads as itNone.
    TInstallType GetInstallType() const;
    static QString InstallTypeName(int installType);
    // The program objects among the form's children, in component order; the form owns them,
    // so a pointer is good until the next refresh or the form's end.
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
    // A refresh that cannot go on (after its message): the wait ends, and help, the install-type
    // button and closing stay.
    void EndFailedRefresh();
    void LoadPrograms();
    void SelfUpdate(TInstallerObject *object);
    // The row list's page step: the whole rows its viewport shows.
    void WholeRowPages();
    // Makes change to the rows while the row list is hidden, then shows the list and has the
    // window redrawn once as a whole: its cost grows with the rows, not with their square.
    void ShowRows(const std::function<void()> &change);
    int AskInstallType();
    bool AskControlPanel();

    std::unique_ptr<Ui::TAnaFormF> ui;
    // The program list's lines as fetched, which MemoProgram shows: LoadPrograms reads these,
    // since a text edit gives its text back changed (a no-break space as a blank).
    QStringList m_programLines;
    // What the user was told during the running action (start-up, an install-type change,
    // leaving download-only mode): one message for one failure.
    TFailureNotices m_notices;
    bool m_closing = false;
    bool m_formClosed = false;
};
