// kelpin1: the suite's installer and updater.
#include "ProgramStart.h"

#include <QApplication>
#include <QFont>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The windows are laid out for Tahoma; where it is missing a condensed face keeps the texts
    // within their places.
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
    return RunKelpin1();
}
