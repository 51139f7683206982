#pragma once
// KvFilterSource: a component that contributes a condition fragment to its window's query.
// The filter edits and the data grid implement it; the general component's filter collection
// and clearing walk a window's components through this interface alone.
#include <QObject>
#include <QString>

class KvFilterSource
{
public:
    KvFilterSource() : m_creationOrder(nextCreationOrder()) {}
    virtual ~KvFilterSource() = default;
    KvFilterSource(const KvFilterSource &) = delete;
    KvFilterSource &operator=(const KvFilterSource &) = delete;

    // The place of the component among all filter sources in the order they were made: the
    // order of the platform's Components list, which the filter collection follows.
    quint64 CreationOrder() const { return m_creationOrder; }

    // The condition fragment (" AND ...") the component asks for in the filter group; '' when
    // it asks for nothing.
    virtual QString FilterFragment(const QString &FiltreGrubu) const = 0;
    // Empties what the user entered; components that hold no typed filter do nothing.
    virtual void ClearFilter() = 0;

private:
    // User-interface thread only, as every component.
    static quint64 nextCreationOrder()
    {
        static quint64 last = 0;
        return ++last;
    }
    quint64 m_creationOrder;
};

#define KvFilterSource_iid "tr.korvantu.KvFilterSource"
Q_DECLARE_INTERFACE(KvFilterSource, KvFilterSource_iid)
