// Machine, system and shell operations.
#include "KvGenelU.h"

#include "AtomicFile.h"
#include "KvAbort.h"
#include "KvTextLines.h"
#include "Machine.h"
#include "Registry.h"
#include "Shell.h"
#include "TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <cmath>

// The name comes from kv::machine::computerName() unless the registry value below is present and
// readable, in which case the registry's text replaces it, even when that text is empty.
QString TKvGenelCmp::GetMachine()
{
    QString name = kv::machine::computerName();
    // The registry's entry wins when the key opens with full access.
    kv::RegistryKey key;
    if (key.open(QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\ComputerName\\ComputerName"),
                 kv::RegistryKey::Access::ReadWrite)
        && key.valueExists(QStringLiteral("ComputerName")))
        name = key.readString(QStringLiteral("ComputerName"));
    return name;
}

// The registry's SystemBiosDate value is returned as it is stored; kv::machine::biosDate() is
// asked only when the key does not open or holds no such value.
QString TKvGenelCmp::BiosDate()
{
    kv::RegistryKey key;
    if (key.open(QStringLiteral("HARDWARE\\DESCRIPTION\\System"), kv::RegistryKey::Access::ReadWrite)
        && key.valueExists(QStringLiteral("SystemBiosDate")))
        return key.readString(QStringLiteral("SystemBiosDate"));
    return kv::machine::biosDate();
}

int TKvGenelCmp::GetWindowsVersion() { return kv::machine::windowsVersionCode(kv::machine::windowsVersion()); }

// The version is counted as NT only when the query succeeded (ok) and its platform id is 2; a
// failed query gives false whatever the id.
bool TKvGenelCmp::IsOSNT()
{
    const kv::machine::WindowsVersion v = kv::machine::windowsVersion();
    return v.ok && v.platformId == 2;
}

// A version code of 0 is treated as unsupported, as is any code above MaxCode. On refusal the "%s"
// in the translated text is replaced by ProgramName, and message type 1 makes MesajBilgi show a
// message box rather than a balloon.
bool TKvGenelCmp::ProgramOSControl(quint8 MaxCode, const QString &ProgramName)
{
    const int code = GetWindowsVersion();
    if (code != 0 && code <= MaxCode)
        return true;
    MesajBilgi(_(QStringLiteral("%s kullandığınız işletim sistemini desteklememektedir.^MLütfen KORVANTU "
                                "yetkili birimleriyle irtibata geçiniz."))
                   .replace(QLatin1String("%s"), ProgramName),
               1);
    return false;
}

// Only a bare executable name is counted: any name holding "/" or "\\" gives 0 without asking the
// machine layer.
int TKvGenelCmp::CalisanProgramSay(const QString &ExeName)
{
    if (ExeName.contains(u'/') || ExeName.contains(u'\\'))
        return 0;
    return kv::machine::runningProgramCount(ExeName);
}

bool TKvGenelCmp::IsRemoteSession() { return kv::machine::isRemoteSession(); }

// Outside a remote session the count is 0. Inside one, the processes counted are those named like
// this program's own executable.
int TKvGenelCmp::GetTerServExeCount()
{
    if (!IsRemoteSession())
        return 0;
    return kv::machine::terminalServerProcessCount(kv::machine::ownExecutableName());
}

QString TKvGenelCmp::GetLocalIP() { return kv::machine::localIP(); }

QString TKvGenelCmp::GetMACAddress() { return kv::machine::macAddress(); }

void TKvGenelCmp::WebTo(const QString &URL) { kv::shell::open(URL); }

void TKvGenelCmp::MailTo(const QString &Address) { kv::shell::open(QStringLiteral("mailto:") + Address); }

// Without parameters the file is handed to the shell as it is, so a document or URL opens in its
// associated program. With parameters the file must exist or be found on the search path (e.g.
// "notepad" becomes its full path); otherwise nothing starts and false is returned.
bool TKvGenelCmp::ShellExec(const QString &FileName, const QString &Params)
{
    if (Params.isEmpty())
        return kv::shell::open(FileName);
    QString program = FileName;
    if (!QFileInfo(program).isFile())
        program = QStandardPaths::findExecutable(FileName);
    return !program.isEmpty() && kv::shell::startDetached(program, Params);
}

// Without an object the help file itself is opened. Otherwise the topic is the Map entry found
// under the object's class name, and the argument reads like "help.chm::/topic.htm".
bool TKvGenelCmp::RunCHMFile(const QString &FileName, QObject *Obj, const QStringList &Map)
{
    if (!Obj)
        return ShellExec(FileName, QString());
    const QString topic = KvValueOfName(Map, QString::fromLatin1(Obj->metaObject()->className()));
    // The HTML Help viewer "hh"; where there is none, the help is not shown and the
    // result says so.
    // One argument, as it stands: quotes and a trailing backslash in it are escaped.
    return ShellExec(QStringLiteral("hh"), kv::shell::quoteArgument(FileName + QStringLiteral("::/") + topic));
}

int TKvGenelCmp::SpoolFile(const QString &FileName, const QString &PrinterName)
{
    return kv::machine::spoolFile(FileName, PrinterName);
}

// The test uses only the suffix, lower-cased first, so "A.JPG" counts and a name without a suffix
// never does.
bool TKvGenelCmp::FileIsPicture(const QString &FileName)
{
    const QString ext = QFileInfo(FileName).suffix().toLower();
    static const QStringList pictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp"),
                                      QStringLiteral("gif"), QStringLiteral("wmf")};
    return pictures.contains(ext);
}

// Only the first three bytes are read. The UTF-8 byte-order mark gives 1, the little-endian UTF-16
// mark 3, the big-endian one 2, and anything else 4, including empty or one-byte files. A file
// that cannot be opened throws EKvFileError.
int TKvGenelCmp::GetFileHeader(const QString &FileName)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvFileError(QStringLiteral("I/O error: cannot open \"%1\"").arg(FileName).toStdString());
    const QByteArray head = file.read(3);
    if (head.startsWith("\xEF\xBB\xBF"))
        return 1;
    if (head.startsWith("\xFF\xFE"))
        return 3;
    if (head.startsWith("\xFE\xFF"))
        return 2;
    return 4;
}

// A missing path or a directory gives an empty string instead of an error. Otherwise the file's
// lines are searched for the entry Name.
QString TKvGenelCmp::FileLoadToString(const QString &FileName, const QString &Name)
{
    if (!QFileInfo(FileName).isFile())
        return QString();
    return KvValueOfName(KvFileLines(FileName), Name);
}

// The text is split into lines and joined again before it is written atomically in the Ansi
// encoding. A failed write throws EKvFileError carrying the writer's error text.
void TKvGenelCmp::StringSaveToFile(const QString &Text, const QString &FileName)
{
    QString error;
    if (!kv::writeTextFileAtomic(FileName, KvJoinLines(KvTextLines(Text)), kv::TextEncoding::Ansi, &error))
        throw EKvFileError(kv::fileNotWrittenText(FileName, error));
}

// A zero or negative delay returns at once, without entering an event loop.
void TKvGenelCmp::KvDelay(int MSecs)
{
    if (MSecs <= 0)
        return;
    // Waits in an event loop of its own instead of spinning: events are handled all the while.
    QEventLoop loop;
    QTimer::singleShot(MSecs, &loop, &QEventLoop::quit);
    loop.exec();
}

// The integer part of a date-time value is its date and the fraction its time. For example,
// 45000.75 gives 45000 here and 0.75 from GetTime. std::trunc rounds toward zero, so -1.25 gives
// -1 and -0.25.
double TKvGenelCmp::GetDate(double Value) { return std::trunc(Value); }

double TKvGenelCmp::GetTime(double Value) { return Value - std::trunc(Value); }

// The result is 23:59:59 plus 59 ms as a fraction of a day: ((23*60+59)*60+59)*1000 + 59 =
// 86399059 ms, divided by 86400000 ms.
double TKvGenelCmp::GetLastTime() { return (((23 * 60 + 59) * 60 + 59) * 1000.0 + 59) / 86400000.0; }
