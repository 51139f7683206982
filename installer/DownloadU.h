#pragma once
// The download window: one ticked program's package or setup is downloaded with progress,
// then kept, or extracted and run.
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <memory>

class TInstallerObject;
namespace kv {
class HttpClient;
}
namespace Ui {
class TDownloadF;
}

class TDownloadF : public QDialog
{
    Q_OBJECT
public:
    explicit TDownloadF(QWidget *parent = nullptr);
    ~TDownloadF() override;

    Ui::TDownloadF *ui;
    kv::HttpClient *HttpCliDownload;
    QTimer *TimerGet;

    QPointer<TInstallerObject> InstallerObject;
    bool OnlyDownload = false;
    QString DownloadDirectory;
    QString StreamFile;
    quint32 LastProgressTime = 0;
    bool FormIlk = true;
    bool Error = false;
    bool UpdateInstaller = false;

    // How often the progress display was redrawn (the first block, then at most every 200 ms).
    int ProgressUpdates = 0;

    void sButton1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FormShow();
    void ShowProgramInfo();
    void TimerGetTimer();
    void HttpCliDownloadDocBegin();
    void HttpCliDownloadDocData(qint64 received);
    void HttpCliDownloadDocEnd();
    void HttpCliDownloadLocationChange(const QString &url);
    QString SetupParameters() const;
    bool IsControlPanelSource() const;
    void CloseWindow();
    void Fail(const QString &message);

    std::unique_ptr<QFile> m_stream;
    bool m_closing = false;
};

quint32 TickCount();
