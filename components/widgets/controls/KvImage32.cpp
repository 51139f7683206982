/*
 * Loads a picture file by trying several graphic kinds in turn and keeps the first one's decoded
 * image as the bitmap. It then paints that bitmap inside a rectangle chosen from the scale mode
 * and the centring flag.
 */
#include "KvImage32.h"

#include "KvGraphic.h"
#include "KvGraphic_p.h"
#include "KvImage_p.h"
#include "KvJpegImage.h"

#include <QPainter>

#include <memory>

TImage32::TImage32(QWidget *parent) : QWidget(parent) {}

void TImage32::LoadFromFile(const QString &fileName)
{
    const QByteArray bytes = kv::graphic::readWholeFile(fileName);
    // The kinds are tried in this order, and the first whose LoadFromStream does not raise
    // EInvalidGraphic wins. Bitmap is set only after a kind succeeded, so a file no kind reads
    // leaves the previous bitmap shown.
    std::unique_ptr<TKvGraphic> kinds[] = {std::make_unique<TJPEGImage>(), std::make_unique<TMetafile>(),
                                           std::make_unique<TIcon>(), std::make_unique<TGIFImage>(),
                                           std::make_unique<TBitmap>()};
    for (auto &graphic : kinds) {
        try {
            graphic->LoadFromStream(bytes);
        } catch (const EInvalidGraphic &) {
            continue;
        }
        Bitmap = graphic->Image();
        updateGeometry();
        update();
        return;
    }
    throw EInvalidGraphic(QStringLiteral("Unknown picture format: \"%1\"").arg(fileName));
}

// An empty control asks for 192 x 192.
QSize TImage32::sizeHint() const { return Bitmap.isNull() ? QSize(192, 192) : Bitmap.size(); }

void TImage32::paintEvent(QPaintEvent *)
{
    if (Bitmap.isNull())
        return;
    QPainter painter(this);
    // Smoothing is on for every resampler except the nearest one.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Resampler != QLatin1String("TNearestResampler"));
    // The fitting modes shrink the picture proportionally and always centre it. smNormal and
    // smScale keep the picture's size and centre it only with BitmapAlignCenter. smStretch ignores
    // all of this and fills the whole control.
    const bool fit = ScaleMode == smOptimal || ScaleMode == smOptimalScaled || ScaleMode == smResize;
    QRect place = kv::image::placeOf(Bitmap.size(), rect(), fit, BitmapAlignCenter || fit);
    if (ScaleMode == smStretch)
        place = rect();
    painter.drawImage(place, Bitmap);
}
