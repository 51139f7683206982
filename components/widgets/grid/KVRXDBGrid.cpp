// The data grid: construction, data set binding, cell drawing and the blink timer. Keys and
// the multi-select filter are in KVRXDBGridKeys.cpp, the editors' placing in
// KVRXDBGridPlace.cpp, the layout files in KVRXDBGridLayout.cpp, the tab-order file in
// KVRXDBGridTabOrder.cpp, the exports in KVRXDBGridExport.cpp and the detail grids in
// KVRXDBGridDetail.cpp.
#include "KVRXDBGrid.h"

#include "KVRXDBGridEditors.h"
#include "KVRXDBGridViews_p.h"
#include "KvDataSetModel_p.h"
#include "KvAbort.h"
#include "KvDataSet.h"
#include "KvGenelServices.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

// ---- cells ----------------------------------------------------------------------------------------

namespace {

// A column whose cells are edited with a drop-down of its pick list: one with texts in its pick
// list and the automatic button style (the ellipsis and no-button styles edit plain text).
bool hasPickList(const TKvGridColumn &column) { return !column.PickList.isEmpty() && column.ButtonStyle == 0; }

} // namespace

TKvGridDelegate::TKvGridDelegate(TKVRXDBGrid *grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}

void TKvGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    QFont font = opt.font;
    QColor fontColor = opt.palette.color(QPalette::Text);
    QColor background;
    // Painting shows no messages: a failing cell handler leaves the cell in the plain colours.
    try {
        m_grid->GetCellParams(index.row(), index.column(), opt.state & QStyle::State_Selected, font, fontColor,
                              background);
    } catch (const std::exception &) {
        font = opt.font;
        fontColor = opt.palette.color(QPalette::Text);
        background = opt.palette.color(QPalette::Base);
    }
    painter->fillRect(opt.rect, background);
    opt.state &= ~QStyle::State_Selected;
    opt.font = font;
    opt.palette.setColor(QPalette::Text, fontColor);
    opt.backgroundBrush = Qt::NoBrush;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

QWidget *TKvGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    QWidget *editor = nullptr;
    const TKvGridColumn column = m_grid->Model()->ShownColumn(index.column());
    if (hasPickList(column)) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("PickList"));
        combo->setEditable(true); // the list offers texts; any other text may still be typed
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setFrame(false);
        combo->addItems(column.PickList);
        editor = combo;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    if (editor)
        editor->installEventFilter(m_grid);
    return editor;
}

void TKvGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->objectName() == QLatin1String("PickList")) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TKvGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor); combo && combo->objectName() == QLatin1String("PickList")) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

// ---- the data set's close handlers ----------------------------------------------------------------

// Runs the BeforeClose part of every loaded grid of one data set in front of the handler the
// application gave the data set. It is a child of the data set and the data set's handler
// reaches it through a guarded pointer, so grids may go in any order, and a data set that
// outlives its grids gets its own handler back.
class TKvGridCloseHook : public QObject
{
public:
    // The hook of dataSet (made when it has none) with grid added; dataSet owns it.
    static TKvGridCloseHook *Attach(TKvDataSet *dataSet, TKVRXDBGrid *grid)
    {
        TKvGridCloseHook *hook = nullptr;
        for (QObject *child : dataSet->children())
            if ((hook = dynamic_cast<TKvGridCloseHook *>(child)))
                break;
        if (!hook)
            hook = new TKvGridCloseHook(dataSet);
        if (!dataSet->BeforeClose.target<Call>()) {
            // The application's handler, also one it set after an earlier grid was loaded.
            hook->m_user = dataSet->BeforeClose;
            dataSet->BeforeClose = Call{hook};
        }
        if (!hook->m_grids.contains(grid))
            hook->m_grids << grid;
        return hook;
    }

    // Takes grid out; the last grid to go gives the data set its own handler back.
    void Detach(TKVRXDBGrid *grid)
    {
        m_grids.removeAll(grid);
        m_grids.removeAll(nullptr);
        if (!m_grids.isEmpty())
            return;
        if (m_running) // the handler is running now: it is given back once it returned
            QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        else
            finish();
    }

private:
    // The data set's BeforeClose while grids are attached.
    struct Call {
        QPointer<TKvGridCloseHook> hook;
        void operator()(TKvDataSet *dataSet) const
        {
            if (hook)
                hook->run(dataSet);
        }
    };

    explicit TKvGridCloseHook(TKvDataSet *dataSet) : QObject(dataSet) {}

    void run(TKvDataSet *dataSet)
    {
        const QPointer<TKvGridCloseHook> self(this);
        const TKvDataSet::TDataSetNotifyEvent user = m_user;
        const QList<QPointer<TKVRXDBGrid>> grids = m_grids;
        m_running = true;
        // Also when a filter or the application's handler raises (the close then stops).
        const auto done = qScopeGuard([&] {
            if (self)
                m_running = false;
        });
        for (const QPointer<TKVRXDBGrid> &grid : grids)
            if (grid)
                grid->buildMultiSelectFilter(dataSet);
        if (user)
            user(dataSet);
    }

    void finish()
    {
        if (!m_grids.isEmpty()) // a grid came back meanwhile
            return;
        auto *dataSet = static_cast<TKvDataSet *>(parent());
        if (dataSet->BeforeClose.target<Call>())
            dataSet->BeforeClose = m_user;
        delete this;
    }

    QList<QPointer<TKVRXDBGrid>> m_grids;
    TKvDataSet::TDataSetNotifyEvent m_user;
    bool m_running = false;
};

TKVRXDBGrid::TKVRXDBGrid(QWidget *parent)
    : QTableView(parent), m_model(new TKvDataSetModel(this)), m_altRowColor(234, 244, 255)
{
    setModel(m_model);
    setHorizontalHeader(new TKvGridHeader(m_model, this));
    setItemDelegate(new TKvGridDelegate(this, this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_model->CanEdit = [this](int, int column) { return ColumnEditable(column); };
    m_model->Guard = [](const std::function<void()> &fn) { kvGuard(fn); };
    connect(m_model, &TKvDataSetModel::CurrentRecordChanged, this, &TKVRXDBGrid::followDataSet);
    // The selection is kept by bookmark: rows that come and go move it along (the selection
    // model does that), and a reset gives back the records that are still there.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_model->ChangingRows())
            rememberSelection();
    });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TKVRXDBGrid::rememberSelection);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TKVRXDBGrid::rememberSelection);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TKVRXDBGrid::restoreSelection);
    keepColumnWidths();
    createEditors();
}

TKVRXDBGrid::~TKVRXDBGrid()
{
    closeFindDialog();
    if (m_closeHook)
        m_closeHook->Detach(this);
    if (m_blinkTimer)
        m_blinkTimer->stop();
}

void TKVRXDBGrid::createEditors()
{
    m_dateEditor = new TKvDGDateEdit(this, this);
    m_timeEditor = new TKvDGTimeEdit(this, this);
    m_checkEditor = new TKvDGCheckBox(this, this);
    m_comboEditor = new TKvDGComboBox(this, this);
    m_detailGrids = new TDetailGrids(this);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TKVRXDBGrid::PlaceEditors);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TKVRXDBGrid::PlaceEditors);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &TKVRXDBGrid::PlaceEditors);
    for (TKvDGEditor *e : editors()) {
        e->EditorWidget()->hide();
        e->EditorWidget()->move(-1000, e->EditorWidget()->y());
    }
}

void TKVRXDBGrid::Loaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (TKvDataSet *ds = DataSource())
        m_closeHook = TKvGridCloseHook::Attach(ds, this);
    m_userGetCellParams = OnGetCellParams;
    OnGetCellParams = [this](TKVRXDBGrid *, TKvField *field, QFont &font, QColor &fontColor, QColor &background,
                             bool highlight) {
        TKvDataSet *ds = DataSource();
        const int recNo = ds && ds->DisplayRecord() >= 0 ? ds->DisplayRecord() + 1 : (ds ? ds->RecNo() : 0);
        if (!m_userGetCellParams && ds && recNo % 2 == 1
            && (background == QColor(Qt::white) || background == palette().color(QPalette::Base)))
            background = m_altRowColor;
        if (highlight) {
            background = palette().color(QPalette::Highlight);
            fontColor = palette().color(QPalette::HighlightedText);
        }
        if (m_userGetCellParams)
            m_userGetCellParams(this, field, font, fontColor, background, highlight);
    };
}

TKvDataSet *TKVRXDBGrid::DataSource() const { return m_model->DataSet(); }

void TKVRXDBGrid::SetDataSource(TKvDataSet *dataSet)
{
    // A loaded grid builds its filter on the data set it shows.
    if (m_loaded && (!m_closeHook || m_closeHook->parent() != dataSet)) {
        if (m_closeHook)
            m_closeHook->Detach(this);
        m_closeHook = dataSet ? TKvGridCloseHook::Attach(dataSet, this) : nullptr;
    }
    m_model->SetDataSet(dataSet);
    for (TKvDGEditor *e : editors()) {
        if (auto *d = dynamic_cast<TsDBDateEdit *>(e))
            d->SetDataSource(dataSet);
        else if (auto *t = dynamic_cast<TKvDBTimeEdit *>(e))
            t->SetDataSource(dataSet);
        else if (auto *c = dynamic_cast<TKvDGCheckBox *>(e))
            c->SetDataSource(dataSet);
        else if (auto *b = dynamic_cast<TKvDGComboBox *>(e))
            b->SetDataSource(dataSet);
    }
}

void TKVRXDBGrid::SetOptions(TKvGridOptions options)
{
    m_options = options;
    if (options & dgMultiSelect) {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::MultiSelection);
    } else {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::SingleSelection);
        clearSelection();
    }
    if (m_frozen) {
        m_frozen->setSelectionBehavior(selectionBehavior());
        m_frozen->setSelectionMode(selectionMode());
    }
}

void TKVRXDBGrid::SetHideScroll(bool value)
{
    m_hideScroll = value;
    const Qt::ScrollBarPolicy policy = value ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
}

void TKVRXDBGrid::SetGenelCmp(KvGenelServices *genelCmp)
{
    m_genelCmp = genelCmp;
    LoadTabOrder();
}

bool TKVRXDBGrid::gridEditable() const { return !m_readOnly && (m_options & dgEditing); }

bool TKVRXDBGrid::ColumnEditable(int column) const
{
    return gridEditable() && !m_model->ShownColumn(column).ReadOnly;
}

bool TKVRXDBGrid::EditorMode() const
{
    return state() == QAbstractItemView::EditingState || (m_frozen && m_frozen->Editing());
}

TKvField *TKVRXDBGrid::SelectedField() const { return m_model->FieldAt(SelectedIndex()); }

int TKVRXDBGrid::SelectedIndex() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : (m_model->columnCount() > 0 ? 0 : -1);
}

void TKVRXDBGrid::SetSelectedIndex(int column)
{
    if (column < 0 || column >= m_model->columnCount() || m_model->rowCount() == 0)
        return;
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
}

QString TKVRXDBGrid::SelectedColumnTitle() const
{
    return m_model->headerData(SelectedIndex(), Qt::Horizontal).toString();
}

void TKVRXDBGrid::GetCellParams(int row, int column, bool highlight, QFont &font, QColor &fontColor,
                                QColor &background)
{
    const TKvGridColumn c = m_model->ShownColumn(column);
    background = c.Color.isValid() ? c.Color : palette().color(QPalette::Base);
    if (c.Font.resolveMask())
        font = c.Font.resolve(font);
    if (c.FontColor.isValid())
        fontColor = c.FontColor;
    if (!OnGetCellParams)
        return;
    const TKvDisplayRecord record(DataSource(), m_model->RecordOfRow(row));
    TKvField *field = m_model->FieldAt(column);
    OnGetCellParams(this, field, font, fontColor, background, highlight);
}

QTimer *TKVRXDBGrid::GetTimerDrawCell()
{
    if (!m_blinkTimer) {
        m_blinkTimer = new QTimer(this);
        m_blinkTimer->setInterval(2000);
        connect(m_blinkTimer, &QTimer::timeout, this, [this] {
            m_blinkPhase = !m_blinkPhase;
            updateCells();
        });
    }
    return m_blinkTimer;
}

TKvDGDateEdit *TKVRXDBGrid::DateEditor() const { return m_dateEditor; }
TKvDGTimeEdit *TKVRXDBGrid::TimeEditor() const { return m_timeEditor; }
TKvDGCheckBox *TKVRXDBGrid::CheckEditor() const { return m_checkEditor; }
TKvDGComboBox *TKVRXDBGrid::ComboEditor() const { return m_comboEditor; }

QList<TKvDGEditor *> TKVRXDBGrid::editors() const
{
    QList<TKvDGEditor *> list;
    if (m_dateEditor)
        list << m_dateEditor.data();
    if (m_timeEditor)
        list << m_timeEditor.data();
    if (m_checkEditor)
        list << m_checkEditor.data();
    if (m_comboEditor)
        list << m_comboEditor.data();
    return list;
}

void TKVRXDBGrid::HideEditors()
{
    for (TKvDGEditor *e : editors())
        e->EditorWidget()->hide();
}

void TKVRXDBGrid::SetTabOrderLines(const QStringList &lines)
{
    m_tabOrderEnabled = !lines.isEmpty() && lines.first() == QLatin1String("1");
    m_tabOrder = lines.mid(1);
}

// ---- following the data set ----------------------------------------------------------------------

void TKVRXDBGrid::followDataSet(int row)
{
    if (row < 0 || m_following)
        return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() == row)
        return;
    m_following = true;
    const int column = cur.isValid() ? cur.column() : 0;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    m_following = false;
}

void TKVRXDBGrid::postPendingEdit()
{
    TKvDataSet *ds = DataSource();
    if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
        ds->Post();
}

void TKVRXDBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid() && current.column() != previous.column()) {
        HideEditors();
        emit ColExited();
    }
    PlaceEditors();
    TKvDataSet *ds = DataSource();
    // While rows come or go the view moves its current cell by itself; the data set follows
    // its own record and the grid follows the data set afterwards.
    if (m_following || m_model->ChangingRows() || !ds || !ds->Active() || !current.isValid()
        || current.row() == m_model->CurrentRow())
        return;
    m_following = true;
    // The record of the row: by its bookmark, which stays with it when posting the pending
    // edit (a new record) moves the rows.
    const int record = m_model->RecordOfRow(current.row());
    const TBookmark bookmark = ds->BookmarkAt(record);
    const bool moved = kvGuard([&] {
        postPendingEdit();
        if (bookmark && ds->BookmarkValid(bookmark))
            ds->GotoBookmark(bookmark);
    });
    m_following = false;
    if (ds->Active() && m_model->CurrentRow() >= 0 && (!moved || currentIndex().row() != m_model->CurrentRow()))
        followDataSet(m_model->CurrentRow());
}

// ---- keeping the selection ------------------------------------------------------------------------

void TKVRXDBGrid::rememberSelection()
{
    m_selectedBookmarks.clear();
    TKvDataSet *ds = DataSource();
    if (!ds || !ds->Active())
        return;
    for (int row : SelectedRows())
        if (const TBookmark b = ds->BookmarkAt(m_model->RecordOfRow(row)))
            m_selectedBookmarks << b;
}

void TKVRXDBGrid::restoreSelection()
{
    TKvDataSet *ds = DataSource();
    if (!(m_options & dgMultiSelect) || !ds || !ds->Active() || m_model->columnCount() == 0) {
        m_selectedBookmarks.clear();
        return;
    }
    const QList<TBookmark> bookmarks = m_selectedBookmarks;
    QItemSelection selection;
    for (TBookmark b : bookmarks) {
        const int row = m_model->RowOfRecord(ds->IndexOfBookmark(b));
        if (row >= 0 && row < m_model->rowCount())
            selection.select(m_model->index(row, 0), m_model->index(row, m_model->columnCount() - 1));
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    rememberSelection();
}
