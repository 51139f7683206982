#pragma once
// The sort settings file "FilterSort.Ini": the sort choices of data windows, one fixed-size
// record per key (key prefix + window class name), kept in the Ini folder.
//
// Byte layout. The file has no header; it is a sequence of records of 541 bytes each. A
// trailing part shorter than a record is no record: it is never read, and a record appended
// to the file takes its place.
//
//   offset  size  content
//        0    31  key: short string of at most 30 bytes
//       31   101  origin of sort field 1: short string of at most 100 bytes ('' for none)
//      132   101  origin of sort field 2
//      233   101  origin of sort field 3
//      334   101  origin of sort field 4
//      435   101  origin of sort field 5
//      536     1  field 1 descending: 0 or 1 (any other value reads as 1)
//      537     1  field 2 descending
//      538     1  field 3 descending
//      539     1  field 4 descending
//      540     1  field 5 descending
//
// A short string of capacity N takes N + 1 bytes: one length byte L, then N bytes of which
// the first L hold the text and the rest are written as zeros (and ignored on reading; a
// length byte above N reads as N). The text is 8-bit text in the system code page
// (Windows-1254), one byte per character, cut to N characters. A text the code page cannot
// hold is written instead as the UTF-8 byte-order mark EF BB BF followed by its UTF-8 bytes,
// cut after the last whole character that fits; a reader takes such a string as UTF-8. So
// every text reads back as it was written, up to the cut.
//
// Saving rewrites the whole file through a temporary file, so the file is never left
// half-written, and holds the lock beside the file while it reads and writes, so that two
// programs saving their records at the same time keep both.
#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace kv::sortfile {

constexpr int RecordSize = 541;
constexpr int KeyCapacity = 30;
constexpr int FieldCapacity = 100;
constexpr int FieldCount = 5;

struct SortRecord
{
    QString key;
    std::array<QString, FieldCount> fields;
    std::array<bool, FieldCount> descending{};
};

// The bytes of a short string of the given capacity (capacity + 1 bytes), and back.
QByteArray encodeShortString(const QString &text, int capacity);
QString decodeShortString(QByteArrayView bytes, int capacity);

QByteArray encodeRecord(const SortRecord &record);
// bytes must hold RecordSize bytes (checked by an assertion only).
SortRecord decodeRecord(QByteArrayView bytes);

// The file's record whose key equals key as stored; none when there is none. A missing file
// is created empty first. Raises EKvFileError when the file cannot be created or read.
std::optional<SortRecord> findRecord(const QString &fileName, const QString &key);
// Writes the record over the one with the same stored key, or appends it, holding the file's
// lock (kv::settings::SaveLock) from the read to the write. Raises EKvFileError when the file
// cannot be written or another program saving it keeps the lock past the wait; the old file
// then stays as it was.
void saveRecord(const QString &fileName, const SortRecord &record);

} // namespace kv::sortfile
