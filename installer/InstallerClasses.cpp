/*
 * Builds and fills the rows of the program list. A TInstallerObject takes one program's fields
 * from a portal list entry (AssignPrg) and reads its installed version from the uninstall entry.
 * InitPanel then makes its TInstallerPanel row with fixed-position labels, a check box and a state
 * picture. GetWebVersion afterwards compares that version with the one in version.txt (read by
 * TVersionList) and sets the row's check box, picture and update link. GetWebVersion reaches the
 * row's widgets through Panel, so the row has to be made first.
 */
#include "InstallerClasses.h"

#include "CodePage.h"
#include "Genel.h"
#include "InstallerMessages.h"
#include "KvTextLines.h"
#include "Registry.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QVBoxLayout>

// Guarded pointers: once a picture label is deleted they read as null, and setStatePicture then
// leaves a row's picture as it was.
QPointer<QLabel> WarningPicture;
QPointer<QLabel> CheckPicture;

namespace {
// Shows in a row's state picture the main window's up-to-date or warning picture; leaves it as
// it is when the main window has none.
void setStatePicture(QLabel *image, bool upToDate)
{
    if (const QLabel *picture = upToDate ? CheckPicture : WarningPicture)
        image->setPixmap(picture->pixmap());
}
} // namespace

TsWebLabel::TsWebLabel(QWidget *parent) : QLabel(parent)
{
    // Underlined with a pointing cursor from the start, because InitPanel assigns URL directly
    // rather than through SetURL.
    setCursor(Qt::PointingHandCursor);
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
}

void TsWebLabel::SetURL(const QString &url)
{
    URL = url;
    QFont f = font();
    // An empty address gives plain text and the default cursor, and mouseReleaseEvent then ignores
    // clicks.
    f.setUnderline(!url.isEmpty());
    setFont(f);
    if (url.isEmpty())
        unsetCursor();
    else
        setCursor(Qt::PointingHandCursor);
}

void TsWebLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first; the address is opened only for a left-button release with a
    // non-empty URL.
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && !URL.isEmpty())
        OpenAddress(window(), URL);
}

// Makes label's wrapped text fit its rectangle (its first width pixels, where width is given),
// taking the font down a pixel at a time (to no less than 8 pixels) where the text is too long
// for it.
static void fitTextInto(QLabel *label, int width = -1)
{
    // A given width is clamped to the label's own width: 150 asked of a 100-pixel label gives 100.
    // The height is always the label's full height.
    const QSize room(width >= 0 ? qMin(width, label->width()) : label->width(), label->height());
    QFont f = label->font();
    // A font set in points has no pixel size, so the size actually used is taken from QFontInfo.
    int pixels = f.pixelSize() > 0 ? f.pixelSize() : QFontInfo(f).pixelSize();
    // Stops at the first size whose wrapped text fits, e.g. 16 too tall and 15 fitting leaves 15.
    // When nothing fits, the loop ends at 8 and 8 is set anyway.
    for (; pixels > 8; --pixels) {
        f.setPixelSize(pixels);
        const int flags = int(Qt::TextWordWrap) | label->alignment().toInt();
        const QRect needed = QFontMetrics(f).boundingRect(QRect(QPoint(), room), flags, label->text());
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
    }
    f.setPixelSize(pixels);
    label->setFont(f);
}

// ---- TInstallerObject --------------------------------------------------------------------

TInstallerObject::TInstallerObject(QObject *owner) : QObject(owner) {}

void TInstallerObject::AssignPrg(const QString &ProgramAdi_, const QString &ProgramKodu_,
                                 const QString &ProgramDizin_, const QString &RegKey_,
                                 const QString &SetupFileName_, const QString &KpSetupVar_)
{
    ProgramAdi = ProgramAdi_;
    ProgramKodu = ProgramKodu_;
    ProgramDizin = ProgramDizin_;
    RegKey = RegKey_;
    SetupFileName = SetupFileName_;
    // Only the exact text "1" sets KPSetupVar; "true", " 1" or an empty text leave it false.
    KPSetupVar = KpSetupVar_ == QLatin1String("1");
}

void TInstallerObject::GetInstalledVersion()
{
    // Cleared first, so a missing key, value or folder leaves the version empty and Installed
    // false.
    InstalledVersion.clear();
    kv::RegistryKey reg;
    if (reg.open(UninstallKeyPath(RegKey)) && reg.valueExists(QStringLiteral("DisplayVersion"))
        && reg.valueExists(QStringLiteral("InstallLocation"))) {
        // The folder checked is the install location plus ProgramDizin, not the location alone as
        // GetUninstallVersion checks.
        const QString folder = WithTrailingSlash(reg.readString(QStringLiteral("InstallLocation"))) + ProgramDizin;
        if (QFileInfo(folder).isDir())
            InstalledVersion = reg.readString(QStringLiteral("DisplayVersion"));
    }
    Installed = !InstalledVersion.isEmpty();
}

QStringList PortalListLines(const QByteArray &body)
{
    QString text = kv::codepage::decodeAnsi(body);
    // "<br>" becomes a line break before splitting, so the portal's markup breaks and real line
    // ends both separate entries.
    text.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
    return KvTextLines(text);
}

TProgramListEntry ProgramListEntry(const QString &line)
{
    const QStringList fields = line.split(u',');
    // The initializer follows TProgramListEntry's member order, so the two must change together.
    return {KvValueOfName(fields, QStringLiteral("PROGRAM")),     KvValueOfName(fields, QStringLiteral("KODU")),
            KvValueOfName(fields, QStringLiteral("SETUP")),       KvValueOfName(fields, QStringLiteral("DIZIN")),
            KvValueOfName(fields, QStringLiteral("REGISTRYKEY")), KvValueOfName(fields, QStringLiteral("KPSETUPVAR"))};
}

bool WriteVersionFile(const QString &fileName, const QStringList &lines, QString *error)
{
    // In the code page; a text it cannot hold, or whose bytes would begin like a byte-order mark
    // (the portal sent a UTF-8 preamble, say), is written as UTF-8 with its preamble, so the file
    // always reads back as the lines that were fetched.
    return kv::writeTextFileAtomic(fileName, KvJoinLines(lines), kv::TextEncoding::Ansi, error);
}

TVersionList TVersionList::Load() { return Read(ExeDir() + QStringLiteral("version.txt")); }

TVersionList TVersionList::Read(const QString &versionFile)
{
    TVersionList list;
    // A missing file leaves Exists() false and no values, and GetWebVersion then keeps WebVersion
    // empty.
    if (!QFileInfo(versionFile).isFile())
        return list;
    list.m_exists = true;
    const QStringList lines = KvTextLines(kv::readTextFile(versionFile, kv::TextEncoding::Ansi));
    list.m_values.reserve(lines.size());
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Lines without "=" are skipped. The value is everything after the first "=", so it may
        // itself contain "=".
        if (eq < 0)
            continue;
        // Names are case-folded and the first occurrence wins, so a later duplicate in any letter
        // case is ignored.
        const QString name = line.left(eq).toCaseFolded();
        if (!list.m_values.contains(name))
            list.m_values.insert(name, line.mid(eq + 1));
    }
    return list;
}

void TInstallerObject::GetWebVersion() { GetWebVersion(TVersionList::Load()); }

void TInstallerObject::GetWebVersion(const TVersionList &Versions)
{
    WebVersion.clear();
    if (Versions.Exists()) {
        WebVersion = Versions.Value(QStringLiteral("SURUM_") + ProgramKodu);
        // DownloadAdres is only replaced when the list exists; otherwise it keeps its earlier
        // value.
        DownloadAdres = Versions.Value(QStringLiteral("DOWNLOADLINK_") + ProgramKodu);
    }
    // The suite's versions are zero-padded, so a plain ordinal comparison orders them.
    UptoDate = QString::compare(InstalledVersion, WebVersion, Qt::CaseSensitive) >= 0;
    // Without a row only the version fields change.
    TInstallerPanel *row = Panel;
    if (!row)
        return;

    row->LabelLatest->setText(WebVersion.isEmpty() ? QStringLiteral("Alınamadı.") : WebVersion);
    QCheckBox *check = row->CheckProcess;
    check->hide();
    row->LabelGuncel->hide();
    row->WarningImage->hide();
    // The check box height is read before any geometry is changed, so both placements below use
    // the same value.
    const int h = check->height();

    // Without a web version the row shows only "Alınamadı."; the check box, link and picture stay
    // hidden.
    if (WebVersion.isEmpty())
        return;
    if (Installed && UptoDate) {
        setStatePicture(row->WarningImage, true);
        row->WarningImage->show();
    } else if (Installed) {
        check->setText(QStringLiteral("Güncelle"));
        check->setChecked(true);
        check->show();
        // Placed 10 pixels above the vertically centred position used for the version labels,
        // leaving room for the link below it.
        check->setGeometry(560, (TInstallerPanel::RowHeight - h) / 2 - 10, 120, 20);
        check->setEnabled(!IsInstaller());
        row->LabelGuncel->show();
        setStatePicture(row->WarningImage, false);
        row->WarningImage->show();
        if (InstallerType == itClient && !IsInstaller()) {
            // Unticked as well as hidden, so the client row cannot stay selected for an update it
            // cannot make.
            check->hide();
            check->setChecked(false);
            // A plain notice (it has no address), kept inside the row.
            row->LabelGuncel->SetURL(QString());
            row->LabelGuncel->setGeometry(560, (TInstallerPanel::RowHeight - h) / 2 - 10, 100,
                                          TInstallerPanel::RowHeight - 10);
            row->LabelGuncel->setText(QStringLiteral("Programı sunucu bilgisayardan güncelleyebilirsiniz."));
            fitTextInto(row->LabelGuncel);
        } else {
            // The link keeps clear of the picture, in a font wider than the row was drawn for too.
            fitTextInto(row->LabelGuncel, row->WarningImage->x() - row->LabelGuncel->x() - 2);
        }
    } else {
        check->setText(QStringLiteral("Yükle"));
        check->show();
        const bool controlPanelServer = ProgramKodu == QLatin1String("TOK7");
        // The TOK7 row is ticked and disabled, so the user cannot leave it out; every other new
        // program starts unticked.
        check->setChecked(controlPanelServer);
        check->setEnabled(!controlPanelServer);
    }
}

void TInstallerObject::InitPanel(QWidget *Prnt) { InitPanel(Prnt, PortalUrl()); }

void TInstallerObject::InitPanel(QWidget *Prnt, const QString &Portal)
{
    // The installed version is read even without a parent, in which case no row is made.
    GetInstalledVersion();
    if (!Prnt)
        return;
    auto *row = new TInstallerPanel(Prnt);
    Panel = row;
    // Rows stack at the top of the list in the order they are made.
    if (auto *layout = qobject_cast<QVBoxLayout *>(Prnt->layout()))
        layout->insertWidget(layout->count() - 1, row);
    row->setFixedHeight(TInstallerPanel::RowHeight);
    // Set before the row's InitPanel, which returns early and creates no widgets without an
    // object.
    row->InstallerObject = this;
    row->InitPanel(Portal);
}

// ---- TInstallerPanel ---------------------------------------------------------------------

TInstallerPanel::TInstallerPanel(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
}

void TInstallerPanel::InitPanel() { InitPanel(PortalUrl()); }

void TInstallerPanel::InitPanel(const QString &Portal)
{
    TInstallerObject *object = InstallerObject;
    if (!object)
        return;
    const bool isInstaller = object->IsInstaller();
    auto tahoma = [](int pixelSize, bool bold) {
        QFont f(QStringLiteral("Tahoma"));
        f.setPixelSize(pixelSize);
        f.setBold(bold);
        return f;
    };

    // Names and versions come from the portal's list and the installed programs: shown as
    // they are given, never read as markup.
    LabelProgramAdi = new QLabel(object->ProgramAdi, this);
    LabelProgramAdi->setObjectName(QStringLiteral("LabelProgramAdi"));
    LabelProgramAdi->setTextFormat(Qt::PlainText);
    LabelProgramAdi->setFont(tahoma(16, true));
    LabelProgramAdi->setGeometry(10, (RowHeight - 20) / 2 - 10, 300, 20);
    if (isInstaller)
        LabelProgramAdi->setGeometry(10, (RowHeight - 20) / 2, 300, 20);

    LabelInstalled = new QLabel(this);
    LabelInstalled->setObjectName(QStringLiteral("LabelInstalled"));
    LabelInstalled->setTextFormat(Qt::PlainText);
    ShowInstalledVersion(object->InstalledVersion);
    LabelInstalled->setFont(tahoma(16, false));
    LabelInstalled->setGeometry(320, (RowHeight - 20) / 2, 110, 20);

    LabelLatest = new QLabel(QStringLiteral("..."), this);
    LabelLatest->setObjectName(QStringLiteral("LabelLatest"));
    LabelLatest->setTextFormat(Qt::PlainText);
    LabelLatest->setFont(tahoma(16, false));
    LabelLatest->setGeometry(440, (RowHeight - 20) / 2, 110, 20);

    LabelBilgi = new TsWebLabel(this);
    LabelBilgi->setObjectName(QStringLiteral("LabelBilgi"));
    LabelBilgi->setText(QStringLiteral("Bu program hakkında daha çok bilgi"));
    // The program code is appended to the address unchanged.
    LabelBilgi->URL = Portal + QStringLiteral("/programlar/prg.php?id=") + object->ProgramKodu;
    LabelBilgi->setGeometry(10, RowHeight - 20 - 8, 200, 20);
    LabelBilgi->setVisible(!isInstaller);

    CheckProcess = new QCheckBox(QStringLiteral("..."), this);
    CheckProcess->setObjectName(QStringLiteral("CheckProcess"));
    CheckProcess->setGeometry(560, (RowHeight - 20) / 2, 120, 20);
    CheckProcess->hide();

    WarningImage = new QLabel(this);
    WarningImage->setObjectName(QStringLiteral("WarningImage"));
    WarningImage->setGeometry(670, (RowHeight - 24) / 2, 24, 24);
    // Starts with the warning picture but hidden; GetWebVersion decides whether and which picture
    // shows.
    setStatePicture(WarningImage, false);
    WarningImage->hide();

    LabelGuncel = new TsWebLabel(this);
    LabelGuncel->setObjectName(QStringLiteral("LabelGuncel"));
    LabelGuncel->setWordWrap(true);
    LabelGuncel->setText(QStringLiteral("Yapılan güncellemeler"));
    LabelGuncel->URL = Portal + QStringLiteral("/programlar/guncelhaber_n.php?id=") + object->ProgramKodu
                       + QStringLiteral("&idcnt=guncel&baslik=1");
    LabelGuncel->setGeometry(560, RowHeight - 20 - 8, 150, 20);
    LabelGuncel->hide();
}

void TInstallerPanel::ShowInstalledVersion(const QString &version)
{
    // Does nothing before InitPanel has made the label; an empty version reads "Yüklü Değil".
    if (LabelInstalled)
        LabelInstalled->setText(version.isEmpty() ? QStringLiteral("Yüklü Değil") : version);
}
