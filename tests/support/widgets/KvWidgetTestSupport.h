#pragma once
// Helpers for offscreen widget tests: a shown, active window with a few edits in it, focus
// moves that behave like a user's Tab, and a form with a window header.
#include <QString>
#include <QWidget>

// A top-level window that is shown and active, so focus changes reach its children.
class KvTestWindow : public QWidget
{
public:
    KvTestWindow();
    // Shows the window and waits until it is active.
    bool showActive();
};

// Gives widget the focus the way a user's Tab would, and waits until it has it.
bool kvFocus(QWidget *widget);

// A new form named name, owned by the caller, with a window header "KVFormHeader1" titled title.
QWidget *kvFormWithHeader(const QString &name, const QString &title);
