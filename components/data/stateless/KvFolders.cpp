// The folder layout around the executable (see KvFolders.h).
#include "KvFolders.h"

#include "Application.h"

#include <QDir>

namespace {

// Creates the folder and any missing parents, and returns path unchanged whether or not that
// succeeded.
QString ensured(const QString &path)
{
    QDir().mkpath(path); // a failure shows when a file is opened there
    return path;
}

QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

} // namespace

namespace kv::folders {

QString programDir() { return withSlash(kv::app::programDir()); }

QString dataDir(const QString &programFolder) { return ensured(programFolder + QStringLiteral("Settings/")); }

// Here a "/" is added when dataFolder lacks one. The other helpers append to the folder as it is
// passed, which must then already end in "/".
QString iniDir(const QString &dataFolder) { return ensured(withSlash(dataFolder + QStringLiteral("Ini/"))); }

QString formSettingsDir(const QString &iniFolder) { return ensured(iniFolder + QStringLiteral("FormSetting/")); }

QString gridDir(const QString &iniFolder) { return ensured(iniFolder + QStringLiteral("Grid/")); }

QString shortCutsDir(const QString &iniFolder) { return ensured(iniFolder + QStringLiteral("ShortCuts/")); }

QString reportIniDir(const QString &iniFolder) { return ensured(iniFolder + QStringLiteral("Report/")); }

QString tempDir(const QString &programFolder)
{
    // The user's part of the work folder is always ADMIN.
    return ensured(programFolder + QStringLiteral("TEMP/%1/").arg(QStringLiteral("ADMIN")));
}

QString reportsDir(const QString &programFolder) { return programFolder + QStringLiteral("Reports/"); }

QString defaultDesignDir(const QString &programFolder) { return programFolder + QStringLiteral("DefDesign/"); }

QString utilsDir(const QString &programFolder)
{
    QString dir = programFolder;
    // programFolder must end in "/". Chopping it and cutting at the last "/" leaves the parent, so
    // "/opt/kv/" gives "/opt/Utils/". A folder with no other "/" gives "/Utils/".
    dir.chop(1); // without its trailing "/"
    const qsizetype slash = dir.lastIndexOf(u'/');
    const QString parent = slash >= 0 ? dir.left(slash + 1) : QStringLiteral("/");
    return parent + QStringLiteral("Utils/");
}

} // namespace kv::folders
