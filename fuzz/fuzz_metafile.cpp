// Windows metafiles (placeable WMF and EMF) drawn by the metafile helper, a process of its own:
// whatever the data, loading it either refuses it as no metafile or gives a picture at the size
// its header gives (scaled to the pixel limit): the drawing, or the placeholder with the reason
// it could not be drawn. The helper itself must end by its own decision, not by a memory error
// its sanitizers report, and within its time limit.
#include "FuzzSupport.h"
#include "KvGraphic.h"
#include "KvMetafile.h"

#include <QtEndian>

namespace {

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The size the header gives, as the library reads it; empty for no metafile.
QSize headerSize(const QByteArray &data)
{
    const char *p = data.constData();
    qint64 width = 0, height = 0;
    if (data.size() >= 88 && qFromLittleEndian<quint32>(p) == 1 && qFromLittleEndian<quint32>(p + 40) == 0x464D4520) {
        width = qint64(qFromLittleEndian<qint32>(p + 16)) - qFromLittleEndian<qint32>(p + 8) + 1;
        height = qint64(qFromLittleEndian<qint32>(p + 20)) - qFromLittleEndian<qint32>(p + 12) + 1;
    } else if (data.size() >= 40 && qFromLittleEndian<quint32>(p) == 0x9AC6CDD7u) {
        const qint64 inch = qFromLittleEndian<quint16>(p + 14);
        if (inch == 0)
            return QSize();
        width = (qint64(qFromLittleEndian<qint16>(p + 10)) - qFromLittleEndian<qint16>(p + 6)) * 96 / inch;
        height = (qint64(qFromLittleEndian<qint16>(p + 12)) - qFromLittleEndian<qint16>(p + 8)) * 96 / inch;
    }
    if (width <= 0 || height <= 0 || width > TMetafile::MaxMetafileSide || height > TMetafile::MaxMetafileSide)
        return QSize();
    return QSize(int(width), int(height));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    kvfuzz::ensureApplication();
    static const bool once = [] {
        kv::metafile::setTimeout(5000);
        // The helpers inherit the sanitizers' settings; what a short-lived helper leaves
        // unfreed at its end is no fault, and would only cost it its picture.
        qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":detect_leaks=0");
        return true;
    }();
    (void)once;
    const QByteArray input = kvfuzz::bytes(data, size);
    TMetafile metafile;
    try {
        metafile.LoadFromStream(input);
    } catch (const EInvalidGraphic &) {
        return 0;
    }
    const QSize expected = kv::metafile::pictureSize(headerSize(input));
    kvfuzz::check(!expected.isEmpty() && metafile.Image().size() == expected,
                  "a metafile shows at its header's size, scaled to the limit", sizeText(expected),
                  sizeText(metafile.Image().size()));
    const QString problem = metafile.Problem();
    kvfuzz::check(metafile.Rendered() == problem.isEmpty(), "a metafile not drawn says why");
    kvfuzz::check(!problem.contains(QLatin1String("AddressSanitizer")) && !problem.contains(QLatin1String("runtime error")),
                  "the metafile helper meets no memory error", QString(), problem.left(2000));
    return 0;
}
