#pragma once
// Stand-in for the Windows registry below HKEY_LOCAL_MACHINE: one UTF-8 ini-style file whose
// section headers are full key paths with backslashes (a line that is not valid UTF-8 reads in
// the code page; the file is never taken for UTF-16, whatever its first bytes), e.g.
//   [SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\KORVANTU Installer_is1]
//   DisplayVersion=1.02.01
//   InstallLocation=/opt/korvantu/installer
// Key paths and value names match without regard to case; where a key appears twice, the
// later section wins, so a setup may simply append its entry. The file is $KV_REGISTRY when
// set, otherwise $XDG_DATA_HOME/korvantu/registry.ini (~/.local/share/korvantu/registry.ini).
//
// Every open reads the file, unless a RegistrySnapshot lives: then keys come from one reading
// of the file, read again only when the file changed.
#include <QMap>
#include <QString>
#include <optional>

namespace kv {

class RegistryKey
{
public:
    enum class Access { Read, ReadWrite };

    static QString filePath();

    // Opens a key below HKEY_LOCAL_MACHINE. ReadWrite fails when the registry file cannot be
    // written, as a key that refuses full access would. Keys are never created here.
    bool open(const QString &keyPath, Access access = Access::Read);
    bool isOpen() const { return m_open; }
    bool valueExists(const QString &name) const;
    QString readString(const QString &name) const;

private:
    bool m_open = false;
    QMap<QString, QString> m_values; // names upper-cased
};

// While one lives, RegistryKey::open reads its keys from one reading of the registry file
// (made at the first open), read again only when the file changed: another file, size or
// modification or change time. For a stretch of work that reads many keys at once, such as
// a refresh of the installer's rows; nothing else changes. Snapshots nest; the reading goes
// with the last one. User-interface thread only.
class RegistrySnapshot
{
public:
    RegistrySnapshot();
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot &) = delete;
    RegistrySnapshot &operator=(const RegistrySnapshot &) = delete;
};

} // namespace kv
