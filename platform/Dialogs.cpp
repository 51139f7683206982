/*
 * Routes every dialog through one Handler. The public functions forward to active(), which returns
 * the handler set with setHandler or, when none is set, a RealHandler that shows real Qt windows.
 * RealHandler turns Windows-style style bits into a QMessageBox and maps the clicked button back
 * to a Windows answer code. Its file and input methods give empty text or false on cancel. The
 * installed pointer is a single function-local static shared by all callers and never owned here.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace kv::dialogs {

namespace {

// Room a title bar takes beside its text: the window's icon, its buttons and their margins.
constexpr int kTitleBarExtras = 160;

// A window manager cuts a title that is wider than its window: the box is made wide enough for
// its caption, in a bold face as title bars mostly use (within the screen's width).
void fitCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // With a layout that is no grid, the box keeps its default width.
    if (!grid)
        return;
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    // Example: a title 300 px wide asks for 460 px, which a 1000 px-wide available screen caps at
    // 900.
    int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarExtras;
    if (const QScreen *screen = box.screen())
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    // A new row spanning every column sets a minimum width without moving the existing items.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

class RealHandler : public Handler
{
public:
    int messageBox(QWidget *parent, const QString &text, const QString &caption, int style) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        // A message (a file name, a server's error) is shown as given, never read as markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        // Icon and buttons sit in separate bit ranges. For example, 292 (MB_YESNO |
        // MB_ICONQUESTION | MB_DEFBUTTON2) gives icon 32, which is Question, and buttons 4, which
        // is Yes/No with No as default.
        const int icon = style & 0xF0;
        box.setIcon(icon == MB_ICONQUESTION      ? QMessageBox::Question
                    : icon == MB_ICONINFORMATION ? QMessageBox::Information
                                                 : QMessageBox::NoIcon);
        // Any button value other than 3 or 4, MB_OK included, gives a single OK button.
        const int buttons = style & 0x0F;
        QList<QPair<QAbstractButton *, int>> answers;
        auto add = [&](QMessageBox::StandardButton b, int answer) {
            // Buttons are stored in the order added, so index 1 is the second button that
            // MB_DEFBUTTON2 names.
            answers.append({box.addButton(b), answer});
        };
        if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) {
            add(QMessageBox::Yes, IDYES);
            add(QMessageBox::No, IDNO);
            if (buttons == MB_YESNOCANCEL)
                add(QMessageBox::Cancel, IDCANCEL);
        } else {
            add(QMessageBox::Ok, IDOK);
        }
        const int defaultIndex = (style & MB_DEFBUTTON2) ? 1 : 0;
        // With only OK, index 1 is out of range and no default button is set.
        if (defaultIndex < answers.size())
            box.setDefaultButton(qobject_cast<QPushButton *>(answers[defaultIndex].first));
        fitCaption(box);
        box.exec();
        for (const auto &a : answers)
            if (box.clickedButton() == a.first)
                return a.second;
        // Reached when no listed button was clicked, as when the box is closed another way: IDNO
        // for Yes/No, IDCANCEL for anything else.
        return buttons == MB_YESNO ? IDNO : IDCANCEL;
    }

    int execModal(QDialog *dialog) override { return dialog->exec(); }

    QString selectDirectory(QWidget *parent, const QString &title) override
    {
        return QFileDialog::getExistingDirectory(parent, title);
    }

    QString openFile(QWidget *parent, const QString &title, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, title, QString(), filter);
    }

    QString saveFile(QWidget *parent, const QString &fileName, const QString &defaultExt) override
    {
        // A dialog object is used instead of the static helper so that a default suffix can be
        // set: "report" typed with defaultExt "txt" comes back as "report.txt".
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultExt);
        dialog.selectFile(fileName);
        // The emptiness test guards constFirst.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        return dialog.selectedFiles().constFirst();
    }

    bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(caption);
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setLabelText(prompt);
        dialog.setTextValue(value);
        for (QLabel *label : dialog.findChildren<QLabel *>())
            label->setTextFormat(Qt::PlainText); // the prompt as given
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // value changes only on acceptance, so a cancelled dialog leaves the caller's text as it
        // was.
        value = dialog.textValue();
        return true;
    }
};

// Returns a reference to the static pointer so that setHandler can assign through it; it starts
// null.
Handler *&current()
{
    static Handler *h = nullptr;
    return h;
}

Handler &active()
{
    // Built on the first call and kept until exit; used whenever no handler is installed.
    static RealHandler real;
    return current() ? *current() : real;
}

} // namespace

int messageBox(QWidget *parent, const QString &text, const QString &caption, int style)
{
    return active().messageBox(parent, text, caption, style);
}

int execModal(QDialog *dialog) { return active().execModal(dialog); }

QString selectDirectory(QWidget *parent, const QString &title) { return active().selectDirectory(parent, title); }

QString openFile(QWidget *parent, const QString &title, const QString &filter)
{
    return active().openFile(parent, title, filter);
}

QString saveFile(QWidget *parent, const QString &fileName, const QString &defaultExt)
{
    return active().saveFile(parent, fileName, defaultExt);
}

bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value)
{
    return active().inputQuery(parent, caption, prompt, value);
}

void setHandler(Handler *handler) { current() = handler; }
Handler *handler() { return current(); }

} // namespace kv::dialogs
