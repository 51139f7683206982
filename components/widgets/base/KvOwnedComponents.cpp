#include "KvOwnedComponents.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

bool KvIsFrame(const QObject *object)
{
    return object && (object->inherits("TFrame") || object->property("kvFrame").toBool());
}

namespace {

void collectOwned(QObject *parent, QList<QObject *> &out)
{
    auto *menu = qobject_cast<QMenu *>(parent);
    for (QObject *child : parent->children()) {
        // Other windows own their own components; so do child windows in an MDI area. A menu
        // is a window to Qt but a component of the window that owns it, its items with it.
        if (auto *w = qobject_cast<QWidget *>(child);
            w && !qobject_cast<QMenu *>(w) && (w->isWindow() || w->inherits("QMdiSubWindow")))
            continue;
        // The action Qt makes for a menu to stand in its parent menu is the menu itself.
        if (menu && child == menu->menuAction())
            continue;
        // Qt's own inner parts (viewports, tab bars, page stacks) are not components, but
        // what they hold (the pages of a tab widget) is.
        if (!child->objectName().startsWith(QLatin1String("qt_")))
            out.append(child);
        if (!KvIsFrame(child))
            collectOwned(child, out);
    }
}

} // namespace

QList<QObject *> KvOwnedComponents(QObject *owner)
{
    QList<QObject *> out;
    if (owner)
        collectOwned(owner, out);
    return out;
}

QObject *KvFindOwnedComponent(QObject *owner, const QString &name)
{
    for (QObject *component : KvOwnedComponents(owner))
        if (component->objectName() == name)
            return component;
    return nullptr;
}
