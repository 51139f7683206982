#pragma once
// The installer's pictures, drawn once: the image list (0 header and download window,
// 1 action button, 2 help), the row state pictures, the turning wait picture and the
// program's icon.
#include <QIcon>
#include <QList>
#include <QPixmap>

class QLabel;

namespace InstallerImages {
const QList<QPixmap> &List();
QPixmap Warning();
QPixmap Check();
// The wait picture at one of its WaitSteps steps (any step is taken modulo WaitSteps).
constexpr int WaitSteps = 12;
QPixmap Wait(int step = 0);
// Turns the wait picture in label (not null; not taken) while the label is visible: a timer
// owned by the label, named "TimerWait", steps it every 80 ms and stops while it is hidden.
void AnimateWait(QLabel *label);
// The program's icon (kelpin1.png, also installed for the desktop's menu).
QIcon ProgramIcon();
} // namespace InstallerImages
