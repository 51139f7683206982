#include "KvGraphic.h"

#include "AtomicFile.h"
#include "KvGraphic_p.h"
#include "KvMetafile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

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

// Every kind decodes first and replaces its contents only when that succeeded.
void TBitmap::LoadFromStream(const QByteArray &data)
{
    if (!data.startsWith("BM"))
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    m_image = readAs(data, "bmp", "Bitmap image is not valid");
    m_data = data;
}

void TGIFImage::LoadFromStream(const QByteArray &data)
{
    if (!data.startsWith("GIF8"))
        throw EInvalidGraphic(QStringLiteral("GIF image is not valid"));
    m_image = readAs(data, "gif", "GIF image is not valid");
    m_data = data;
}

void TIcon::LoadFromStream(const QByteArray &data)
{
    // Header: reserved 0, type 1 (icon), at least one image.
    if (data.size() < 6 || qFromLittleEndian<quint16>(data.constData()) != 0
        || qFromLittleEndian<quint16>(data.constData() + 2) != 1 || qFromLittleEndian<quint16>(data.constData() + 4) == 0)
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
        // Enhanced metafile: the header record's bounds in device units, both edges inside.
        width = qint64(qFromLittleEndian<qint32>(p + 16)) - qFromLittleEndian<qint32>(p + 8) + 1;
        height = qint64(qFromLittleEndian<qint32>(p + 20)) - qFromLittleEndian<qint32>(p + 12) + 1;
    } else if (data.size() >= 22 + 18 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u) {
        // Placeable Windows metafile: the header's checksum and its box in units per inch.
        quint16 sum = 0;
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(p + 2 * i);
        const qint64 inch = qFromLittleEndian<quint16>(p + 14);
        if (sum != qFromLittleEndian<quint16>(p + 20) || inch == 0)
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
