#pragma once
// The parameters of a data set, in the order of their first appearance in the SQL text.
#include "KvErrors.h"
#include "KvParam.h"

#include <QList>
#include <QString>
#include <QStringList>

class TKvParams
{
public:
    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    // The parameter at index (0 .. Count() - 1; the index is not checked), owned by the list.
    // References and pointers to parameters stay valid until the list changes (Add, Clear,
    // Rebuild).
    TKvParam &operator[](int index) { return m_items[index]; }
    const TKvParam &operator[](int index) const { return m_items[index]; }
    TKvParam &Items(int index) { return m_items[index]; }
    // The parameter of that name, compared without regard to case; owned by the list; null
    // when there is none.
    TKvParam *FindParam(const QString &name);
    // As FindParam; raises EDatabaseError "Parameter 'NAME' not found" when missing.
    TKvParam &ParamByName(const QString &name);
    TKvParam &Add(const QString &name);
    void Clear() { m_items.clear(); }
    // Re-creates the list from names, keeping type and value of names that stay.
    void Rebuild(const QStringList &names);

private:
    QList<TKvParam> m_items;
};
