#pragma once
// KvFilterSource: a component that contributes a condition fragment to its window's query.
// The filter edits and the data grid implement it; the general component's filter collection
// and clearing walk a window's components through this interface alone.
#include <QObject>
#include <QString>

class KvFilterSource
{
public:
    virtual ~KvFilterSource() = default;

    // The condition fragment (" AND ...") the component asks for in the filter group; '' when
    // it asks for nothing.
    virtual QString FilterFragment(const QString &FiltreGrubu) const = 0;
    // Empties what the user entered; components that hold no typed filter do nothing.
    virtual void ClearFilter() = 0;
};

#define KvFilterSource_iid "tr.korvantu.KvFilterSource"
Q_DECLARE_INTERFACE(KvFilterSource, KvFilterSource_iid)
