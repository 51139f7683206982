#include "KvDataSetModel.h"
#include "KvDataSetModel_p.h"

#include "KvDataSet.h"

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
    if (!m_columns.isEmpty()) {
        for (const TKvGridColumn &c : m_columns)
            if (c.Visible)
                shown << c;
        return shown;
    }
    if (!m_dataSet || !m_dataSet->Active())
        return shown;
    for (TKvField *f : m_dataSet->FieldList())
        if (f->Visible()) {
            TKvGridColumn c;
            c.FieldName = f->FieldName();
            shown << c;
        }
    return shown;
}

TKvField *TKvDataSetModel::FieldAt(int column) const
{
    if (!m_dataSet || !m_dataSet->Active() || column < 0 || column >= m_shown.size())
        return nullptr;
    return m_dataSet->FindField(m_shown.at(column).FieldName);
}

Qt::Alignment TKvDataSetModel::HorizontalAlignment(int column) const
{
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
    for (int i = 0; i < m_shown.size(); ++i)
        if (m_shown.at(i).FieldName == fieldName)
            return i;
    return -1;
}

void TKvDataSetModel::Reload()
{
    beginResetModel();
    m_rowsBehind = false;
    m_shown = ShownColumns();
    m_rows = m_dataSet && m_dataSet->Active() ? m_dataSet->FetchedCount() : 0;
    endResetModel();
    emit CurrentRecordChanged(m_dataSet && m_rows > 0 ? m_dataSet->RecNo() - 1 : -1);
}

void TKvDataSetModel::dataSetChanged()
{
    if (!m_dataSet)
        return;
    catchUp(0);
    const int rows = m_dataSet->Active() ? m_dataSet->FetchedCount() : 0;
    if (rows != m_rows || (m_dataSet->Active() && m_shown.isEmpty() && m_columns.isEmpty())) {
        Reload();
        return;
    }
    if (m_rows > 0 && !m_shown.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_shown.size()) - 1));
    emit CurrentRecordChanged(m_rows > 0 ? m_dataSet->RecNo() - 1 : -1);
}

void TKvDataSetModel::recordChanged()
{
    if (!m_dataSet || m_rows == 0 || m_shown.isEmpty())
        return;
    const int row = m_dataSet->RecNo() - 1;
    if (row >= 0 && row < m_rows)
        emit dataChanged(index(row, 0), index(row, int(m_shown.size()) - 1));
}

void TKvDataSetModel::catchUp(int changing)
{
    if (!m_rowsBehind)
        return;
    m_rowsBehind = false;
    const int behind = m_dataSet && m_dataSet->Active() ? m_dataSet->FetchedCount() - changing - m_rows : 0;
    if (behind <= 0)
        return;
    ++m_changingRows;
    beginInsertRows(QModelIndex(), m_rows, m_rows + behind - 1);
    m_rows += behind;
    endInsertRows();
    --m_changingRows;
}

void TKvDataSetModel::recordsInserted(int first, int count)
{
    if (!m_dataSet || !m_dataSet->Active() || count <= 0 || first < 0)
        return;
    // Records read behind the shown ones while the controls are disabled wait for them.
    if (m_dataSet->ControlsDisabled() && first >= m_rows && m_dataSet->FetchedCount() == first + count) {
        m_rowsBehind = true;
        return;
    }
    catchUp(count);
    // Records of a data set that the model does not show yet come with its next reload.
    if (first > m_rows || m_dataSet->FetchedCount() != m_rows + count)
        return;
    ++m_changingRows;
    beginInsertRows(QModelIndex(), first, first + count - 1);
    m_rows += count;
    endInsertRows();
    --m_changingRows;
}

void TKvDataSetModel::recordsRemoved(int first, int count)
{
    if (m_dataSet && count > 0)
        catchUp(-count);
    if (!m_dataSet || count <= 0 || first < 0 || first + count > m_rows
        || m_dataSet->FetchedCount() != m_rows - count) {
        return;
    }
    ++m_changingRows;
    beginRemoveRows(QModelIndex(), first, first + count - 1);
    m_rows -= count;
    endRemoveRows();
    --m_changingRows;
}

bool TKvDataSetModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_dataSet && m_dataSet->Active() && !m_dataSet->SourceEof()
           && m_dataSet->FetchedCount() == m_rows;
}

void TKvDataSetModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    if (Guard)
        Guard([this] { m_dataSet->FetchNext(); });
    else
        m_dataSet->FetchNext();
}

int TKvDataSetModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

int TKvDataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QString TKvDataSetModel::cellText(int row, TKvField *field, bool display) const
{
    const TKvDisplayRecord record(m_dataSet, row);
    return display ? field->DisplayText() : field->Text();
}

QVariant TKvDataSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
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
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_dataSet)
        return false;
    const QString fieldName = m_shown.at(index.column()).FieldName;
    const QString text = value.toString();
    bool written = false;
    auto write = [&] {
        if (m_dataSet->RecNo() - 1 != index.row())
            m_dataSet->SetRecNo(index.row() + 1);
        TKvField *field = m_dataSet->FieldByName(fieldName);
        if (field->Text() == text && m_dataSet->State() == dsBrowse)
            return;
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
    TKvField *field = FieldAt(index.column());
    if (field && !field->ReadOnly() && !field->IsBlob() && m_dataSet->CanModify()
        && (!CanEdit || CanEdit(index.row(), index.column())))
        f |= Qt::ItemIsEditable;
    return f;
}
