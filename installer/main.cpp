// kelpin1: the suite's installer and updater.
#include "AnaFormU.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The main window lives until the message loop has ended, so code that is still waiting
    // in a nested loop when the window closes never runs into a freed window.
    TAnaFormF mainWindow;
    mainWindow.show();
    return app.exec();
}
