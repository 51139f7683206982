// The registry stand-in: whatever a registry file holds, an uninstall entry that a setup
// appends to it (as setups do: a blank line, the key's section, its values) is read back as
// written, and every other key reads as it did before the entry was appended.
//
// The input: the file's bytes, then optionally NUL and the entry: the key path, NUL, the
// DisplayVersion value, NUL, the InstallLocation value (UTF-8).
#include "FuzzSupport.h"
#include "IniFile.h"
#include "Registry.h"

#include <QFile>

namespace {

QString registryFile()
{
    static const QString file = [] {
        const QString path = kvfuzz::scratchFolder() + QStringLiteral("/registry.ini");
        qputenv("KV_REGISTRY", QFile::encodeName(path));
        return path;
    }();
    return file;
}

bool writeFile(const QByteArray &bytes, QIODevice::OpenMode mode)
{
    QFile file(registryFile());
    return file.open(mode) && file.write(bytes) == bytes.size();
}

struct Reading {
    bool open = false;
    QString version, location;
    bool operator==(const Reading &) const = default;
    QString text() const { return open ? version + u'|' + location : QStringLiteral("(no key)"); }
};

Reading read(const QString &keyPath)
{
    kv::RegistryKey key;
    Reading r;
    r.open = key.open(keyPath);
    if (r.open) {
        r.version = key.valueExists(QStringLiteral("DisplayVersion")) ? key.readString(QStringLiteral("DisplayVersion"))
                                                                      : QStringLiteral("(none)");
        r.location = key.valueExists(QStringLiteral("installlocation")) ? key.readString(QStringLiteral("INSTALLLOCATION"))
                                                                        : QStringLiteral("(none)");
    }
    return r;
}

// A text a setup writes plainly on one line of its entry (a value between double quotes is
// the ini format's quoting, read without them).
bool oneLine(const QString &text)
{
    const bool quoted = text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
    return !quoted && !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QChar(0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = kvfuzz::bytes(data, size);
    const QList<QByteArray> parts = input.split('\0');
    const QByteArray fileBytes = parts.value(0);
    if (!writeFile(fileBytes, QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;

    // The keys the file names, read before anything is appended.
    QStringList keyPaths;
    for (const kv::IniSection &section : kv::parseIniText(QString::fromUtf8(fileBytes)))
        keyPaths << section.name;
    QList<Reading> before;
    {
        const kv::RegistrySnapshot snapshot; // one reading of the file for all of them
        for (const QString &path : std::as_const(keyPaths))
            before << read(path);
    }
    for (qsizetype i = 0; i < keyPaths.size(); ++i)
        kvfuzz::check(read(keyPaths[i]) == before[i], "a key reads the same with and without a snapshot",
                      before[i].text(), read(keyPaths[i]).text());

    if (parts.size() < 4)
        return 0;
    // The setup's entry. Its values keep no blanks around them: the file's lines are trimmed.
    const QString keyPath = QString::fromUtf8(parts[1]).trimmed();
    const QString version = QString::fromUtf8(parts[2]).trimmed();
    const QString location = QString::fromUtf8(parts[3]).trimmed();
    if (keyPath.isEmpty() || !oneLine(keyPath) || !oneLine(version) || !oneLine(location))
        return 0;
    const QByteArray entry = ("\n[" + keyPath + QStringLiteral("]\nDisplayVersion=") + version
                              + QStringLiteral("\nInstallLocation=") + location + u'\n')
                                 .toUtf8();
    if (!writeFile(entry, QIODevice::Append))
        return 0;

    const Reading written{true, version, location};
    kvfuzz::check(read(keyPath) == written, "an appended entry reads back as written", written.text(), read(keyPath).text());
    for (qsizetype i = 0; i < keyPaths.size(); ++i) {
        const Reading now = read(keyPaths[i]);
        kvfuzz::check(now == before[i] || now == written, "appending an entry changes no other key", before[i].text(),
                      now.text());
    }
    return 0;
}
