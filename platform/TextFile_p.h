#pragma once
// What the text-file functions share with the ini file (IniFile.cpp): reading a whole file,
// decoding it into lines that keep their bytes, and encoding text for writing.
#include "TextFile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kv::textfile {

// The file's bytes; empty when it cannot be opened or read (a missing file among them).
std::optional<QByteArray> readWholeFile(const QString &fileName);

// One line of a file: its text and, when read from 8-bit or UTF-8 bytes, its bytes with the
// line end; a line of UTF-16 text keeps its line end as text instead.
struct Line {
    QString text;
    QByteArray raw;
    QString end;
};

// Whether a UTF-16 mark at the start of a file makes it UTF-16, or the file is 8-bit or UTF-8
// whatever its first bytes are.
enum class Utf16Marks { Recognised, Ignored };

// Decodes a whole file (see TextFile.h for how its encoding is found). Files with 8-bit text
// keep each line's bytes. found (never null) receives the encoding the file is in.
QList<Line> decodeFile(const QByteArray &bytes, TextEncoding wanted, TextEncoding *found,
                       Utf16Marks marks = Utf16Marks::Recognised);

// The text in the encoding, without a mark.
QByteArray encodeText(const QString &text, TextEncoding encoding);
// The mark that starts a file in the encoding (none for the code page).
QByteArray bomFor(TextEncoding encoding);
// The encoding text is written in: the one asked for, except that UTF-8 with its mark stands
// in for the code page when the code page would not read back as the text.
TextEncoding storableEncoding(const QString &text, TextEncoding encoding);

} // namespace kv::textfile
