/*
 * Keeps a list of named text items in memory and mirrors them into one section of an ini file.
 * Turning the store on, changing its file name, or calling Loaded reads the file's values into the
 * items. Values change in memory only until SaveValues writes every item and commits the file,
 * throwing EKvFileError when the file cannot be written. Items flagged Encode hold complemented
 * text both in memory and in the file; GetValue and SetValue apply the complement as values pass
 * in and out. Values an ini line cannot carry are written in hexadecimal form and decoded on
 * reading.
 */
#include "KvStorage.h"

#include "AtomicFile.h"
#include "IniFile.h"
#include "KvAbort.h"

#include <QLocale>

namespace {

// Values are kept in the file as they are (the ini file quotes one with blanks at its ends),
// except those that an ini line cannot carry (an encoded value may hold line breaks or lone
// surrogates): those are written as "~kvhex:" and the hexadecimal UTF-16 code units, and read
// back intact.
const QLatin1String kHexPrefix("~kvhex:");

// A value that already starts with the prefix must be hex-encoded too, or reading it back would
// decode it; control characters, DEL, any surrogate half and the byte order mark also force hex.
bool storableAsIs(const QString &value)
{
    if (value.startsWith(kHexPrefix))
        return false;
    for (const QChar c : value)
        if (c.isSurrogate() || c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar(0xFEFF))
            return false;
    return true;
}

QString toFileText(const QString &value)
{
    if (storableAsIs(value))
        return value;
    QString hex = kHexPrefix;
    for (const QChar c : value)
        hex += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    return hex;
}

QString fromFileText(const QString &text)
{
    if (!text.startsWith(kHexPrefix))
        return text;
    const QString hex = text.mid(kHexPrefix.size());
    // A hex part whose length is not a multiple of four, or a group that does not parse, returns
    // the text unchanged, prefix included.
    if (hex.size() % 4 != 0)
        return text;
    QString value;
    for (qsizetype i = 0; i < hex.size(); i += 4) {
        bool ok = false;
        const ushort unit = hex.mid(i, 4).toUShort(&ok, 16);
        if (!ok)
            return text;
        value += QChar(unit);
    }
    return value;
}

QString variantText(const QVariant &value)
{
    // QString::number is locale-independent and gives the shortest form that reads back as the
    // same double, so 0.1 is written as "0.1".
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

} // namespace

QString TStoredValue::GetDisplayName() const
{
    // An unnamed item shows its index, e.g. "Item 3".
    return Name.isEmpty() ? QStringLiteral("Item %1").arg(Index) : Name;
}

QString TStoredValue::EnDeCrypt(const QString &text)
{
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(ushort(~text[i].unicode()));
    return result;
}

TStoredValue &TStoredValues::Add()
{
    m_items.append(std::make_shared<TStoredValue>());
    // Items are never removed, so the index given at insertion stays the item's position.
    m_items.last()->Index = int(m_items.size()) - 1;
    return *m_items.last();
}

int TStoredValues::IndexOfName(const QString &name) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

TStoredValue *TStoredValues::FindItem(const QString &name)
{
    const int i = IndexOfName(name);
    return i < 0 ? nullptr : m_items[i].get();
}

QVariant TStoredValues::GetValue(const QString &name) const
{
    const int i = IndexOfName(name);
    // A missing name gives an empty string, not an invalid QVariant.
    if (i < 0)
        return QVariant(QString());
    const TStoredValue &item = *m_items[i];
    return QVariant(item.Encode ? TStoredValue::EnDeCrypt(item.Value) : item.Value);
}

void TStoredValues::SetValue(const QString &name, const QVariant &value)
{
    const QString text = variantText(value);
    if (TStoredValue *item = FindItem(name)) {
        // An existing item keeps its Encode flag; a name not yet known adds a plain item with the
        // next index.
        item->Value = item->Encode ? TStoredValue::EnDeCrypt(text) : text;
        return;
    }
    TStoredValue &item = Add();
    item.Name = name;
    item.Value = text;
}

TKvStorage::TKvStorage(QObject *owner) : QObject(owner) {}

TKvStorage::~TKvStorage() = default;

TStoredValue &TKvStorage::AddStoredValue(const QString &name, const QString &value, bool encode)
{
    TStoredValue &item = m_values.Add();
    item.Name = name;
    item.Value = value;
    item.Encode = encode;
    return item;
}

void TKvStorage::SetActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    RestoreValues();
}

void TKvStorage::SetFileName(const QString &fileName)
{
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    RestoreValues();
}

void TKvStorage::Loaded() { RestoreValues(); }

void TKvStorage::OpenIniFile()
{
    if (!m_active || m_fileName.isEmpty())
        return;
    // A new ini object is built at every restore and save, so each one reads the file as it stands
    // then.
    m_iniFile = std::make_unique<kv::IniFile>(m_fileName, kv::IniFile::Encoding::Utf8);
}

void TKvStorage::RestoreValues()
{
    OpenIniFile();
    if (!m_iniFile)
        return;
    for (int i = 0; i < m_values.Count(); ++i) {
        TStoredValue &item = m_values.Items(i);
        // Only keys present in the file overwrite an item; the others keep their declared value.
        if (m_iniFile->valueExists(QLatin1String(kSection), item.Name))
            item.Value = fromFileText(m_iniFile->readString(QLatin1String(kSection), item.Name));
    }
}

void TKvStorage::SaveValues()
{
    OpenIniFile();
    if (!m_iniFile)
        return;
    for (int i = 0; i < m_values.Count(); ++i) {
        const TStoredValue &item = m_values.Items(i);
        m_iniFile->writeString(QLatin1String(kSection), item.Name, toFileText(item.Value));
    }
    QString error;
    if (!m_iniFile->updateFile(&error))
        throw EKvFileError(kv::fileNotWrittenText(m_fileName, error));
}
