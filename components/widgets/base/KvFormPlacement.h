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
    // Writes the storage to its file; false (with the reason) when that failed.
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
    // The window is the placement's owner.
    explicit TJvFormPlacement(QWidget *form);

    QWidget *Form() const { return m_form; }
    TJvAppIniFileStorage *AppStorage() const { return m_storage; }
    void SetAppStorage(TJvAppIniFileStorage *storage) { m_storage = storage; }
    // The section of the storage; the window's class name when empty.
    QString AppStoragePath() const;
    void SetAppStoragePath(const QString &path) { m_path = path; }
    // Restore on first show and save on close.
    bool Active() const { return m_active; }
    void SetActive(bool active) { m_active = active; }
    bool Restored() const { return m_restored; }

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
