// kelpin1: the suite's installer and updater.
#include "AnaFormU.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The windows are laid out for Tahoma; where it is missing a condensed face keeps the texts
    // within their places.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
    // The main window lives until the message loop has ended, so code that is still waiting
    // in a nested loop when the window closes never runs into a freed window.
    TAnaFormF mainWindow;
    mainWindow.show();
    return app.exec();
}
