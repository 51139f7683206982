// The folder layout around the executable. Every path ends with "/".
#include "KvGenelU.h"

#include "Application.h"

#include <QDir>

static QString ensured(const QString &path)
{
    QDir().mkpath(path); // a failure shows when a file is opened there
    return path;
}

static QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString TKvGenelCmp::ProgramDizini() { return withSlash(kv::app::programDir()); }

QString TKvGenelCmp::DataDizini() { return ensured(ProgramDizini() + QStringLiteral("Settings/")); }

QString TKvGenelCmp::IniDizini() { return ensured(withSlash(DataDizini() + QStringLiteral("Ini/"))); }

QString TKvGenelCmp::FormAyarDizini() { return ensured(IniDizini() + QStringLiteral("FormSetting/")); }

QString TKvGenelCmp::GridDizini() { return ensured(IniDizini() + QStringLiteral("Grid/")); }

QString TKvGenelCmp::KisayolDizini() { return ensured(IniDizini() + QStringLiteral("ShortCuts/")); }

QString TKvGenelCmp::RaporIniDizini() { return ensured(IniDizini() + QStringLiteral("Report/")); }

QString TKvGenelCmp::TempDizini()
{
    return ensured(ProgramDizini() + QStringLiteral("TEMP/%1/").arg(QStringLiteral("ADMIN")));
}

QString TKvGenelCmp::RaporDizini() { return ProgramDizini() + QStringLiteral("Reports/"); }

QString TKvGenelCmp::DefDizaynDizini() { return ProgramDizini() + QStringLiteral("DefDesign/"); }

QString TKvGenelCmp::UtilsDizini()
{
    QString dir = ProgramDizini();
    dir.chop(1); // without its trailing "/"
    const qsizetype slash = dir.lastIndexOf(u'/');
    const QString parent = slash >= 0 ? dir.left(slash + 1) : QStringLiteral("/");
    return parent + QStringLiteral("Utils/");
}
