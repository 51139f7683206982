/*
 * Answers questions about this machine: its name, BIOS date, a version code, running processes,
 * IPv4 and MAC addresses, and printing a file. The setters store overrides in one shared state
 * that the matching queries read before they ask the system, so callers can replace what the
 * system would report. Processes are found by scanning /proc, and printing runs an external spool
 * program whose outcome is mapped onto numeric error codes.
 */
#include "Machine.h"

#include "Shell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QSysInfo>
#include <optional>

namespace kv::machine {

namespace {
struct State {
    QString nameOverride;
    QString dmiDir;
    std::optional<WindowsVersion> version;
    QString spoolProgram;
};
// A function-local static, built on first use, so every setter and query shares one State.
State &state()
{
    static State s;
    return s;
}

// Letters A to Z only, as the platform's plain upper-casing does it.
QString upperAZ(QString text)
{
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return text;
}

// Reads at most 4096 bytes as local 8-bit text; a file that cannot be opened gives an empty
// string.
QString readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(file.read(4096));
}
} // namespace

void setComputerNameOverride(const QString &name) { state().nameOverride = name; }

QString computerName()
{
    if (!state().nameOverride.isEmpty())
        return state().nameOverride;
    QString name = QSysInfo::machineHostName();
    const qsizetype dot = name.indexOf(u'.');
    // The name is cut at its first dot, so "box.lan" gives "box"; a dot at position 0 leaves the
    // name whole.
    if (dot > 0)
        name.truncate(dot);
    return name;
}

void setDmiDirectory(const QString &dir) { state().dmiDir = dir; }

QString biosDate()
{
    const QString dir = state().dmiDir.isEmpty() ? QStringLiteral("/sys/class/dmi/id") : state().dmiDir;
    return readSmallFile(dir + QStringLiteral("/bios_date")).trimmed();
}

// Only the override is reported: without one, a default-constructed WindowsVersion comes back.
WindowsVersion windowsVersion() { return state().version.value_or(WindowsVersion{}); }

void setWindowsVersionOverride(const WindowsVersion *version)
{
    if (version)
        state().version = *version;
    else
        state().version.reset();
}

// A record whose ok is false, and any platform, major and minor combination not listed below,
// gives 0.
int windowsVersionCode(const WindowsVersion &v)
{
    if (!v.ok)
        return 0;
    if (v.platformId == 1) {
        if (v.major == 4 && v.minor == 0)
            return 1;
        if (v.major == 4 && v.minor == 10)
            return v.csdVersion.size() >= 2 && v.csdVersion[1] == u'A' ? 3 : 2;
        if (v.major == 4 && v.minor == 90)
            return 5;
        return 0;
    }
    if (v.platformId == 2) {
        if (v.major <= 4)
            return 4;
        if (v.major == 5)
            return v.minor == 0 ? 6 : v.minor == 1 ? 7 : v.minor == 2 ? 8 : 0;
        if (v.major == 6)
            return v.minor == 0 ? 9 : v.minor == 1 ? 10 : v.minor == 2 ? 11 : 0;
    }
    return 0;
}

// The executable's file name of a process: its exe link when readable, else the program
// named by its command line, else its short command name.
static QString processExeName(const QString &procDir)
{
    QString target = QFileInfo(procDir + QStringLiteral("/exe")).symLinkTarget();
    // An executable replaced on disk (as every update does) is named with " (deleted)" after
    // its path; the process still runs that program.
    static const QLatin1String deleted(" (deleted)");
    // The suffix is dropped only when no file of that full name exists, so a real file whose name
    // ends that way keeps it.
    if (target.endsWith(deleted) && !QFileInfo::exists(target))
        target.chop(deleted.size());
    if (!target.isEmpty())
        return QFileInfo(target).fileName();
    const QByteArray cmdline = [&] {
        QFile f(procDir + QStringLiteral("/cmdline"));
        return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
    }();
    // The first argument ends at the first NUL; when there is none, indexOf gives -1 and left()
    // keeps the whole buffer.
    const QByteArray argv0 = cmdline.left(cmdline.indexOf('\0'));
    if (!argv0.isEmpty())
        return QFileInfo(QString::fromLocal8Bit(argv0)).fileName();
    return readSmallFile(procDir + QStringLiteral("/comm")).trimmed();
}

int runningProgramCount(const QString &exeName)
{
    if (exeName.isEmpty())
        return 0;
    QDir proc(QStringLiteral("/proc"));
    if (!proc.exists())
        return 0;
    const QString wanted = upperAZ(exeName);
    int count = 0;
    for (const QString &entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        // A zero result skips both non-numeric entries and an entry named "0".
        if (entry.toLongLong(&isPid) == 0 || !isPid)
            continue;
        // Only A to Z are folded, so "app.bin" matches "APP.BIN" while other letters must match
        // exactly.
        if (upperAZ(processExeName(proc.filePath(entry))) == wanted)
            ++count;
    }
    return count;
}

QString ownExecutableName() { return QFileInfo(QCoreApplication::applicationFilePath()).fileName(); }

// Both answers are fixed: no remote session and no terminal-server processes are reported.
bool isRemoteSession() { return false; }

int terminalServerProcessCount(const QString &) { return 0; }

static bool usableInterface(const QNetworkInterface &i)
{
    const auto flags = i.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
           && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

QString localIP()
{
    QString last;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        if (!usableInterface(i))
            continue;
        for (const QNetworkAddressEntry &entry : i.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !entry.ip().isLoopback())
                last = entry.ip().toString();
    }
    return last;
}

QString pickMacAddress(const QList<NetworkAdapter> &adapters, const QString &localIp)
{
    QString best;
    int bestRank = -1;
    for (const NetworkAdapter &a : adapters) {
        QString address = a.hardwareAddress.toLower();
        if (a.loopback || address.count(u':') != 5 || address == QLatin1String("00:00:00:00:00:00"))
            continue;
        const bool carriesIp = a.up && !localIp.isEmpty() && a.addresses.contains(localIp);
        // Example: an up adapter carrying localIp with a non-permanent address scores 6 and beats
        // an up permanent one at 3; a rank must be strictly higher to win, so a tie keeps the
        // earlier adapter.
        const int rank = (carriesIp ? 4 : 0) + (a.up ? 2 : 0) + (a.permanent ? 1 : 0);
        if (rank > bestRank) {
            bestRank = rank;
            // The winner is returned lower-case with dashes, as aa-bb-cc-dd-ee-ff.
            best = address.replace(u':', u'-');
        }
    }
    return best;
}

QString macAddress()
{
    QList<NetworkAdapter> adapters;
    for (const QNetworkInterface &i : QNetworkInterface::allInterfaces()) {
        NetworkAdapter a;
        a.hardwareAddress = i.hardwareAddress();
        // How the system gave the adapter its address: 0 is the adapter's own (permanent), 1 made
        // up at random (ifb0, dummy), 2 taken from another, 3 set by hand. Without that file, an
        // address that is not locally administered (bit 1 of its first byte) counts as its own.
        bool known = false;
        const int assigned =
            readSmallFile(QStringLiteral("/sys/class/net/%1/addr_assign_type").arg(i.name())).trimmed().toInt(&known);
        bool ok = false;
        // When the file is missing, a first byte of "02" has bit 1 set, so the address counts as
        // not permanent; a first byte that does not parse counts as not permanent too.
        a.permanent = known ? assigned == 0 : !(a.hardwareAddress.left(2).toUInt(&ok, 16) & 0x02) && ok;
        a.up = usableInterface(i);
        a.loopback = i.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &entry : i.addressEntries())
            a.addresses << entry.ip().toString();
        adapters << a;
    }
    return pickMacAddress(adapters, localIP());
}

void setSpoolProgram(const QString &program) { state().spoolProgram = program; }

int spoolFile(const QString &fileName, const QString &printerName)
{
    enum { ERROR_FILE_NOT_FOUND = 2, ERROR_INVALID_PRINTER_NAME = 1801, ERROR_GEN_FAILURE = 1 };
    if (!QFileInfo(fileName).isFile())
        return ERROR_FILE_NOT_FOUND;
    const QString printer = printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : printerName;
    if (printer.isEmpty())
        return ERROR_INVALID_PRINTER_NAME;
    // A program set by setSpoolProgram takes precedence over lp found on the search path.
    QString program = state().spoolProgram;
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (program.isEmpty())
        return ERROR_INVALID_PRINTER_NAME;
    // The file by its whole path: a relative name that begins with "-" would be an option.
    const QStringList arguments{QStringLiteral("-d"), printer, QFileInfo(fileName).absoluteFilePath()};
    int exitCode = -1;
    // A program that cannot be run is reported with the same code as a missing printer; a nonzero
    // exit gives ERROR_GEN_FAILURE.
    if (!kv::shell::runAndWait(program, arguments, &exitCode))
        return ERROR_INVALID_PRINTER_NAME;
    return exitCode == 0 ? 0 : ERROR_GEN_FAILURE;
}

} // namespace kv::machine
