#pragma once
// Pictures: the graphic kinds the library reads (JPEG over libjpeg, Windows metafile, icon,
// GIF, bitmap), the image controls that show them and the zlib streams of file attachments.
#include "KvErrors.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

// A graphic: the encoded data as read or written and the picture it decodes to.
class TKvGraphic
{
public:
    virtual ~TKvGraphic() = default;
    virtual const char *ClassName() const = 0;
    // Replaces the graphic by the one in data; raises EInvalidGraphic and stays as it was.
    virtual void LoadFromStream(const QByteArray &data) = 0;
    // The encoded data (empty for an empty graphic).
    virtual QByteArray SaveToStream() const { return m_data; }
    virtual std::unique_ptr<TKvGraphic> Clone() const = 0;

    // Raises EKvFileError when the file cannot be read, EInvalidGraphic when it does not load.
    void LoadFromFile(const QString &fileName);
    // Written atomically; raises EKvFileError.
    void SaveToFile(const QString &fileName) const;

    bool Empty() const { return m_image.isNull(); }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Image() const { return m_image; }
    void Clear();

protected:
    QByteArray m_data;
    QImage m_image;
};

class TJPEGImage : public TKvGraphic
{
public:
    int CompressionQuality = 90;
    const char *ClassName() const override { return "TJPEGImage"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TJPEGImage>(*this); }
    // Takes another graphic's picture, encoding it as JPEG (an empty source empties this one).
    void Assign(const TKvGraphic &source);
    void Assign(const QImage &image);
};

class TBitmap : public TKvGraphic
{
public:
    const char *ClassName() const override { return "TBitmap"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TBitmap>(*this); }
};

class TGIFImage : public TKvGraphic
{
public:
    const char *ClassName() const override { return "TGIFImage"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TGIFImage>(*this); }
};

class TIcon : public TKvGraphic
{
public:
    const char *ClassName() const override { return "TIcon"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TIcon>(*this); }
};

// A placeable Windows metafile or an enhanced metafile. There is no metafile renderer here:
// the metafile keeps its data and shows as a white picture of its size.
class TMetafile : public TKvGraphic
{
public:
    const char *ClassName() const override { return "TMetafile"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TMetafile>(*this); }
};

namespace kv::jpeg {
// Decodes JPEG data with libjpeg; raises EInvalidGraphic with libjpeg's message for data that
// is no JPEG or is damaged (warnings about corrupt or missing data count as errors).
QImage decode(const QByteArray &data);
// Encodes a picture as baseline JPEG with libjpeg (quality 1..100).
QByteArray encode(const QImage &image, int quality);
} // namespace kv::jpeg

namespace kv::zlib {
// The zlib format (deflate in a zlib header and checksum), window bits 15, memory level 8,
// default strategy and level; data moves in chunks of 1,024 bytes.
QByteArray compress(const QByteArray &data);
// Raises EKvZlibError for data that is damaged or ends before the stream's end.
QByteArray decompress(const QByteArray &data);
} // namespace kv::zlib

// ---------------------------------------------------------------------------------------------
// The image control: shows its picture, optionally centred and scaled proportionally.
class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Center MEMBER Center)
    Q_PROPERTY(bool Proportional MEMBER Proportional)
public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    bool Center = false;
    bool Proportional = false;

    // The picture's graphic; null when empty.
    TKvGraphic *Graphic() const { return m_graphic.get(); }
    // Takes a copy of graphic (null empties the control).
    void SetGraphic(const TKvGraphic *graphic);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<TKvGraphic> m_graphic;
};

// The Graphics32 image control: a bitmap drawn with a resampler and a scale mode.
class TImage32 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Resampler MEMBER Resampler)
public:
    enum TScaleMode { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };
    Q_ENUM(TScaleMode)
    Q_PROPERTY(TScaleMode ScaleMode MEMBER ScaleMode)

    explicit TImage32(QWidget *parent = nullptr);

    QImage Bitmap;
    bool BitmapAlignCenter = false;
    QString Resampler = QStringLiteral("TNearestResampler");
    TScaleMode ScaleMode = smNormal;

    // Loads the bitmap from a picture file of any kind the library reads (recognised by its
    // contents); raises EKvFileError or EInvalidGraphic and keeps the bitmap then.
    void LoadFromFile(const QString &fileName);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
