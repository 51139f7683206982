#pragma once
// The download window: one ticked program's package or setup is downloaded with progress,
// then kept, or extracted and run.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

class TInstallerObject;
namespace kv {
class HttpClient;
class PendingFile;
}
namespace Ui {
class TDownloadF;
}

// The batch makes the window with the main window as parent, sets InstallerObject,
// OnlyDownload, DownloadDirectory and the quick-install switch, shows it modally and then
// reads Error and UpdateInstaller. The window closes itself in every case.
class TDownloadF : public QDialog
{
    Q_OBJECT
public:
    // parent: the window that opens the download (the main window); it owns the dialog when
    // set, and its caption becomes the dialog's.
    explicit TDownloadF(QWidget *parent = nullptr);
    ~TDownloadF() override;

    // The dialog's components; the dialog owns them.
    kv::HttpClient *HttpCliDownload;
    QTimer *TimerGet;

    // The program to handle; not owned. When it goes while the window is open, the window
    // closes with Error set (or, after a setup has run, without refreshing the row).
    QPointer<TInstallerObject> InstallerObject;
    bool OnlyDownload = false;
    QString DownloadDirectory;
    // The file the download is saved as. The body is written beside it under a name of its own
    // and takes its place only when complete: a failed or cancelled download leaves it as it was.
    // A file there that the user made read-only is never replaced: the window says so and closes
    // with Error (before the request, or after it when it became read-only meanwhile).
    QString StreamFile;
    quint32 LastProgressTime = 0;
    bool FormIlk = true;
    bool Error = false;
    bool UpdateInstaller = false;

    // How often the progress display was redrawn (the first block, then at most every 200 ms).
    int ProgressUpdates = 0;

    // "Hızlı Kurulum Yap" of the opening window: setups then run with "/NOCANCEL /SILENT"
    // (and the Firebird switch when a Firebird server is installed). Off from creation.
    void setQuickInstall(bool quick) { m_quickInstall = quick; }
    bool quickInstall() const { return m_quickInstall; }

    // "İptal Et": while the request runs, asks and on Yes cancels it (Error is then set): the
    // package goes and no setup runs, even when the download ended while the question was open.
    void sButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    // The first showing: program data shown, target file made, request timer started. A target
    // file that cannot be created is reported with its name and closes the window with Error.
    void FormShow();
    void ShowProgramInfo();
    // The timer's one shot: the download, then what the mode asks for.
    void TimerGetTimer();
    void HttpCliDownloadDocBegin();
    void HttpCliDownloadDocData(qint64 received);
    void HttpCliDownloadDocEnd();
    // The bar and the two size labels for received bytes of the announced length.
    void ShowProgress(qint64 received);
    void HttpCliDownloadLocationChange(const QString &url);

    // The steps of TimerGetTimer, in their order.
    void ReceiveDocument();
    bool KeepDocument();
    void DownloadFailed(bool controlPanel);
    void RunControlPanelSetup();
    void KeepDownloadedPackage();
    void InstallPackage();
    // Empties Temp/setup (SetupDir) and extracts the setups of package (a ZIP file) into it; the
    // path of this program's setup, or an empty text (after the corrupt-package message) when
    // there is none.
    QString ExtractSetup(const QString &package);
    void RefreshProgramRow();

    QString SetupParameters() const;
    bool IsControlPanelSource() const;
    void CloseWindow();
    void CloseWithError();
    void Finish();
    void Fail(const QString &message);
    // Fail with the message for a file that could not be written: its folder, the system's
    // reason and what the user can do.
    void FailWriting(const QString &fileName, const QString &reason);

    std::unique_ptr<Ui::TDownloadF> ui;
    std::unique_ptr<kv::PendingFile> m_stream;
    bool m_quickInstall = false;
    bool m_closing = false;
};
