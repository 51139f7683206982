#pragma once
// Text files read and written whole, in the encodings the system's files come in: UTF-8
// (written with the EF BB BF preamble), 8-bit text in the system code page, or UTF-16 with its
// mark; written atomically so that a failed write leaves the old file intact.
//
// Encodings: a file keeps the encoding it was read in. A byte-order mark (UTF-8, UTF-16 LE or
// BE) decides it; a file without one is in the encoding its reader names, except that a file
// named UTF-8 that is not valid UTF-8 was written in the code page and is kept so (its lines
// that are valid UTF-8 still read as UTF-8). Text the code page cannot hold makes the file
// UTF-8 with its mark on write, never "?" or 0x1A. The ini files (IniFile.h) follow the same
// rules.
#include <QString>

namespace kv {

// Utf8 is written with its mark; Utf16LE and Utf16BE too.
enum class TextEncoding { Utf8, Ansi, Utf16LE, Utf16BE };

// Reads a text file as its encoding is found (a byte-order mark decides; without one,
// encoding, where UTF-8 that is not valid is read as the code page). A file that cannot be
// read gives an empty text; *ok, when ok is given, tells whether it was read; *found, when
// given, receives the encoding the file was read in.
QString readTextFile(const QString &fileName, TextEncoding encoding, bool *ok = nullptr,
                     TextEncoding *found = nullptr);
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
bool writeTextFileAtomic(const QString &fileName, const QString &text, TextEncoding encoding,
                         QString *error = nullptr);

} // namespace kv
