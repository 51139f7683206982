#pragma once
// TKVRXDBGrid: the library's data grid for list windows. A table view over a TKvDataSet that
// adds an alternate background for every second record, in-grid editors laid over the focused
// cell, fixed columns that stay while the others scroll sideways, column pick lists, alignment
// and title fonts, a BLOB memo panel and a date-and-time entry panel, an Enter-key tab order, a
// multi-select filter that becomes an SQL condition fragment, a blink timer for client drawing
// and a switch that hides the scroll bars. Its detail grids (TDetailGrids) are declared here
// too; the in-grid editors are in KVRXDBGridEditors.h.
//
// The dialogs and panels the grid opens build on the grid, never the other way round: the
// grid's entries to them (see "shared dialogs" and "panels" below) hand over to the set of
// dialogs installed for the process (KvGridDialogs.h; the library's set is KvGridDialogSet,
// installed by the general component), so no object of the grid needs a dialog. Without an
// installed set the entries open nothing.
#include "KvDataSet.h"
#include "KvDataSetModel.h"
#include "KvFilterSource.h"
#include "KvGenelServices.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QTableView>

#include <functional>

class QTimer;
class TKvDataSet;
class TKvFrozenView;
class TKvGridCloseHook;
class TKvField;
class TKvDGEditor;
class TKvDGDateEdit;
class TKvDGTimeEdit;
class TKvDGCheckBox;
class TKvDGComboBox;
class TDetailGrids;

enum TKvGridPopupMenuType : quint8 { gptFullMenu = 0, gptExcel = 1 };

// The grid options the library looks at.
enum TKvGridOption : int {
    dgEditing = 0x1,
    dgMultiSelect = 0x2,
};
using TKvGridOptions = int;

class TKVRXDBGrid : public QTableView, public KvFilterSource
{
    Q_OBJECT
    Q_INTERFACES(KvFilterSource)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(TKvDataSet *DataSource READ DataSource WRITE SetDataSource)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
    Q_PROPERTY(int Options READ Options WRITE SetOptions)
    Q_PROPERTY(QStatusBar *StatusBar READ StatusBar WRITE SetStatusBar)
    Q_PROPERTY(bool KeyVK_END READ KeyVK_END WRITE SetKeyVK_END)
    Q_PROPERTY(QString KV_IniEkParam READ KV_IniEkParam WRITE SetKV_IniEkParam)
    Q_PROPERTY(bool DefaultPopupMenu READ DefaultPopupMenu WRITE SetDefaultPopupMenu)
    Q_PROPERTY(bool GridSaveMD5 READ GridSaveMD5 WRITE SetGridSaveMD5)
    Q_PROPERTY(QStringList BoolControlsList READ BoolControlsList WRITE SetBoolControlsList)
    Q_PROPERTY(QStringList TStampControlsList READ TStampControlsList WRITE SetTStampControlsList)
    Q_PROPERTY(QString F_FieldOrigin READ F_FieldOrigin WRITE SetF_FieldOrigin)
    Q_PROPERTY(QString F_FilterGroup READ F_FilterGroup WRITE SetF_FilterGroup)
    Q_PROPERTY(int Kv_PopupMenuType READ Kv_PopupMenuType WRITE SetKv_PopupMenuType)
    Q_PROPERTY(bool HideScroll READ HideScroll WRITE SetHideScroll)
    Q_PROPERTY(QStringList Kv_ComboList READ Kv_ComboList WRITE SetKv_ComboList)
    Q_PROPERTY(bool Kv_CustomTabOrder READ Kv_CustomTabOrder WRITE SetKv_CustomTabOrder)
    Q_PROPERTY(bool TitleButtonAllowMove READ TitleButtonAllowMove WRITE SetTitleButtonAllowMove)

public:
    explicit TKVRXDBGrid(QWidget *parent = nullptr);
    ~TKVRXDBGrid() override;

    // After the window that holds the grid was set up (data set attached, handlers bound):
    // installs the grid's close and cell-parameter handlers. A grid that is never loaded
    // installs neither.
    void Loaded();

    // ---- published properties ---------------------------------------------------------------
    QString About() const { return QStringLiteral("s1.09"); }
    void SetAbout(const QString &) {}
    // The data set shown; null without one. The grid never owns it: it follows the data set
    // through a guarded pointer, so a destroyed data set leaves the grid empty.
    TKvDataSet *DataSource() const;
    // Also binds the in-grid editors to dataSet (null unbinds them).
    void SetDataSource(TKvDataSet *dataSet);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    TKvGridOptions Options() const { return m_options; }
    void SetOptions(TKvGridOptions options);
    // A status bar of the window; not owned, null once it was destroyed.
    QStatusBar *StatusBar() const { return m_statusBar; }
    void SetStatusBar(QStatusBar *statusBar) { m_statusBar = statusBar; }
    bool KeyVK_END() const { return m_keyVkEnd; }
    void SetKeyVK_END(bool value) { m_keyVkEnd = value; }
    QString KV_IniEkParam() const { return m_iniEkParam; }
    void SetKV_IniEkParam(const QString &value) { m_iniEkParam = value; }
    bool DefaultPopupMenu() const { return m_defaultPopupMenu; }
    void SetDefaultPopupMenu(bool value) { m_defaultPopupMenu = value; }
    bool GridSaveMD5() const { return m_gridSaveMD5; }
    void SetGridSaveMD5(bool value) { m_gridSaveMD5 = value; }
    QStringList BoolControlsList() const { return m_boolControls; }
    void SetBoolControlsList(const QStringList &list) { m_boolControls = list; }
    QStringList TStampControlsList() const { return m_tstampControls; }
    void SetTStampControlsList(const QStringList &list) { m_tstampControls = list; }
    QString F_FieldOrigin() const { return m_fieldOrigin; }
    void SetF_FieldOrigin(const QString &value) { m_fieldOrigin = value; }
    QString F_FilterGroup() const { return m_filterGroup; }
    void SetF_FilterGroup(const QString &value) { m_filterGroup = value; }
    int Kv_PopupMenuType() const { return m_popupMenuType; }
    void SetKv_PopupMenuType(int value) { m_popupMenuType = TKvGridPopupMenuType(value == gptExcel ? gptExcel : gptFullMenu); }
    bool HideScroll() const { return m_hideScroll; }
    void SetHideScroll(bool value);
    QStringList Kv_ComboList() const { return m_comboList; }
    void SetKv_ComboList(const QStringList &list) { m_comboList = list; }
    bool Kv_CustomTabOrder() const { return m_customTabOrder; }
    void SetKv_CustomTabOrder(bool value) { m_customTabOrder = value; }

    // ---- columns ------------------------------------------------------------------------------
    QList<TKvGridColumn> Columns() const { return m_model->Columns(); }
    void SetColumns(const QList<TKvGridColumn> &columns);
    // The grid's table model; owned by the grid, never null.
    TKvDataSetModel *Model() const { return m_model; }
    // The field of the focused column (owned by the data set); null without one.
    TKvField *SelectedField() const;
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    QString SelectedColumnTitle() const;
    // Whether the cell's own text editor is open (in the grid or over a fixed column).
    bool EditorMode() const;
    // Whether the cells of a shown column may be edited: the grid edits (not read-only, with
    // dgEditing) and the column is not read-only.
    bool ColumnEditable(int column) const;

    // ---- layout files (KVRXDBGridLayout.cpp) --------------------------------------------------
    // The columns as they stand, with the widths the user gave them; without custom columns
    // the data set's visible fields.
    QList<TKvGridColumn> CurrentColumns() const;
    // The place in CurrentColumns() of the first column made for field (owned by the data
    // set): a shown column by the field it shows, a hidden one by its name; -1 for none.
    int CurrentColumnOfField(const TKvField *field) const;
    // The number of columns, from the left, that stay in place while the others scroll
    // sideways (as many as there are when it is more); 0 for none. Negative values count as 0.
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int value);
    // The view that shows the fixed columns over the grid's left edge; owned by the grid, null
    // until fixed columns were first asked for. It shares the grid's model and selection.
    QTableView *FrozenView() const;
    // The user's saved layout, saved and loaded under this name; with GridSaveMD5 it is
    // MD5LayoutFileName, so that each set of fields keeps its own layout. '' without GenelCmp.
    QString LayoutFileName() const;
    QString OriginalLayoutFileName() const;
    // The layout name with the MD5 of the grid's field names (sorted, so the user's column
    // order does not change it) between the owner class and the grid's name.
    QString MD5LayoutFileName() const;
    // Path names the ".ini" form; the ".agr" file beside it is the one read and written. An
    // older binary layout at Path is converted first. A file that is missing or cannot be read
    // leaves the columns as they are; a conversion that cannot write its new file keeps the
    // old one for the next load.
    void LoadLayout(const QString &Path);
    // Throws EKvFileError, naming the file, when it cannot be written or when an existing file
    // cannot be read (its other sections would be lost); the old file stays as it was then.
    void SaveLayout(const QString &Path);
    void InitLayout();

    // ---- general component --------------------------------------------------------------------
    // The general component's services; not owned, null without one or once it was destroyed.
    KvGenelServices *GenelCmp() const { return m_genelCmp; }
    // Also reads the tab-order file, which is named through the general component.
    void SetGenelCmp(KvGenelServices *genelCmp);

    // ---- cell parameters ------------------------------------------------------------------------
    // The application's cell-parameter handler: it may change font, text colour and background.
    // Sender is this grid; Field (owned by the data set) is null for a column without one.
    using TGetCellParamsEvent = std::function<void(TKVRXDBGrid *Sender, TKvField *Field, QFont &AFont,
                                                   QColor &FontColor, QColor &Background, bool Highlight)>;
    TGetCellParamsEvent OnGetCellParams;
    QColor AltRowColor() const { return m_altRowColor; }
    // The font, text colour and background of a cell as the grid draws it.
    void GetCellParams(int row, int column, bool highlight, QFont &font, QColor &fontColor, QColor &background);

    // ---- blink timer ------------------------------------------------------------------------------
    // The blink timer, created (owned by the grid, stopped) on first use; never null.
    QTimer *GetTimerDrawCell();
    bool DrawCellIsBlink() const { return m_blinkPhase; }

    // ---- multi-select filter ------------------------------------------------------------------------
    // The condition of the selected rows for the filter group; '' for other groups.
    QString GetMultiSelectFilter(const QString &Group) const;
    QString FilterFragment(const QString &FiltreGrubu) const override { return GetMultiSelectFilter(FiltreGrubu); }
    // The selection is no typed filter: clearing a window's filters leaves it as it is.
    void ClearFilter() override {}
    // The rows the user selected, in record order (0-based).
    QList<int> SelectedRows() const;
    // The bookmarks of the selected records, in record order. The selection stays on its
    // records when records are read, inserted, appended or deleted, and comes back after a
    // reset of the grid's model for the records that are still there.
    QList<TBookmark> SelectedBookmarks() const { return m_selectedBookmarks; }

    // ---- custom Enter-key order -----------------------------------------------------------------------
    bool GetIsCustomTabOrder() const { return m_customTabOrder && m_tabOrderEnabled; }
    // The order as the tab-order file holds it: first line "1" (on) or anything else (off), then
    // field names.
    void SetTabOrderLines(const QStringList &lines);
    QStringList TabOrder() const { return m_tabOrder; }
    // The list as SaveTabOrder writes it: the switch line first, then the field names.
    void SetTabOrder(const QStringList &lines) { m_tabOrder = lines; }
    // The order's file in the grid folder, named after the holding window's class, the grid's
    // name and KV_IniEkParam; '' without general component or holding window.
    QString TabOrderFileName() const;
    // Reads the file: a missing or empty file gives no order and the switch off.
    void LoadTabOrder();
    // Writes TabOrder() as it stands (its first line must be the switch) and reads it back;
    // throws EKvFileError when the file cannot be written.
    void SaveTabOrder();

    // ---- shared dialogs (KVRXDBGridDialogs.cpp) ---------------------------------------------------
    // Each opens its dialog through the installed set (KvGridDialogs); nothing without one.
    // Points the shared find dialog at this grid and shows it without waiting; nothing without
    // an active data set.
    void ExecuteFindDialog();
    // Edits the columns in the customisation dialog; on OK fires OnCustomize and saves the
    // layout, throwing EKvFileError when it cannot be written. Nothing without an active data
    // set.
    void ExecuteCustomizeDialog();
    // Lets the user pick fields of the data set and previews a list of them for all records.
    // Nothing without an active data set.
    void ExecuteSelectedOutputDialog();
    // Edits the custom Enter-key order in the tab-order dialog and saves it on OK, throwing
    // EKvFileError when the file cannot be written; nothing on a read-only grid.
    void ExecuteTabOrderDialog();

    // ---- in-grid editors ------------------------------------------------------------------------------
    // The grid's four editors, created with it and owned by it; null only once destroyed.
    TKvDGDateEdit *DateEditor() const;
    TKvDGTimeEdit *TimeEditor() const;
    TKvDGCheckBox *CheckEditor() const;
    TKvDGComboBox *ComboEditor() const;
    void HideEditors();
    // Lays the editor that the focused cell's field asks for over that cell (date, time, check
    // box or combo box); nothing while the grid cannot edit.
    void PlaceEditors();
    // A column's drop-down row count; 99 on a time-stamp column asks for the time editor.
    int ColumnDropDownRows(const QString &fieldName) const { return m_dropDownRows.value(fieldName, 7); }
    void SetColumnDropDownRows(const QString &fieldName, int rows) { m_dropDownRows.insert(fieldName, rows); }
    // The value of a field's line of Kv_ComboList (after "="); empty without one.
    QString ComboListValue(const QString &fieldName) const;
    bool HasComboList(const QString &fieldName) const;

    // ---- detail grids -----------------------------------------------------------------------------------
    // The collection of detail grids; owned by the grid, never null.
    TDetailGrids *KV_DetailGrid() const { return m_detailGrids; }

    // ---- exports (KVRXDBGridExport.cpp) ------------------------------------------------------------
    // Mode 1: tab-separated text opened in Excel, 3: the same for OpenOffice Calc, any other
    // value: an Excel workbook. Path is a stem without extension; its folder is created. A
    // blank Password leaves the text plain. Nothing without an open data set. Throws
    // EKvFileError when the folder or the file cannot be written.
    void ExportText(const QString &Path, quint16 Mode, const QString &Password);
    // An HTML page Path + ".html" opened in the browser. Nothing without an open data set.
    // Throws EKvFileError when the page cannot be written.
    void ExportHtml(const QString &Path);

    // ---- panels (KVRXDBGridDialogs.cpp) ------------------------------------------------------------------
    // Both panels belong to the shared form of the grids and open through the installed set
    // (KvGridDialogs); nothing without one, and nothing without a general component.
    // The BLOB memo panel for the focused field (what a double-click on a BLOB cell opens).
    // Throws EKvFileError when the panel's size file cannot be written.
    void ShowBlobPanel();
    // The size file of the BLOB panel for a field; empty without general component or data set.
    QString BlobSizeFileName(const QString &fieldName) const;
    // The date-and-time entry panel for the focused field.
    void ShowDateTimePanel();

    // ---- title buttons ---------------------------------------------------------------------------------------
    // With title buttons on, a click on a column title calls OnTitleBtnClick with this grid,
    // the column and its field (owned by the data set; null for a column without one).
    using TTitleClickEvent = std::function<void(TKVRXDBGrid *Sender, int ACol, TKvField *Field)>;
    TTitleClickEvent OnTitleBtnClick;
    bool TitleButtons() const { return m_titleButtons; }
    void SetTitleButtons(bool value);
    // Columns may be moved by dragging their titles (off by default). A moved column moves in
    // the grid's own columns, so the layout file keeps the order.
    bool TitleButtonAllowMove() const { return m_titleButtonAllowMove; }
    void SetTitleButtonAllowMove(bool value);

signals:
    // After a layout was loaded or customised; grid is this grid.
    void OnCustomize(TKVRXDBGrid *grid);
    // The focus left a column (after the editors were hidden).
    void ColExited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The fixed columns: their cells are edited in the frozen view, scrolling never hides a
    // cell under them, and the frozen view follows the grid's size.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void updateGeometries() override;

public:
    using QTableView::edit;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

private:
    friend class TKvGridDelegate;
    friend class TKvFrozenView;
    friend class TKvGridCloseHook;
    // A double-click on a BLOB or memo cell opens the memo panel; true when it did.
    bool blobDoubleClick();
    // ---- fixed columns (KVRXDBGridFrozen.cpp) ----
    // The number of fixed columns shown now (FixedCols, at most the shown columns).
    int frozenCount() const;
    bool isFrozenColumn(int column) const;
    // The width the fixed columns cover at the left of the viewport.
    int frozenWidth() const;
    // Shows the columns, widths and order of the fixed columns in the frozen view.
    void syncFrozenColumns();
    void updateFrozenGeometry();
    // Repaints the cells of the grid and of its frozen view.
    void updateCells();
    // A line of Kv_ComboList whose texts and values do not pair up; said once per line.
    void reportComboList(const QString &fieldName, const QString &value);
    // Key down handling; true when the key was consumed.
    bool KeyDown(QKeyEvent *event);
    // Character handling; true when the character was consumed.
    bool KeyPress(QChar key, bool editorMode);
    QList<TKvDGEditor *> editors() const;
    TKvDGEditor *editorOf(const QString &fieldName) const;
    bool canTakeFocus(QWidget *w) const;
    bool gridEditable() const;
    void moveByTabOrder();
    // Moves the focus on as the Tab key does (posted, as a key press).
    void moveLikeTab();
    // Whether widget is the open editor of a cell of the grid or of its frozen view.
    bool isCellEditor(const QWidget *widget) const;
    // The first line of the tab-order file: the switch as the general component writes it.
    QString tabOrderSwitchLine(bool on) const;
    // Closes the shared find dialog when it is showing for this grid (KVRXDBGridDialogs.cpp).
    void closeFindDialog();
    void buildMultiSelectFilter(TKvDataSet *dataSet);
    void followDataSet(int row);
    void postPendingEdit();
    void rememberSelection();
    void restoreSelection();
    void createEditors();
    void applyColumnWidths();
    void keepColumnWidths();
    bool convertOldLayout(const QString &path);

    TKvDataSetModel *m_model;
    QPointer<KvGenelServices> m_genelCmp;
    QPointer<QStatusBar> m_statusBar;
    bool m_readOnly = false;
    TKvGridOptions m_options = dgEditing;
    bool m_keyVkEnd = true;
    QString m_iniEkParam;
    bool m_defaultPopupMenu = true;
    bool m_gridSaveMD5 = false;
    QStringList m_boolControls;
    QStringList m_tstampControls;
    QString m_fieldOrigin;
    QString m_filterGroup;
    TKvGridPopupMenuType m_popupMenuType = gptFullMenu;
    bool m_hideScroll = false;
    QStringList m_comboList;
    bool m_customTabOrder = false;
    int m_fixedCols = 0;
    bool m_resettingColumns = false;

    QPointer<TKvDGDateEdit> m_dateEditor;
    QPointer<TKvDGTimeEdit> m_timeEditor;
    QPointer<TKvDGCheckBox> m_checkEditor;
    QPointer<TKvDGComboBox> m_comboEditor;
    QHash<QString, int> m_dropDownRows;
    TDetailGrids *m_detailGrids = nullptr;

    QColor m_altRowColor;
    bool m_loaded = false;
    TGetCellParamsEvent m_userGetCellParams;
    // The chain of close handlers of the data set this loaded grid builds its filter on;
    // owned by that data set, null once it was destroyed.
    QPointer<TKvGridCloseHook> m_closeHook;
    TKvFrozenView *m_frozen = nullptr;
    bool m_syncingFrozen = false;
    QStringList m_reportedComboLines;

    QStringList m_tabOrder;
    bool m_tabOrderEnabled = false;
    QTimer *m_blinkTimer = nullptr;
    bool m_blinkPhase = false;
    QString m_multiSelectFilter;
    QList<TBookmark> m_selectedBookmarks;
    bool m_following = false;
    bool m_titleButtons = false;
    QMetaObject::Connection m_titleClick;
    bool m_titleButtonAllowMove = false;
    QMetaObject::Connection m_titleMove;
};

// ---- detail grids ---------------------------------------------------------------------------------
// The grid's detail grids: an owned list of further grids that belong to it, such as the
// sub-total grids that the exports append below the grid's own rows (KVRXDBGridDetail.cpp).

enum TKVDBGridDGType : quint8 { dgtDetail = 0, dgtSubTotal = 1 };

// One item of a grid's detail grids.
class TDetailGrid : public QObject
{
    Q_OBJECT
    Q_PROPERTY(TKVRXDBGrid *Grid READ Grid WRITE SetGrid)
    Q_PROPERTY(int GridType READ gridTypeValue WRITE setGridTypeValue)
public:
    // collection, when given, owns the item (TDetailGrids::Add passes itself).
    explicit TDetailGrid(QObject *collection = nullptr) : QObject(collection) {}

    // The detail grid; not owned, null once that grid was destroyed.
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

// The grid's collection of detail grids; it owns its items, and the grid owns it.
class TDetailGrids : public QObject
{
    Q_OBJECT
public:
    // owner (the grid) owns the collection.
    explicit TDetailGrids(TKVRXDBGrid *owner);

    int Count() const { return int(m_items.size()); }
    // The item at index (owned by the collection); null for an index out of range.
    TDetailGrid *Items(int index) const { return m_items.value(index); }
    // A new item at the end, owned by the collection.
    TDetailGrid *Add();
    // Destroys the item at index; nothing for an index out of range.
    void Delete(int index);
    void Clear();
    // The grids of the items of one type that still exist, in item order; none is owned.
    QList<TKVRXDBGrid *> Grids(TKVDBGridDGType type) const;

private:
    void renumber();
    QList<TDetailGrid *> m_items;
};
