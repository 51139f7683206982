#pragma once
// An ini file held in memory, as the library's settings files expect it: sections and keys
// matched without regard to case, a section's name without blanks at either end (the name is
// written, read, found and erased so); other sections and keys, and the lines before the first
// section (a comment at the top, say), kept in place on write; in the encodings of the text
// files (TextFile.h: UTF-8 with its preamble, the system code page or UTF-16 with its mark,
// a file keeping the encoding it was read in); and saved atomically so that a failed write
// leaves the old file intact. A section nobody changed is written back with the very bytes it
// was read with while the file keeps its encoding.
//
// Values: a value with blanks at either end, or one that begins and ends with a double quote,
// is written between double quotes; a value read between double quotes loses them, as the
// platform's ini reader does. So every value that fits on one line reads back as written.
#include "TextFile.h"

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
    // The file's encoding, as the text files name it (TextFile.h).
    using Encoding = TextEncoding;

    // Reads the file when it exists; encoding is that of a file without a byte-order mark and
    // of a new file (TextFile.h tells how the file's own encoding is found). A missing file gives
    // an empty object that may be written; a file that exists but cannot be read gives an
    // empty object too, but readFailed() says so and updateFile() will not overwrite that file.
    explicit IniFile(const QString &fileName, Encoding encoding = Encoding::Ansi);

    const QString &fileName() const { return m_fileName; }
    // The encoding the file was read in (or the one named for a new file), which updateFile
    // keeps unless setEncoding asks for another. A file named UTF-8 stays UTF-8 (and gains its
    // mark on write) though some of its lines are in the code page.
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

} // namespace kv
