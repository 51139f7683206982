#include "KvGraphic.h"

#include "AtomicFile.h"
#include "KvGraphic_p.h"
#include "KvMetafile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace {

// Reads data as exactly one image format (no guessing from the content).
QImage readAs(const QByteArray &data, const char *format, const char *kind)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("%1: %2").arg(QLatin1String(kind), reader.errorString()));
    return image;
}

// ---- whether the data holds the whole picture ----------------------------------------------------
// Qt's readers take a file cut short as read: a bitmap's missing rows stay uninitialised memory,
// a GIF's missing pixels take the background. The data's own structure says what must be there.

quint32 u32At(const QByteArray &d, qint64 at) { return qFromLittleEndian<quint32>(d.constData() + at); }
quint16 u16At(const QByteArray &d, qint64 at) { return qFromLittleEndian<quint16>(d.constData() + at); }

// An RLE-compressed bitmap's codes from start: whole when they reach the end-of-bitmap code, or
// end the last of rows lines, before the data ends.
bool rleWhole(const QByteArray &d, qint64 pos, qint64 rows, bool fourBits)
{
    const qint64 size = d.size();
    qint64 y = 0;
    for (;;) {
        if (pos + 2 > size)
            return false;
        const uchar count = uchar(d[pos]), code = uchar(d[pos + 1]);
        pos += 2;
        if (count > 0)
            continue; // a run of one colour
        if (code == 0) { // end of line
            if (++y >= rows)
                return true;
        } else if (code == 1) { // end of bitmap
            return true;
        } else if (code == 2) { // a move right and down
            if (pos + 2 > size)
                return false;
            y += uchar(d[pos + 1]);
            pos += 2;
            if (y >= rows)
                return true;
        } else { // code pixels as they are, padded to a word
            qint64 bytes = fourBits ? (code + 1) / 2 : code;
            bytes += bytes & 1;
            pos += bytes;
            if (pos > size)
                return false;
        }
    }
}

// A bitmap file: the pixels its headers declare lie within the data. Headers Qt does not read
// are left to Qt to refuse.
bool bitmapWhole(const QByteArray &d)
{
    const qint64 size = d.size();
    if (size < 18)
        return false;
    const qint64 offBits = u32At(d, 10);
    const qint64 dibSize = u32At(d, 14);
    qint64 width = 0, height = 0, colors = 0, entrySize = 4, masks = 0;
    int bitCount = 0;
    quint32 compression = 0;
    if (dibSize == 12) { // OS/2 core header
        if (size < 26)
            return false;
        width = u16At(d, 18);
        height = u16At(d, 20);
        bitCount = u16At(d, 24);
        colors = bitCount <= 8 ? qint64(1) << bitCount : 0;
        entrySize = 3;
    } else if (dibSize >= 40) {
        if (size < 54)
            return false;
        width = qint32(u32At(d, 18));
        height = qint32(u32At(d, 22));
        bitCount = u16At(d, 28);
        compression = u32At(d, 30);
        const qint64 used = u32At(d, 46);
        colors = used ? used : bitCount <= 8 ? qint64(1) << bitCount : 0;
        if (dibSize == 40 && (compression == 3 || compression == 6)) // the colour masks follow
            masks = compression == 3 ? 12 : 16;
    } else {
        return true;
    }
    if (width <= 0 || height == 0 || bitCount == 0 || bitCount > 32)
        return true;
    const qint64 rows = height < 0 ? -height : height;
    const qint64 start = std::max(offBits, 14 + dibSize + masks + colors * entrySize);
    switch (compression) {
    case 0: // plain rows
    case 3: // bit fields
    case 6: {
        const qint64 stride = (width * bitCount + 31) / 32 * 4; // at most 2^34: no overflow
        return start <= size && rows <= (size - start) / stride;
    }
    case 1:
        return rleWhole(d, start, rows, false);
    case 2:
        return rleWhole(d, start, rows, true);
    default:
        return true;
    }
}

// Skips a GIF's chain of data sub-blocks at pos; false when the data ends inside it.
bool skipGifSubBlocks(const QByteArray &d, qint64 &pos)
{
    for (;;) {
        if (pos >= d.size())
            return false;
        const qint64 n = uchar(d[pos++]);
        if (n == 0)
            return true;
        pos += n;
        if (pos > d.size())
            return false;
    }
}

// A GIF: the blocks up to and including the first image's data lie whole within the data.
bool gifWhole(const QByteArray &d)
{
    const qint64 size = d.size();
    if (size < 13)
        return false;
    qint64 pos = 13;
    if (const uchar flags = uchar(d[10]); flags & 0x80)
        pos += 3 * (qint64(1) << ((flags & 7) + 1)); // the global colour table
    for (;;) {
        if (pos >= size)
            return false;
        const uchar block = uchar(d[pos++]);
        if (block == 0x21) { // an extension: its label, then its sub-blocks
            ++pos;
            if (!skipGifSubBlocks(d, pos))
                return false;
        } else if (block == 0x2C) { // the image: descriptor, local colour table, code size, data
            if (pos + 9 > size)
                return false;
            const uchar flags = uchar(d[pos + 8]);
            pos += 9;
            if (flags & 0x80)
                pos += 3 * (qint64(1) << ((flags & 7) + 1));
            ++pos; // the LZW code size
            return pos <= size && skipGifSubBlocks(d, pos);
        } else {
            return false; // the trailer (or anything else) before any image
        }
    }
}

// An icon file: every image its directory lists lies within the data.
bool iconWhole(const QByteArray &d)
{
    const qint64 count = u16At(d, 4);
    if (6 + 16 * count > d.size())
        return false;
    for (qint64 i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * i;
        if (qint64(u32At(d, entry + 12)) + u32At(d, entry + 8) > d.size())
            return false;
    }
    return true;
}

} // namespace

QByteArray kv::graphic::readWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    return file.readAll();
}

void TKvGraphic::LoadFromFile(const QString &fileName) { LoadFromStream(kv::graphic::readWholeFile(fileName)); }

void TKvGraphic::SaveToFile(const QString &fileName) const
{
    QString error;
    if (!kv::writeFileAtomic(fileName, SaveToStream(), &error))
        throw EKvFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, error).toStdString());
}

void TKvGraphic::Clear()
{
    m_data.clear();
    m_image = QImage();
}

// Every kind decodes first and replaces its contents only when that succeeded; data that does
// not hold the whole picture (a file cut short) is refused.
void TBitmap::LoadFromStream(const QByteArray &data)
{
    if (!data.startsWith("BM") || !bitmapWhole(data))
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    m_image = readAs(data, "bmp", "Bitmap image is not valid");
    m_data = data;
}

void TGIFImage::LoadFromStream(const QByteArray &data)
{
    if (!data.startsWith("GIF8") || !gifWhole(data))
        throw EInvalidGraphic(QStringLiteral("GIF image is not valid"));
    m_image = readAs(data, "gif", "GIF image is not valid");
    m_data = data;
}

void TIcon::LoadFromStream(const QByteArray &data)
{
    // Header: reserved 0, type 1 (icon), at least one image.
    if (data.size() < 6 || qFromLittleEndian<quint16>(data.constData()) != 0
        || qFromLittleEndian<quint16>(data.constData() + 2) != 1 || qFromLittleEndian<quint16>(data.constData() + 4) == 0
        || !iconWhole(data))
        throw EInvalidGraphic(QStringLiteral("Invalid icon"));
    m_image = readAs(data, "ico", "Invalid icon");
    m_data = data;
}

void TMetafile::LoadFromStream(const QByteArray &data)
{
    // The header's numbers come from outside: computed in 64 bits, so that no box overflows
    // into a small size.
    const char *p = data.constData();
    qint64 width = 0, height = 0;
    if (data.size() >= 88 && qFromLittleEndian<quint32>(p) == 1 && qFromLittleEndian<quint32>(p + 40) == 0x464D4520) {
        // Enhanced metafile: the header record's bounds in device units, both edges inside. Its
        // size in bytes says where it ends: one cut short is refused.
        if (qFromLittleEndian<quint32>(p + 48) > quint32(data.size()))
            throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
        width = qint64(qFromLittleEndian<qint32>(p + 16)) - qFromLittleEndian<qint32>(p + 8) + 1;
        height = qint64(qFromLittleEndian<qint32>(p + 20)) - qFromLittleEndian<qint32>(p + 12) + 1;
    } else if (data.size() >= 22 + 18 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u) {
        // Placeable Windows metafile: the header's checksum and its box in units per inch.
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(p + 2 * i);
        const qint64 inch = qFromLittleEndian<quint16>(p + 14);
        // The metafile header after it gives the size in 16-bit words (0 when its writer left it
        // out): one cut short is refused.
        const qint64 words = qFromLittleEndian<quint32>(p + 22 + 6);
        if (sum != qFromLittleEndian<quint16>(p + 20) || inch == 0 || 22 + 2 * words > data.size())
            throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
        width = (qint64(qFromLittleEndian<qint16>(p + 10)) - qFromLittleEndian<qint16>(p + 6)) * 96 / inch;
        height = (qint64(qFromLittleEndian<qint16>(p + 12)) - qFromLittleEndian<qint16>(p + 8)) * 96 / inch;
    } else {
        throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    }
    if (width <= 0 || height <= 0 || width > MaxMetafileSide || height > MaxMetafileSide)
        throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    // Drawn by the metafile helper (KvMetafile.h); what it cannot draw shows a placeholder
    // that says so, at the metafile's size.
    const QSize size = kv::metafile::pictureSize(QSize(int(width), int(height)));
    QImage picture = kv::metafile::render(data, size, &m_problem);
    m_rendered = !picture.isNull();
    if (m_rendered)
        m_problem.clear();
    else
        picture = kv::metafile::placeholder(size);
    m_image = picture;
    m_data = data;
}
