#include "Registry.h"

#include "IniFile.h"
#include "TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

#include <optional>
#include <sys/stat.h>

namespace kv {

namespace {

// The keys of the registry file by their normalised, case-folded paths, each with its values
// by upper-cased names: the later section of a key wins, the first value of a name within it.
using RegistryKeys = QHash<QString, QMap<QString, QString>>;

// What tells one state of a file from another without reading it.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modified = 0; // ns
    qint64 changed = 0;  // ns
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &file)
{
    FileStamp stamp;
    struct stat st{};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(st.st_size);
    stamp.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    stamp.inode = quint64(st.st_ino);
    stamp.device = quint64(st.st_dev);
    return stamp;
}

struct Snapshot {
    int depth = 0;
    QString file;
    FileStamp stamp;
    bool tried = false; // the file was read, or could not be, in this stamp
    std::optional<RegistryKeys> keys; // none when it could not be read
};

Snapshot &snapshot()
{
    static Snapshot s;
    return s;
}

} // namespace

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

static RegistryKeys parseRegistry(const QString &text)
{
    RegistryKeys keys;
    for (const IniSection &section : parseIniText(text)) {
        // A later section of the same key replaces an earlier one.
        QMap<QString, QString> &values = keys[normalisedKey(section.name).toCaseFolded()];
        values.clear();
        for (const auto &entry : section.entries)
            if (entry.isValue && !values.contains(entry.key.toUpper()))
                values.insert(entry.key.toUpper(), entry.value);
    }
    return keys;
}

// The keys of the registry file: from the snapshot while one lives (read again when the file
// changed), else read now. Null when the file cannot be read.
static const RegistryKeys *registryKeys(const QString &file, std::optional<RegistryKeys> &own)
{
    Snapshot &s = snapshot();
    if (s.depth > 0) {
        const FileStamp stamp = stampOf(file);
        if (!s.tried || s.file != file || !(s.stamp == stamp)) {
            s.tried = true;
            s.file = file;
            s.stamp = stamp;
            bool ok = false;
            const QString text = readUtf8TextFile(file, &ok);
            s.keys.reset();
            if (ok)
                s.keys = parseRegistry(text);
        }
        return s.keys ? &*s.keys : nullptr;
    }
    bool ok = false;
    const QString text = readUtf8TextFile(file, &ok);
    if (!ok)
        return nullptr;
    own = parseRegistry(text);
    return &*own;
}

bool RegistryKey::open(const QString &keyPath, Access access)
{
    m_open = false;
    m_values.clear();
    const QString file = filePath();
    if (access == Access::ReadWrite && !QFileInfo(file).isWritable())
        return false;
    std::optional<RegistryKeys> own;
    const RegistryKeys *keys = registryKeys(file, own);
    if (!keys)
        return false;
    const auto it = keys->constFind(normalisedKey(keyPath).toCaseFolded());
    if (it == keys->constEnd())
        return false;
    m_open = true;
    m_values = *it;
    return true;
}

RegistrySnapshot::RegistrySnapshot() { ++snapshot().depth; }

RegistrySnapshot::~RegistrySnapshot()
{
    Snapshot &s = snapshot();
    if (--s.depth == 0)
        s = Snapshot{};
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
