#pragma once
// JPEG pictures: the codec over libjpeg and the JPEG graphic.
#include "KvGraphic.h"

#include <QByteArray>
#include <QImage>

namespace kv::jpeg {
// Decodes JPEG data with libjpeg; raises EInvalidGraphic with libjpeg's message for data that
// is no JPEG or is damaged (warnings about corrupt or missing data count as errors).
QImage decode(const QByteArray &data);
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
