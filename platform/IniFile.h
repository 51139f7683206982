#pragma once
// An ini file held in memory, as the library's settings files expect it: sections and keys
// matched without regard to case; other sections and keys, and the lines before the first
// section (a comment at the top, say), kept in place on write; UTF-8 (written with the EF BB
// BF preamble), 8-bit text in the system code page or UTF-16 with its mark; and saved
// atomically so that a failed write leaves the old file intact.
//
// Encodings: a file keeps the encoding it was read in. A byte-order mark (UTF-8, UTF-16 LE or
// BE) decides it; a file without one is in the encoding its reader names, except that a file
// named UTF-8 that is not valid UTF-8 was written in the code page and is kept so (its lines
// that are valid UTF-8 still read as UTF-8). Text the code page cannot hold makes the file
// UTF-8 with its mark on write, never "?" or 0x1A. A section nobody changed is written back
// with the very bytes it was read with while the file keeps its encoding.
//
// Values: a value with blanks at either end, or one that begins and ends with a double quote,
// is written between double quotes; a value read between double quotes loses them, as the
// platform's ini reader does. So every value that fits on one line reads back as written.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace kv {

struct IniSection {
    QString name;
    // Entries in file order; a line without "=" (a comment, say) keeps its text in the key
    // with isValue false, so it survives a rewrite.
    struct Entry {
        QString key;
        QString value;
        bool isValue = true;
    };
    QList<Entry> entries;
    // The section's bytes in its file, from its header line to the next header, while nobody
    // has changed it; empty for a section made or changed in memory.
    QByteArray raw;
};

// The lines before a file's first section (comments, say), kept where they stood: their texts
// as read, without line ends, and their bytes as read (none for UTF-16 text).
struct IniLeadingLines {
    QStringList lines;
    QByteArray raw;
};

// A value as an ini line holds it: between double quotes when it has blanks at either end or
// begins and ends with a double quote; unchanged otherwise.
QString iniValueText(const QString &value);

// Parses ini text into sections in file order (duplicate sections are kept as they stand);
// lines before the first section belong to none and are not returned.
QList<IniSection> parseIniText(const QString &text);

class IniFile
{
public:
    // Utf8 is written with its mark; Utf16LE and Utf16BE too.
    enum class Encoding { Utf8, Ansi, Utf16LE, Utf16BE };

    // Reads the file when it exists; encoding is that of a file without a byte-order mark and
    // of a new file (see above for how the file's own encoding is found). A missing file gives
    // an empty object that may be written; a file that exists but cannot be read gives an
    // empty object too, but readFailed() says so and updateFile() will not overwrite that file.
    explicit IniFile(const QString &fileName, Encoding encoding = Encoding::Ansi);

    const QString &fileName() const { return m_fileName; }
    // The encoding the file was read in (or the one named for a new file), which updateFile
    // keeps unless setEncoding asks for another.
    Encoding encoding() const { return m_encoding; }
    // The writer asks for another encoding: every section is written anew in it (Ansi still
    // turns into UTF-8 when the code page cannot hold the text).
    void setEncoding(Encoding encoding) { m_encoding = encoding; }
    // True when the file exists but could not be read: its contents are unknown, not empty.
    bool readFailed() const { return m_readFailed; }

    QString readString(const QString &section, const QString &key, const QString &def = QString()) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;
    QList<QPair<QString, QString>> sectionValues(const QString &section) const;
    // The lines before the first section, as read; they are written back where they stood.
    // No value is read from them.
    const QStringList &leadingLines() const { return m_leading.lines; }
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);
    // Empties the file: its leading lines and every section.
    void clear();

    // The file's text: the leading lines, then every section.
    QString toText() const;
    // The bytes updateFile writes: the leading lines and every section in the file's encoding,
    // those untouched with the bytes they were read with.
    QByteArray toBytes() const;
    // Writes the whole file (temporary file + rename). On failure it returns false, the old
    // file is untouched and the reason, naming the file, is given in error (the caller's; may
    // be null). A file that could not be read (readFailed()) is never overwritten: the call
    // fails without writing.
    bool updateFile(QString *error = nullptr) const;

private:
    IniSection *findSection(const QString &section);
    const IniSection *findSection(const QString &section) const;
    // The section for a change: the first of that name, its bytes as read dropped.
    IniSection *changeSection(const QString &section);

    QString m_fileName;
    Encoding m_encoding;
    Encoding m_readEncoding; // the raw bytes of untouched sections are in this encoding
    bool m_readFailed = false;
    IniLeadingLines m_leading;
    QList<IniSection> m_sections;
};

// Reads a text file as IniFile finds its encoding (a byte-order mark decides; without one,
// encoding, where UTF-8 that is not valid is read as the code page). A file that cannot be
// read gives an empty text; *ok, when ok is given, tells whether it was read; *found, when
// given, receives the encoding the file was read in.
QString readTextFile(const QString &fileName, IniFile::Encoding encoding, bool *ok = nullptr,
                     IniFile::Encoding *found = nullptr);
// Reads a text file in a format that is UTF-8 by definition, one others append UTF-8 lines
// to: a UTF-8 mark is dropped, lines that are not valid UTF-8 read in the code page, and bytes
// that look like a UTF-16 mark are just a first line's bytes (a file read as UTF-16 for them
// would lose every line appended to it). A file that cannot be read gives an empty text; *ok,
// when given, tells whether it was read.
QString readUtf8TextFile(const QString &fileName, bool *ok = nullptr);
// Writes text atomically; UTF-8 and UTF-16 get their mark, Ansi goes through the system code
// page, or is written as UTF-8 with its mark when the code page cannot hold the text or its
// bytes would begin like a byte-order mark: the file always reads back as the text. On
// failure it returns false, the old file stays as it was and the reason is given in error
// (the caller's; may be null).
bool writeTextFileAtomic(const QString &fileName, const QString &text, IniFile::Encoding encoding,
                         QString *error = nullptr);

} // namespace kv
