#pragma once
// One program of the suite as the installer sees it (TInstallerObject) and its row on the
// main window (TInstallerPanel).
//
// Ownership: a row belongs to the widget it is placed in (the main window's row list): the
// list frees it with itself, or the list's window takes its rows out (TAnaFormF's
// ClearPrograms); the program object never deletes its row. The program object and its row
// know each other only through guarded pointers, so either may go first: a gone row reads as
// a null Panel, a gone object as a null InstallerObject.
#include <QCheckBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

enum TInstallType { itNone = 0, itServer = 1, itClient = 2, itServerClient = 3 };

// The installer's own program code in the portal's lists: that program's row updates the
// installer itself.
inline constexpr QLatin1String InstallerProgramCode("TIS1");

class TInstallerPanel;

// The lines of a list as the portal sends it (the program list, the version list): text in
// the system code page, lines separated by "<br>" (exact case) or by line breaks. Never fails.
QStringList PortalListLines(const QByteArray &body);

// One line of the program list: comma-separated NAME=VALUE fields, names matched without
// regard to case, the first field of a name counting, a missing one reading as empty.
struct TProgramListEntry {
    QString Program, Kodu, Setup, Dizin, RegistryKey, KpSetupVar;
    bool operator==(const TProgramListEntry &) const = default;
};
TProgramListEntry ProgramListEntry(const QString &line);

// Writes the version list's lines to fileName ("version.txt") atomically, each ended by CR LF,
// in the system code page; a text that would not read back the same from it (characters the
// code page lacks, or bytes that begin like the UTF-8 preamble) as UTF-8 with the preamble.
// False, with the reason in error (the caller's; may be null), when it cannot be written; the
// old file then stays.
bool WriteVersionFile(const QString &fileName, const QStringList &lines, QString *error = nullptr);

// The version list as "version.txt" beside the executable holds it: NAME=VALUE lines, names
// matched without regard to case, the first line of a name counting; lines of other forms are
// ignored. Read once and looked up per program.
class TVersionList
{
public:
    // Reads "version.txt"; a file that is missing or cannot be read gives a list that does
    // not exist.
    static TVersionList Load();
    // The same from the file fileName.
    static TVersionList Read(const QString &fileName);
    bool Exists() const { return m_exists; }
    // The value of a name; empty when there is none.
    QString Value(const QString &name) const { return m_values.value(name.toCaseFolded()); }

private:
    bool m_exists = false;
    QHash<QString, QString> m_values; // by case-folded name
};

// A label that opens its address through the shell when clicked (and says so, with the
// address, when no web browser can be started). It looks like a link (underlined, hand cursor)
// unless SetURL took its address away: then it is a plain notice.
class TsWebLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString URL MEMBER URL)
public:
    explicit TsWebLabel(QWidget *parent = nullptr);
    QString URL;
    // Sets the address and the look that goes with it.
    void SetURL(const QString &url);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TInstallerObject : public QObject
{
    Q_OBJECT
public:
    // owner: the QObject that frees the object (the main window); may be null.
    explicit TInstallerObject(QObject *owner = nullptr);

    QString ProgramAdi;
    QString ProgramKodu;
    QString ProgramDizin;
    QString SetupFileName;
    QString RegKey;
    // The program's row, made by InitPanel; not owned (its parent widget owns it). Null before
    // InitPanel and once the row has gone.
    QPointer<TInstallerPanel> Panel;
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
    // The program is the installer itself (its code is InstallerProgramCode).
    bool IsInstaller() const { return ProgramKodu == InstallerProgramCode; }
    // Reads the installed version from the uninstall entry; a missing key, value or folder
    // reads as not installed.
    void GetInstalledVersion();
    // Reads the current version and package address from "version.txt" beside the executable
    // and sets the row's state (when there is a row). A missing entry reads as empty; a
    // missing file empties WebVersion and leaves DownloadAdres as it was.
    void GetWebVersion();
    // The same from a version list read before (a refresh reads it once for every row).
    void GetWebVersion(const TVersionList &Versions);
    // Makes the program's row at the end of the row list Prnt. Prnt owns the new row (a row
    // has no other owner); with a null Prnt no row is made and Panel stays null.
    void InitPanel(QWidget *Prnt);
    // The same with the portal's address read before (a refresh reads it once for every row).
    void InitPanel(QWidget *Prnt, const QString &Portal);
};

class TInstallerPanel : public QFrame
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 50;

    // parent: the row list, which owns the row (may be null for a row not yet placed).
    explicit TInstallerPanel(QWidget *parent = nullptr);

    // The row's controls, made by InitPanel as its children (null before); the row owns them.
    QLabel *LabelProgramAdi = nullptr;
    QLabel *LabelInstalled = nullptr;
    QLabel *LabelLatest = nullptr;
    TsWebLabel *LabelBilgi = nullptr;
    TsWebLabel *LabelGuncel = nullptr;
    QCheckBox *CheckProcess = nullptr;
    QLabel *WarningImage = nullptr;
    // The program the row shows; not owned, null once the program has gone.
    QPointer<TInstallerObject> InstallerObject;

    // Makes the row's controls for InstallerObject; does nothing without one. The links lead to
    // the portal of settings.ini, or to Portal as read before.
    void InitPanel();
    void InitPanel(const QString &Portal);
    // LabelInstalled shows version, or "Yüklü Değil" when it is empty.
    void ShowInstalledVersion(const QString &version);
};

// The main window's hidden pictures whose images (InstallerImages::Warning and Check) the rows
// copy; not owned, null when the main window has none.
extern QPointer<QLabel> WarningPicture;
extern QPointer<QLabel> CheckPicture;
