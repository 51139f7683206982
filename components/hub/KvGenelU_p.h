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

// Whether putting other columns in place of a query's select list would change the rows it
// returns: a DISTINCT, GROUP BY, HAVING, UNION, EXCEPT or INTERSECT, or an aggregate in the
// select list (one row for the whole table), each outside brackets, literals and comments.
// Counts and sums over such a query read it whole, as a derived table. Never fails. Defined in
// KvGenelKayit.cpp.
bool kvQueryIsWhole(const QString &sql);
// sql without its closing ORDER BY (the first one outside brackets, literals and comments, and
// what follows it); sql itself when it has none. A derived table takes no ORDER BY on SQL Server
// without TOP. Never fails. Defined in KvGenelKayit.cpp.
QString kvQueryWithoutOrderBy(const QString &sql);
