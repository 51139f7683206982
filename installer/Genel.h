#pragma once
// The installer's plain functions: folders, uninstall entries, size texts and the portal
// settings.
#include <QString>
#include <QStringList>

// The folder of the running executable, ending in a separator.
QString ExeDir();
// ExeDir + "Temp/", created (with missing parents) when it does not exist.
QString TempDir();
// TempDir + "temp.zip": where the package of a normal install is downloaded.
QString PackageFile();
// TempDir + "setup", without a trailing separator (so that a link in its place reads as a
// link): the folder a package's setups are extracted into.
QString SetupDir();
// The version of uninstall entry Key ("DisplayVersion"), or an empty text when the key, one of
// its values or its install folder is missing.
QString GetUninstallVersion(const QString &Key);
// A Firebird 2.1 server is installed (its uninstall entry gives a version).
bool FirebirdServerInstalled();
// The command line of a quick (silent) setup: "/NOCANCEL /SILENT", and ' /TASKS="!fbserver"'
// after it when firebirdServerInstalled (the setup then leaves that server alone).
QString QuickSetupParameters(bool firebirdServerInstalled);

// Fixed-point values with four decimals, as the platform's currency type holds them.
using Currency = qint64; // value x 10000
constexpr Currency CurrencyScale = 10000;
// Mode 0: to nearest, halves away from zero; 1: toward zero; 2: up when anything remains.
Currency RoundValue(int Mode, Currency Value, Currency Digits);
// A byte count as a short text with its unit ("1.50 KB"); 64-bit, so sizes of 2 GiB and more
// are shown in GB.
QString SizeToText(qint64 Bytes);

// The uninstall key below HKEY_LOCAL_MACHINE.
QString UninstallKeyPath(const QString &Key);
// A folder name with a trailing separator.
QString WithTrailingSlash(const QString &folder);
// A file name that stays inside its folder: no separators, not "." or "..", not empty.
bool IsPlainFileName(const QString &name);
// The path of the file called name in folder, found as Windows finds it, without regard to
// letter case: name itself when it is there, otherwise the first file (in name order) whose
// name upper-cased (by Unicode, not by the user's language) is name's. Empty when there is none, or when name is not a plain
// file name (IsPlainFileName).
QString FindFileIgnoringCase(const QString &folder, const QString &name);

// The portal: section [Portal] of settings.ini beside the executable.
QString SettingsFileName();
QString PortalUrl();        // base address without a trailing "/"
QString ExemptComputer();   // the computer that may go on without a version list
