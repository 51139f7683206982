#pragma once
// What the library's and the installer's small windows share in their set-up: a fixed size
// with a single border and only the system menu, and the action "Kapat" on Escape.
#include <QSize>
#include <functional>

class QAction;
class QWidget;

// A window of the given client size that cannot be resized, with a title bar and only the
// system menu and close button; with fontPixels above 0 its font gets that pixel height.
// form must not be null.
void KvFixedDialog(QWidget *form, QSize clientSize, int fontPixels = 0);
// The window's action "Kapat" with the Escape shortcut; its handler runs guarded. The action
// is owned by form (which must not be null) and returned for further set-up.
QAction *KvKapatAction(QWidget *form, const std::function<void()> &execute);
