// The data grid's fixed columns and column titles. The fixed columns are a second table view
// over the grid's model and selection, laid over the grid's left edge: it shows only the first
// FixedCols columns (in the grid's column order and widths), scrolls up and down with the grid
// and never sideways, and the grid keeps every other cell out from under it.
#include "KVRXDBGrid.h"

#include "KVRXDBGridViews_p.h"
#include "KvDataSetModel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

// ---- column titles --------------------------------------------------------------------------------

TKvGridHeader::TKvGridHeader(TKvDataSetModel *model, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_model(model)
{
    // As a table view's own header.
    setSectionsClickable(true);
    setHighlightSections(true);
}

// The column's title font is applied only when it sets at least one attribute, and it is resolved
// against the header's own font so that unset attributes are inherited; save/restore keeps the
// font from carrying over into the next section painted.
void TKvGridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QFont title = m_model->ShownColumn(logicalIndex).TitleFont;
    painter->save();
    if (title.resolveMask())
        painter->setFont(title.resolve(font()));
    QHeaderView::paintSection(painter, rect, logicalIndex);
    painter->restore();
}

void TKvGridHeader::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const TKvGridColumn column = m_model->ShownColumn(logicalIndex);
    // Both Button and Window get the title colour, so the section shows it whichever of the two
    // roles the style fills the title background with.
    if (column.TitleColor.isValid()) {
        option->palette.setColor(QPalette::Button, column.TitleColor);
        option->palette.setColor(QPalette::Window, column.TitleColor);
    }
    if (column.TitleFontColor.isValid())
        option->palette.setColor(QPalette::ButtonText, column.TitleFontColor);
    // The metrics are taken from the column's title font, so text measured for the section matches
    // the font that paintSection draws with.
    if (column.TitleFont.resolveMask())
        option->fontMetrics = QFontMetrics(column.TitleFont.resolve(font()));
}

// The size only grows, to fit the title in its own font. For example, a title font 20 pixels high
// makes the section at least 26 high, and a title 90 pixels wide makes it at least 106 wide.
QSize TKvGridHeader::sectionSizeFromContents(int logicalIndex) const
{
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    const QFont title = m_model->ShownColumn(logicalIndex).TitleFont;
    if (title.resolveMask()) {
        const QFontMetrics metrics(title.resolve(font()));
        const QString text = m_model->headerData(logicalIndex, Qt::Horizontal).toString();
        size.setHeight(qMax(size.height(), metrics.height() + 6));
        size.setWidth(qMax(size.width(), metrics.horizontalAdvance(text) + 16));
    }
    return size;
}

// ---- the frozen view ----------------------------------------------------------------------------

TKvFrozenView::TKvFrozenView(TKVRXDBGrid *grid) : QTableView(grid), m_grid(grid)
{
    setObjectName(QStringLiteral("FrozenView"));
    // The view shares the grid's model and selection model, so a row selected in either view is
    // selected in both.
    setModel(grid->model());
    setHorizontalHeader(new TKvGridHeader(grid->Model(), this));
    setSelectionModel(grid->selectionModel());
    // The grid's delegate is used, so fixed cells paint and edit as the grid's own cells do.
    setItemDelegate(new TKvGridDelegate(grid, this));
    // The grid keeps the focus: a click here, or an editor closing here, focuses the grid.
    setFocusProxy(grid);
    setFocusPolicy(Qt::ClickFocus);
    setFrameShape(QFrame::NoFrame);
    // There are no scroll bars of its own: vertical scrolling is tied to the grid's bar in
    // SetFixedCols, and the view never scrolls sideways.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    // Titles cannot be dragged here; the column order is copied from the grid by
    // syncFrozenColumns.
    horizontalHeader()->setSectionsMovable(false);
    setEditTriggers(grid->editTriggers());
    setSelectionBehavior(grid->selectionBehavior());
    setSelectionMode(grid->selectionMode());
    setVerticalScrollMode(grid->verticalScrollMode());
    // The grid's viewport is put under this view, so the view paints over the grid's leftmost
    // cells.
    grid->viewport()->stackUnder(this);
    // The view stays hidden until syncFrozenColumns finds at least one column to fix.
    hide();
}

// A double-click on a BLOB cell opens the grid's panel here, just as it does in the grid.
void TKvFrozenView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_grid->blobDoubleClick()) {
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// ---- the grid's side -------------------------------------------------------------------------------

QTableView *TKVRXDBGrid::FrozenView() const { return m_frozen; }

// Negative values count as 0. The view and its connections are made once, on the first positive
// value; setting 0 later keeps the view, and syncFrozenColumns hides it.
void TKVRXDBGrid::SetFixedCols(int value)
{
    m_fixedCols = qMax(0, value);
    if (m_fixedCols > 0 && !m_frozen) {
        m_frozen = new TKvFrozenView(this);
        QHeaderView *fixedHeader = m_frozen->horizontalHeader();
        connect(m_model, &QAbstractItemModel::modelReset, this, &TKVRXDBGrid::syncFrozenColumns);
        connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TKVRXDBGrid::syncFrozenColumns);
        connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &TKVRXDBGrid::syncFrozenColumns);
        connect(horizontalHeader(), &QHeaderView::sectionCountChanged, this, &TKVRXDBGrid::syncFrozenColumns);
        // A width dragged in the frozen view's titles is the grid's width of that column.
        connect(fixedHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
            // While syncFrozenColumns copies widths into these titles, the flag stops those
            // changes from being written back to the grid.
            if (!m_syncingFrozen)
                horizontalHeader()->resizeSection(logical, size);
        });
        // A click on a fixed title is re-emitted as the grid's own title click, so whatever the
        // grid does on that signal also happens here.
        connect(fixedHeader, &QHeaderView::sectionClicked, horizontalHeader(), &QHeaderView::sectionClicked);
        connect(verticalHeader(), &QHeaderView::sectionResized, this,
                [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
        // The two vertical bars follow each other. QAbstractSlider emits valueChanged only when
        // the value changes, so the pair settles after one round.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
        connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    }
    syncFrozenColumns();
}

// The count is capped by the model's column count. For example, FixedCols 5 with 3 columns gives
// 3.
int TKVRXDBGrid::frozenCount() const
{
    if (!m_frozen || m_fixedCols <= 0)
        return 0;
    return qMin(m_fixedCols, m_model->columnCount());
}

// The test uses the visual position, so a column dragged into the first FixedCols places becomes
// fixed.
bool TKVRXDBGrid::isFrozenColumn(int column) const
{
    const int visual = horizontalHeader()->visualIndex(column);
    return visual >= 0 && visual < frozenCount();
}

// A hidden section still takes one of the fixed places but adds no width. For example, FixedCols 2
// with the second column hidden gives the first column's width alone.
int TKVRXDBGrid::frozenWidth() const
{
    const int count = frozenCount();
    int width = 0;
    for (int visual = 0; visual < count; ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (!horizontalHeader()->isSectionHidden(logical))
            width += horizontalHeader()->sectionSize(logical);
    }
    return width;
}

// The flag prevents re-entry, since the resizes and moves made below emit the very signals that
// call this method.
void TKVRXDBGrid::syncFrozenColumns()
{
    if (!m_frozen || m_syncingFrozen)
        return;
    m_syncingFrozen = true;
    const int count = frozenCount();
    QHeaderView *grid = horizontalHeader();
    QHeaderView *fixed = m_frozen->horizontalHeader();
    fixed->setSectionsClickable(grid->sectionsClickable());
    // The fixed titles are put into the grid's visual order. At each position, the grid's column
    // there is moved into place; earlier positions already match, so a move only shifts later
    // ones.
    for (int visual = 0; visual < grid->count() && visual < fixed->count(); ++visual) {
        const int at = fixed->visualIndex(grid->logicalIndex(visual));
        if (at >= 0 && at != visual)
            fixed->moveSection(at, visual);
    }
    // Every column outside the first count places, or hidden in the grid, is hidden here; each
    // shown column copies the grid's width.
    for (int logical = 0; logical < fixed->count(); ++logical) {
        const int visual = grid->visualIndex(logical);
        const bool shown = visual >= 0 && visual < count && !grid->isSectionHidden(logical);
        m_frozen->setColumnHidden(logical, !shown);
        if (shown)
            m_frozen->setColumnWidth(logical, grid->sectionSize(logical));
    }
    // Only the default row height is copied here; rows resized one by one follow through the
    // vertical header's sectionResized connection.
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->setVisible(count > 0);
    // Sideways the grid scrolls by pixels, so that no column is half under the fixed ones.
    setHorizontalScrollMode(count > 0 ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    // The flag is cleared before the geometry update, which makes no header changes of its own.
    m_syncingFrozen = false;
    updateFrozenGeometry();
}

void TKVRXDBGrid::updateFrozenGeometry()
{
    if (!m_frozen || m_frozen->isHidden())
        return;
    QHeaderView *titles = horizontalHeader();
    QHeaderView *fixedTitles = m_frozen->horizontalHeader();
    // The fixed titles are shown, and given the same height, only when the grid's titles are
    // shown, so the rows of the two views line up.
    fixedTitles->setVisible(!titles->isHidden());
    fixedTitles->setFixedHeight(titles->isHidden() ? 0 : titles->height());
    const QRect cells = viewport()->geometry();
    // The view starts at the grid's titles and so also covers the titles of the fixed columns.
    const int top = titles->isHidden() ? cells.top() : titles->geometry().top();
    // The width is capped at the viewport's width, so the overlay never extends past the cells.
    m_frozen->setGeometry(cells.left(), top, qMin(frozenWidth(), cells.width()), cells.bottom() - top + 1);
    // The scroll position is applied again after the move, so the rows stay aligned with the
    // grid's.
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void TKVRXDBGrid::updateGeometries()
{
    // QTableView calls this on resizes and header changes; the overlay follows each time.
    QTableView::updateGeometries();
    updateFrozenGeometry();
}

bool TKVRXDBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A fixed cell is edited where it can be seen.
    if (m_frozen && !m_frozen->isHidden() && index.isValid() && isFrozenColumn(index.column()))
        return m_frozen->EditCell(index, trigger, event);
    return QTableView::edit(index, trigger, event);
}

void TKVRXDBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int covered = frozenWidth();
    if (covered == 0 || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar *bar = horizontalScrollBar();
    const int sideways = bar->value();
    QTableView::scrollTo(index, hint);
    // A fixed column is always in sight, so the sideways scroll position saved before the base
    // scroll is put back.
    if (isFrozenColumn(index.column())) { // always in sight: only the rows scroll
        bar->setValue(sideways);
        return;
    }
    const int left = columnViewportPosition(index.column());
    // When the cell's left edge lies under the fixed columns, the view scrolls back by the
    // overlap. For example, with covered 120 and left 80, the bar drops by 40 and the cell starts
    // at 120; per-pixel scrolling makes this exact.
    if (left < covered)
        bar->setValue(bar->value() - (covered - left));
}

void TKVRXDBGrid::updateCells()
{
    // Both viewports are repainted, since fixed cells are drawn by the overlay.
    viewport()->update();
    if (m_frozen)
        m_frozen->viewport()->update();
}
