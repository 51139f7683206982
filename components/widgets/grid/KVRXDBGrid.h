#pragma once
// TKVRXDBGrid: the library's data grid for list windows. A table view over a TKvDataSet that
// adds an alternate background for every second record, in-grid editors laid over the focused
// cell, a BLOB memo panel and a date-and-time entry panel, an Enter-key tab order, a
// multi-select filter that becomes an SQL condition fragment, a blink timer for client drawing
// and a switch that hides the scroll bars.
#include "KVRXDBGridDetail.h"
#include "KvDataSet.h"
#include "KvDataSetModel.h"
#include "KvFilterSource.h"
#include "KvGenelServices.h"

#include <QFont>
#include <QHash>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QTableView>

#include <functional>

class QTimer;
class TKvDataSet;
class TKvField;
class TKvDGEditor;
class TKvDGDateEdit;
class TKvDGTimeEdit;
class TKvDGCheckBox;
class TKvDGComboBox;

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
    TKvDataSet *DataSource() const;
    void SetDataSource(TKvDataSet *dataSet);
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    TKvGridOptions Options() const { return m_options; }
    void SetOptions(TKvGridOptions options);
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
    TKvDataSetModel *Model() const { return m_model; }
    // The field of the focused column; null without one.
    TKvField *SelectedField() const;
    int SelectedIndex() const;
    void SetSelectedIndex(int column);
    QString SelectedColumnTitle() const;
    // Whether the cell's own text editor is open.
    bool EditorMode() const { return state() == QAbstractItemView::EditingState; }

    // ---- layout files (KVRXDBGridLayout.cpp) --------------------------------------------------
    // The columns as they stand, with the widths the user gave them; without custom columns
    // the data set's visible fields.
    QList<TKvGridColumn> CurrentColumns() const;
    int FixedCols() const { return m_fixedCols; }
    void SetFixedCols(int value) { m_fixedCols = qMax(0, value); }
    QString LayoutFileName() const;
    QString OriginalLayoutFileName() const;
    // The saved layout's name with the MD5 of the field names (written only).
    QString MD5LayoutFileName() const;
    // Path names the ".ini" form; the ".agr" file beside it is the one read and written.
    void LoadLayout(const QString &Path);
    // Throws EKvFileError when the file cannot be written; the old file stays then.
    void SaveLayout(const QString &Path);
    void InitLayout();

    // ---- general component --------------------------------------------------------------------
    KvGenelServices *GenelCmp() const { return m_genelCmp; }
    void SetGenelCmp(KvGenelServices *genelCmp);

    // ---- cell parameters ------------------------------------------------------------------------
    // The application's cell-parameter handler: it may change font, text colour and background.
    using TGetCellParamsEvent = std::function<void(TKVRXDBGrid *Sender, TKvField *Field, QFont &AFont,
                                                   QColor &FontColor, QColor &Background, bool Highlight)>;
    TGetCellParamsEvent OnGetCellParams;
    QColor AltRowColor() const { return m_altRowColor; }
    // The font, text colour and background of a cell as the grid draws it.
    void GetCellParams(int row, int column, bool highlight, QFont &font, QColor &fontColor, QColor &background);

    // ---- blink timer ------------------------------------------------------------------------------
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
    // Edits the order in the tab-order dialog and saves it on OK; nothing on a read-only grid.
    void ExecuteTabOrderDialog();

    // ---- shared dialogs ---------------------------------------------------------------------------
    // Points the shared find dialog at this grid and shows it without waiting; nothing without
    // an active data set.
    void ExecuteFindDialog();
    // Edits the columns in the customisation dialog; on OK fires OnCustomize and saves the
    // layout. Nothing without an active data set.
    void ExecuteCustomizeDialog();
    // Lets the user pick fields of the data set and previews a list of them for all records.
    // Nothing without an active data set.
    void ExecuteSelectedOutputDialog();

    // ---- in-grid editors ------------------------------------------------------------------------------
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
    TDetailGrids *KV_DetailGrid() const { return m_detailGrids; }

    // ---- exports (KVRXDBGridExport.cpp) ------------------------------------------------------------
    // Mode 1: tab-separated text opened in Excel, 3: the same for OpenOffice Calc, any other
    // value: an Excel workbook. Path is a stem without extension; its folder is created. A
    // blank Password leaves the text plain. Nothing without an open data set.
    void ExportText(const QString &Path, quint16 Mode, const QString &Password);
    // An HTML page Path + ".html" opened in the browser. Nothing without an open data set.
    void ExportHtml(const QString &Path);

    // ---- panels ------------------------------------------------------------------------------------------
    // The BLOB memo panel for the focused field (what a double-click on a BLOB cell opens).
    void ShowBlobPanel();
    // The size file of the BLOB panel for a field; empty without general component or data set.
    QString BlobSizeFileName(const QString &fieldName) const;
    // The date-and-time entry panel for the focused field.
    void ShowDateTimePanel();

    // ---- title buttons ---------------------------------------------------------------------------------------
    // With title buttons on, a click on a column title calls OnTitleBtnClick.
    using TTitleClickEvent = std::function<void(TKVRXDBGrid *Sender, int ACol, TKvField *Field)>;
    TTitleClickEvent OnTitleBtnClick;
    bool TitleButtons() const { return m_titleButtons; }
    void SetTitleButtons(bool value);

signals:
    // After a layout was loaded or customised.
    void OnCustomize(TKVRXDBGrid *grid);
    // The focus left a column (after the editors were hidden).
    void ColExited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class TKvGridDelegate;
    // Key down handling; true when the key was consumed.
    bool KeyDown(QKeyEvent *event);
    // Character handling; true when the character was consumed.
    bool KeyPress(QChar key, bool editorMode);
    QList<TKvDGEditor *> editors() const;
    TKvDGEditor *editorOf(const QString &fieldName) const;
    bool canTakeFocus(QWidget *w) const;
    bool gridEditable() const;
    void moveByTabOrder();
    // Closes the shared find dialog when it is showing for this grid.
    void closeFindDialog();
    void dataSetBeforeClose(TKvDataSet *dataSet);
    void buildMultiSelectFilter(TKvDataSet *dataSet);
    void followDataSet(int row);
    void postPendingEdit();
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
    bool m_installedBeforeClose = false;
    std::function<void(TKvDataSet *)> m_userBeforeClose;
    QPointer<TKvDataSet> m_closeHookDataSet;

    QStringList m_tabOrder;
    bool m_tabOrderEnabled = false;
    QTimer *m_blinkTimer = nullptr;
    bool m_blinkPhase = false;
    QString m_multiSelectFilter;
    bool m_following = false;
    bool m_titleButtons = false;
    QMetaObject::Connection m_titleClick;
};
