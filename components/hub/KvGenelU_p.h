#pragma once
// Helpers shared by the general component's own sources (KvGenel*.cpp); no part of its
// interface, included by nothing else.
#include "KvGenelU.h"
#include "KvTranslate.h"

// Screen cursor 1 is the wait cursor while a long operation runs, 0 the default one. Only
// switches in a widget application; defined in KvGenelSQL.cpp.
void kvSetScreenCursor(int cursor);

// The component's _() as the translation hook of the stateless groups (KvWords.h, ...). The
// hook holds genel (not owned): use it only while genel lives.
inline kv::Translate kvTranslatorOf(TKvGenelCmp *genel)
{
    return [genel](const QString &text) { return genel->_(text); };
}

// Removes every wait panel of Form itself (whatever the count of nested operations), enables
// Form and the actions of ActionList and refreshes Form's look under an active skin manager;
// the end of FFormFiltreBitir and of KvAbort. Never raises. Defined in KvGenelBekleme.cpp.
void kvEndWait(TKvGenelCmp *genel, QObject *Form, QObject *ActionList);
