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

// UTF-8 with or without the EF BB BF preamble.
QString decodeUtf8(QByteArrayView bytes);
bool hasUtf8Bom(QByteArrayView bytes);
QByteArray utf8Bom();

} // namespace kv::codepage
