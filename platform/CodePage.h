#pragma once
// The one place that decides the "system ANSI code page": the suite's texts are Turkish,
// so 8-bit files and portal answers are read and written as Windows-1254.
#include <QByteArray>
#include <QString>

namespace kv::codepage {

// Name of the system code page as Qt's converters know it: a string constant, never null.
const char *ansiName();

QString decodeAnsi(QByteArrayView bytes);
QByteArray encodeAnsi(QStringView text);

// UTF-8 with or without the EF BB BF preamble: one preamble at the start is dropped, and a
// U+FEFF after it is the text's first character.
QString decodeUtf8(QByteArrayView bytes);
bool hasUtf8Bom(QByteArrayView bytes);
QByteArray utf8Bom();
// UTF-8 bytes as they stand: EF BB BF reads as U+FEFF wherever it is, the start included
// (where QString::fromUtf8 drops it). For a piece of a text, such as one of its lines.
QString decodeUtf8Piece(QByteArrayView bytes);
// Whether bytes are well-formed UTF-8 (an empty array is).
bool isValidUtf8(QByteArrayView bytes);

// The byte-order mark that starts bytes, if any (a UTF-32 mark is not recognised).
enum class Bom { None, Utf8, Utf16LE, Utf16BE };
Bom bomOf(QByteArrayView bytes);
// UTF-16 text in the given byte order; bytes hold no mark (a mark in them stays a character).
// An odd last byte becomes U+FFFD.
QString decodeUtf16(QByteArrayView bytes, bool bigEndian);
// The mark of the byte order followed by text in UTF-16.
QByteArray encodeUtf16WithBom(QStringView text, bool bigEndian);

} // namespace kv::codepage
