/*
 * Looks up, adds and rebuilds parameters; each lookup goes through FindParam, which returns the
 * first case-insensitive name match.
 */
#include "KvParams.h"

TKvParam *TKvParams::FindParam(const QString &name)
{
    for (TKvParam &p : m_items)
        if (p.Name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

TKvParam &TKvParams::ParamByName(const QString &name)
{
    if (TKvParam *p = FindParam(name))
        return *p;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TKvParam &TKvParams::Add(const QString &name)
{
    m_items.append(TKvParam(name));
    return m_items.last();
}

void TKvParams::Rebuild(const QStringList &names)
{
    QList<TKvParam> items;
    for (const QString &name : names) {
        // The old entry is copied, so a name listed twice gets two copies of its type and value.
        if (TKvParam *old = FindParam(name))
            items.append(*old);
        else
            items.append(TKvParam(name));
    }
    m_items = items;
}
