#pragma once
// Facts about this computer and the session that the library asks the operating system for,
// with the Linux stand-ins for the Windows answers.
#include <QList>
#include <QString>
#include <QStringList>

namespace kv::machine {

// The computer's name (the host name up to its first dot). Tests may set an override.
QString computerName();
void setComputerNameOverride(const QString &name); // empty restores the real name

// The BIOS date text, from "bios_date" of the DMI folder (/sys/class/dmi/id); empty when
// there is none. Tests may point the folder elsewhere (empty restores it).
QString biosDate();
void setDmiDirectory(const QString &dir);

// The answer of the Windows version query. Windows reports 6.2 to programs that do not
// declare a newer Windows, so this machine stands in as such a Windows (NT family, 6.2).
struct WindowsVersion {
    bool ok = true;    // false: the query failed
    int platformId = 2; // 1: the 9x family, 2: the NT family
    int major = 6;
    int minor = 2;
    QString csdVersion; // the service-pack text
};
WindowsVersion windowsVersion();
// Tests may set the answer, which is copied; nullptr restores the default.
void setWindowsVersionOverride(const WindowsVersion *version);

// The library's Windows version code (0 unknown, 1 95, 2 98, 3 98 SE, 4 NT 4, 5 Me,
// 6 2000, 7 XP, 8 Server 2003, 9 Vista, 10 7, 11 8).
int windowsVersionCode(const WindowsVersion &version);

// Running processes whose executable's file name equals exeName, letters A to Z compared
// without regard to case, also when the executable was replaced on disk since it started. A
// name holding a path never matches. 0 when /proc can't be read.
int runningProgramCount(const QString &exeName);
// The file name of this program's executable.
QString ownExecutableName();

// Terminal-server sessions: Linux has none, so a session is never remote and no processes
// of other sessions are counted.
bool isRemoteSession();
int terminalServerProcessCount(const QString &exeName);

// The last IPv4 address of the running, non-loopback interfaces; empty when there is none.
QString localIP();
// The hardware address of this computer's network adapter as "aa-bb-cc-dd-ee-ff" (pickMacAddress
// over the interfaces and localIP()); empty when none.
QString macAddress();
// An adapter as pickMacAddress sees it.
struct NetworkAdapter {
    QString hardwareAddress; // "AA:BB:CC:DD:EE:FF"
    bool up = false;         // up and running
    bool loopback = false;
    bool permanent = false;  // the adapter's own address, not one made up (ifb0) or set by hand
    QStringList addresses;   // its IP addresses as text
};
// The adapter that carries localIp and is up, else one that is up, else any, never the
// loopback nor one without an address; among equals a permanent address before another, then
// the first. Empty when there is none.
QString pickMacAddress(const QList<NetworkAdapter> &adapters, const QString &localIp);

// Hands a ready print file to the printer's spooler ("lp -d printer file"). An empty printer
// name means the default printer. Returns 0 on success, otherwise a Windows error code
// (2 file not found, 1801 invalid printer name, 1 the spooler refused). Tests may replace
// the spooler program (empty restores "lp").
int spoolFile(const QString &fileName, const QString &printerName);
void setSpoolProgram(const QString &program);

} // namespace kv::machine
