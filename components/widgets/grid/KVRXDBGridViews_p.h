#pragma once
// Internal to the grid: the parts its views are made of. The cell delegate draws every cell
// with the grid's cell parameters and gives pick-list columns a drop-down editor; the header
// draws each column title in the column's title font and colours; the frozen view shows the
// grid's fixed columns over its left edge (KVRXDBGridFrozen.cpp).
#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>

class TKVRXDBGrid;
class TKvDataSetModel;

// Draws the cells of a view of the grid (the grid itself or its frozen view) and creates their
// editors. The grid is not owned and outlives the delegate (the delegate is its child or its
// frozen view's).
class TKvGridDelegate : public QStyledItemDelegate
{
public:
    TKvGridDelegate(TKVRXDBGrid *grid, QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

private:
    TKVRXDBGrid *m_grid;
};

// A horizontal header that draws each title in its column's title font, title colour and
// title background (where the column has them). The model is not owned.
class TKvGridHeader : public QHeaderView
{
public:
    TKvGridHeader(TKvDataSetModel *model, QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    TKvDataSetModel *m_model;
};

// The view of the grid's fixed columns: a second table view over the grid's model and
// selection, laid over the grid's left edge, that never scrolls sideways. It takes no focus of
// its own: clicks give the focus to the grid, and keys reach the grid. Owned by the grid.
class TKvFrozenView : public QTableView
{
public:
    explicit TKvFrozenView(TKVRXDBGrid *grid);

    // Opens the editor of a fixed cell here, where the cell can be seen.
    bool EditCell(const QModelIndex &index, EditTrigger trigger, QEvent *event)
    {
        return edit(index, trigger, event);
    }
    bool Editing() const { return state() == EditingState; }

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TKVRXDBGrid *m_grid;
};
