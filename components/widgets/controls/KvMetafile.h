#pragma once
// Windows metafiles (placeable WMF and EMF) drawn as pictures. The drawing runs in the helper
// program "kvmetafile" (kvmetafile_main.cpp: libwmf and libemf2svg turn the metafile into SVG,
// Qt SVG paints it, the picture comes back as PNG), a process of its own: a metafile comes
// from outside (a database blob, a file), and a damaged or hostile one can then neither take
// more than the time limit nor take the program down with it.
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kv::metafile {

// Larger metafiles are not drawn.
constexpr qint64 MaxInputBytes = 16 * 1024 * 1024;
// A picture holds at most this many pixels; a larger metafile is drawn scaled down to fit.
constexpr qint64 MaxPixels = 4096 * 4096;
// The helper's time for one picture, start-up included.
constexpr int DefaultTimeoutMs = 10000;

// The size a metafile of size (its own, in pixels; positive) is drawn at: size itself, or
// scaled down in proportion so that it holds at most MaxPixels pixels.
QSize pictureSize(QSize size);

// The metafile in data drawn at size (see pictureSize), white where it draws nothing. A null
// image when it cannot be drawn: data larger than MaxInputBytes, a size that is empty or
// larger than MaxPixels, no helper program, a helper that fails or takes longer than the
// time limit (it is then ended). why, when given, receives the reason. The event loop runs
// (without user input) while the helper works.
QImage render(const QByteArray &data, QSize size, QString *why = nullptr);

// What shows in place of a metafile that cannot be drawn: a grey picture of size with a
// frame, a cross and the text "Resim gösterilemiyor" ("the picture cannot be shown").
QImage placeholder(QSize size);

// The helper program: "kvmetafile" beside the executable, else the one this build made.
QString helperProgram();
// Tests may name another helper and another time limit (an empty program and a limit of 0
// restore the defaults).
void setHelperProgram(const QString &program);
void setTimeout(int ms);

} // namespace kv::metafile
