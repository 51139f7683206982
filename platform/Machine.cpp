#include "Machine.h"

#include <QSysInfo>

namespace kv::machine {

static QString &nameOverride()
{
    static QString name;
    return name;
}

void setComputerNameOverride(const QString &name) { nameOverride() = name; }

QString computerName()
{
    if (!nameOverride().isEmpty())
        return nameOverride();
    QString name = QSysInfo::machineHostName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name;
}

} // namespace kv::machine
