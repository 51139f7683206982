#pragma once
// The platform's published control properties that a Qt widget has no property for, for the
// controls that declare them as Q_PROPERTYs (READ and WRITE through these functions):
// - ShowHint: whether the control shows its hint (its tool tip). While ParentShowHint is on
//   it follows the parent (the parent's "ShowHint" property; a parent without one shows its
//   hints); setting ShowHint turns ParentShowHint off, as on the platform.
// - ParentShowHint: on by default.
// - ParentFont: whether the control wears its parent's font; setting a font of its own turns
//   it off, and turning it on gives the parent's font back.
// The state is kept on the control itself; none of these take ownership of it.
class QWidget;

bool KvShowHint(const QWidget *control);
void KvSetShowHint(QWidget *control, bool show);
bool KvParentShowHint(const QWidget *control);
void KvSetParentShowHint(QWidget *control, bool fromParent);
bool KvParentFont(const QWidget *control);
void KvSetParentFont(QWidget *control, bool fromParent);
