#include "KvWidgetTestSupport.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

KvTestWindow::KvTestWindow()
{
    new QVBoxLayout(this);
    resize(320, 200);
}

bool KvTestWindow::showActive()
{
    show();
    activateWindow();
    return QTest::qWaitForWindowActive(this);
}

bool kvFocus(QWidget *widget)
{
    widget->setFocus(Qt::TabFocusReason);
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000);
}
