#pragma once
// The zlib streams of file attachments.
#include "KvErrors.h"

#include <QByteArray>

namespace kv::zlib {
// The zlib format (deflate in a zlib header and checksum), window bits 15, memory level 8,
// default strategy and level; data moves in chunks of 1,024 bytes. Raises EKvZlibError only
// when zlib cannot start.
QByteArray compress(const QByteArray &data);
// Empty data gives empty data. Raises EKvZlibError for data that is damaged or ends before
// the stream's end.
QByteArray decompress(const QByteArray &data);
} // namespace kv::zlib
