#include "IniFile.h"

#include "AtomicFile.h"
#include "CodePage.h"
#include "LineSplit.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace kv {

static bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {

// One line of a file: its text and, when read from 8-bit or UTF-8 bytes, its bytes with the
// line end; a line of UTF-16 text keeps its line end as text instead.
struct Line {
    QString text;
    QByteArray raw;
    QString end;
};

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

// Cuts bytes into lines at CR LF, a lone CR or a lone LF, each with its line end.
QList<QByteArray> rawLines(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines.append(bytes.sliced(start, i + 1 - start).toByteArray());
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

// Cuts text into lines at CR LF, a lone CR or a lone LF, as rawLines cuts bytes, each line
// keeping its line end apart.
QList<Line> textLines(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        const qsizetype endStart = i;
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        lines.append({text.sliced(start, endStart - start), QByteArray(), text.sliced(endStart, i + 1 - endStart)});
        start = i + 1;
    }
    if (start < text.size())
        lines.append({text.sliced(start), QByteArray(), QString()});
    return lines;
}

QByteArrayView withoutLineEnd(const QByteArray &raw)
{
    qsizetype n = raw.size();
    while (n > 0 && (raw[n - 1] == '\r' || raw[n - 1] == '\n'))
        --n;
    return QByteArrayView(raw).first(n);
}

// Whether a UTF-16 mark at the start of a file makes it UTF-16, or the file is 8-bit or UTF-8
// whatever its first bytes are.
enum class Utf16Marks { Recognised, Ignored };

// Decodes a whole file. Files with 8-bit text keep each line's bytes. found receives the
// encoding the file is in.
QList<Line> decodeFile(const QByteArray &bytes, IniFile::Encoding wanted, IniFile::Encoding *found,
                       Utf16Marks marks = Utf16Marks::Recognised)
{
    using E = IniFile::Encoding;
    codepage::Bom bom = codepage::bomOf(bytes);
    if (marks == Utf16Marks::Ignored && bom != codepage::Bom::Utf8)
        bom = codepage::Bom::None;
    bool utf16 = wanted == E::Utf16LE || wanted == E::Utf16BE;
    bool bigEndian = wanted == E::Utf16BE;
    QByteArrayView body(bytes);
    if (bom == codepage::Bom::Utf16LE || bom == codepage::Bom::Utf16BE) {
        utf16 = true;
        bigEndian = bom == codepage::Bom::Utf16BE;
        body = body.sliced(2);
    }
    if (utf16) {
        *found = bigEndian ? E::Utf16BE : E::Utf16LE;
        // Lines of UTF-16 text keep no bytes: their sections are always written anew. They end
        // where lines of 8-bit text end, so a text reads the same in either form.
        return textLines(codepage::decodeUtf16(body, bigEndian));
    }
    const bool utf8Bom = bom == codepage::Bom::Utf8;
    if (utf8Bom)
        body = body.sliced(3);
    // Lines that are not valid UTF-8 in a UTF-8 file were written by someone in the code page.
    const bool lenient = utf8Bom || wanted == E::Utf8;
    bool allUtf8 = true;
    QList<Line> lines;
    for (const QByteArray &raw : rawLines(body)) {
        const QByteArrayView content = withoutLineEnd(raw);
        const bool utf8 = lenient && codepage::isValidUtf8(content);
        allUtf8 = allUtf8 && utf8;
        // A mark at the start of a line is no mark but U+FEFF, as it is in UTF-16 text.
        lines.append({utf8 ? codepage::decodeUtf8Piece(content) : codepage::decodeAnsi(content), raw, QString()});
    }
    *found = utf8Bom || (wanted == E::Utf8 && allUtf8) ? E::Utf8 : E::Ansi;
    return lines;
}

// The text of decoded lines with their line ends as they stood.
QString joinedText(const QList<Line> &lines)
{
    QString text;
    for (const Line &l : lines) {
        text += l.text;
        text += l.raw.isEmpty() ? l.end : QString::fromLatin1(l.raw.sliced(withoutLineEnd(l.raw).size()));
    }
    return text;
}

QByteArray encodeText(const QString &text, IniFile::Encoding encoding)
{
    switch (encoding) {
    case IniFile::Encoding::Utf8:
        return text.toUtf8();
    case IniFile::Encoding::Ansi:
        return codepage::encodeAnsi(text);
    case IniFile::Encoding::Utf16LE:
    case IniFile::Encoding::Utf16BE:
        break;
    }
    return codepage::encodeUtf16WithBom(text, encoding == IniFile::Encoding::Utf16BE).mid(2);
}

// The mark that starts a file in the encoding (none for the code page).
QByteArray bomFor(IniFile::Encoding encoding)
{
    switch (encoding) {
    case IniFile::Encoding::Utf8:
        return codepage::utf8Bom();
    case IniFile::Encoding::Ansi:
        return QByteArray();
    case IniFile::Encoding::Utf16LE:
    case IniFile::Encoding::Utf16BE:
        break;
    }
    return codepage::encodeUtf16WithBom(QString(), encoding == IniFile::Encoding::Utf16BE);
}

// The text in the code page, when those bytes read back as the text: the code page holds every
// character, and the bytes do not begin like a byte-order mark (Windows-1254 "ÿş", say, are
// FF FE). Empty otherwise.
std::optional<QByteArray> ansiBytes(const QString &text)
{
    QByteArray bytes = codepage::encodeAnsi(text);
    if (codepage::decodeAnsi(bytes) != text || codepage::bomOf(bytes) != codepage::Bom::None)
        return std::nullopt;
    return bytes;
}

// The encoding text is written in: the one asked for, except that UTF-8 with its mark stands
// in for the code page when the code page would not read back as the text.
IniFile::Encoding storableEncoding(const QString &text, IniFile::Encoding encoding)
{
    if (encoding != IniFile::Encoding::Ansi || ansiBytes(text))
        return encoding;
    return IniFile::Encoding::Utf8;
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

QString readTextFile(const QString &fileName, IniFile::Encoding encoding, bool *ok, IniFile::Encoding *found)
{
    QFile file(fileName);
    QByteArray bytes;
    const bool read = file.open(QIODevice::ReadOnly) && (bytes = file.readAll(), file.error() == QFileDevice::NoError);
    if (ok)
        *ok = read;
    IniFile::Encoding in = encoding;
    const QString text = read ? joinedText(decodeFile(bytes, encoding, &in)) : QString();
    if (found)
        *found = in;
    return text;
}

QString readUtf8TextFile(const QString &fileName, bool *ok)
{
    QFile file(fileName);
    QByteArray bytes;
    const bool read = file.open(QIODevice::ReadOnly) && (bytes = file.readAll(), file.error() == QFileDevice::NoError);
    if (ok)
        *ok = read;
    IniFile::Encoding found = IniFile::Encoding::Utf8;
    return read ? joinedText(decodeFile(bytes, IniFile::Encoding::Utf8, &found, Utf16Marks::Ignored)) : QString();
}

bool writeTextFileAtomic(const QString &fileName, const QString &text, IniFile::Encoding encoding,
                         QString *error)
{
    if (encoding == IniFile::Encoding::Ansi) {
        // Encoded once: the bytes that show the code page holds the text are the bytes written.
        if (const std::optional<QByteArray> ansi = ansiBytes(text))
            return writeFileAtomic(fileName, *ansi, error);
        encoding = IniFile::Encoding::Utf8;
    }
    return writeFileAtomic(fileName, bomFor(encoding) + encodeText(text, encoding), error);
}

IniFile::IniFile(const QString &fileName, Encoding encoding)
    : m_fileName(fileName), m_encoding(encoding), m_readEncoding(encoding)
{
    QFile file(fileName);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || (bytes = file.readAll(), file.error() != QFileDevice::NoError)) {
        m_readFailed = QFileInfo::exists(fileName);
        return;
    }
    m_sections = parseLines(decodeFile(bytes, encoding, &m_encoding), &m_leading);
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
    IniSection *s = changeSection(section);
    if (!s) {
        m_sections.append(IniSection{section, {}, {}});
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
    const Encoding used = storableEncoding(fresh, m_encoding);
    const bool keepRaw = used == m_readEncoding;
    QByteArray bytes = bomFor(used);
    if (keepRaw && !m_leading.raw.isEmpty())
        bytes += rawWithLineEnd(m_leading.raw);
    else
        bytes += encodeText(leadingText(m_leading), used);
    for (const IniSection &s : m_sections) {
        if (keepRaw && !s.raw.isEmpty())
            bytes += rawWithLineEnd(s.raw);
        else
            bytes += encodeText(sectionText(s), used);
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
