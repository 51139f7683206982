/*
 * Implements the window, focus and form helpers; the helpers wait on real window events through
 * QTest rather than assuming them.
 */
#include "KvWidgetTestSupport.h"

#include "KVFormHeader.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

KvTestWindow::KvTestWindow()
{
    // The layout, parented to the window, becomes its layout, which GridFixture fills through
    // layout().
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
    // Waits up to 2000 ms and returns false if focus never arrives.
    return QTest::qWaitFor([widget] { return widget->hasFocus(); }, 2000);
}

QWidget *kvFormWithHeader(const QString &name, const QString &title)
{
    auto *form = new QWidget;
    form->setObjectName(name);
    auto *header = new TKVFormHeader(form);
    header->setObjectName("KVFormHeader1");
    header->SetTitle(title);
    return form;
}
