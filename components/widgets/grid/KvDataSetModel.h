#pragma once
// The table model of a data grid: one row per record of a TKvDataSet that has been read, one
// column per grid column (a field name and a title). Cells show the field's display text and
// edit its text; a write puts the data set into edit state. Each column reaches the field it
// was made for by the field's place in the data set, never by a name another field may share
// (a join's two AD fields, or "ad" beside AD); the place is found again whenever the data set
// opens, since a data set frees its fields when it closes.
//
// A record being inserted (after Append or Insert) is a row of its own while it is edited: at
// the end after Append, at the current record after Insert. It starts empty and is the
// current row; posting makes it an ordinary row where it stands, cancelling removes it.
//
// Rows follow the data set's records as they come and go: records read later (the view asks
// for them with canFetchMore / fetchMore as it scrolls), inserted, appended or deleted become
// row inserts and removals, so a view's selection and current cell stay on their records.
// Only opening, closing and refreshing the data set reset the model. Records read while the
// data set's controls are disabled (a walk over every record, as the exports make) reach the
// views as one insert when the controls come back, so the views neither lay out nor paint
// at every batch of rows read.
#include "KvDataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>

#include <functional>

class TKvField;

// One column of a grid.
struct TKvGridColumn {
    QString FieldName;
    QString Title;   // the field's display label when empty
    QColor Color;    // the cell background; invalid means the window colour
    bool Visible = true;
    // Layout settings (grid layout files). Width -1: the header's default; a font without
    // resolved attributes and an invalid colour: the grid's own.
    int Width = -1;
    QFont Font {};
    QColor FontColor {};
    QFont TitleFont {};
    QColor TitleFontColor {};
    QColor TitleColor {};
    bool ReadOnly = false;
    int ButtonStyle = 0; // 0 automatic, 1 ellipsis, 2 none
    // The texts the cell's drop-down editor offers when ButtonStyle is automatic (none: a
    // plain editor).
    QStringList PickList {};
    // The cells' horizontal alignment; none: by the field (numbers right, others left).
    Qt::Alignment Alignment {};
    // The place in the data set's field list of the field the column was made for; -1 (a
    // column named only, as layout files name them): the field is found by FieldName, the
    // n-th column of a name taking the n-th field of that name. A place whose field does not
    // carry FieldName is not used.
    int FieldIndex = -1;
};

class TKvDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TKvDataSetModel(QObject *parent = nullptr);

    // The data set shown; not owned (the model follows it through a guarded pointer), null
    // without one or once it was destroyed.
    TKvDataSet *DataSet() const;
    void SetDataSet(TKvDataSet *dataSet);

    // Custom columns; without them every visible field of the open data set is a column.
    QList<TKvGridColumn> Columns() const { return m_columns; }
    void SetColumns(const QList<TKvGridColumn> &columns);
    // The columns shown now (custom ones or the data set's visible fields), visible ones only.
    QList<TKvGridColumn> ShownColumns() const;
    TKvGridColumn ShownColumn(int column) const { return m_shown.value(column); }
    // Keeps the width a shown column was given (no reset; custom columns only).
    void SetShownColumnWidth(int column, int width);
    // The field of a shown column (owned by the data set); null while the data set is closed,
    // for a column out of range or for a field the data set does not have.
    TKvField *FieldAt(int column) const;
    int ColumnOfField(const QString &fieldName) const; // exact name; -1 when not shown
    // The first shown column of field (owned by the data set); -1 when none shows it.
    int ColumnOfField(const TKvField *field) const;

    // Rows and records: a row shows the record of the same number, except while a record is
    // being inserted, which has a row of its own (NewRow) and pushes the rows after it down.
    // The record of a row (0-based); -1 for the new record's row and for rows out of range.
    int RecordOfRow(int row) const;
    // The row of a record read so far (0-based); -1 out of range.
    int RowOfRecord(int record) const;
    // The row of the record being inserted; -1 outside insert state.
    int NewRow() const { return m_newRow; }
    // The row of the data set's current record (the new record's while inserting); -1 without.
    int CurrentRow() const;
    // How a shown column's cells are aligned sideways: the column's Alignment when it has one,
    // else by its field (numbers right, other values left; left without a field).
    Qt::Alignment HorizontalAlignment(int column) const;

    // Whether a cell may be edited; the grid decides (read-only, options).
    std::function<bool(int row, int column)> CanEdit;
    // Reports an exception of a cell write (the write is then undone by nothing) or of reading
    // more rows for the view.
    std::function<void(const std::function<void()> &)> Guard;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    // True while rows are being inserted or removed: a view's current cell may then move by
    // itself, which must not move the data set.
    bool ChangingRows() const { return m_changingRows > 0; }

    // Reads the columns and rows of the data set again.
    void Reload();

signals:
    // The data set moved to another record (0-based row; -1 when it has none).
    void CurrentRecordChanged(int row);

private:
    void dataSetChanged();
    void recordChanged();
    void recordsInserted(int first, int count);
    void recordsRemoved(int first, int count);
    // Tells the views of the records read while the controls were disabled; changing: the
    // records that the change being handled added (negative: removed), which it tells itself.
    void catchUp(int changing);
    QString cellText(int row, TKvField *field, bool display) const;
    // The field places of the shown columns, found anew (see TKvGridColumn::FieldIndex).
    void resolveFields();
    // Shows or removes the new record's row as the data set's insert state asks.
    void followInsert();
    // The row the data set's insert state asks for; -1 for none.
    int wantedNewRow() const;

    QPointer<TKvDataSet> m_dataSet;
    QList<TKvGridColumn> m_columns;
    QList<TKvGridColumn> m_shown;
    QList<int> m_fieldIndexes; // per shown column; -1 without a field
    int m_rows = 0;   // the records shown; the new record's row comes on top
    int m_newRow = -1;
    int m_changingRows = 0;
    bool m_rowsBehind = false; // records were read that the views are not told of yet
    QList<QMetaObject::Connection> m_connections;
};
