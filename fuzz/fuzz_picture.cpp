// Pictures of unknown kind, as the library reads a blob or a file: each kind (JPEG, metafile,
// icon, GIF, bitmap) either loads the data or raises EInvalidGraphic and stays as it was. A
// loaded picture is not empty, keeps the data it was read from, and converts to JPEG (as
// attachments are converted) and back at its own size, or is refused as too large for JPEG. A metafile shows at the size its
// header gives, scaled to the library's limit; the helper that draws metafiles runs in its own
// target (fuzz_metafile), so here it is missing and the placeholder stands in.
#include "FuzzSupport.h"
#include "KvGraphic.h"
#include "KvJpegImage.h"
#include "KvMetafile.h"

#include <memory>

namespace {

struct Kinds {
    // As the general component keeps them: one instance of each kind, loaded again and again.
    std::unique_ptr<TKvGraphic> graphics[5] = {std::make_unique<TJPEGImage>(), std::make_unique<TMetafile>(),
                                               std::make_unique<TIcon>(), std::make_unique<TGIFImage>(),
                                               std::make_unique<TBitmap>()};
};

Kinds &kinds()
{
    static Kinds *k = [] {
        kvfuzz::ensureApplication();
        kv::metafile::setHelperProgram(kvfuzz::scratchFolder() + QStringLiteral("/no-metafile-helper"));
        return new Kinds; // lives as long as the process
    }();
    return *k;
}

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = kvfuzz::bytes(data, size);
    for (auto &graphic : kinds().graphics) {
        const QByteArray dataBefore = graphic->SaveToStream();
        const QImage imageBefore = graphic->Image();
        try {
            graphic->LoadFromStream(input);
        } catch (const EInvalidGraphic &) {
            kvfuzz::check(graphic->SaveToStream() == dataBefore && graphic->Image() == imageBefore,
                          "a picture that does not load leaves the graphic as it was", QString(),
                          QLatin1String(graphic->ClassName()));
            continue;
        }
        const char *kind = graphic->ClassName();
        kvfuzz::check(!graphic->Empty() && graphic->Width() > 0 && graphic->Height() > 0, "a loaded picture is not empty",
                      QString(), QLatin1String(kind));
        kvfuzz::check(graphic->SaveToStream() == input, "a loaded picture keeps its data", QString(), QLatin1String(kind));
        if (auto *metafile = dynamic_cast<TMetafile *>(graphic.get())) {
            kvfuzz::check(!metafile->Rendered() && !metafile->Problem().isEmpty(),
                          "without its helper a metafile shows the placeholder and says why");
            kvfuzz::check(graphic->Width() * qint64(graphic->Height()) <= kv::metafile::MaxPixels,
                          "a metafile's picture keeps to the pixel limit", QString(), sizeText(graphic->Image().size()));
        }
        // Converted to JPEG as an attachment is, and read back; JPEG itself holds no side
        // longer than 65,500 pixels, and such a picture is refused as a graphic error.
        TJPEGImage jpeg;
        const bool jpegSize = graphic->Width() <= 65500 && graphic->Height() <= 65500;
        try {
            jpeg.Assign(*graphic);
        } catch (const EInvalidGraphic &e) {
            kvfuzz::check(!jpegSize, "a loaded picture converts to JPEG", QLatin1String(kind), e.Message());
            break;
        }
        kvfuzz::check(jpegSize, "a picture too large for JPEG is refused", QString(), sizeText(graphic->Image().size()));
        kvfuzz::check(jpeg.Image().size() == graphic->Image().size(), "a picture converts to JPEG at its size",
                      sizeText(graphic->Image().size()), sizeText(jpeg.Image().size()));
        TJPEGImage again;
        again.LoadFromStream(jpeg.SaveToStream());
        kvfuzz::check(again.Image().size() == graphic->Image().size(), "the converted JPEG reads back at its size",
                      sizeText(graphic->Image().size()), sizeText(again.Image().size()));
        break; // the first kind that loads is the picture
    }
    return 0;
}
