#pragma once
// TKvStorage: a small set of named text values mirrored in the section "KvStored" of an ini
// file, UTF-8 with its mark when the store makes it. An existing file keeps its encoding and
// the bytes of the sections others wrote (see IniFile.h). Values are read from the file when
// the store gets its file name, changed in memory, and written back only by SaveValues.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

namespace kv {
class IniFile;
}

class TStoredValue
{
public:
    QString Name;
    QString Value; // as kept in memory and in the file (scrambled when Encode is set)
    bool Encode = false;
    int Index = 0;

    QString GetDisplayName() const;
    // Every UTF-16 code unit replaced by its bitwise complement; applying it twice gives
    // the text back.
    static QString EnDeCrypt(const QString &text);
};

// The items of a store. Items are owned by the list and never removed, so a reference or
// pointer to one stays valid as long as the list.
class TStoredValues
{
public:
    TStoredValue &Add();
    int Count() const { return int(m_items.size()); }
    // index is 0 .. Count() - 1 (not checked).
    TStoredValue &Items(int index) { return *m_items[index]; }
    const TStoredValue &Items(int index) const { return *m_items[index]; }
    int IndexOfName(const QString &name) const; // without regard to case; -1 when missing
    TStoredValue *FindItem(const QString &name); // null when missing
    QVariant GetValue(const QString &name) const;
    void SetValue(const QString &name, const QVariant &value);

private:
    QList<std::shared_ptr<TStoredValue>> m_items;
};

class TKvStorage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ GetActive WRITE SetActive)
    Q_PROPERTY(QString FileName READ GetFileName WRITE SetFileName)

public:
    static constexpr const char *kSection = "KvStored";

    // owner is the Qt parent and owns the store.
    explicit TKvStorage(QObject *owner = nullptr);
    ~TKvStorage() override;

    // Declares an item as the form description would (before Loaded); the item is owned by
    // the store.
    TStoredValue &AddStoredValue(const QString &name, const QString &value, bool encode = false);
    TStoredValues &StoredValues() { return m_values; }

    // Turning the store on, giving it another file name, Loaded and RestoreValues read the
    // file's values into the items. A missing or unreadable file reads as empty: the items
    // keep their values.
    bool GetActive() const { return m_active; }
    void SetActive(bool active);
    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString &fileName);

    QVariant Values(const QString &name) const { return m_values.GetValue(name); }
    void SetValues(const QString &name, const QVariant &value) { m_values.SetValue(name, value); }

    Q_INVOKABLE void RestoreValues();
    // Reads the file anew and writes every item into it, holding the file's lock
    // (kv::settings::SaveLock) across both. Throws EKvFileError when the file cannot be
    // written or another program saving it keeps its lock past the wait; the values in memory
    // keep their contents and the old file stays as it was.
    Q_INVOKABLE void SaveValues();
    void Loaded();

private:
    void OpenIniFile();

    bool m_active = true;
    QString m_fileName;
    TStoredValues m_values;
    std::unique_ptr<kv::IniFile> m_iniFile;
};
