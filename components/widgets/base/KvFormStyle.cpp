/*
 * Sets up small fixed-size dialogs and gives them an Escape-bound "Kapat" action whose handler
 * runs through kvGuarded.
 */
#include "KvFormStyle.h"

#include "KvAbort.h"

#include <QAction>
#include <QWidget>

void KvFixedDialog(QWidget *form, QSize clientSize, int fontPixels)
{
    // CustomizeWindowHint drops the default decorations, so only the listed title bar, system menu
    // and close button appear, with no minimize or maximize button.
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint);
    // The minimum and maximum size both become clientSize, so the user cannot resize the window.
    form->setFixedSize(clientSize);
    if (fontPixels > 0) {
        QFont font = form->font();
        font.setPixelSize(fontPixels);
        form->setFont(font);
    }
}

QAction *KvKapatAction(QWidget *form, const std::function<void()> &execute)
{
    auto *action = new QAction(QStringLiteral("Kapat"), form);
    action->setObjectName(QStringLiteral("Kapat"));
    action->setShortcut(QKeySequence(Qt::Key_Escape));
    // Adding the action to the window makes its Escape shortcut work while that window is active.
    form->addAction(action);
    QObject::connect(action, &QAction::triggered, form, kvGuarded(execute));
    return action;
}
