#include "IniFile.h"

#include "CodePage.h"
#include "LineSplit.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kv {

static bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QList<IniSection> parseIniText(const QString &text)
{
    QList<IniSection> sections;
    IniSection *current = nullptr;
    const QStringList lines = splitLines(text, LineSplit::KeepTrailingEmptyLine);
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append(IniSection{line.mid(1, line.size() - 2).trimmed(), {}});
            current = &sections.last();
            continue;
        }
        if (!current)
            continue; // keys before the first section have no home
        const qsizetype eq = line.indexOf(u'=');
        if (line.startsWith(u';') || eq < 0)
            current->entries.append({line, QString(), false});
        else
            current->entries.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed(), true});
    }
    return sections;
}

QString readTextFile(const QString &fileName, IniFile::Encoding encoding, bool *ok)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok)
            *ok = false;
        return QString();
    }
    const QByteArray bytes = file.readAll();
    if (ok)
        *ok = true;
    if (codepage::hasUtf8Bom(bytes) || encoding == IniFile::Encoding::Utf8)
        return codepage::decodeUtf8(bytes);
    return codepage::decodeAnsi(bytes);
}

bool writeTextFileAtomic(const QString &fileName, const QString &text, IniFile::Encoding encoding,
                         QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes;
    if (encoding == IniFile::Encoding::Utf8)
        bytes = codepage::utf8Bom() + text.toUtf8();
    else
        bytes = codepage::encodeAnsi(text);
    // A write that fails only when it reaches the disk (a full disk, a size limit) shows at the
    // flush; QSaveFile would commit the short file over the old one all the same.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError
        || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

IniFile::IniFile(const QString &fileName, Encoding encoding)
    : m_fileName(fileName), m_encoding(encoding)
{
    bool ok = false;
    const QString text = readTextFile(fileName, encoding, &ok);
    if (ok)
        m_sections = parseIniText(text);
    else
        m_readFailed = QFileInfo::exists(fileName);
}

IniSection *IniFile::findSection(const QString &section)
{
    for (IniSection &s : m_sections)
        if (sameName(s.name, section))
            return &s;
    return nullptr;
}

const IniSection *IniFile::findSection(const QString &section) const
{
    return const_cast<IniFile *>(this)->findSection(section);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    if (const IniSection *s = findSection(section))
        for (const auto &e : s->entries)
            if (e.isValue && sameName(e.key, key))
                return e.value;
    return def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString text = readString(section, key);
    bool ok = false;
    const int v = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16)
                                                                             : text.toInt(&ok);
    return ok ? v : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    IniSection *s = findSection(section);
    if (!s) {
        m_sections.append(IniSection{section, {}});
        s = &m_sections.last();
    }
    for (auto &e : s->entries)
        if (e.isValue && sameName(e.key, key)) {
            e.value = value;
            return;
        }
    s->entries.append({key, value, true});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::sectionExists(const QString &section) const { return findSection(section) != nullptr; }

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    if (const IniSection *s = findSection(section))
        for (const auto &e : s->entries)
            if (e.isValue && sameName(e.key, key))
                return true;
    return false;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const IniSection &s : m_sections)
        names << s.name;
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const IniSection *s = findSection(section))
        for (const auto &e : s->entries)
            if (e.isValue)
                names << e.key;
    return names;
}

QList<QPair<QString, QString>> IniFile::sectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> values;
    if (const IniSection *s = findSection(section))
        for (const auto &e : s->entries)
            if (e.isValue)
                values.append({e.key, e.value});
    return values;
}

void IniFile::eraseSection(const QString &section)
{
    m_sections.removeIf([&](const IniSection &s) { return sameName(s.name, section); });
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    if (IniSection *s = findSection(section))
        s->entries.removeIf([&](const IniSection::Entry &e) { return e.isValue && sameName(e.key, key); });
}

void IniFile::clear() { m_sections.clear(); }

QString IniFile::toText() const
{
    QString text;
    for (const IniSection &s : m_sections) {
        text += u'[' + s.name + QLatin1String("]\r\n");
        for (const auto &e : s.entries)
            text += e.isValue ? e.key + u'=' + e.value + QLatin1String("\r\n") : e.key + QLatin1String("\r\n");
        text += QLatin1String("\r\n");
    }
    return text;
}

bool IniFile::updateFile(QString *error) const
{
    if (m_readFailed) {
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be read, so it is not overwritten.").arg(m_fileName);
        return false;
    }
    return writeTextFileAtomic(m_fileName, toText(), m_encoding, error);
}

} // namespace kv
