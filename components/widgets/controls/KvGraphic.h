#pragma once
// Graphics: a picture's encoded data and the image it decodes to, and the plain kinds the
// library reads besides JPEG (KvJpegImage.h): bitmap, GIF, icon and Windows metafile. The
// kinds are used together, tried in turn on data of unknown kind, and held as TKvGraphic.
#include "KvErrors.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

// A graphic: the encoded data as read or written and the picture it decodes to.
class TKvGraphic
{
public:
    virtual ~TKvGraphic() = default;
    virtual const char *ClassName() const = 0;
    // Replaces the graphic by the one in data; raises EInvalidGraphic and stays as it was when
    // data holds no picture of the kind or not the whole of one (a file cut short).
    virtual void LoadFromStream(const QByteArray &data) = 0;
    // The encoded data (empty for an empty graphic).
    virtual QByteArray SaveToStream() const { return m_data; }
    // A copy of the same kind, owned by the caller; never null.
    virtual std::unique_ptr<TKvGraphic> Clone() const = 0;

    // Raises EKvFileError when the file cannot be read, EInvalidGraphic when it does not load;
    // the graphic stays as it was then.
    void LoadFromFile(const QString &fileName);
    // Written atomically; raises EKvFileError naming the file, and the old file stays.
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

// A placeable Windows metafile or an enhanced metafile, recognised by its header and drawn
// at the size the header gives (at most MaxMetafileSide pixels a side, scaled down to
// kv::metafile::MaxPixels) by the metafile helper (KvMetafile.h). A metafile the helper
// cannot draw (damaged, too large, too slow, no helper) still loads: its picture is the
// placeholder that says it cannot be shown, and Rendered() is false.
class TMetafile : public TKvGraphic
{
public:
    // A header that claims more pixels a side than this is no metafile.
    static constexpr qint64 MaxMetafileSide = 20000;

    const char *ClassName() const override { return "TMetafile"; }
    void LoadFromStream(const QByteArray &data) override;
    std::unique_ptr<TKvGraphic> Clone() const override { return std::make_unique<TMetafile>(*this); }
    // Whether the picture is the metafile's drawing (not the placeholder), and why not.
    bool Rendered() const { return m_rendered; }
    QString Problem() const { return m_problem; }

private:
    bool m_rendered = false;
    QString m_problem;
};
