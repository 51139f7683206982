#include "KvOwnedComponents.h"

#include <QWidget>

bool KvIsFrame(const QObject *object)
{
    return object && (object->inherits("TFrame") || object->property("kvFrame").toBool());
}

namespace {

void collectOwned(QObject *parent, QList<QObject *> &out)
{
    for (QObject *child : parent->children()) {
        // Other windows own their own components; so do child windows in an MDI area.
        if (auto *w = qobject_cast<QWidget *>(child); w && (w->isWindow() || w->inherits("QMdiSubWindow")))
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
