#pragma once
// The one seam through which every message box and modal dialog is shown, so that tests
// can answer them without a person and without blocking. Style and answer values are the
// Windows message box's, which the library's callers pass around.
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace kv::dialogs {

enum Style : int {
    MB_OK = 0,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
    MB_ICONQUESTION = 32,
    MB_ICONINFORMATION = 64,
    MB_DEFBUTTON2 = 256,
};

enum Answer : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

class Handler
{
public:
    virtual ~Handler() = default;
    virtual int messageBox(QWidget *parent, const QString &text, const QString &caption, int style) = 0;
    virtual int execModal(QDialog *dialog) = 0;
    virtual QString selectDirectory(QWidget *parent, const QString &title) = 0;
    virtual QString openFile(QWidget *parent, const QString &title, const QString &filter) = 0;
    virtual QString saveFile(QWidget *parent, const QString &fileName, const QString &defaultExt) = 0;
    virtual bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) = 0;
};

// Shows a message box over parent (null: no parent window); returns the Windows answer code
// (IDOK for a plain box). The box is wide enough to show its whole caption in the title bar.
int messageBox(QWidget *parent, const QString &text, const QString &caption, int style);
// Shows a dialog modally and returns its result (the dialog's exec()). The dialog must not be
// null and is not taken: the caller owns it before and after.
int execModal(QDialog *dialog);
// The folder picker; returns an empty text when cancelled.
QString selectDirectory(QWidget *parent, const QString &title);
// The open dialog (filter in Qt's form, "Pictures (*.jpg *.bmp)"); empty when cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &filter);
// The save dialog, proposing fileName; a name typed without extension gets defaultExt
// (given without its dot). Returns an empty text when cancelled.
QString saveFile(QWidget *parent, const QString &fileName, const QString &defaultExt);

// The one-line input dialog: value is the start text and, when the user confirms, the typed
// text. False (value unchanged) when the user cancels.
bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value);

// Replaces the real windows (nullptr restores them). The handler is not owned and must live
// until it is replaced.
void setHandler(Handler *handler);
// The handler set with setHandler, not owned; null while the real windows are used.
Handler *handler();

} // namespace kv::dialogs
