#pragma once
// The key-press event for controls that have none of their own (combo boxes, check boxes):
// the handler sees every character key before the control and may change it or swallow it
// (set it to 0), as the library's edits let their OnKeyPress do.
#include <QObject>
#include <QWidget>

#include <functional>

class QKeyEvent;

using TKvKeyPressEvent = std::function<void(QObject *sender, QChar &key)>;

// Gives control the handler, replacing one given before; an empty handler removes it. The
// handler lives in a hook object owned by control; a null control does nothing.
void KvSetKeyPressHandler(QWidget *control, TKvKeyPressEvent handler);

// The character of a key event as the key-press step sees it: Enter, Backspace and Esc as
// their control codes, Ctrl+letter as codes 1 to 26, a printable text as its first character;
// a null character for every other key.
QChar KvKeyChar(const QKeyEvent *event);
