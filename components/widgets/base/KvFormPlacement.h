#pragma once
// Window placement kept in an ini file: TJvAppIniFileStorage holds the file in memory (read by
// Reload, written atomically by Flush), TJvFormPlacement saves a window's position, size and
// state into it and restores them. A placement restores its window when the window is first
// shown and saves it when the window closes, once it has a storage.
#include "IniFile.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <memory>

class QWidget;

class TJvAppIniFileStorage : public QObject
{
    Q_OBJECT
public:
    // Where the file lies: flCustom takes FileName unchanged.
    enum TFileLocation { flCustom = 0, flExeFile = 1 };

    // owner, when given, owns the storage (QObject parent).
    explicit TJvAppIniFileStorage(QObject *owner = nullptr);
    ~TJvAppIniFileStorage() override;

    TFileLocation Location() const { return m_location; }
    void SetLocation(TFileLocation location) { m_location = location; }
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    // The file as it stands, flExeFile: beside the executable.
    QString FullFileName() const;

    // Reads the file again (a missing file gives an empty storage).
    void Reload();
    // Writes the storage to its file atomically; false when it has no file name or the write
    // failed (the old file stays), with the reason in *error when error is given.
    bool Flush(QString *error = nullptr);

    QString ReadString(const QString &section, const QString &key, const QString &def = QString()) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);

private:
    kv::IniFile &ini();
    TFileLocation m_location = flExeFile;
    QString m_fileName;
    std::unique_ptr<kv::IniFile> m_ini;
};

class TJvFormPlacement : public QObject
{
    Q_OBJECT
public:
    // The window owns the placement (its QObject parent) and is watched for show and close;
    // a null window gives a placement that does nothing.
    explicit TJvFormPlacement(QWidget *form);

    // The placed window; null once it has gone away.
    QWidget *Form() const;
    // The storage the placement reads and writes; not owned, null when none is set or it has
    // gone away (the placement then neither restores nor saves).
    TJvAppIniFileStorage *AppStorage() const { return m_storage; }
    void SetAppStorage(TJvAppIniFileStorage *storage) { m_storage = storage; }
    // The section of the storage; the window's class name when empty.
    QString AppStoragePath() const;
    void SetAppStoragePath(const QString &path) { m_path = path; }
    // Restore on first show and save on close.
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool Restored() const { return m_restored; }

    // Write the window's place into the storage and flush it (a failed flush keeps the old
    // file and is not reported), or read it back; both do nothing without window or storage.
    void SaveFormPlacement();
    void RestoreFormPlacement();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_form;
    QPointer<TJvAppIniFileStorage> m_storage;
    QString m_path;
    bool m_active = true;
    bool m_restored = false;
};
