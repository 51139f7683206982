#include "KvFilterSortFile.h"

#include "CodePage.h"
#include "KvAbort.h"
#include "KvSettingsFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kv::sortfile {

namespace {

constexpr int KeyOffset = 0;
constexpr int FieldsOffset = KeyOffset + KeyCapacity + 1;
constexpr int FlagsOffset = FieldsOffset + FieldCount * (FieldCapacity + 1);
static_assert(FlagsOffset + FieldCount == RecordSize);

// The text's bytes in the system code page, or none when the code page cannot hold it (or
// when its bytes would read as the UTF-8 mark).
std::optional<QByteArray> ansiBytes(const QString &text)
{
    const QByteArray bytes = codepage::encodeAnsi(text);
    if (codepage::decodeAnsi(bytes) != text || codepage::hasUtf8Bom(bytes))
        return std::nullopt;
    return bytes;
}

// The mark and the UTF-8 bytes of the longest start of text that fits into capacity bytes.
QByteArray utf8Bytes(const QString &text, int capacity)
{
    QByteArray bytes = codepage::utf8Bom();
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray next = text.mid(i, width).toUtf8();
        if (bytes.size() + next.size() > capacity)
            break;
        bytes += next;
        i += width;
    }
    return bytes;
}

[[noreturn]] void fileError(const QString &fileName, const QString &reason)
{
    throw EKvFileError(QStringLiteral("I/O error: \"%1\". %2").arg(fileName, reason).toStdString());
}

QByteArray readAllBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        fileError(fileName, file.errorString());
    return file.readAll();
}

void writeAllBytes(const QString &fileName, const QByteArray &bytes)
{
    kv::settings::saveBytes(fileName, bytes);
}

// The file's bytes; a missing file is created empty, under the file's lock, so that it never
// replaces a file another program has just saved.
QByteArray readOrCreate(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        const kv::settings::SaveLock lock(fileName);
        if (!QFileInfo::exists(fileName))
            writeAllBytes(fileName, QByteArray());
    }
    return readAllBytes(fileName);
}

qsizetype recordCount(const QByteArray &bytes) { return bytes.size() / RecordSize; }

QByteArrayView recordAt(const QByteArray &bytes, qsizetype index)
{
    return QByteArrayView(bytes).sliced(index * RecordSize, RecordSize);
}

QByteArrayView storedKeyAt(const QByteArray &bytes, qsizetype index)
{
    const QByteArrayView key = recordAt(bytes, index).sliced(KeyOffset, KeyCapacity + 1);
    const int length = qMin(int(uchar(key[0])), KeyCapacity);
    return key.sliced(1, length);
}

// Index of the first record whose stored key has the same bytes as key; -1 when none.
qsizetype indexOfKey(const QByteArray &bytes, const QString &key)
{
    const QByteArray wanted = encodeShortString(key, KeyCapacity);
    const QByteArrayView wantedText = QByteArrayView(wanted).sliced(1, uchar(wanted[0]));
    for (qsizetype i = 0; i < recordCount(bytes); ++i)
        if (storedKeyAt(bytes, i) == wantedText)
            return i;
    return -1;
}

} // namespace

QByteArray encodeShortString(const QString &text, int capacity)
{
    QByteArray body;
    if (const std::optional<QByteArray> ansi = ansiBytes(text))
        body = ansi->left(capacity);
    else
        body = utf8Bytes(text, capacity);
    QByteArray bytes(capacity + 1, '\0');
    bytes[0] = char(body.size());
    bytes.replace(1, body.size(), body);
    return bytes;
}

QString decodeShortString(QByteArrayView bytes, int capacity)
{
    if (bytes.isEmpty())
        return QString();
    const int length = std::min({int(uchar(bytes[0])), capacity, int(bytes.size()) - 1});
    const QByteArrayView body = bytes.sliced(1, length);
    return codepage::hasUtf8Bom(body) ? codepage::decodeUtf8(body) : codepage::decodeAnsi(body);
}

QByteArray encodeRecord(const SortRecord &record)
{
    QByteArray bytes;
    bytes.reserve(RecordSize);
    bytes += encodeShortString(record.key, KeyCapacity);
    for (const QString &field : record.fields)
        bytes += encodeShortString(field, FieldCapacity);
    for (bool descending : record.descending)
        bytes += char(descending ? 1 : 0);
    return bytes;
}

SortRecord decodeRecord(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= RecordSize);
    SortRecord record;
    record.key = decodeShortString(bytes.sliced(KeyOffset, KeyCapacity + 1), KeyCapacity);
    for (int i = 0; i < FieldCount; ++i) {
        const int offset = FieldsOffset + i * (FieldCapacity + 1);
        record.fields[i] = decodeShortString(bytes.sliced(offset, FieldCapacity + 1), FieldCapacity);
        record.descending[i] = bytes[FlagsOffset + i] != 0;
    }
    return record;
}

std::optional<SortRecord> findRecord(const QString &fileName, const QString &key)
{
    const QByteArray bytes = readOrCreate(fileName);
    const qsizetype index = indexOfKey(bytes, key);
    if (index < 0)
        return std::nullopt;
    return decodeRecord(recordAt(bytes, index));
}

void saveRecord(const QString &fileName, const SortRecord &record)
{
    // Read, changed and written back under the file's lock: the records another program saves
    // meanwhile stay.
    const kv::settings::SaveLock lock(fileName);
    QByteArray bytes = QFileInfo::exists(fileName) ? readAllBytes(fileName) : QByteArray();
    const qsizetype index = indexOfKey(bytes, record.key);
    if (index >= 0) {
        bytes.replace(index * RecordSize, RecordSize, encodeRecord(record));
    } else {
        bytes.truncate(recordCount(bytes) * RecordSize); // the new record takes a short tail's place
        bytes += encodeRecord(record);
    }
    writeAllBytes(fileName, bytes);
}

} // namespace kv::sortfile
