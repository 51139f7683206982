#pragma once
// The grid's detail grids: an owned list of further grids that belong to it, such as the
// sub-total grids that the exports append below the grid's own rows.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class TKVRXDBGrid;

enum TKVDBGridDGType : quint8 { dgtDetail = 0, dgtSubTotal = 1 };

class TDetailGrid : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("KVRXDBGrid.h")
    Q_PROPERTY(TKVRXDBGrid *Grid READ Grid WRITE SetGrid)
    Q_PROPERTY(int GridType READ gridTypeValue WRITE setGridTypeValue)
public:
    explicit TDetailGrid(QObject *collection = nullptr) : QObject(collection) {}

    // The detail grid; null once that grid was destroyed.
    TKVRXDBGrid *Grid() const;
    void SetGrid(TKVRXDBGrid *grid);
    TKVDBGridDGType GridType() const { return m_gridType; }
    void SetGridType(TKVDBGridDGType type) { m_gridType = type; }
    int Index() const { return m_index; }
    QString GetDisplayName() const { return QStringLiteral("Item %1").arg(m_index); }

private:
    int gridTypeValue() const { return m_gridType; }
    void setGridTypeValue(int type) { m_gridType = type == dgtSubTotal ? dgtSubTotal : dgtDetail; }

    friend class TDetailGrids;
    QPointer<QObject> m_grid;
    TKVDBGridDGType m_gridType = dgtDetail;
    int m_index = 0;
};

// The grid's collection of detail grids; it owns its items.
class TDetailGrids : public QObject
{
    Q_OBJECT
public:
    explicit TDetailGrids(TKVRXDBGrid *owner);

    int Count() const { return int(m_items.size()); }
    TDetailGrid *Items(int index) const { return m_items.value(index); }
    TDetailGrid *Add();
    void Delete(int index);
    void Clear();
    // The grids of the items of one type that still exist, in item order.
    QList<TKVRXDBGrid *> Grids(TKVDBGridDGType type) const;

private:
    void renumber();
    QList<TDetailGrid *> m_items;
};
