#pragma once
// JPEG pictures: the codec over libjpeg and the JPEG graphic.
#include "KvGraphic.h"

#include <QByteArray>
#include <QImage>

namespace kv::jpeg {
// Decodes JPEG data with libjpeg; raises EInvalidGraphic with libjpeg's message for data that
// is no JPEG or is damaged (warnings about corrupt or missing data count as errors), and with
// "JPEG error: Picture too large (W x H)" when the header asks for a picture larger than
// allocationLimit(), before anything is allocated for it.
QImage decode(const QByteArray &data);
// The most bytes a decoded picture may take: Qt's image reader limit
// (QImageReader::allocationLimit(): 128 MB in Qt 6.4, 256 MB from Qt 6.5, unless the program
// changed it); 0 when the program switched that limit off.
qint64 allocationLimit();
// Whether a picture of width x height with bytesPerPixel fits in allocationLimit().
bool sizeAllowed(quint32 width, quint32 height, int bytesPerPixel);
// Encodes a picture as baseline JPEG with libjpeg (quality 1..100); empty for a null picture.
// Raises EInvalidGraphic with libjpeg's message when encoding fails.
QByteArray encode(const QImage &image, int quality);
} // namespace kv::jpeg

class TJPEGImage : public TKvGraphic
{
public:
    int CompressionQuality = 90;
    const char *ClassName() const override { return "TJPEGImage"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }
    // Takes another graphic's picture, encoding it as JPEG (an empty source empties this one);
    // raises EInvalidGraphic when the picture cannot be encoded.
    void Assign(const TKvGraphic &source);
    void Assign(const QImage &image);
};
