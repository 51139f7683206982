#include "Genel.h"

#include "Application.h"
#include "IniFile.h"
#include "Registry.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cmath>

#ifndef KV_PORTAL_URL
#define KV_PORTAL_URL "http://127.0.0.1:8080"
#endif

QString WithTrailingSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QString ExeDir() { return WithTrailingSlash(kv::app::programDir()); }

QString TempDir()
{
    const QString dir = ExeDir() + QStringLiteral("Temp/");
    QDir().mkpath(dir); // a failure shows later, when a file in it is created
    return dir;
}

QString PackageFile() { return TempDir() + QStringLiteral("temp.zip"); }

QString SetupDir() { return TempDir() + QStringLiteral("setup"); }

QString UninstallKeyPath(const QString &Key)
{
    return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + Key;
}

QString GetUninstallVersion(const QString &Key)
{
    kv::RegistryKey reg;
    if (!reg.open(UninstallKeyPath(Key), kv::RegistryKey::Access::ReadWrite))
        return QString();
    if (!reg.valueExists(QStringLiteral("DisplayVersion")) || !reg.valueExists(QStringLiteral("InstallLocation")))
        return QString();
    if (!QFileInfo(WithTrailingSlash(reg.readString(QStringLiteral("InstallLocation")))).isDir())
        return QString();
    return reg.readString(QStringLiteral("DisplayVersion"));
}

bool FirebirdServerInstalled() { return !GetUninstallVersion(QStringLiteral("FBDBServer_2_1_is1")).isEmpty(); }

QString QuickSetupParameters(bool firebirdServerInstalled)
{
    QString parameters = QStringLiteral("/NOCANCEL /SILENT");
    if (firebirdServerInstalled)
        parameters += QStringLiteral(" /TASKS=\"!fbserver\"");
    return parameters;
}

Currency RoundValue(int Mode, Currency Value, Currency Digits)
{
    if (Mode < 0)
        Mode = 0;
    if (Value == 0)
        return 0;
    qint64 p = 1;
    for (qint64 i = 0; i < Digits / CurrencyScale; ++i)
        p *= 10;
    const qint64 w = Value * p;                // W with four decimals
    const qint64 intPart = w / CurrencyScale;  // toward zero
    const qint64 fracPart = w % CurrencyScale; // same sign as w
    qint64 n = intPart;
    switch (Mode) {
    case 0:
        n += (2 * fracPart) / CurrencyScale;
        break;
    case 1:
        break;
    default:
        n += fracPart > 0 ? 1 : 0;
        break;
    }
    return n * CurrencyScale / p;
}

// The quotient taken to four decimals, halves to even. Whole units and the rest are scaled apart,
// so that no byte count up to the largest qint64 overflows: SizeToText divides by the largest
// unit not above the count, so whole units x 10000 stay below 2^47 (1 GiB: a quotient below
// 2^33) and the rest x 10000 below 2^44; RoundValue's x 100 then stays below 2^54.
static Currency quotientToCurrency(qint64 bytes, qint64 unit)
{
    const qint64 rest = (bytes % unit) * CurrencyScale;
    qint64 q = (bytes / unit) * CurrencyScale + rest / unit;
    const qint64 r = rest % unit;
    if (2 * r > unit || (2 * r == unit && (q % 2) != 0))
        ++q;
    return q;
}

QString SizeToText(qint64 Bytes)
{
    if (Bytes <= 0)
        return QString();
    if (Bytes < 1024)
        return QString::number(Bytes) + QStringLiteral(" Byte");
    struct Unit {
        qint64 size;
        const char *name;
        int decimals;
    };
    static const Unit units[] = {{1024LL * 1024 * 1024, " GB", 3}, {1024LL * 1024, " MB", 2}, {1024, " KB", 2}};
    for (const Unit &u : units) {
        if (Bytes < u.size)
            continue;
        const Currency rounded = RoundValue(0, quotientToCurrency(Bytes, u.size), 2 * CurrencyScale);
        return QLocale().toString(double(rounded) / CurrencyScale, 'f', u.decimals) + QLatin1String(u.name);
    }
    return QString();
}

bool IsPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QString FindFileIgnoringCase(const QString &folder, const QString &name)
{
    if (!IsPlainFileName(name))
        return QString();
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Upper-cased letter by letter, without regard to the user's language, as Windows compares
    // file names: "ı" and "i" both match "I", "İ" only itself.
    const QString wanted = name.toUpper();
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &file : files)
        if (file.toUpper() == wanted)
            return dir.filePath(file);
    return QString();
}

QString SettingsFileName() { return ExeDir() + QStringLiteral("settings.ini"); }

static QString portalSetting(const QString &key, const QString &def)
{
    const kv::IniFile ini(SettingsFileName(), kv::IniFile::Encoding::Utf8);
    return ini.readString(QStringLiteral("Portal"), key, def).trimmed();
}

QString PortalUrl()
{
    QString url = portalSetting(QStringLiteral("URL"), QStringLiteral(KV_PORTAL_URL));
    if (url.isEmpty())
        url = QStringLiteral(KV_PORTAL_URL);
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

QString ExemptComputer() { return portalSetting(QStringLiteral("EXEMPTCOMPUTER"), QString()); }
