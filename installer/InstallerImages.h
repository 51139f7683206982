#pragma once
// The installer's pictures, drawn once: the image list (0 header and download window,
// 1 action button, 2 help), the row state pictures and the wait picture.
#include <QList>
#include <QPixmap>

namespace InstallerImages {
const QList<QPixmap> &List();
QPixmap Warning();
QPixmap Check();
QPixmap Wait();
} // namespace InstallerImages
