// The data grid's detail grids.
#include "KVRXDBGrid.h"

// qobject_cast gives null both when the QPointer was cleared because the grid was destroyed and
// when the held object is not a TKVRXDBGrid.
TKVRXDBGrid *TDetailGrid::Grid() const { return qobject_cast<TKVRXDBGrid *>(m_grid.data()); }

void TDetailGrid::SetGrid(TKVRXDBGrid *grid) { m_grid = grid; }

TDetailGrids::TDetailGrids(TKVRXDBGrid *owner) : QObject(owner) {}

TDetailGrid *TDetailGrids::Add()
{
    auto *item = new TDetailGrid(this);
    m_items << item;
    renumber();
    return item;
}

void TDetailGrids::Delete(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    // takeAt removes the item before it is deleted, and renumber then closes the gap: deleting
    // index 1 of three items turns the old index 2 into 1.
    delete m_items.takeAt(index);
    renumber();
}

void TDetailGrids::Clear()
{
    qDeleteAll(m_items);
    m_items.clear();
}

QList<TKVRXDBGrid *> TDetailGrids::Grids(TKVDBGridDGType type) const
{
    QList<TKVRXDBGrid *> grids;
    for (TDetailGrid *item : m_items)
        if (item->GridType() == type && item->Grid())
            grids << item->Grid();
    return grids;
}

void TDetailGrids::renumber()
{
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->m_index = i;
}
