#pragma once
// What the graphics and the image controls share inside the library.
#include <QByteArray>
#include <QString>

namespace kv::graphic {
// The whole file; raises EKvFileError naming the file when it cannot be opened.
QByteArray readWholeFile(const QString &fileName);
} // namespace kv::graphic
