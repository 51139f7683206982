// kvmetafile WIDTH HEIGHT: reads a Windows metafile (placeable WMF or EMF) from standard
// input and writes its picture, WIDTH x HEIGHT pixels on white, as PNG to standard output.
// libwmf (WMF) and libemf2svg (EMF) turn the metafile into SVG; Qt SVG paints it. Exit code 0
// with the picture, 1 with the reason on standard error. The library runs it as a process of
// its own with a time limit (KvMetafile.h), so nothing here guards against slow input.
#include "KvMetafile.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

// Why the picture cannot be made; main reports it and ends with exit code 1.
struct Failure {
    QString reason;
};

[[noreturn]] void failWith(const QString &reason) { throw Failure{reason}; }

bool isEnhanced(const QByteArray &data)
{
    return data.size() >= 88 && qFromLittleEndian<quint32>(data.constData()) == 1
           && qFromLittleEndian<quint32>(data.constData() + 40) == 0x464D4520;
}

bool isPlaceable(const QByteArray &data)
{
    return data.size() >= 22 + 18 && qFromLittleEndian<quint32>(data.constData()) == 0x9AC6CDD7u;
}

QByteArray enhancedToSvg(const QByteArray &data, QSize size)
{
    std::string nameSpace; // no prefix before the element names
    generatorOptions options{};
    options.nameSpace = nameSpace.data();
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    QByteArray input = data; // the converter takes a writable buffer
    char *out = nullptr;
    size_t outLength = 0;
    const int ok = emf2svg(input.data(), size_t(input.size()), &out, &outLength, &options);
    const QByteArray svg = out ? QByteArray(out, qsizetype(outLength)) : QByteArray();
    std::free(out);
    if (!ok || svg.isEmpty())
        failWith(QStringLiteral("the enhanced metafile does not convert"));
    return svg;
}

// The placeable header's box in points (1/72 inch), which libwmf maps onto the picture.
wmfD_Rect placeableBox(const QByteArray &data)
{
    const char *p = data.constData();
    const double inch = qFromLittleEndian<quint16>(p + 14);
    wmfD_Rect box;
    box.TL.x = float(qFromLittleEndian<qint16>(p + 6) * 72.0 / inch);
    box.TL.y = float(qFromLittleEndian<qint16>(p + 8) * 72.0 / inch);
    box.BR.x = float(qFromLittleEndian<qint16>(p + 10) * 72.0 / inch);
    box.BR.y = float(qFromLittleEndian<qint16>(p + 12) * 72.0 / inch);
    return box;
}

QByteArray placeableToSvg(const QByteArray &data, QSize size)
{
    if (qFromLittleEndian<quint16>(data.constData() + 14) == 0)
        failWith(QStringLiteral("the metafile has no units per inch"));
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    wmfAPI *api = nullptr;
    if (wmf_api_create(&api, flags, &options) != wmf_E_None || !api)
        failWith(QStringLiteral("the metafile reader does not start (its fonts are missing?)"));
    QByteArray input = data;
    char *out = nullptr;
    unsigned long outLength = 0;
    wmfD_Rect bounds;
    bool played = wmf_mem_open(api, reinterpret_cast<unsigned char *>(input.data()), long(input.size())) == wmf_E_None
                  && wmf_scan(api, 0, &bounds) == wmf_E_None;
    if (played) {
        wmf_svg_t *device = WMF_SVG_GetData(api);
        static char description[] = "kvmetafile";
        device->out = wmf_stream_create(api, nullptr);
        device->Description = description;
        device->bbox = placeableBox(data);
        device->width = unsigned(size.width());
        device->height = unsigned(size.height());
        device->flags |= WMF_SVG_INLINE_IMAGES;
        wmfD_Rect drawn = device->bbox; // the player writes the drawing's own bounds into it
        played = wmf_play(api, 0, &drawn) == wmf_E_None;
        wmf_stream_destroy(api, device->out, &out, &outLength);
    }
    // The stream's memory is the reader's own: wmf_api_destroy frees it.
    const QByteArray svg = out ? QByteArray(out, qsizetype(outLength)) : QByteArray();
    wmf_api_destroy(api);
    if (!played || svg.isEmpty())
        failWith(QStringLiteral("the Windows metafile does not convert"));
    return svg;
}

} // namespace

namespace {

QByteArray picture(const QStringList &args)
{
    bool okWidth = false, okHeight = false;
    const QSize size(args.value(1).toInt(&okWidth), args.value(2).toInt(&okHeight));
    if (!okWidth || !okHeight || size.isEmpty() || qint64(size.width()) * size.height() > kv::metafile::MaxPixels)
        failWith(QStringLiteral("usage: kvmetafile WIDTH HEIGHT < metafile > picture.png"));

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        failWith(QStringLiteral("standard input cannot be read"));
    const QByteArray data = in.read(kv::metafile::MaxInputBytes + 1);
    if (data.size() > kv::metafile::MaxInputBytes)
        failWith(QStringLiteral("the metafile is too large"));

    QByteArray svg;
    if (isEnhanced(data))
        svg = enhancedToSvg(data, size);
    else if (isPlaceable(data))
        svg = placeableToSvg(data, size);
    else
        failWith(QStringLiteral("no Windows metafile"));

    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        failWith(QStringLiteral("the metafile's drawing is not valid"));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        failWith(QStringLiteral("the picture cannot be written"));
    return png;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    try {
        const QByteArray png = picture(app.arguments());
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(png) != png.size() || !out.flush())
            failWith(QStringLiteral("standard output cannot be written"));
        return 0;
    } catch (const Failure &failure) {
        std::fputs(failure.reason.toLocal8Bit().constData(), stderr);
        std::fputc('\n', stderr);
        return 1;
    }
}
