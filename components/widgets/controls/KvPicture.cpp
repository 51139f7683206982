/*
 * Reads and writes pictures and zlib streams. JPEG goes through libjpeg, with its fatal errors and
 * damage warnings turned into EInvalidGraphic. BMP, GIF and icons go through Qt readers after a
 * header check, and metafiles are sized from their header alone. Each graphic kind's
 * LoadFromStream sets m_image before m_data, so a decoder that throws leaves both unchanged.
 * TImage draws a clone of a graphic. TImage32 tries every kind in turn on a file's bytes and keeps
 * the first picture that loads; both controls place the picture through placeOf.
 */
#include "KvPicture.h"

#include "KvAbort.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <zlib.h>

// ---- JPEG over libjpeg ------------------------------------------------------------------------

namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to
// the one setjmp of the calling function. Only plain C data lives in the frames in between.
struct JpegErrors {
    // pub must stay the first member: libjpeg keeps only a pointer to it, and jpegErrorExit casts
    // that pointer back to the whole struct.
    jpeg_error_mgr pub;
    // Set by the setjmp in decodeJpeg or encodeJpeg; valid only while that function runs.
    std::jmp_buf jump;
    // Filled just before the jump and read afterwards for the exception text.
    char message[JMSG_LENGTH_MAX];
};

extern "C" void jpegErrorExit(j_common_ptr cinfo)
{
    // Valid because pub sits at offset zero of JpegErrors.
    auto *errors = reinterpret_cast<JpegErrors *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    // Resumes in the caller's setjmp branch with value 1; control never returns here.
    std::longjmp(errors->jump, 1);
}

// Warnings that mean the data is damaged or cut short: decoding would silently fill the
// rest of the picture with grey, so they count as errors.
extern "C" void jpegEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace messages
    // msg_code holds the code of the warning being emitted; warnings not listed below are dropped
    // without being printed.
    switch (cinfo->err->msg_code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
        // Formats the message for this warning code, so the exception names the damage.
        jpegErrorExit(cinfo);
        break;
    default:
        break;
    }
}

void initErrors(JpegErrors *errors)
{
    // Fills every default handler, then the two hooks are replaced.
    jpeg_std_error(&errors->pub);
    errors->pub.error_exit = jpegErrorExit;
    errors->pub.emit_message = jpegEmitMessage;
    // Starts empty so the buffer is a valid string even before any failure fills it.
    errors->message[0] = '\0';
}

// Decodes into *out; false with errors->message set on failure.
bool decodeJpeg(const unsigned char *data, unsigned long size, QImage *out, JpegErrors *errors)
{
    jpeg_decompress_struct cinfo;
    // The error manager must be set before jpeg_create_decompress, which may already report errors
    // through it.
    cinfo.err = &errors->pub;
    // Any libjpeg call below that fails lands here; destroying releases all libjpeg memory,
    // including the CMYK row buffer.
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // Reads straight from data without copying, so data must outlive the decode.
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    // libjpeg converts YCCK to CMYK itself, so both are handled as CMYK below.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    const bool gray = cinfo.jpeg_color_space == JCS_GRAYSCALE;
    // RGB gives 3 bytes per pixel and gray 1, matching RGB888 and Grayscale8. libjpeg can then
    // write into the QImage scanlines directly.
    cinfo.out_color_space = cmyk ? JCS_CMYK : gray ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(&cinfo);
    *out = QImage(int(cinfo.output_width), int(cinfo.output_height),
                  cmyk ? QImage::Format_RGB32 : gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    // QImage is null when it cannot allocate a picture of these dimensions.
    if (out->isNull()) {
        std::snprintf(errors->message, sizeof errors->message, "Picture too large (%u x %u)",
                      cinfo.output_width, cinfo.output_height);
        // This path does not jump, so it destroys the decompressor itself.
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    const bool inverted = cinfo.saw_Adobe_marker; // Adobe writes CMYK inverted
    // CMYK needs a 4-byte-per-pixel staging row, since the image stores RGB32; the image pool
    // frees it with the decompressor.
    JSAMPLE *row = cmyk ? static_cast<JSAMPLE *>((*cinfo.mem->alloc_small)(
                              reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 4))
                        : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = int(cinfo.output_scanline);
        // Qt pads lines to 4 bytes, but libjpeg writes only width times components bytes.
        JSAMPROW target = cmyk ? row : out->scanLine(y);
        jpeg_read_scanlines(&cinfo, &target, 1);
        if (cmyk) {
            auto *pixels = reinterpret_cast<QRgb *>(out->scanLine(y));
            for (JDIMENSION x = 0; x < cinfo.output_width; ++x) {
                int c = row[4 * x], m = row[4 * x + 1], ye = row[4 * x + 2], k = row[4 * x + 3];
                // After this flip each channel holds 255 minus the ink amount, as Adobe files
                // already store it.
                if (!inverted) {
                    c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                }
                // For example, c = 255 and k = 128 give red 255 * 128 / 255 = 128.
                pixels[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            }
        }
    }
    // Finishing can still raise the damage warnings above and jump.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// jpeg_mem_dest mallocs and grows buffer and sets size; the caller frees it with std::free.
struct JpegOutput {
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
};

// The image must be Grayscale8 or RGB888, so each scanline matches input_components.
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
    const bool gray = image.format() == QImage::Format_Grayscale8;
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = gray ? 1 : 3;
    cinfo.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
    // Defaults depend on in_color_space, so they must come after it.
    jpeg_set_defaults(&cinfo);
    // TRUE limits quantization values to the baseline range.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads input rows; the cast satisfies its non-const prototype.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

QByteArray readWholeFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    // An empty file gives an empty array, which each kind then rejects.
    return file.readAll();
}

// Reads data as exactly one image format (no guessing from the content).
QImage readAs(const QByteArray &data, const char *format, const char *kind)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // With both off, the given format alone decides, so a BMP reader never accepts a GIF.
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    QImage image = reader.read();
    if (image.isNull())
        throw EInvalidGraphic(QStringLiteral("%1: %2").arg(QLatin1String(kind), reader.errorString()));
    return image;
}

} // namespace

QImage kv::jpeg::decode(const QByteArray &data)
{
    if (data.isEmpty())
        throw EInvalidGraphic(QStringLiteral("JPEG error: no data"));
    QImage image;
    JpegErrors errors;
    initErrors(&errors);
    // The failure message comes from format_message or the size check in decodeJpeg.
    if (!decodeJpeg(reinterpret_cast<const unsigned char *>(data.constData()), static_cast<unsigned long>(data.size()),
                    &image, &errors))
        throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(errors.message)));
    return image;
}

QByteArray kv::jpeg::encode(const QImage &source, int quality)
{
    // Empty output is what TJPEGImage::Assign treats as clearing.
    if (source.isNull())
        return QByteArray();
    QImage image;
    // These branches leave only the two layouts encodeJpeg can write.
    if (source.format() == QImage::Format_Grayscale8) {
        image = source;
    } else if (source.hasAlphaChannel()) {
        image = QImage(source.size(), QImage::Format_RGB888);
        image.fill(Qt::white); // transparent parts turn white, not black
        // The temporary painter ends at the semicolon, finishing the drawing before the image is
        // encoded.
        QPainter(&image).drawImage(0, 0, source);
    } else {
        image = source.convertToFormat(QImage::Format_RGB888);
    }
    JpegErrors errors;
    initErrors(&errors);
    JpegOutput out;
    // For example, 0 becomes 1 and 150 becomes 100.
    const bool ok = encodeJpeg(image, qBound(1, quality, 100), &out, &errors);
    QByteArray result;
    if (ok)
        result = QByteArray(reinterpret_cast<const char *>(out.buffer), qsizetype(out.size));
    // Runs on both paths; the buffer is null when the failure came before allocation.
    std::free(out.buffer);
    if (!ok)
        throw EInvalidGraphic(QStringLiteral("JPEG error: %1").arg(QString::fromLocal8Bit(errors.message)));
    return result;
}

// ---- zlib streams ------------------------------------------------------------------------------

static constexpr int kChunk = 1024;

QByteArray kv::zlib::compress(const QByteArray &data)
{
    z_stream z{};
    // Window bits 15 select the zlib header and Adler-32 trailer.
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
        // Empty input takes 0 bytes and finishes at once, giving a valid stream of an empty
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
    // Trailing bytes after the stream's end are ignored.
    while (ret != Z_STREAM_END && pos < data.size()) {
        const qsizetype take = qMin<qsizetype>(kChunk, data.size() - pos);
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData() + pos));
        z.avail_in = uInt(take);
        pos += take;
        do {
            z.next_out = out;
            z.avail_out = kChunk;
            ret = inflate(&z, Z_NO_FLUSH);
            // Z_BUF_ERROR is not an error here: it means this chunk needs more input, and the loop
            // continues.
            if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
                const QString reason = QString::fromLatin1(z.msg ? z.msg : "invalid data");
                inflateEnd(&z);
                throw EKvZlibError(
                    QStringLiteral("The compressed data of the attachment is damaged (%1).").arg(reason));
            }
            result.append(reinterpret_cast<const char *>(out), kChunk - qsizetype(z.avail_out));
        } while (z.avail_out == 0 && ret != Z_STREAM_END);
    }
    inflateEnd(&z);
    // Input ran out before inflate reported the stream's end.
    if (ret != Z_STREAM_END)
        throw EKvZlibError(QStringLiteral("The compressed data of the attachment is incomplete: it ends after "
                                          "%1 bytes, before the end of its stream.")
                               .arg(data.size()));
    return result;
}

// ---- graphics ----------------------------------------------------------------------------------

void TKvGraphic::LoadFromFile(const QString &fileName) { LoadFromStream(readWholeFile(fileName)); }

void TKvGraphic::SaveToFile(const QString &fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit; without commit
    // the target stays untouched.
    QSaveFile file(fileName);
    const QByteArray data = SaveToStream();
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        throw EKvFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
}

void TKvGraphic::Clear()
{
    // Empty() checks m_image, so the graphic reports empty afterwards.
    m_data.clear();
    m_image = QImage();
}

// Every kind decodes first and replaces its contents only when that succeeded.
void TJPEGImage::LoadFromStream(const QByteArray &data)
{
    // Decoding first means a throw leaves both members as they were.
    m_image = kv::jpeg::decode(data);
    m_data = data;
}

void TJPEGImage::Assign(const TKvGraphic &source)
{
    if (const auto *jpeg = dynamic_cast<const TJPEGImage *>(&source)) {
        *this = *jpeg;
        return;
    }
    // Other kinds go through their picture, so a metafile becomes its white placeholder.
    Assign(source.Image());
}

void TJPEGImage::Assign(const QImage &image)
{
    // Encoding runs before Clear, so an encoding error leaves this graphic unchanged.
    QByteArray data = kv::jpeg::encode(image, CompressionQuality);
    Clear();
    if (!data.isEmpty()) {
        // Decoding its own output makes m_image show exactly what the lossy data holds.
        m_image = kv::jpeg::decode(data);
        m_data = std::move(data);
    }
}

void TBitmap::LoadFromStream(const QByteArray &data)
{
    if (!data.startsWith("BM"))
        throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
    m_image = readAs(data, "bmp", "Bitmap image is not valid");
    m_data = data;
}

void TGIFImage::LoadFromStream(const QByteArray &data)
{
    // The prefix covers both GIF87a and GIF89a.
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
    const char *p = data.constData();
    int width = 0, height = 0;
    // Bounds are inclusive: left 0 and right 99 give width 100.
    if (data.size() >= 88 && qFromLittleEndian<quint32>(p) == 1 && qFromLittleEndian<quint32>(p + 40) == 0x464D4520) {
        // Enhanced metafile: the header record's bounds in device units.
        width = qFromLittleEndian<qint32>(p + 16) - qFromLittleEndian<qint32>(p + 8) + 1;
        height = qFromLittleEndian<qint32>(p + 20) - qFromLittleEndian<qint32>(p + 12) + 1;
    } else if (data.size() >= 22 + 18 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u) {
        // Placeable Windows metafile: the header's checksum and its box in units per inch.
        quint16 sum = 0;
        // XOR of the first ten 16-bit words, checked against the word at byte 20.
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<quint16>(p + 2 * i);
        const int inch = qFromLittleEndian<quint16>(p + 14);
        if (sum != qFromLittleEndian<quint16>(p + 20) || inch == 0)
            throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
        // Scaled to 96 pixels per inch and truncated: a box 1440 wide at 1440 units per inch gives
        // 96 pixels.
        width = (qFromLittleEndian<qint16>(p + 10) - qFromLittleEndian<qint16>(p + 6)) * 96 / inch;
        height = (qFromLittleEndian<qint16>(p + 12) - qFromLittleEndian<qint16>(p + 8)) * 96 / inch;
    } else {
        throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    }
    // This rejects reversed or empty boxes and sizes beyond 20000 pixels.
    if (width <= 0 || height <= 0 || width > 20000 || height > 20000)
        throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    m_image = QImage(width, height, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    m_data = data;
}

// ---- image controls ----------------------------------------------------------------------------

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::~TImage() = default;

void TImage::SetGraphic(const TKvGraphic *graphic)
{
    // Cloning gives the control its own copy; an empty graphic counts as none, so sizeHint falls
    // back.
    m_graphic = graphic && !graphic->Empty() ? graphic->Clone() : nullptr;
    // Layouts query sizeHint again, and the repaint shows the new picture.
    updateGeometry();
    update();
}

QSize TImage::sizeHint() const { return m_graphic ? m_graphic->Image().size() : QSize(105, 105); }

// The picture's place in a control: shrunk proportionally when asked, centred when asked.
static QRect placeOf(QSize picture, const QRect &area, bool shrink, bool center)
{
    // Pictures are only shrunk, never enlarged: 400x200 in a 100x100 area becomes 100x50.
    if (shrink && (picture.width() > area.width() || picture.height() > area.height()))
        picture.scale(area.size(), Qt::KeepAspectRatio);
    QPoint topLeft = area.topLeft();
    // That 100x50 picture is offset by 25 vertically; an unshrunk larger picture gets a negative
    // offset.
    if (center)
        topLeft += QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2);
    return QRect(topLeft, picture);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!m_graphic)
        return;
    QPainter painter(this);
    // Smoothing is used only when the picture may be scaled.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Proportional);
    // drawImage scales the picture to the target rectangle.
    painter.drawImage(placeOf(m_graphic->Image().size(), rect(), Proportional, Center), m_graphic->Image());
}

TImage32::TImage32(QWidget *parent) : QWidget(parent) {}

void TImage32::LoadFromFile(const QString &fileName)
{
    const QByteArray data = readWholeFile(fileName);
    // The first kind that accepts the data wins. Each kind checks its own header, so the order
    // only matters for data that passes several checks.
    std::unique_ptr<TKvGraphic> kinds[] = {std::make_unique<TJPEGImage>(), std::make_unique<TMetafile>(),
                                           std::make_unique<TIcon>(), std::make_unique<TGIFImage>(),
                                           std::make_unique<TBitmap>()};
    for (auto &graphic : kinds) {
        try {
            graphic->LoadFromStream(data);
        } catch (const EInvalidGraphic &) {
            continue;
        }
        // Copies the picture out before the graphic is destroyed.
        Bitmap = graphic->Image();
        updateGeometry();
        update();
        return;
    }
    // Bitmap keeps its old picture when no kind accepts the data.
    throw EInvalidGraphic(QStringLiteral("Unknown picture format: \"%1\"").arg(fileName));
}

QSize TImage32::sizeHint() const { return Bitmap.isNull() ? QSize(192, 192) : Bitmap.size(); }

void TImage32::paintEvent(QPaintEvent *)
{
    if (Bitmap.isNull())
        return;
    QPainter painter(this);
    // Only the nearest resampler draws unsmoothed; any other name smooths.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Resampler != QLatin1String("TNearestResampler"));
    // The fitting modes shrink and centre; smNormal and smScale draw at natural size.
    const bool fit = ScaleMode == smOptimal || ScaleMode == smOptimalScaled || ScaleMode == smResize;
    QRect place = placeOf(Bitmap.size(), rect(), fit, BitmapAlignCenter || fit);
    if (ScaleMode == smStretch)
        place = rect();
    painter.drawImage(place, Bitmap);
}
