/*
 * Draws a metafile by writing its bytes to a separate helper process and reading back a PNG. A
 * nested event loop runs meanwhile, bounded by a timer and an output size cap. render checks the
 * input size and pixel count first and accepts the PNG only at the requested size; placeholder
 * paints a substitute picture. The helper path and the time limit are process-wide settings, where
 * an empty path or 0 means the default.
 */
#include "KvMetafile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QTimer>

#include <cmath>

namespace {

QString g_helperProgram;
int g_timeoutMs = 0;

// The helper's picture in PNG is at most about four bytes a pixel; more is no picture.
constexpr qint64 MaxOutputBytes = kv::metafile::MaxPixels * 4 + 1024 * 1024;

bool fail(QString *why, const QString &reason)
{
    if (why)
        *why = reason;
    return false;
}

// Runs the helper on data; the PNG it writes, or false with the reason.
bool runHelper(const QByteArray &data, QSize size, QByteArray &png, QString *why)
{
    // QProcess and QEventLoop need an application object.
    if (!QCoreApplication::instance())
        return fail(why, QStringLiteral("no application"));
    const QString program = kv::metafile::helperProgram();
    if (program.isEmpty())
        return fail(why, QStringLiteral("the metafile helper is missing"));
    const int timeoutMs = g_timeoutMs > 0 ? g_timeoutMs : kv::metafile::DefaultTimeoutMs;

    QProcess process;
    process.setProgram(program);
    // The helper gets the picture size as arguments and the metafile on its standard input.
    process.setArguments({QString::number(size.width()), QString::number(size.height())});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the helper paint without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);

    QEventLoop loop;
    bool timedOut = false;
    bool tooLarge = false;
    bool ended = false;
    // Output is read as it arrives so the helper never blocks on a full pipe. tooLarge makes sure
    // kill is sent once.
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        png += process.readAllStandardOutput();
        if (png.size() > MaxOutputBytes && !tooLarge) {
            tooLarge = true;
            process.kill();
        }
    });
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        // A helper that fails to start emits no finished signal, so the loop must end here. Other
        // errors are followed by finished.
        if (error == QProcess::FailedToStart) {
            ended = true;
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        process.kill(); // "finished" follows and ends the loop
    });

    // Closing the write channel tells the helper that the whole metafile has arrived.
    process.start();
    limit.start(timeoutMs);
    process.write(data);
    process.closeWriteChannel();
    // A start failure can end things before the loop runs, and quit before exec would not stop
    // exec; the flag covers this.
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Picks up output left unread when finished arrived.
    png += process.readAllStandardOutput();

    if (process.error() == QProcess::FailedToStart)
        return fail(why, QStringLiteral("the metafile helper \"%1\" does not start").arg(program));
    // A timeout or an output overflow is checked before the exit status, because the kill that
    // follows either one also ends the helper abnormally.
    if (timedOut)
        return fail(why, QStringLiteral("the metafile took longer than %1 ms to draw").arg(timeoutMs));
    if (tooLarge)
        return fail(why, QStringLiteral("the metafile helper wrote too much"));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString said = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return fail(why, said.isEmpty() ? QStringLiteral("the metafile could not be drawn") : said);
    }
    return true;
}

} // namespace

namespace kv::metafile {

QSize pictureSize(QSize size)
{
    // Computed in 64 bits so large sizes do not overflow int.
    const qint64 pixels = qint64(size.width()) * size.height();
    if (size.isEmpty() || pixels <= MaxPixels)
        return size;
    // Example: 8192 x 8192 is four times MaxPixels, so the scale is 0.5 and the result is 4096 x
    // 4096.
    const double scale = std::sqrt(double(MaxPixels) / double(pixels));
    return QSize(qMax(1, int(size.width() * scale)), qMax(1, int(size.height() * scale)));
}

QImage render(const QByteArray &data, QSize size, QString *why)
{
    if (data.size() > MaxInputBytes) {
        fail(why, QStringLiteral("the metafile is larger than %1 bytes").arg(MaxInputBytes));
        return QImage();
    }
    // render refuses an oversized picture instead of scaling it; pictureSize gives a size it
    // accepts.
    if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPixels) {
        fail(why, QStringLiteral("no picture size for the metafile"));
        return QImage();
    }
    QByteArray png;
    if (!runHelper(data, size, png, why))
        return QImage();
    QImage image;
    // A PNG of any other size is refused, so a caller always gets exactly the size it asked for.
    if (!image.loadFromData(png, "PNG") || image.size() != size) {
        fail(why, QStringLiteral("the metafile helper gave no picture"));
        return QImage();
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage placeholder(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // An empty or unallocatable size returns the null image unpainted.
    if (image.isNull())
        return image;
    image.fill(QColor(0xE4, 0xE4, 0xE4));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    // One pixel is taken off the right and bottom so the one-pixel pen stays inside the image.
    const QRect frame = image.rect().adjusted(0, 0, -1, -1);
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    // Text needs the fonts of a GUI application.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        const QString text = QStringLiteral("Resim gösterilemiyor");
        QFont font = painter.font();
        // Example: a height of 60 gives 10-pixel text, and a height of 300 is held at 16.
        font.setPixelSize(qBound(8, size.height() / 6, 16));
        painter.setFont(font);
        // The text box is padded by 4 pixels on each side and 2 above and below, and filled white
        // behind the text.
        const QRect box = painter.fontMetrics().boundingRect(image.rect(), Qt::AlignCenter, text).adjusted(-4, -2, 4, 2);
        painter.fillRect(box, Qt::white);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
    }
    return image;
}

QString helperProgram()
{
    // A path set by setHelperProgram comes first, then the helper beside the executable, then the
    // build-time path. Empty when none of them is executable.
    if (!g_helperProgram.isEmpty())
        return g_helperProgram;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kvmetafile");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef KV_METAFILE_HELPER
    if (QFileInfo(QStringLiteral(KV_METAFILE_HELPER)).isExecutable())
        return QStringLiteral(KV_METAFILE_HELPER);
#endif
    return QString();
}

// An empty program falls back to the search in helperProgram.
void setHelperProgram(const QString &program) { g_helperProgram = program; }

// 0 or a negative value makes runHelper use DefaultTimeoutMs.
void setTimeout(int ms) { g_timeoutMs = ms; }

} // namespace kv::metafile
