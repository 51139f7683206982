// The sort settings file "FilterSort.Ini" (records of 541 bytes): a record read from any bytes
// and written again reads back as it was written, and a record saved into a file of any bytes is
// the one found under its key afterwards.
#include "FuzzSupport.h"
#include "KvErrors.h"
#include "KvFilterSortFile.h"

#include <QFile>
#include <QStringList>

using namespace kv::sortfile;

namespace {

QString describe(const SortRecord &r)
{
    QStringList parts{r.key};
    for (int i = 0; i < FieldCount; ++i)
        parts << r.fields[i] + (r.descending[i] ? QStringLiteral(" DESC") : QString());
    return parts.join(u'|');
}

bool same(const SortRecord &a, const SortRecord &b)
{
    return a.key == b.key && a.fields == b.fields && a.descending == b.descending;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = kvfuzz::bytes(data, size);
    // The first record of the input (padded with zeros when it is shorter).
    QByteArray first = bytes.left(RecordSize);
    first.append(RecordSize - first.size(), '\0');
    const SortRecord read = decodeRecord(first);
    const QByteArray written = encodeRecord(read);
    kvfuzz::check(written.size() == RecordSize, "a record is 541 bytes", QString::number(RecordSize),
                  QString::number(written.size()));
    // A text is cut to what the record holds when it is written; what was written reads back.
    const SortRecord stored = decodeRecord(written);
    kvfuzz::check(same(decodeRecord(encodeRecord(stored)), stored), "a written record reads back as written",
                  describe(stored), describe(decodeRecord(encodeRecord(stored))));

    // The whole input as the file: the record saved is the one its key finds, and the file keeps
    // whole records.
    const QString fileName = kvfuzz::scratchFolder() + QStringLiteral("/FilterSort.Ini");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(bytes);
    file.close();
    try {
        (void)findRecord(fileName, read.key);
        saveRecord(fileName, stored);
        const std::optional<SortRecord> found = findRecord(fileName, stored.key);
        kvfuzz::check(found.has_value(), "a saved record is found under its key", stored.key, QString());
        kvfuzz::check(same(*found, stored), "the saved record is found as saved", describe(stored), describe(*found));
    } catch (const EKvFileError &e) {
        kvfuzz::check(false, "the scratch file can be read and written", QString(), e.Message());
    }
    QFile readBack(fileName);
    if (readBack.open(QIODevice::ReadOnly))
        kvfuzz::check(readBack.size() % RecordSize == 0 || readBack.size() == bytes.size(),
                      "a saved file holds whole records", QString(), QString::number(readBack.size()));
    return 0;
}
