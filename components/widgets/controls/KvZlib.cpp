/*
 * Packs and unpacks zlib-format streams for attachments, moving data through a 1,024-byte stack
 * buffer. compress feeds the input a chunk at a time and tells deflate to finish on the last
 * chunk. decompress feeds chunks until inflate reports the stream's end. Damaged or truncated
 * input becomes EKvZlibError.
 */
#include "KvZlib.h"

#include <zlib.h>

static constexpr int kChunk = 1024;

QByteArray kv::zlib::compress(const QByteArray &data)
{
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw EKvZlibError(QStringLiteral("Compression error: zlib could not start"));
    QByteArray result;
    unsigned char out[kChunk];
    qsizetype pos = 0;
    int ret = Z_OK;
    do {
        const qsizetype take = qMin<qsizetype>(kChunk, data.size() - pos);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + pos));
        z.avail_in = uInt(take);
        pos += take;
        // Empty input takes 0 bytes and finishes at once, producing a complete stream of an empty
        // payload.
        const int flush = pos >= data.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = out;
            z.avail_out = kChunk;
            ret = deflate(&z, flush);
            result.append(reinterpret_cast<const char *>(out), kChunk - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    } while (ret != Z_STREAM_END);
    deflateEnd(&z);
    return result;
}

QByteArray kv::zlib::decompress(const QByteArray &data)
{
    if (data.isEmpty())
        return QByteArray(); // an empty blob holds no attachment
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw EKvZlibError(QStringLiteral("Decompression error: zlib could not start"));
    QByteArray result;
    unsigned char out[kChunk];
    qsizetype pos = 0;
    int ret = Z_OK;
    // Bytes after the stream's end are ignored.
    while (ret != Z_STREAM_END && pos < data.size()) {
        const qsizetype take = qMin<qsizetype>(kChunk, data.size() - pos);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + pos));
        z.avail_in = uInt(take);
        pos += take;
        do {
            z.next_out = out;
            z.avail_out = kChunk;
            ret = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR is not treated as failure: it only means this chunk needs more input.
            if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
                const QString reason = QString::fromLatin1(z.msg ? z.msg : "invalid data");
                // The stream is freed before throwing, since the throw skips the inflateEnd below.
                inflateEnd(&z);
                throw EKvZlibError(
                    QStringLiteral("The compressed data of the attachment is damaged (%1).").arg(reason));
            }
            result.append(reinterpret_cast<const char *>(out), kChunk - qsizetype(z.avail_out));
        } while (z.avail_out == 0 && ret != Z_STREAM_END);
    }
    inflateEnd(&z);
    // Input ran out before inflate reported the end, for example data cut short in transfer.
    if (ret != Z_STREAM_END)
        throw EKvZlibError(QStringLiteral("The compressed data of the attachment is incomplete: it ends after "
                                          "%1 bytes, before the end of its stream.")
                               .arg(data.size()));
    return result;
}
