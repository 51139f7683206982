/*
 * Presents a TKvDataSet as a flat table model. Columns come from the grid's column list, or
 * without one from the data set's visible fields. Rows are the fetched records, plus one extra row
 * at InsertRecordIndex while the data set inserts. m_rows follows FetchedCount and m_newRow holds
 * the new record's row; RecordOfRow and RowOfRecord convert between the two numberings. Data set
 * signals drive resets, row inserts and removals, and data changes; setData moves to the row's
 * record and starts an edit.
 */
#include "KvDataSetModel.h"
#include "KvDataSetModel_p.h"

#include "KvDataSet.h"

// Scoped switch of the data set's display record. The constructor saves the current one and shows
// row (-1 for the record being edited); the destructor restores the saved one.
TKvDisplayRecord::TKvDisplayRecord(TKvDataSet *dataSet, int row)
    : m_dataSet(dataSet), m_old(dataSet ? dataSet->DisplayRecord() : -1)
{
    if (m_dataSet)
        m_dataSet->SetDisplayRecord(row);
}

TKvDisplayRecord::~TKvDisplayRecord()
{
    if (m_dataSet)
        m_dataSet->SetDisplayRecord(m_old);
}

TKvDataSetModel::TKvDataSetModel(QObject *parent) : QAbstractTableModel(parent) {}

TKvDataSet *TKvDataSetModel::DataSet() const { return m_dataSet; }

void TKvDataSetModel::SetDataSet(TKvDataSet *dataSet)
{
    // The same data set causes nothing, not even a reload. Otherwise the old connections are cut
    // first, so a replaced data set's signals stop reaching this model.
    if (m_dataSet == dataSet)
        return;
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataSet = dataSet;
    if (dataSet) {
        m_connections << connect(dataSet, &TKvDataSet::ActiveChanged, this, &TKvDataSetModel::Reload)
                      << connect(dataSet, &TKvDataSet::DataSetChanged, this, &TKvDataSetModel::dataSetChanged)
                      << connect(dataSet, &TKvDataSet::StateChanged, this, &TKvDataSetModel::dataSetChanged)
                      << connect(dataSet, &TKvDataSet::RecordChanged, this, &TKvDataSetModel::recordChanged)
                      << connect(dataSet, &TKvDataSet::RecordsInserted, this, &TKvDataSetModel::recordsInserted)
                      << connect(dataSet, &TKvDataSet::RecordsRemoved, this, &TKvDataSetModel::recordsRemoved);
    }
    Reload();
}

void TKvDataSetModel::SetColumns(const QList<TKvGridColumn> &columns)
{
    m_columns = columns;
    Reload();
}

QList<TKvGridColumn> TKvDataSetModel::ShownColumns() const
{
    QList<TKvGridColumn> shown;
    // With a column list, only its visible entries are shown, whatever the data set holds. Without
    // one, each visible field of an active data set gets a column whose FieldIndex is already set.
    if (!m_columns.isEmpty()) {
        for (const TKvGridColumn &c : m_columns)
            if (c.Visible)
                shown << c;
        return shown;
    }
    if (!m_dataSet || !m_dataSet->Active())
        return shown;
    const QList<TKvField *> fields = m_dataSet->FieldList();
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i)->Visible()) {
            TKvGridColumn c;
            c.FieldName = fields.at(i)->FieldName();
            c.FieldIndex = i;
            shown << c;
        }
    return shown;
}

namespace {

bool sameName(const TKvField *field, const QString &name, Qt::CaseSensitivity cs)
{
    return field && field->FieldName().compare(name, cs) == 0;
}

} // namespace

void TKvDataSetModel::resolveFields()
{
    // One entry per shown column, -1 until it is matched.
    m_fieldIndexes.fill(-1, m_shown.size());
    if (!m_dataSet || !m_dataSet->Active())
        return;
    const QList<TKvField *> fields = m_dataSet->FieldList();
    QList<bool> taken(fields.size(), false);
    // Columns made for a field keep it.
    for (int c = 0; c < m_shown.size(); ++c) {
        const TKvGridColumn &column = m_shown.at(c);
        // A stored index holds only while the field at that index still has the column's name. If
        // index 3 was made for "Price" but field 3 is now "Qty", the column falls to the name
        // search below.
        if (column.FieldIndex >= 0 && sameName(fields.value(column.FieldIndex), column.FieldName, Qt::CaseInsensitive)) {
            m_fieldIndexes[c] = column.FieldIndex;
            taken[column.FieldIndex] = true;
        }
    }
    // Columns named only: the first field of the name (exactly, else without regard to case)
    // that no column took yet, so that two columns of one name show its two fields; a name
    // shown more often than the data set has it shows its first field again.
    const auto untaken = [&](const QString &name, Qt::CaseSensitivity cs) {
        for (int f = 0; f < fields.size(); ++f)
            if (!taken.at(f) && sameName(fields.at(f), name, cs))
                return f;
        return -1;
    };
    for (int c = 0; c < m_shown.size(); ++c) {
        if (m_fieldIndexes.at(c) >= 0)
            continue;
        const QString &name = m_shown.at(c).FieldName;
        int f = untaken(name, Qt::CaseSensitive);
        if (f < 0)
            f = untaken(name, Qt::CaseInsensitive);
        if (f >= 0)
            taken[f] = true;
        else
            f = m_dataSet->FieldIndex(m_dataSet->FindField(name));
        m_fieldIndexes[c] = f;
    }
}

TKvField *TKvDataSetModel::FieldAt(int column) const
{
    if (!m_dataSet || !m_dataSet->Active() || column < 0 || column >= m_shown.size())
        return nullptr;
    const QString &name = m_shown.at(column).FieldName;
    // The cached index is tried first and the name second.
    TKvField *field = m_dataSet->Fields(m_fieldIndexes.value(column, -1));
    // Fields moved or replaced since the columns were matched: the name decides.
    return sameName(field, name, Qt::CaseInsensitive) ? field : m_dataSet->FindField(name);
}

// Each column's FieldAt is compared, so two columns of one name each find their own field.
int TKvDataSetModel::ColumnOfField(const TKvField *field) const
{
    if (!field)
        return -1;
    for (int c = 0; c < m_shown.size(); ++c)
        if (FieldAt(c) == field)
            return c;
    return -1;
}

int TKvDataSetModel::RecordOfRow(int row) const
{
    // Example: m_rows 5 and m_newRow 2. Rows 0 and 1 give records 0 and 1, row 2 gives -1, and
    // rows 3 to 5 give records 2 to 4.
    if (row < 0 || row >= rowCount() || row == m_newRow)
        return -1;
    return m_newRow >= 0 && row > m_newRow ? row - 1 : row;
}

int TKvDataSetModel::RowOfRecord(int record) const
{
    if (record < 0 || record >= m_rows)
        return -1;
    // The inverse of RecordOfRow: with m_newRow 2, record 2 gives row 3.
    return m_newRow >= 0 && record >= m_newRow ? record + 1 : record;
}

int TKvDataSetModel::CurrentRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    // While inserting, the new row is the current one. Otherwise RecNo counts from 1, hence the
    // minus one.
    if (m_newRow >= 0)
        return m_newRow;
    return m_rows > 0 ? RowOfRecord(m_dataSet->RecNo() - 1) : -1;
}

int TKvDataSetModel::wantedNewRow() const
{
    if (!m_dataSet || !m_dataSet->Active())
        return -1;
    const int at = m_dataSet->InsertRecordIndex();
    // Clamped to m_rows, so an insert position past the fetched records puts the new row last.
    return at < 0 ? -1 : qMin(at, m_rows);
}

void TKvDataSetModel::followInsert()
{
    const int wanted = wantedNewRow();
    if (wanted == m_newRow)
        return;
    // A moved new row is removed and then inserted again, so views always see the two steps.
    // m_changingRows stays raised in between.
    ++m_changingRows;
    if (m_newRow >= 0) {
        beginRemoveRows(QModelIndex(), m_newRow, m_newRow);
        m_newRow = -1;
        endRemoveRows();
    }
    if (wanted >= 0) {
        beginInsertRows(QModelIndex(), wanted, wanted);
        m_newRow = wanted;
        endInsertRows();
    }
    --m_changingRows;
}

Qt::Alignment TKvDataSetModel::HorizontalAlignment(int column) const
{
    // The column's own horizontal alignment wins. Otherwise numeric fields align right and all
    // others left.
    const Qt::Alignment own = m_shown.value(column).Alignment & Qt::AlignHorizontal_Mask;
    if (own)
        return own;
    const TKvField *field = FieldAt(column);
    return field && field->IsNumeric() ? Qt::AlignRight : Qt::AlignLeft;
}

void TKvDataSetModel::SetShownColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_shown.size())
        return;
    m_shown[column].Width = width;
    // m_shown holds only visible columns, so the shown index is mapped to the n-th visible entry
    // of m_columns. With A hidden and B, C visible, column 1 sets C's width. Without a column
    // list, only m_shown changes.
    int shown = 0;
    for (TKvGridColumn &c : m_columns) {
        if (!c.Visible)
            continue;
        if (shown++ == column) {
            c.Width = width;
            return;
        }
    }
}

int TKvDataSetModel::ColumnOfField(const QString &fieldName) const
{
    // An exact, case-sensitive match on the first column of the name, unlike FieldAt's
    // case-insensitive check.
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i).FieldName == fieldName)
            return i;
    return -1;
}

void TKvDataSetModel::Reload()
{
    beginResetModel();
    // Rows waiting behind are dropped, because the reset counts FetchedCount afresh.
    m_rowsBehind = false;
    m_shown = ShownColumns();
    resolveFields();
    m_rows = m_dataSet && m_dataSet->Active() ? m_dataSet->FetchedCount() : 0;
    m_newRow = wantedNewRow();
    endResetModel();
    // Emitted after the reset, so listeners see the new rows.
    emit CurrentRecordChanged(CurrentRow());
}

void TKvDataSetModel::dataSetChanged()
{
    if (!m_dataSet)
        return;
    // Waiting rows are added first, so the count compared below includes them.
    catchUp(0);
    const int rows = m_dataSet->Active() ? m_dataSet->FetchedCount() : 0;
    // A change in the record count needs a full reload. So does an active data set with no shown
    // and no listed columns, because its fields can now give columns. Otherwise only the new row
    // is followed and every cell is refreshed.
    if (rows != m_rows || (m_dataSet->Active() && m_shown.isEmpty() && m_columns.isEmpty())) {
        Reload();
        return;
    }
    followInsert();
    if (rowCount() > 0 && !m_shown.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_shown.size()) - 1));
    emit CurrentRecordChanged(CurrentRow());
}

void TKvDataSetModel::recordChanged()
{
    if (!m_dataSet || rowCount() == 0 || m_shown.isEmpty())
        return;
    // Only the current row is refreshed.
    const int row = CurrentRow();
    if (row >= 0 && row < rowCount())
        emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
}

void TKvDataSetModel::catchUp(int changing)
{
    if (!m_rowsBehind)
        return;
    m_rowsBehind = false;
    // changing is what the caller's signal adds (positive) or removes (negative), left out here so
    // those records are not counted twice. FetchedCount 12, m_rows 8 and changing 2 add rows 8 and
    // 9 when there is no new row.
    const int behind = m_dataSet && m_dataSet->Active() ? m_dataSet->FetchedCount() - changing - m_rows : 0;
    if (behind <= 0)
        return;
    ++m_changingRows;
    beginInsertRows(QModelIndex(), rowCount(), rowCount() + behind - 1);
    m_rows += behind;
    endInsertRows();
    --m_changingRows;
}

void TKvDataSetModel::recordsInserted(int first, int count)
{
    if (!m_dataSet || !m_dataSet->Active() || count <= 0 || first < 0)
        return;
    // The new record was posted: it becomes an ordinary row where it stands.
    if (m_newRow >= 0 && count == 1 && first == m_newRow && m_dataSet->FetchedCount() == m_rows + 1) {
        const int row = m_newRow;
        m_newRow = -1;
        ++m_rows;
        if (!m_shown.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
        return;
    }
    // Records read behind the shown ones while the controls are disabled wait for them.
    if (m_dataSet->ControlsDisabled() && first >= m_rows && m_dataSet->FetchedCount() == first + count) {
        // Only flagged here; catchUp adds these rows when the next signal arrives.
        m_rowsBehind = true;
        return;
    }
    catchUp(count);
    // Records of a data set that the model does not show yet come with its next reload.
    if (first > m_rows || m_dataSet->FetchedCount() != m_rows + count)
        return;
    // Rows at or behind the new record's row come after it.
    const int row = m_newRow >= 0 && first >= m_newRow ? first + 1 : first;
    ++m_changingRows;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    m_rows += count;
    // Records inserted above the new row push it down by count.
    if (m_newRow >= 0 && first < m_newRow)
        m_newRow += count;
    endInsertRows();
    --m_changingRows;
}

void TKvDataSetModel::recordsRemoved(int first, int count)
{
    if (m_dataSet && count > 0)
        catchUp(-count);
    // The removal is applied only when it lies within the known records and FetchedCount agrees
    // with it.
    if (!m_dataSet || count <= 0 || first < 0 || first + count > m_rows
        || m_dataSet->FetchedCount() != m_rows - count) {
        return;
    }
    // Records that went before the new record's row: the rows above it; at or behind it: the
    // rows below it (its own row is no record's).
    const bool before = m_newRow >= 0 && first + count <= m_newRow;
    const bool straddles = m_newRow >= 0 && first < m_newRow && first + count > m_newRow;
    if (straddles) { // not left by the data set while it inserts; shown again from scratch
        Reload();
        return;
    }
    // With m_newRow 4, removing records 5 and 6 takes rows 6 and 7. Removing records 0 and 1 takes
    // rows 0 and 1, and the new row moves to 2.
    const int row = m_newRow >= 0 && !before ? first + 1 : first;
    ++m_changingRows;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows -= count;
    if (before)
        m_newRow -= count;
    endRemoveRows();
    --m_changingRows;
}

bool TKvDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    // Asked only while every fetched record is shown, so no fetch starts while rows wait behind.
    return !parent.isValid() && m_dataSet && m_dataSet->Active() && !m_dataSet->SourceEof()
           && m_dataSet->FetchedCount() == m_rows;
}

void TKvDataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // The fetch goes through Guard when one is set.
    if (Guard)
        Guard([this] { m_dataSet->FetchNext(); });
    else
        m_dataSet->FetchNext();
}

int TKvDataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows + (m_newRow >= 0 ? 1 : 0);
}

int TKvDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString TKvDataSetModel::cellText(int row, TKvField *field, bool display) const
{
    // The new record's row reads the record being edited (display record -1).
    const TKvDisplayRecord record(m_dataSet, RecordOfRow(row));
    return display ? field->DisplayText() : field->Text();
}

QVariant TKvDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    TKvField *field = FieldAt(index.column());
    if (!field)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), field, true);
    case Qt::EditRole:
        return cellText(index.row(), field, false);
    case Qt::TextAlignmentRole:
        return QVariant(HorizontalAlignment(index.column()) | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool TKvDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only the edit role on an editable cell is written.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_dataSet)
        return false;
    const int column = index.column();
    const QString text = value.toString();
    bool written = false;
    auto write = [&] {
        // A row other than the new record's: its record becomes the current one (a pending
        // edit is posted first, which may move the records; the bookmark keeps to the row's).
        const int record = RecordOfRow(index.row());
        if (record >= 0 && (m_newRow >= 0 || m_dataSet->RecNo() - 1 != record))
            m_dataSet->GotoBookmark(m_dataSet->BookmarkAt(record));
        TKvField *field = FieldAt(column);
        if (!field)
            return;
        // The same text in browse state starts no edit and returns false.
        if (field->Text() == text && m_dataSet->State() == dsBrowse)
            return;
        // In any other state, such as editing or inserting, the text goes into the current edit.
        if (m_dataSet->State() == dsBrowse)
            m_dataSet->Edit();
        field->SetText(text);
        written = true;
    };
    if (Guard)
        Guard(write);
    else
        write();
    return written;
}

// Column headers only. The column's title comes first, then the field's display label, then the
// column's field name.
QVariant TKvDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QVariant();
    if (section < 0 || section >= m_shown.size())
        return QVariant();
    const TKvGridColumn &c = m_shown.at(section);
    if (!c.Title.isEmpty())
        return c.Title;
    TKvField *field = FieldAt(section);
    return field ? field->DisplayLabel() : c.FieldName;
}

Qt::ItemFlags TKvDataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A field from FieldAt means the data set is set. Editable needs a writable field that is not
    // a BLOB, a modifiable data set, and CanEdit's consent when CanEdit is set.
    TKvField *field = FieldAt(index.column());
    if (field && !field->ReadOnly() && !field->IsBlob() && m_dataSet->CanModify()
        && (!CanEdit || CanEdit(index.row(), index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}
