/*
 * Wraps libjpeg for decoding and encoding in memory. Its longjmp-based fatal errors become false
 * returns, which the public functions raise as EInvalidGraphic. Decoding checks the output size
 * against Qt's image allocation limit before anything is allocated, and converts CMYK to RGB32.
 * Encoding first reduces any picture to grayscale or RGB888. TJPEGImage keeps the encoded bytes
 * together with their decoded picture.
 */
#include "KvJpegImage.h"

#include <QImageReader>
#include <QPainter>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <jerror.h>

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the one setjmp of the calling function. Only plain C data lives in the frames in between.
struct JpegErrors {
    // pub must stay the first member: libjpeg holds only a jpeg_error_mgr pointer, and
    // jpegErrorExit casts it back to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void jpegErrorExit(j_common_ptr cinfo)
{
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    // Returns with value 1 into the setjmp of decodeJpeg or encodeJpeg, which then destroys the
    // libjpeg object.
    std::longjmp(errors->jump, 1);
}

// Warnings that mean the data is damaged or cut short: decoding would silently fill the
// rest of the picture with grey, so they count as errors.
extern "C" void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    // Levels of 0 and above are trace messages. Only negative levels, the warnings, go on to the
    // code check; warnings not listed below are ignored.
    if (level >= 0)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        jpegErrorExit(cinfo);
        break;
    default:
        break;
    }
}

void initErrors(JpegErrors *errors)
{
    // The library's default handlers are filled in first, then the two hooks are replaced. The
    // message starts empty so that a failure without a libjpeg message reads as an empty reason.
    jpeg_std_error(&errors->pub);
    errors->pub.error_exit = jpegErrorExit;
    errors->pub.emit_message = jpegEmitMessage;
    errors->message[0] = '\0';
}

// Decodes into *out; false with errors->message set on failure.
bool decodeJpeg(const unsigned char *data, unsigned long size, QImage *out, JpegErrors *errors)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = &errors->pub;
    // The jump target is set before the object is created, so a fatal error at any later libjpeg
    // call lands here and releases libjpeg's memory.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // YCCK data is asked for CMYK output, which libjpeg converts. Any colour space other than
    // CMYK, YCCK or grayscale is decoded as RGB.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    cinfo.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    // The header's size comes from outside: it is checked before libjpeg or the picture
    // allocate anything for it.
    jpeg_calc_output_dimensions(&cinfo);
    // These are the bytes per pixel of the buffer the check guards: 4 for CMYK matches the 32-bit
    // RGB32 picture, and 3 and 1 match RGB888 and Grayscale8.
    const int bytesPerPixel = cmyk ? 4 : gray ? 1 : 3;
    if (!kv::jpeg::sizeAllowed(cinfo.output_width, cinfo.output_height, bytesPerPixel)) {
        std::snprintf(errors->message, sizeof errors->message, "Picture too large (%u x %u)",
                      cinfo.output_width, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    *out = QImage(int(cinfo.output_width), int(cinfo.output_height),
                  cmyk ? QImage::Format_RGB32 : gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // The picture can still fail to allocate when the size passed the check; this is reported with
    // the same message.
    if (out->isNull()) {
        std::snprintf(errors->message, sizeof errors->message, "Picture too large (%u x %u)",
                      cinfo.output_width, cinfo.output_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool inverted = cinfo.saw_Adobe_marker; // Adobe writes CMYK inverted
    // Only CMYK needs a separate row. RGB and gray samples have QImage's byte layout and are
    // decoded straight into the picture's scanlines. The row lives in libjpeg's image pool, which
    // libjpeg releases on finish or destroy.
    JSAMPLE *row = cmyk ? static_cast<JSAMPLE *>((*cinfo.mem->alloc_small)(
                              reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4))
                        : nullptr;
    // Reads one scanline per call; jpeg_read_scanlines advances output_scanline.
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        JSAMPROW target = cmyk ? row : out->scanLine(y);
        jpeg_read_scanlines(&cinfo, &target, 1);
        if (cmyk) {
            auto *pixels = reinterpret_cast<QRgb *>(out->scanLine(y));
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                int c = row[4 * x], m = row[4 * x + 1], ye = row[4 * x + 2], k = row[4 * x + 3];
                if (!inverted) {
                    c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                }
                // Example: Adobe data with c=255, m=0, ye=0 and k=255 is used uninverted and gives
                // qRgb(255, 0, 0). Non-Adobe data with the same bytes is inverted first and gives
                // black.
                pixels[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// libjpeg mallocs and grows buffer while writing; encode frees it with std::free on success and on
// failure.
struct JpegOutput {
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

bool encodeJpeg(const QImage &image, int quality, JpegOutput *out, JpegErrors *errors)
{
    jpeg_compress_struct cinfo;
    cinfo.err = &errors->pub;
    if (setjmp(errors->jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out->buffer, &out->size);
    // encode hands over only Grayscale8 or RGB888 pictures, so one or three components per pixel
    // cover every input.
    const bool gray = image.format() == QImage::Format_Grayscale8;
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantization tables within baseline limits.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The rows are passed straight from the picture; libjpeg only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

qint64 kv::jpeg::allocationLimit()
{
    const int megabytes = QImageReader::allocationLimit();
    // Example: a limit of 256 gives 268435456 bytes. A limit of 0 or below means no limit and
    // gives 0.
    return megabytes > 0 ? qint64(megabytes) * 1024 * 1024 : 0;
}

bool kv::jpeg::sizeAllowed(quint32 width, quint32 height, int bytesPerPixel)
{
    // Zero sizes are refused, and so are sizes above INT_MAX, because QImage takes int dimensions.
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX))
        return false;
    const qint64 limit = allocationLimit();
    if (limit == 0)
        return true;
    // The picture's lines are padded to four bytes, as QImage keeps them.
    const qint64 line = (qint64(width) * bytesPerPixel + 3) / 4 * 4;
    // The limit is checked for one line first and then for the whole picture.
    return line <= limit && line * qint64(height) <= limit;
}

QImage kv::jpeg::decode(const QByteArray &data)
{
    // Empty data is refused before libjpeg sees it.
    if (data.isEmpty())
        throw EInvalidGraphic(QStringLiteral("JPEG error: no data"));
    QImage image;
    JpegErrors errors;
    initErrors(&errors);
    if (!decodeJpeg(reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()),
                    &image, &errors))
        throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(errors.message)));
    return image;
}

QByteArray kv::jpeg::encode(const QImage &source, int quality)
{
    if (source.isNull())
        return QByteArray();
    // Only Grayscale8 or RGB888 reaches the encoder. Grayscale is kept as it is, a picture with
    // alpha is painted onto white, and everything else is converted.
    QImage image;
    if (source.format() == QImage::Format_Grayscale8) {
        image = source;
    } else if (source.hasAlphaChannel()) {
        image = QImage(source.size(), QImage::Format_RGB888);
        image.fill(Qt::white); // transparent parts turn white, not black
        QPainter(&image).drawImage(0, 0, source);
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
    }
    JpegErrors errors;
    initErrors(&errors);
    JpegOutput out;
    // Example: a quality of 0 is encoded at 1, and 150 at 100.
    const bool ok = encodeJpeg(image, qBound(1, quality, 100), &out, &errors);
    QByteArray result;
    if (ok)
        result = QByteArray(reinterpret_cast<const char *>(out.buffer), qsizetype(out.size));
    // The bytes are copied into result before the libjpeg buffer is freed on either path.
    std::free(out.buffer);
    if (!ok)
        throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(errors.message)));
    return result;
}

// Every kind decodes first and replaces its contents only when that succeeded.
void TJPEGImage::LoadFromStream(const QByteArray &data)
{
    // decode raises before m_data is touched, so the raw bytes are stored exactly as given only
    // after a good decode.
    m_image = kv::jpeg::decode(data);
    m_data = data;
}

void TJPEGImage::Assign(const TKvGraphic &source)
{
    // Another JPEG is copied whole, bytes and CompressionQuality included, without encoding it
    // again.
    if (const auto *jpeg = dynamic_cast<const TJPEGImage *>(&source)) {
        *this = *jpeg;
        return;
    }
    Assign(source.Image());
}

void TJPEGImage::Assign(const QImage &image)
{
    // Encoding happens before Clear, so a picture that cannot be encoded raises and leaves this
    // graphic unchanged. The new bytes are decoded again, so m_image shows the same lossy picture
    // as m_data. A null picture leaves the graphic cleared.
    QByteArray data = kv::jpeg::encode(image, CompressionQuality);
    Clear();
    if (!data.isEmpty()) {
        m_image = kv::jpeg::decode(data);
        m_data = std::move(data);
    }
}
