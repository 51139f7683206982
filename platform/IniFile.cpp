#include "IniFile.h"

#include "AtomicFile.h"
#include "LineSplit.h"
#include "TextFile_p.h"

#include <QFileInfo>

namespace kv {

static bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A section's name as it is written and matched: without blanks at either end, as its header
// line is read back. So writing, reading, finding and erasing agree on one name.
static QString sectionName(const QString &section)
{
    return section.trimmed();
}

namespace {

using textfile::Line;

QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"')
        return value.mid(1, value.size() - 2);
    return value;
}

// Parses lines into sections in file order; the lines before the first section go to
// leading, when given.
QList<IniSection> parseLines(const QList<Line> &lines, IniLeadingLines *leading = nullptr)
{
    QList<IniSection> sections;
    IniSection *current = nullptr;
    for (const Line &l : lines) {
        const QString line = l.text.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.append(IniSection{line.mid(1, line.size() - 2).trimmed(), {}, l.raw});
            current = &sections.last();
            continue;
        }
        if (!current) {
            if (leading) {
                leading->lines << l.text;
                leading->raw += l.raw;
            }
            continue;
        }
        current->raw += l.raw;
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (line.startsWith(u';') || eq < 0)
            current->entries.append({line, QString(), false});
        else
            current->entries.append({line.left(eq).trimmed(), unquoted(line.mid(eq + 1).trimmed()), true});
    }
    return sections;
}

QString leadingText(const IniLeadingLines &leading)
{
    QString text;
    for (const QString &line : leading.lines)
        text += line + QLatin1String("\r\n");
    return text;
}

// Bytes as read, ending with a line end so that what follows starts a line of its own.
QByteArray rawWithLineEnd(const QByteArray &raw)
{
    if (raw.isEmpty() || raw.endsWith('\n') || raw.endsWith('\r'))
        return raw;
    return raw + "\r\n";
}

QString sectionText(const IniSection &s)
{
    QString text = u'[' + s.name + QLatin1String("]\r\n");
    for (const auto &e : s.entries)
        text += e.isValue ? e.key + u'=' + iniValueText(e.value) + QLatin1String("\r\n") : e.key + QLatin1String("\r\n");
    return text + QLatin1String("\r\n");
}

} // namespace

QString iniValueText(const QString &value)
{
    const bool blankAtEnd = !value.isEmpty() && (value.front().isSpace() || value.back().isSpace());
    const bool quoted = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
    return blankAtEnd || quoted ? u'"' + value + u'"' : value;
}

QList<IniSection> parseIniText(const QString &text)
{
    QList<Line> lines;
    for (const QString &line : splitLines(text, LineSplit::KeepTrailingEmptyLine))
        lines.append({line, QByteArray(), QString()});
    return parseLines(lines);
}

IniFile::IniFile(const QString &fileName, Encoding encoding)
    : m_fileName(fileName), m_encoding(encoding), m_readEncoding(encoding)
{
    const std::optional<QByteArray> bytes = textfile::readWholeFile(fileName);
    if (!bytes) {
        m_readFailed = QFileInfo::exists(fileName);
        return;
    }
    m_sections = parseLines(textfile::decodeFile(*bytes, encoding, &m_encoding), &m_leading);
    // A file its readers take for UTF-8 that holds lines in the code page (another program
    // wrote them) reads each line that is valid UTF-8 as UTF-8: text written back in the code
    // page could read as other text ("İ’" is DD 92, valid UTF-8). It is written as UTF-8 with
    // its mark; the lines kept as read still read the same under the mark.
    if (encoding == Encoding::Utf8 && m_encoding == Encoding::Ansi)
        m_encoding = Encoding::Utf8;
    m_readEncoding = m_encoding;
}

IniSection *IniFile::changeSection(const QString &section)
{
    IniSection *s = findSection(section);
    if (s)
        s->raw.clear();
    return s;
}

IniSection *IniFile::findSection(const QString &section)
{
    const QString name = sectionName(section);
    for (IniSection &s : m_sections)
        if (sameName(s.name, name))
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
    IniSection *s = changeSection(section);
    if (!s) {
        m_sections.append(IniSection{sectionName(section), {}, {}});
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
    const QString name = sectionName(section);
    m_sections.removeIf([&](const IniSection &s) { return sameName(s.name, name); });
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    if (IniSection *s = changeSection(section))
        s->entries.removeIf([&](const IniSection::Entry &e) { return e.isValue && sameName(e.key, key); });
}

void IniFile::clear()
{
    m_leading = IniLeadingLines();
    m_sections.clear();
}

QString IniFile::toText() const
{
    QString text = leadingText(m_leading);
    for (const IniSection &s : m_sections)
        text += sectionText(s);
    return text;
}

QByteArray IniFile::toBytes() const
{
    // The leading lines and the sections are kept as read while the file keeps the encoding it
    // was read in; the text written anew decides whether the code page still holds it.
    const bool reencoded = m_encoding != m_readEncoding;
    QString fresh;
    if (m_leading.raw.isEmpty() || reencoded)
        fresh += leadingText(m_leading);
    for (const IniSection &s : m_sections)
        if (s.raw.isEmpty() || reencoded)
            fresh += sectionText(s);
    const Encoding used = textfile::storableEncoding(fresh, m_encoding);
    const bool keepRaw = used == m_readEncoding;
    QByteArray bytes = textfile::bomFor(used);
    if (keepRaw && !m_leading.raw.isEmpty())
        bytes += rawWithLineEnd(m_leading.raw);
    else
        bytes += textfile::encodeText(leadingText(m_leading), used);
    for (const IniSection &s : m_sections) {
        if (keepRaw && !s.raw.isEmpty())
            bytes += rawWithLineEnd(s.raw);
        else
            bytes += textfile::encodeText(sectionText(s), used);
    }
    return bytes;
}

bool IniFile::updateFile(QString *error) const
{
    if (m_readFailed) {
        if (error)
            *error = QStringLiteral("The file \"%1\" could not be read, so it is not overwritten.").arg(m_fileName);
        return false;
    }
    return writeFileAtomic(m_fileName, toBytes(), error);
}

} // namespace kv
