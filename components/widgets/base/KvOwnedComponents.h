#pragma once
// The components of a window as the platform's Components list gives them.
#include <QList>
#include <QObject>

// The components a window owns, in component order: every descendant object, except those
// inside another window or inside a frame (a frame owns its own components). Menus (the menu
// bar's, popup menus the window or its controls own) and their items count as the window's
// components, though Qt makes each menu a window of its own.
// The list does not own them: each stays the child of its parent. Empty for a null owner.
QList<QObject *> KvOwnedComponents(QObject *owner);
// The first of those components with exactly that name: the platform's FindComponent, which
// never looks into another window (an MDI child) or a frame. Owned by its parent; null when
// there is none or owner is null.
QObject *KvFindOwnedComponent(QObject *owner, const QString &name);
// Whether an object is a frame: its class (or a base) is named "TFrame", or it carries the
// property "kvFrame" set to true.
bool KvIsFrame(const QObject *object);
