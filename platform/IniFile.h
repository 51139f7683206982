#pragma once
// An ini file held in memory, as the library's settings files expect it: sections and keys
// matched without regard to case, other sections and keys kept in place on write, UTF-8
// (written with the EF BB BF preamble) or 8-bit text in the system code page, and saved
// atomically so that a failed write leaves the old file intact.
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
};

// Parses ini text into sections in file order (duplicate sections are kept as they stand).
QList<IniSection> parseIniText(const QString &text);

class IniFile
{
public:
    enum class Encoding { Utf8, Ansi };

    // Reads the file when it exists. A missing file gives an empty object that may be written;
    // a file that exists but cannot be read gives an empty object too, but readFailed() says
    // so and updateFile() will not overwrite that file.
    explicit IniFile(const QString &fileName, Encoding encoding = Encoding::Ansi);

    const QString &fileName() const { return m_fileName; }
    Encoding encoding() const { return m_encoding; }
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
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);
    void clear();

    QString toText() const;
    // Writes the whole file (temporary file + rename). On failure it returns false, the old
    // file is untouched and the reason, naming the file, is given in error (the caller's; may
    // be null). A file that could not be read (readFailed()) is never overwritten: the call
    // fails without writing.
    bool updateFile(QString *error = nullptr) const;

private:
    IniSection *findSection(const QString &section);
    const IniSection *findSection(const QString &section) const;

    QString m_fileName;
    Encoding m_encoding;
    bool m_readFailed = false;
    QList<IniSection> m_sections;
};

// Reads a text file in the given encoding: a UTF-8 preamble always means UTF-8. A file that
// cannot be opened gives an empty text; *ok, when ok is given, tells whether it was read.
QString readTextFile(const QString &fileName, IniFile::Encoding encoding, bool *ok = nullptr);
// Writes text atomically; UTF-8 gets the preamble, Ansi goes through the system code page.
// On failure it returns false, the old file stays as it was and the reason is given in error
// (the caller's; may be null).
bool writeTextFileAtomic(const QString &fileName, const QString &text, IniFile::Encoding encoding,
                         QString *error = nullptr);

} // namespace kv
