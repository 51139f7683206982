#include "AnaFormU.h"

#include "ui_AnaFormU.h"

#include "Application.h"
#include "Dialogs.h"
#include "DownloadU.h"
#include "Genel.h"
#include "HttpClient.h"
#include "InstallerImages.h"
#include "InstallerMessages.h"
#include "K_KontrolPanelBilgiU.h"
#include "K_KurulumTipU.h"
#include "KvAbort.h"
#include "KvGenelU.h"
#include "KvStorage.h"
#include "SettingsFile.h"
#include "Shell.h"
#include "KVAbout.h"
#include "Registry.h"
#include "YardimPopupU.h"
#include "YardimU.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

const char *const CompanyName = "KORVANTU";
const char *const ProductName = "Tamvik Installer";
const char *const ProductVersion = "s1.02.01";
const char *const BuildLetter = "f";
const char *const ProgramListUrl = "/musteri/kobreliainterface/installerprg.php";
const char *const VersionListUrl = "/musteri/kobreliainterface/versiyonkontrol.php?prg=all";

QPointer<TKvGenelCmp> GenelCmp;
QPointer<TAnaFormF> AnaFormF;

namespace {

const QString kConnectionFailed = QStringLiteral("Sunucuya bağlanılamadı. Daha sonra tekrar deneyiniz.");
// Lists are small; a body beyond this is no list and fails the fetch instead of filling memory.
constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;

// Drops the requests to redraw controls inside rows (a redraw of the whole list stands in).
class RowRedrawFilter : public QObject
{
public:
    explicit RowRedrawFilter(const QWidget *rows) : m_rows(rows) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::UpdateLater || !watched->isWidgetType())
            return false;
        for (const QWidget *w = static_cast<QWidget *>(watched); w; w = w->parentWidget())
            if (w->parentWidget() == m_rows)
                return true;
        return false;
    }

private:
    const QWidget *m_rows;
};

class CappedBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char *data, qint64 len) override
    {
        if (size() + len > kMaxListBytes) {
            setErrorString(QStringLiteral("The list is larger than %1 bytes.").arg(kMaxListBytes));
            return -1;
        }
        return QBuffer::writeData(data, len);
    }
};

} // namespace

TAnaFormF::TAnaFormF(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TAnaFormF>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(739, 594);
    AnaFormF = this;

    // The design-time settings store with its three items.
    FsAyar = new TKvStorage(this);
    FsAyar->setObjectName(QStringLiteral("FsAyar"));
    FsAyar->AddStoredValue(QStringLiteral("INSTALLTYPE"), QStringLiteral("-1"));
    FsAyar->AddStoredValue(QStringLiteral("KPGUNCELLEMEPORT"), QStringLiteral("3056"));
    FsAyar->AddStoredValue(QStringLiteral("KPIP"), QStringLiteral("192.168.0.1"));
    FsAyar->Loaded();

    FileSearch1 = new TFileSearch(this);
    FileSearch1->setObjectName(QStringLiteral("FileSearch1"));
    FileSearch1->Ayirac = u'=';
    FileSearch1->LngFontCharSet = 1;

    HttpCliWebVersion = new kv::HttpClient(this);
    HttpCliWebVersion->setObjectName(QStringLiteral("HttpCliWebVersion"));

    TimerProgramYukle = new QTimer(this);
    TimerProgramYukle->setObjectName(QStringLiteral("TimerProgramYukle"));
    TimerProgramYukle->setInterval(150);
    TimerProgramYukle->setSingleShot(true);

    auto *about = new TKVAbout(this);
    about->setObjectName(QStringLiteral("KVAbout1"));

    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(0);
    ui->ImageWarning->setPixmap(InstallerImages::Warning());
    ui->ImageCheck->setPixmap(InstallerImages::Check());
    InstallerImages::AnimateWait(ui->ImageWait);
    ui->ButtonIslem->setIcon(InstallerImages::List().value(1));
    ui->ButtonYardim->setIcon(InstallerImages::List().value(2));
    ui->Image2->installEventFilter(this);
    // Wheel notches over the rows scroll them by the form's own step, as anywhere on the form.
    ui->sScrollBox1->viewport()->installEventFilter(this);
    // The row list fills the space between the column titles and the buttons, also while it is
    // hidden behind the wait panel; its bar's arrows and pages move by whole rows.
    QSizePolicy listPolicy = ui->sScrollBox1->sizePolicy();
    listPolicy.setRetainSizeWhenHidden(true);
    ui->sScrollBox1->setSizePolicy(listPolicy);
    QScrollBar *rowBar = ui->sScrollBox1->verticalScrollBar();
    rowBar->setSingleStep(TInstallerPanel::RowHeight);
    // The scroll area sets the page to its height whenever the list or its rows change size:
    // the whole rows of it are set once it has (eventFilter).
    ui->sScrollBoxContents->installEventFilter(this);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    connect(TimerProgramYukle, &QTimer::timeout, this, kvGuarded([this] { TimerProgramYukleTimer(); }));
    connect(ui->ButtonInstallType, &QPushButton::clicked, this, kvGuarded([this] { ButtonInstallTypeClick(); }));
    connect(ui->ButtonIslem, &QPushButton::clicked, this, kvGuarded([this] { ButtonIslemClick(); }));
    connect(ui->CheckBoxDownload, &QCheckBox::clicked, this, kvGuarded([this] { CheckBoxDownloadClick(); }));
    connect(ui->ButtonYardim, &QPushButton::clicked, this, kvGuarded([this] { ButtonYardimClick(); }));
    connect(ui->SpeedButtonConnectCancel, &QPushButton::clicked, this,
            kvGuarded([this] { SpeedButtonConnectCancelClick(); }));

    FormCreate();
}

TAnaFormF::~TAnaFormF()
{
    FormClose();
}

void TAnaFormF::FormCreate()
{
    GenelCmp = new TKvGenelCmp(this);
    GenelCmp->SetFileSearch(FileSearch1);
    FsAyar->SetFileName(ExeDir() + QStringLiteral("settings.ini"));
    ProgramList.clear();
    InitCaption();
    WarningPicture = ui->ImageWarning;
    CheckPicture = ui->ImageCheck;
    TimerProgramYukle->start();
}

QString TAnaFormF::GetBetaSuffix() const
{
    const QString version = QString::fromUtf8(ProductVersion);
    return version.size() == 11 ? QStringLiteral(" (Beta-%1)").arg(version.right(2)) : QString();
}

void TAnaFormF::InitCaption()
{
    const QString caption = QString::fromUtf8(CompanyName) + u' ' + QString::fromUtf8(ProductName) + u' '
                            + QString::fromUtf8(ProductVersion).left(8) + QString::fromUtf8(BuildLetter)
                            + GetBetaSuffix();
    setWindowTitle(caption);
    kv::app::setTitle(caption);
    ui->sLabelFX1->setText(QString::fromUtf8(ProductName));
}

TInstallType TAnaFormF::GetInstallType() const
{
    bool ok = false;
    const int stored = FsAyar->Values(QStringLiteral("INSTALLTYPE")).toString().trimmed().toInt(&ok);
    if (!ok)
        return itNone; // not a number: asked again like a first run
    switch (stored) {
    case 1:
        return itServer;
    case 2:
        return itClient;
    case 3:
        return itServerClient;
    default:
        return itNone;
    }
}

QString TAnaFormF::InstallTypeName(int installType)
{
    switch (installType) {
    case itServer:
        return QStringLiteral("Sunucu");
    case itClient:
        return QStringLiteral("İstemci");
    case itServerClient:
        return QStringLiteral("Sunucu - İstemci");
    default:
        return QString();
    }
}

int TAnaFormF::AskInstallType()
{
    TK_KurulumTipF dialog(this);
    kv::dialogs::execModal(&dialog);
    return dialog.InstallRes;
}

bool TAnaFormF::AskControlPanel()
{
    TK_KontrolPanelBilgiF dialog(FsAyar, GenelCmp, this);
    dialog.SetFailureNotices(&m_notices);
    return kv::dialogs::execModal(&dialog) == 1;
}

void TAnaFormF::TimerProgramYukleTimer()
{
    TimerProgramYukle->stop();
    m_notices.Clear();
    if (GetInstallType() == itNone) {
        for (;;) {
            const int choice = AskInstallType();
            if (m_closing)
                return;
            if (choice == 0) {
                close();
                return;
            }
            FsAyar->SetValues(QStringLiteral("INSTALLTYPE"), choice);
            if (GetInstallType() != itClient)
                break;
            if (AskControlPanel())
                break;
            if (m_closing)
                return;
        }
        // A file that cannot be written is reported; the choice holds for this run.
        SaveSettings(FsAyar, this, &m_notices);
        if (m_closing)
            return;
    }
    RefreshPrograms();
}

void TAnaFormF::ButtonInstallTypeClick()
{
    m_notices.Clear();
    const int choice = AskInstallType();
    if (choice == 0 || m_closing)
        return;
    if (choice == itClient && !AskControlPanel())
        return;
    FsAyar->SetValues(QStringLiteral("INSTALLTYPE"), choice);
    SaveSettings(FsAyar, this, &m_notices);
    if (m_closing)
        return;
    RefreshPrograms();
}

void TAnaFormF::RefreshPrograms()
{
    // A second refresh must not start while this one waits for the portal.
    ui->ButtonInstallType->setEnabled(false);
    QPointer<TAnaFormF> self(this);
    auto reenable = qScopeGuard([self] {
        if (self)
            self->ui->ButtonInstallType->setEnabled(true);
    });

    QWidget *wait = ui->PanelWait;
    wait->move((width() - wait->width()) / 2, (height() - wait->height()) / 2);
    wait->raise();
    wait->show();
    for (QWidget *w : {static_cast<QWidget *>(ui->ButtonIslem), static_cast<QWidget *>(ui->CheckBoxHizli),
                       static_cast<QWidget *>(ui->CheckBoxDownload), static_cast<QWidget *>(ui->ButtonYardim),
                       static_cast<QWidget *>(ui->sScrollBox1)})
        w->hide();

    if (!GetProgramList() || !self || m_closing)
        return;
    if (ui->MemoProgram->toPlainText().isEmpty())
        return;
    {
        // Every row reads its uninstall entry: the registry file is read once for all of them.
        const kv::RegistrySnapshot registry;
        LoadPrograms();
    }
    if (!GetVersionList() || !self || m_closing)
        return;
    const TVersionList versions = TVersionList::Load();
    ShowRows([&] {
        for (TInstallerObject *object : InstallerObjects())
            object->GetWebVersion(versions);
    });
    ui->ButtonInstallType->setText(InstallTypeName(GetInstallType()) + QStringLiteral(" Kurulumu"));
    ui->ButtonInstallType->show();
}

void TAnaFormF::ShowRows(const std::function<void()> &change)
{
    // A visible row list redraws every control a change touches on its own, and each such
    // redraw weighs its control against all the rows: thousands of rows would take seconds.
    // Hidden, the change costs what the rows cost; the list then shows where it was scrolled to.
    ui->sScrollBox1->hide();
    // The list shows again however the change ends.
    auto show = qScopeGuard([this] {
        ui->sScrollBox1->show();
        // Shown, every control of every row asks by a posted event to be redrawn on its own,
        // and each such redraw weighs its control against all the rows: seconds for thousands
        // of rows. The rows' requests are taken now and dropped, and the list is redrawn once
        // as a whole instead; the other controls' requests go their way.
        RowRedrawFilter filter(ui->sScrollBoxContents);
        qApp->installEventFilter(&filter);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
        qApp->removeEventFilter(&filter);
        ui->sScrollBox1->viewport()->update();
    });
    change();
}

QList<TInstallerObject *> TAnaFormF::InstallerObjects() const
{
    return findChildren<TInstallerObject *>(QString(), Qt::FindDirectChildrenOnly);
}

void TAnaFormF::ClearPrograms()
{
    ui->sScrollBox1->hide();
    // The row list owns the rows: they are taken out of it here, the form's program objects after.
    qDeleteAll(ui->sScrollBoxContents->findChildren<TInstallerPanel *>(Qt::FindDirectChildrenOnly));
    while (!ProgramList.isEmpty())
        delete ProgramList.takeLast().data();
}

bool TAnaFormF::FetchList(const QString &url, const QString &localFile, QStringList &lines)
{
    HttpCliWebVersion->clearCancel();
    CappedBuffer stream;
    stream.open(QIODevice::WriteOnly);
    QFile::remove(ExeDir() + localFile);
    HttpCliWebVersion->setUrl(url);
    HttpCliWebVersion->setRcvdStream(&stream);
    HttpCliWebVersion->get();
    HttpCliWebVersion->setRcvdStream(nullptr);
    const bool ok = HttpCliWebVersion->statusCode() == 200;
    lines.clear();
    if (ok)
        lines = PortalListLines(stream.data());
    return ok;
}

bool TAnaFormF::GetProgramList()
{
    ui->MemoProgram->clear();
    m_programLines.clear();
    QStringList lines;
    const bool ok = FetchList(PortalUrl() + QLatin1String(ProgramListUrl), QStringLiteral("installerprg.txt"), lines);
    if (m_closing)
        return false;
    if (ok) {
        ui->MemoProgram->setPlainText(lines.join(u'\n'));
        m_programLines = lines;
        HttpCliWebVersion->clearCancel();
        return true;
    }
    QFile::remove(ExeDir() + QStringLiteral("installerprg.txt"));
    const bool cancelled = HttpCliWebVersion->cancelled();
    if (!cancelled)
        ShowInformation(this, kConnectionFailed);
    kv::app::terminate(cancelled ? 0 : 1); // a failure ends with a failure status
    return false;
}

static QString upperAZ(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

bool TAnaFormF::GetVersionList()
{
    QStringList lines;
    const bool ok = FetchList(PortalUrl() + QLatin1String(VersionListUrl), QStringLiteral("version.txt"), lines);
    if (m_closing)
        return false;
    const QString versionFile = ExeDir() + QStringLiteral("version.txt");
    if (ok) {
        QString error;
        if (!WriteVersionFile(versionFile, lines, &error)) {
            // Nothing can be installed from a folder that cannot be written: the user is told
            // which folder and why (once: a settings save of this action may have said it), and
            // the window stays usable (help, install type, closing).
            const QString key = IsReadOnlyFolder(ExeDir()) ? FolderNotWritableKey(ExeDir())
                                                           : QStringLiteral("version.txt:") + error;
            m_notices.Tell(this, key, ProgramFolderNotWritableText(versionFile, error));
            EndFailedRefresh();
            return false;
        }
    } else {
        QFile::remove(versionFile);
        const bool cancelled = HttpCliWebVersion->cancelled();
        if (!cancelled)
            ShowInformation(this, kConnectionFailed);
        const QString exempt = upperAZ(ExemptComputer());
        if (exempt.isEmpty() || upperAZ(GenelCmp->GetMachine()) != exempt) {
            kv::app::terminate(cancelled ? 0 : 1); // a failure ends with a failure status
            return false;
        }
    }
    HttpCliWebVersion->clearCancel();
    ui->PanelWait->hide();
    // The row list is shown by the refresh once every row has its state (ShowRows).
    for (QWidget *w : {static_cast<QWidget *>(ui->ButtonIslem), static_cast<QWidget *>(ui->CheckBoxHizli),
                       static_cast<QWidget *>(ui->CheckBoxDownload), static_cast<QWidget *>(ui->ButtonYardim)})
        w->show();
    if (ui->CheckBoxDownload->isChecked())
        ui->CheckBoxHizli->hide();
    return true;
}

void TAnaFormF::EndFailedRefresh()
{
    HttpCliWebVersion->clearCancel();
    ui->PanelWait->hide();
    ui->ButtonYardim->show();
    ui->ButtonInstallType->setText(InstallTypeName(GetInstallType()) + QStringLiteral(" Kurulumu"));
    ui->ButtonInstallType->show();
}

void TAnaFormF::LoadPrograms()
{
    ClearPrograms();
    const TInstallType installType = GetInstallType();
    for (const QString &line : std::as_const(m_programLines)) {
        if (line.isEmpty())
            continue;
        const TProgramListEntry entry = ProgramListEntry(line);
        if (entry.Kodu.left(3) == QLatin1String("TOK") && installType == itClient)
            continue;
        auto *object = new TInstallerObject(this);
        ProgramList.append(object);
        object->AssignPrg(entry.Program, entry.Kodu, entry.Dizin, entry.RegistryKey, entry.Setup, entry.KpSetupVar);
        object->InstallerType = installType;
        if (installType == itClient)
            object->KontrolPanelAdres = QStringLiteral("http://") + FsAyar->Values(QStringLiteral("KPIP")).toString()
                                        + u':' + FsAyar->Values(QStringLiteral("KPGUNCELLEMEPORT")).toString();
    }
    const QString portal = PortalUrl();
    for (const QPointer<TInstallerObject> &object : std::as_const(ProgramList))
        if (object)
            object->InitPanel(ui->sScrollBoxContents, portal);
}

void TAnaFormF::SpeedButtonConnectCancelClick()
{
    if (!HttpCliWebVersion->isBusy())
        return;
    HttpCliWebVersion->cancel();
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TAnaFormF::ButtonIslemClick()
{
    QString downloadDirectory;
    if (ui->CheckBoxDownload->isChecked()) {
        const QString chosen = kv::dialogs::selectDirectory(this, QStringLiteral("Download Klasörü Seçiniz"));
        if (chosen.isEmpty() || !QFileInfo(chosen).isDir())
            return;
        downloadDirectory = chosen;
    }
    bool anyTicked = false;
    QList<QPointer<TInstallerObject>> objects;
    for (TInstallerObject *object : InstallerObjects())
        objects.append(object);
    for (const QPointer<TInstallerObject> &object : objects) {
        if (!object || !object->Panel || !object->Panel->CheckProcess->isChecked())
            continue;
        anyTicked = true;
        bool error = false;
        bool updateInstaller = false;
        {
            TDownloadF download(this);
            download.InstallerObject = object;
            download.OnlyDownload = !downloadDirectory.isEmpty();
            download.DownloadDirectory = downloadDirectory;
            download.setQuickInstall(ui->CheckBoxHizli->isChecked());
            kv::dialogs::execModal(&download);
            error = download.Error;
            updateInstaller = download.UpdateInstaller;
        }
        if (m_closing || !object)
            return;
        if (error)
            return;
        if (updateInstaller) {
            SelfUpdate(object);
            return;
        }
    }
    if (!anyTicked)
        ShowInformation(this, QStringLiteral("Yapılacak herhangi bir yükleme veya güncelleme işlemi bulunamadı."));
}

void TAnaFormF::SelfUpdate(TInstallerObject *object)
{
    GenelCmp->MesajBilgi(QStringLiteral("Tamam butonuna bastıktan sonra Tamvik Installer programı kendisini güncelleyecek. "), 1, nullptr);
    // The installer's own setup never gets the Firebird switch.
    const QString parameters = ui->CheckBoxHizli->isChecked() ? QuickSetupParameters(false) : QString();
    // The setup as the download window found it, whatever the case of its name in the package.
    const QString found = FindFileIgnoringCase(SetupDir(), object->SetupFileName);
    const QString setup = found.isEmpty() ? SetupDir() + u'/' + object->SetupFileName : found;
    const bool started = !found.isEmpty() && kv::shell::makeExecutable(setup) && kv::shell::startDetached(setup, parameters);
    if (!started) {
        ShowInformation(this, QStringLiteral("Tamvik Installer kurulum dosyası başlatılamadı: ")
                                  + QDir::toNativeSeparators(setup));
        return;
    }
    close();
}

void TAnaFormF::CheckBoxDownloadClick()
{
    if (ui->CheckBoxDownload->isChecked()) {
        ui->CheckBoxHizli->hide();
        ui->ButtonIslem->setText(QStringLiteral("İndir"));
        ShowRows([this] {
            for (TInstallerObject *object : InstallerObjects()) {
                TInstallerPanel *row = object->Panel;
                if (!row)
                    continue;
                row->WarningImage->hide();
                row->LabelGuncel->hide();
                QCheckBox *check = row->CheckProcess;
                check->setText(QStringLiteral("İndir"));
                check->show();
                check->setGeometry(560, (row->height() - check->height()) / 2, 120, 20);
                check->setEnabled(!object->WebVersion.isEmpty());
                check->setChecked(false);
            }
        });
    } else {
        ui->CheckBoxHizli->show();
        ui->ButtonIslem->setText(QStringLiteral("İşleme Başla"));
        m_notices.Clear();
        RefreshPrograms();
    }
}

void TAnaFormF::ButtonYardimClick()
{
    int durum = -1;
    {
        TYardimPopup popup(this);
        kv::dialogs::execModal(&popup);
        durum = popup.Durum;
    }
    if (m_closing)
        return;
    switch (durum) {
    case 1: {
        TYardimF help(this);
        kv::dialogs::execModal(&help);
        break;
    }
    case 2:
        OpenAddress(this, PortalUrl() + QStringLiteral("/bilgibankasi/index.php?tamvik-programi-kurulum-talimati/190/m"));
        break;
    case 3: {
        // A guide that is not there is no error: the topic then does nothing.
        const QString guide = ExeDir() + QStringLiteral("tamvikkurulum.pdf");
        if (QFileInfo(guide).isFile())
            OpenAddress(this, guide);
        break;
    }
    case 4:
        OpenAddress(this, PortalUrl() + QStringLiteral("/bilgibankasi"));
        break;
    case 5:
        if (auto *about = findChild<TKVAbout *>(QStringLiteral("KVAbout1"))) {
            about->Caption = windowTitle();
            about->ProgramName = QLatin1String(CompanyName) + u' ' + QLatin1String(ProductName);
            about->ProgramVersion = QLatin1String(ProductVersion);
            about->GenelCmp = GenelCmp;
            about->Execute();
        }
        break;
    default:
        break;
    }
}

void TAnaFormF::Image2Click() { OpenAddress(this, PortalUrl() + u'/'); }

bool TAnaFormF::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->Image2 && event->type() == QEvent::MouseButtonRelease)
        kvGuard([this] { Image2Click(); });
    if ((watched == ui->sScrollBox1->viewport() || watched == ui->sScrollBoxContents)
        && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, [this] { WholeRowPages(); }, Qt::QueuedConnection);
    if (watched == ui->sScrollBox1->viewport() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent *>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TAnaFormF::WholeRowPages()
{
    const int rows = std::max(1, ui->sScrollBox1->viewport()->height() / TInstallerPanel::RowHeight);
    ui->sScrollBox1->verticalScrollBar()->setPageStep(rows * TInstallerPanel::RowHeight);
}

void TAnaFormF::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = ui->sScrollBox1->verticalScrollBar();
    bar->setValue(bar->value() + (event->angleDelta().y() < 0 ? 24 : -24));
}

void TAnaFormF::closeEvent(QCloseEvent *event)
{
    m_closing = true;
    // A list fetch still waiting ends quietly: the refresh behind it sees the window closing.
    if (HttpCliWebVersion->isBusy())
        HttpCliWebVersion->cancel();
    FormClose();
    QWidget::closeEvent(event);
}

void TAnaFormF::FormClose()
{
    if (m_formClosed)
        return;
    m_formClosed = true;
    ClearPrograms();
}
