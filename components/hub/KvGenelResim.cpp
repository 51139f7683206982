// Pictures and file attachments: conversion to JPEG, the full-size picture window, graphic
// recognition and files kept in blob fields of database records.
#include "KvGenelU.h"

#include "AtomicFile.h"
#include "Dialogs.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvGraphic.h"
#include "KvImage.h"
#include "KvImage32.h"
#include "KvJpegImage.h"
#include "KvZlib.h"
#include "Shell.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <memory>

namespace {

// Runs a clean-up when the scope ends, also on the way out of an exception.
template <typename F>
class ScopeExit
{
public:
    explicit ScopeExit(F fn) : m_fn(std::move(fn)) {}
    ~ScopeExit() { m_fn(); }
    ScopeExit(const ScopeExit &) = delete;
    ScopeExit &operator=(const ScopeExit &) = delete;

private:
    F m_fn;
};

QByteArray readFileBytes(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EKvFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    return file.readAll();
}

// Replaces the file in one step: a failed write leaves what was there.
void writeFileBytes(const QString &fileName, const QByteArray &data)
{
    QString error;
    if (!kv::writeFileAtomic(fileName, data, &error))
        throw EKvFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, error).toStdString());
}

QString lowerExt(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.mid(dot).toLower() : QString();
}

// Whether the record's attachment was stored compressed: yes, unless ZIPLI_DOSYA exists and
// is not 1, or OZELKODU exists and says "UNZIPPED". Loading and saving to disk both go by it,
// so a record that opens can also be saved.
bool storedCompressed(const TKvDataSet *dataSet)
{
    const TKvField *zipped = dataSet->FindField(QStringLiteral("ZIPLI_DOSYA"));
    const TKvField *special = dataSet->FindField(QStringLiteral("OZELKODU"));
    if (zipped && zipped->AsInteger() != 1)
        return false;
    return !(special && special->AsString() == QLatin1String("UNZIPPED"));
}

// The blob's contents, decompressed when asked; damaged data raises before anything is written.
QByteArray attachmentData(TKvField *field, bool compressed)
{
    const QByteArray stored = field->Value().toByteArray();
    return compressed ? kv::zlib::decompress(stored) : stored;
}

// A bitmap file as JPEG data, converted in memory: nothing is written beside the user's file.
// Raises EKvFileError when the file cannot be read, EInvalidGraphic when it is no bitmap.
QByteArray bitmapAsJpeg(const QString &fileName)
{
    TBitmap bitmap;
    bitmap.LoadFromFile(fileName);
    TJPEGImage jpeg;
    jpeg.Assign(bitmap);
    return jpeg.SaveToStream();
}

QWidget *mainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w;
    return QApplication::activeWindow();
}

// The modal picture window around one image control.
void showPictureModal(QWidget *imageControl, QSize pictureSize)
{
    QDialog form(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint);
    form.setObjectName(QStringLiteral("FotoGosterF"));
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    form.resize(100, 100);
    if (QWidget *main = mainWindow())
        form.setWindowTitle(main->windowTitle());
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    imageControl->setParent(&form);
    layout->addWidget(imageControl);
    // Esc closes the window through a tiny cancel button.
    auto *cancel = new QPushButton(&form);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setGeometry(0, 0, 1, 1);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);

    const QRect work = form.screen() ? form.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size(qBound(300, pictureSize.width(), qMax(300, work.width())),
                     qBound(300, pictureSize.height(), qMax(300, work.height())));
    form.setFixedSize(size); // single, non-sizeable border
    form.move(work.left() + (work.width() - size.width()) / 2, work.top() + (work.height() - size.height()) / 2);
    kv::dialogs::execModal(&form);
}

} // namespace

void TKvGenelCmp::ConvertToJPG(const QString &FileName, TJPEGImage *Jpeg)
{
    if (!QFileInfo(FileName).isFile()) {
        MesajBilgi(_(QStringLiteral("Resim dosyası bulunamadı.")), 1);
        return;
    }
    const QString ext = lowerExt(FileName);
    if (ext == QLatin1String(".bmp")) {
        TBitmap bitmap;
        bitmap.LoadFromFile(FileName);
        Jpeg->Assign(bitmap);
    } else if (ext == QLatin1String(".gif")) {
        TGIFImage gif;
        gif.LoadFromFile(FileName);
        Jpeg->Assign(gif);
    } else if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg")) {
        Jpeg->LoadFromFile(FileName);
    } else {
        MesajBilgi(_(QStringLiteral("Tanınmayan resim formatı.")), 1);
    }
}

void TKvGenelCmp::ConvertToJPG2(const QString &Source, const QString &Dest)
{
    if (!QFileInfo(Source).isFile())
        return;
    TJPEGImage jpeg;
    ConvertToJPG(Source, &jpeg);
    // A picture that did not convert (its message was shown) writes no empty file over Dest.
    if (!jpeg.Empty())
        jpeg.SaveToFile(Dest);
}

void TKvGenelCmp::FotoGoster(TImage *Image)
{
    if (!Image)
        return;
    auto *view = new TImage;
    view->Center = true;
    view->Proportional = true;
    view->SetGraphic(Image->Graphic());
    showPictureModal(view, view->Graphic() ? view->Graphic()->Image().size() : QSize());
}

void TKvGenelCmp::FotoGoster32(TImage32 *Image)
{
    if (!Image)
        return;
    auto *view = new TImage32;
    view->BitmapAlignCenter = true;
    view->Resampler = QStringLiteral("TLinearResampler");
    view->ScaleMode = TImage32::smOptimalScaled;
    view->Bitmap = Image->Bitmap;
    showPictureModal(view, view->Bitmap.size());
}

TKvGraphic *TKvGenelCmp::GraphicFromStream(const QByteArray &Stream)
{
    // One instance of each kind for the program's life, tried in this order.
    static TJPEGImage jpeg;
    static TMetafile metafile;
    static TIcon icon;
    static TGIFImage gif;
    static TBitmap bitmap;
    for (TKvGraphic *graphic : {static_cast<TKvGraphic *>(&jpeg), static_cast<TKvGraphic *>(&metafile),
                                static_cast<TKvGraphic *>(&icon), static_cast<TKvGraphic *>(&gif),
                                static_cast<TKvGraphic *>(&bitmap)}) {
        try {
            graphic->LoadFromStream(Stream);
            return graphic;
        } catch (const EInvalidGraphic &) {
        }
    }
    return nullptr;
}

void TKvGenelCmp::GDBAddEditFile(const QString &FileName, const QString &BagKodu, TKvField *Field, bool Insert,
                                 int MaxKB, bool Compress, const QString &)
{
    QString storedName = QFileInfo(FileName).fileName();
    QByteArray contents;
    if (lowerExt(FileName) == QLatin1String(".bmp")) {
        contents = bitmapAsJpeg(FileName);
        storedName = QFileInfo(FileName).completeBaseName() + QStringLiteral(".jpg");
    } else {
        contents = readFileBytes(FileName);
    }
    const QByteArray data = Compress ? kv::zlib::compress(contents) : contents;
    if (Insert && MaxKB > 0 && data.size() / 1024 > MaxKB) {
        MesajBilgi(_(QStringLiteral("Maksimum %d KB boyutunda dosya ekleyebilirsiniz."))
                       .replace(QLatin1String("%d"), QString::number(MaxKB)),
                   1);
        return;
    }

    TKvDataSet *dataSet = Field->DataSet();
    if (!dataSet->Active())
        dataSet->Open();
    if (Insert)
        dataSet->Append();
    else
        dataSet->Edit();
    Field->SetValue(data);
    dataSet->FieldByName(QStringLiteral("DOSYAADI"))->SetAsString(storedName);
    if (!BagKodu.isEmpty())
        dataSet->FieldByName(QStringLiteral("BAGKODU"))->SetValue(QVariant(BagKodu));
    if (TKvField *size = dataSet->FindField(QStringLiteral("DOSYA_KAPASITE")))
        size->SetAsLargeInt(data.size()); // a size its column cannot hold is refused, never cut
    if (TKvField *zipped = dataSet->FindField(QStringLiteral("ZIPLI_DOSYA")))
        zipped->SetAsInteger(Compress ? 1 : 0);
    dataSet->Post();
}

void TKvGenelCmp::GDBFileLoad(const QString &FileName, QWidget *Image, TKvField *Field, bool ReStore, bool Open,
                              const QString &Verb)
{
    QDir().mkpath(ProgramDizini() + QStringLiteral("TEMP"));
    const bool compressed = storedCompressed(Field->DataSet());
    const QByteArray data = attachmentData(Field, compressed);

    // Only the name counts: a folder part never leads out of the work folder.
    const QString workFile = TempDizini() + QFileInfo(FileName).fileName();
    bool keepWorkFile = false; // while the user's changes are in it alone
    ScopeExit removeWorkFile([&workFile, Open, &keepWorkFile] {
        if (Open && !keepWorkFile)
            QFile::remove(workFile);
    });
    if (Open)
        writeFileBytes(workFile, data);

    if (Image && FileIsPicture(FileName)) {
        if (auto *image = qobject_cast<TImage *>(Image)) {
            image->SetGraphic(nullptr);
            image->SetGraphic(GraphicFromStream(data));
        } else if (auto *image32 = qobject_cast<TImage32 *>(Image)) {
            image32->Bitmap = QImage();
            image32->update();
            if (TKvGraphic *graphic = GraphicFromStream(data)) {
                const QString pictureFile = TempDizini() + QStringLiteral("imgtemp") + lowerExt(FileName);
                graphic->SaveToFile(pictureFile);
                image32->LoadFromFile(pictureFile);
            }
        }
    }

    if (!Open)
        return;
    QWidget *main = mainWindow();
    bool started = false;
    {
        if (main)
            main->setEnabled(false);
        ScopeExit enableMain([main] {
            if (main)
                main->setEnabled(true);
        });
        started = kv::shell::openAndWait(workFile, Verb);
    }
    if (!started)
        MesajBilgi(_(QStringLiteral("Bu dosyayı açacak herhangi bir program sisteminizde yüklü değil")), 1);
    // Written back in the form it was read, so that the record's flags stay true. When that
    // fails, the error reaches the caller and the document, with the user's changes, stays in
    // the work folder.
    if (ReStore) {
        keepWorkFile = true;
        GDBAddEditFile(workFile, QString(), Field, false, 0, compressed);
        keepWorkFile = false;
    }
}

void TKvGenelCmp::GDBFileSaveAs(const QString &FileName, TKvField *Field, const QString &Target)
{
    QString target = Target;
    if (target.isEmpty()) {
        target = kv::dialogs::saveFile(nullptr, FileName, lowerExt(FileName).mid(1));
        if (target.isEmpty())
            return;
    }
    writeFileBytes(target, attachmentData(Field, storedCompressed(Field->DataSet())));
}
