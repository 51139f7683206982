#include "DownloadU.h"

#include "ui_DownloadU.h"

#include "AtomicFile.h"
#include "Genel.h"
#include "HttpClient.h"
#include "InstallerClasses.h"
#include "InstallerImages.h"
#include "InstallerMessages.h"
#include "KvAbort.h"
#include "Shell.h"
#include "ZipExtract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <chrono>

namespace {
const QString kDownloadFailed = QStringLiteral("Kurulum dosyası indirilemedi. Daha sonra tekrar deneyiniz.");
const QString kControlPanelFailed =
    QStringLiteral("Kurulum dosyası Kontrol Panel den alınamadı. Yüklemek istediğiniz programın sunucu "
                   "bilgisayarda yüklü olduğundan emin olunuz.");
const QString kCorruptPackage = QStringLiteral("Kur dosyası açılırken hata meydana geldi. Dosya bozulmuş olabilir.");
const QString kCannotCreate = QStringLiteral("\"%1\" dosyası oluşturulamadı: %2\n%3");
const QString kFolderInTheWay = QStringLiteral("\"%1\" dosyası oluşturulamadı: bu adda bir klasör var.\n%2");
const QString kReadOnlyTarget =
    QStringLiteral("\"%1\" dosyası salt okunur olduğu için yenisiyle değiştirilmedi; dosya olduğu gibi duruyor.\n"
                   "Dosyanın salt okunur özelliğini kaldırıp tekrar deneyiniz.");
const QString kNoRoom =
    QStringLiteral("Kurulum dosyası \"%1\" klasörüne çıkarılamadı: diskte yeterli boş yer yok.\n"
                   "%2 dosyası %3 tutuyor ve Tamvik Installer diskte ayrıca %4 boş yer bırakıyor; bunun için "
                   "en az %5 boş yer gerekir, diskte %6 boş yer var.\n"
                   "Diskte yer açınız; sonra tekrar deneyiniz.");
const QString kCannotWrite = QStringLiteral("Kurulum dosyası \"%1\" klasörüne yazılamadı: %2\n%3");

// Milliseconds of a steady clock, wrapping as the system's tick count does.
quint32 TickCount()
{
    using namespace std::chrono;
    return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A name built from list texts that is safe as one file name in a folder.
QString plainName(QString name)
{
    name.replace(u'/', u'_').replace(u'\\', u'_').remove(QChar(0));
    return name;
}

// The names of a program's packages in the download-only folder, whatever version they carry
// (a version has no spaces: "Stok Plus 1.00.zip" is another program's).
QRegularExpression packagesOf(const QString &programName)
{
    return QRegularExpression(QRegularExpression::escape(plainName(programName + u' ')) + QStringLiteral("[^ ]+")
                              + QRegularExpression::escape(QStringLiteral(".zip")));
}

// Where the font is wider than the one the window was drawn for, the ":" column and the values
// move right by what the longest caption needs, so that no caption is cut; the values keep
// their right edge.
void fitCaptions(Ui::TDownloadF &ui)
{
    const QList<QLabel *> captions{ui.sLabel1, ui.sLabel2, ui.sLabel3, ui.sLabel4, ui.sLabel5, ui.sLabel6};
    const QList<QLabel *> colons{ui.sLabelColon1, ui.sLabelColon2, ui.sLabelColon3,
                                 ui.sLabelColon4, ui.sLabelColon5, ui.sLabelColon6};
    const QList<QLabel *> values{ui.LabelProgramAdi, ui.LabelYukluSurum, ui.LabelGuncelSurum,
                                 ui.LabelLink,       ui.LabelDosyaBoyutu, ui.LabelIndirilen};
    int needed = 0;
    for (const QLabel *caption : captions)
        needed = qMax(needed, caption->sizeHint().width());
    const int shift = qMax(0, needed - captions.first()->width());
    for (int i = 0; i < captions.size(); ++i) {
        captions[i]->resize(captions[i]->width() + shift, captions[i]->height());
        colons[i]->move(colons[i]->x() + shift, colons[i]->y());
        values[i]->setGeometry(values[i]->geometry().adjusted(shift, 0, 0, 0));
    }
}

void runSetup(const QString &path, const QString &parameters)
{
    kv::shell::makeExecutable(path);
    kv::shell::executeAndWait(path, parameters);
}
} // namespace

TDownloadF::TDownloadF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TDownloadF>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(600, 268);
    fitCaptions(*ui);
    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(0);

    HttpCliDownload = new kv::HttpClient(this);
    HttpCliDownload->setObjectName(QStringLiteral("HttpCliDownload"));
    TimerGet = new QTimer(this);
    TimerGet->setObjectName(QStringLiteral("TimerGet"));
    TimerGet->setInterval(500);
    TimerGet->setSingleShot(true);

    connect(HttpCliDownload, &kv::HttpClient::documentBegin, this, [this] { HttpCliDownloadDocBegin(); });
    connect(HttpCliDownload, &kv::HttpClient::documentData, this, [this](qint64 n) { HttpCliDownloadDocData(n); });
    connect(HttpCliDownload, &kv::HttpClient::documentEnd, this, [this] { HttpCliDownloadDocEnd(); });
    connect(HttpCliDownload, &kv::HttpClient::locationChange, this,
            [this](const QString &url) { HttpCliDownloadLocationChange(url); });
    connect(TimerGet, &QTimer::timeout, this, kvGuarded([this] { TimerGetTimer(); }));
    connect(ui->sButton1, &QPushButton::clicked, this, kvGuarded([this] { sButton1Click(); }));

    if (QWidget *opener = parentWidget())
        setWindowTitle(opener->window()->windowTitle());
    Error = false;
    UpdateInstaller = false;
    FormIlk = true;
    OnlyDownload = false;
}

TDownloadF::~TDownloadF()
{
    HttpCliDownload->setRcvdStream(nullptr);
}

void TDownloadF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FormIlk) {
        FormIlk = false;
        kvGuard([this] { FormShow(); });
    }
}

void TDownloadF::reject()
{
    // The window has no close button: only the window itself decides when it closes.
    if (m_closing)
        QDialog::reject();
}

void TDownloadF::CloseWindow()
{
    m_closing = true;
    done(0);
}

void TDownloadF::CloseWithError()
{
    Error = true;
    CloseWindow();
}

// The window's work is done: it closes and the client's cancel mark is reset.
void TDownloadF::Finish()
{
    CloseWindow();
    HttpCliDownload->clearCancel();
}

void TDownloadF::Fail(const QString &message)
{
    ShowInformation(this, message);
    CloseWithError();
}

void TDownloadF::FailWriting(const QString &fileName, const QString &reason)
{
    Fail(kCannotWrite.arg(FolderOf(fileName), TurkishReason(reason), WriteFailureAdvice(fileName)));
}

void TDownloadF::ShowProgramInfo()
{
    ui->LabelProgramAdi->setText(InstallerObject->ProgramAdi);
    ui->LabelYukluSurum->setText(InstallerObject->InstalledVersion);
    ui->LabelGuncelSurum->setText(InstallerObject->WebVersion);
    ui->LabelLink->setText(InstallerObject->DownloadAdres);
    ui->LabelDosyaBoyutu->setText(QStringLiteral("0"));
    ui->LabelIndirilen->setText(QStringLiteral("0"));
}

bool TDownloadF::IsControlPanelSource() const
{
    return InstallerObject && !InstallerObject->IsInstaller() && InstallerObject->KPSetupVar
           && InstallerObject->InstallerType == itClient && !OnlyDownload;
}

void TDownloadF::FormShow()
{
    if (!InstallerObject) {
        CloseWithError();
        return;
    }
    ShowProgramInfo();
    const QString temp = TempDir();
    // What downloads killed midway left behind in the folders this window downloads into: any
    // in the installer's own Temp/; in the download-only folder only this program's packages',
    // which earlier versions were named after ("Prog A 7.01.03.zip" beside "Prog A 7.01.04.zip").
    kv::PendingFile::removeLeftovers(temp, QRegularExpression(QStringLiteral(".+")));
    if (OnlyDownload)
        kv::PendingFile::removeLeftovers(DownloadDirectory, packagesOf(InstallerObject->ProgramAdi));
    QFile::remove(PackageFile());
    QString address = InstallerObject->DownloadAdres;

    if (IsControlPanelSource()) {
        address = InstallerObject->KontrolPanelAdres + u'/' + InstallerObject->SetupFileName;
        ui->LabelLink->setText(address);
        StreamFile = IsPlainFileName(InstallerObject->SetupFileName) ? temp + InstallerObject->SetupFileName : QString();
    } else if (OnlyDownload) {
        StreamFile = WithTrailingSlash(DownloadDirectory)
                     + plainName(InstallerObject->ProgramAdi + u' ' + InstallerObject->WebVersion + QStringLiteral(".zip"));
    } else {
        StreamFile = PackageFile();
    }

    if (!StreamFile.isEmpty() && IsReadOnlyFile(StreamFile)) {
        // An earlier download the user made read-only stays: nothing is fetched to replace it.
        const QString message = kReadOnlyTarget.arg(QDir::toNativeSeparators(StreamFile));
        QMetaObject::invokeMethod(this, kvGuarded([this, message] { Fail(message); }), Qt::QueuedConnection);
        return;
    }
    if (!StreamFile.isEmpty()) {
        // The body goes to a file of its own beside StreamFile, which replaces what is there
        // (an earlier download, a link) only once the body is complete.
        m_stream = std::make_unique<kv::PendingFile>(StreamFile);
        const bool folderInTheWay = QFileInfo(StreamFile).isDir();
        QString reason;
        if (folderInTheWay || !m_stream->open(&reason)) {
            m_stream.reset();
            // Reported once the window's loop runs: a window that closed while it was being shown
            // would leave its loop waiting.
            const QString file = QDir::toNativeSeparators(StreamFile);
            const QString moveIt = OnlyDownload
                                       ? QStringLiteral("Klasörü taşıyınız ya da başka bir indirme klasörü seçiniz.")
                                       : QStringLiteral("Klasörü taşıyınız; sonra tekrar deneyiniz.");
            const QString message = folderInTheWay ? kFolderInTheWay.arg(file, moveIt)
                                                   : kCannotCreate.arg(file, TurkishReason(reason),
                                                                       WriteFailureAdvice(StreamFile));
            QMetaObject::invokeMethod(this, kvGuarded([this, message] { Fail(message); }), Qt::QueuedConnection);
            return;
        }
        HttpCliDownload->setRcvdStream(m_stream->device());
    }
    HttpCliDownload->setUrl(address);
    TimerGet->start();
}

void TDownloadF::HttpCliDownloadDocBegin()
{
    if (QFile *file = m_stream ? m_stream->device() : nullptr) {
        file->resize(0);
        file->seek(0);
    }
    ui->LabelDosyaBoyutu->setText(QString::number(HttpCliDownload->contentLength()));
    ui->LabelIndirilen->setText(QStringLiteral("0"));
    LastProgressTime = 0;
}

void TDownloadF::HttpCliDownloadDocData(qint64 received)
{
    const quint32 now = TickCount();
    if (quint32(now - LastProgressTime) <= 200)
        return;
    ShowProgress(received);
    LastProgressTime = now;
    ++ProgressUpdates;
}

void TDownloadF::ShowProgress(qint64 received)
{
    const qint64 length = HttpCliDownload->contentLength();
    ui->Progress->setMaximum(100);
    if (length > 0)
        ui->Progress->setValue(int(qRound64(double(received) / double(length) * 100.0)));
    ui->LabelDosyaBoyutu->setText(SizeToText(length));
    ui->LabelIndirilen->setText(SizeToText(received));
}

// The sizes shown last are the final ones, however recent the last redraw was.
void TDownloadF::HttpCliDownloadDocEnd()
{
    ShowProgress(HttpCliDownload->rcvdCount());
    ui->Progress->setValue(ui->Progress->maximum());
}

void TDownloadF::HttpCliDownloadLocationChange(const QString &url) { ui->LabelLink->setText(url); }

void TDownloadF::sButton1Click()
{
    if (!HttpCliDownload->isBusy())
        return;
    if (!AskYesNo(this, QStringLiteral("İptal etmek istiyor musunuz.")))
        return;
    // The download may have ended while the question was open; the answer holds all the same:
    // what came is not used (the request's end waits for this handler, so nothing has run yet).
    Error = true;
    HttpCliDownload->cancel();
}

QString TDownloadF::SetupParameters() const
{
    return m_quickInstall ? QuickSetupParameters(FirebirdServerInstalled()) : QString();
}

void TDownloadF::TimerGetTimer()
{
    TimerGet->stop();
    const bool controlPanel = IsControlPanelSource();
    ReceiveDocument();
    if (HttpCliDownload->cancelled() || HttpCliDownload->statusCode() != 200) {
        DownloadFailed(controlPanel);
        return;
    }
    if (!KeepDocument())
        return;
    if (!InstallerObject) { // the program went while the request ran
        CloseWithError();
        return;
    }
    if (controlPanel)
        RunControlPanelSetup();
    else if (OnlyDownload)
        KeepDownloadedPackage();
    else
        InstallPackage();
}

// Sends the request, waiting in a nested loop.
void TDownloadF::ReceiveDocument()
{
    if (!StreamFile.isEmpty())
        HttpCliDownload->get();
    HttpCliDownload->setRcvdStream(nullptr);
}

// The complete body takes StreamFile's place. False (after the message) when the disk refused it, or
// when StreamFile was made read-only meanwhile (it then stays as it is).
bool TDownloadF::KeepDocument()
{
    if (IsReadOnlyFile(StreamFile)) { // made read-only while the download ran
        m_stream.reset();
        Fail(kReadOnlyTarget.arg(QDir::toNativeSeparators(StreamFile)));
        return false;
    }
    QString error;
    const bool kept = m_stream && m_stream->commit(&error);
    m_stream.reset();
    if (!kept)
        FailWriting(StreamFile, error);
    return kept;
}

// What came goes and StreamFile stays as it was; a cancelled download closes quietly, any other
// failure is reported: a body the disk did not take as such, the others as the server's.
void TDownloadF::DownloadFailed(bool controlPanel)
{
    m_stream.reset();
    if (HttpCliDownload->cancelled()) { // by the user: Error is already set
        Finish();
        return;
    }
    const QString writeError = HttpCliDownload->writeError();
    if (!writeError.isEmpty())
        FailWriting(StreamFile, writeError);
    else
        Fail(controlPanel ? kControlPanelFailed : kDownloadFailed);
}

// The setup taken from the control panel runs; then the row shows what is installed now, as
// after a portal package, so that it is not offered (and installed) a second time.
void TDownloadF::RunControlPanelSetup()
{
    runSetup(StreamFile, SetupParameters());
    if (InstallerObject) // the program may have gone while its setup ran (the main window closed)
        RefreshProgramRow();
    Finish();
}

// Download only: the package stays where it was saved; the row says so and can't be ticked again.
void TDownloadF::KeepDownloadedPackage()
{
    if (TInstallerPanel *row = InstallerObject->Panel) {
        row->CheckProcess->setEnabled(false);
        row->CheckProcess->setChecked(false);
        row->CheckProcess->setText(QStringLiteral("İndirildi"));
    }
    Finish();
}

// A portal package (StreamFile, complete): its setups extracted, this program's one run (the
// installer's own is left to the batch, which updates the installer with it).
void TDownloadF::InstallPackage()
{
    const QString setup = ExtractSetup(StreamFile);
    if (setup.isEmpty())
        return;
    if (InstallerObject->IsInstaller()) {
        UpdateInstaller = true;
        CloseWindow();
        return;
    }
    runSetup(setup, SetupParameters());
    if (!InstallerObject) { // the program went while its setup ran (the main window closed)
        CloseWindow();
        return;
    }
    RefreshProgramRow();
    Finish();
}

QString TDownloadF::ExtractSetup(const QString &package)
{
    const QString setupDir = SetupDir();
    const QFileInfo setupInfo(setupDir);
    if (setupInfo.isSymLink())
        QFile::remove(setupDir); // the link goes, never what it points at
    else if (setupInfo.exists())
        QDir(setupDir).removeRecursively();
    QDir().mkpath(setupDir);

    const kv::zip::Result extracted =
        kv::zip::extractMatching(package, setupDir, {QStringLiteral("*.exe")});
    if (extracted.roomNeeded >= 0) {
        // The figures as the user's file manager shows them: the free space as it is, and the
        // reserve the installer keeps apart from it.
        Fail(kNoRoom.arg(QDir::toNativeSeparators(setupDir), extracted.roomEntry, SizeToText(extracted.roomNeeded),
                         SizeToText(kv::zip::kFreeSpaceReserve),
                         SizeToText(extracted.roomNeeded + kv::zip::kFreeSpaceReserve),
                         extracted.roomAvailable > 0 ? SizeToText(extracted.roomAvailable) : QStringLiteral("0 Byte")));
        return QString();
    }
    if (extracted.writeFailed) {
        FailWriting(setupDir + u'/' + InstallerObject->SetupFileName, extracted.error);
        return QString();
    }
    // The list's SETUP names the setup as Windows would find it: "SETUPA.EXE" in the package
    // is the list's "setupA.exe".
    const QString setup = extracted.ok ? FindFileIgnoringCase(setupDir, InstallerObject->SetupFileName) : QString();
    if (setup.isEmpty()) {
        Fail(kCorruptPackage);
        return QString();
    }
    return setup;
}

// After a setup run: the row shows the versions as they are now.
void TDownloadF::RefreshProgramRow()
{
    if (TInstallerPanel *row = InstallerObject->Panel)
        row->CheckProcess->setChecked(false);
    InstallerObject->GetInstalledVersion();
    if (TInstallerPanel *row = InstallerObject->Panel)
        row->ShowInstalledVersion(InstallerObject->InstalledVersion);
    InstallerObject->GetWebVersion();
}
