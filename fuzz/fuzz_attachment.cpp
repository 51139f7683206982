// Compressed file attachments (the zlib streams of blob fields): any data compresses and
// decompresses back to itself; a stream cut anywhere short of its end is refused; arbitrary
// stored bytes either decompress or raise EKvZlibError, and what they decompress to makes the
// round trip too.
#include "FuzzSupport.h"
#include "KvZlib.h"

namespace {
QString hexHead(const QByteArray &data) { return QString::fromLatin1(data.left(64).toHex()); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = kvfuzz::bytes(data, size);

    // The input as attachment contents.
    const QByteArray stored = kv::zlib::compress(input);
    const QByteArray back = kv::zlib::decompress(stored);
    kvfuzz::check(back == input, "an attachment decompresses to what was compressed", hexHead(input), hexHead(back));

    // The stored stream cut short, at a place the input chooses.
    if (!input.isEmpty() && stored.size() > 1) {
        const qsizetype keep = 1 + qsizetype(uchar(input.at(0))) % (stored.size() - 1);
        bool refused = false;
        try {
            (void)kv::zlib::decompress(stored.left(keep));
        } catch (const EKvZlibError &) {
            refused = true;
        }
        kvfuzz::check(refused, "a stream cut short is refused", QString::number(stored.size()), QString::number(keep));
    }

    // The input as stored blob data.
    QByteArray contents;
    try {
        contents = kv::zlib::decompress(input);
    } catch (const EKvZlibError &) {
        return 0;
    }
    kvfuzz::check(kv::zlib::decompress(kv::zlib::compress(contents)) == contents,
                  "decompressed contents make the round trip");
    return 0;
}
