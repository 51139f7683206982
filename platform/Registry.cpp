#include "Registry.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kv {

QString RegistryKey::filePath()
{
    const QString fromEnv = qEnvironmentVariable("KV_REGISTRY");
    if (!fromEnv.isEmpty())
        return fromEnv;
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/korvantu/registry.ini");
}

static QString normalisedKey(QString path)
{
    path.replace(u'/', u'\\');
    while (path.startsWith(u'\\'))
        path.remove(0, 1);
    while (path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

bool RegistryKey::open(const QString &keyPath, Access access)
{
    m_open = false;
    m_values.clear();
    const QString file = filePath();
    if (access == Access::ReadWrite && !QFileInfo(file).isWritable())
        return false;
    bool ok = false;
    const QString text = readTextFile(file, IniFile::Encoding::Utf8, &ok);
    if (!ok)
        return false;
    const QString wanted = normalisedKey(keyPath);
    for (const IniSection &section : parseIniText(text)) {
        if (normalisedKey(section.name).compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // A later section of the same key replaces an earlier one.
        m_open = true;
        m_values.clear();
        for (const auto &entry : section.entries)
            if (entry.isValue && !m_values.contains(entry.key.toUpper()))
                m_values.insert(entry.key.toUpper(), entry.value);
    }
    return m_open;
}

bool RegistryKey::valueExists(const QString &name) const
{
    return m_open && m_values.contains(name.toUpper());
}

QString RegistryKey::readString(const QString &name) const
{
    return m_values.value(name.toUpper());
}

} // namespace kv
