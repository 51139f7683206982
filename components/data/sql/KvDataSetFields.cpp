// The data set's fields: the fields an opened statement gets (matched with the persistent ones,
// each typed from its column), the key fields, and the field's access to its value in the data
// set's record buffer (the rest of TKvField is in KvField.cpp).
#include "KvDataSet.h"
#include "KvDataSet_p.h"

#include <QSqlField>
#include <QSqlRecord>

#include <memory>

namespace {
// ODBC's exact numeric types, SQL_NUMERIC (2) and SQL_DECIMAL (3), without bit 0.
constexpr int OdbcNumeric = 2;

// What a column of an opened statement is, as the fields see it.
struct ColumnType {
    TFieldType type = ftUnknown;
    int size = 0;        // in characters, for text columns
    QString sqlTypeName; // the server's type as SQL spells it
    int nativeType = 0;  // the driver's type number without the nullable bit
};

// Types a column from what the driver reports: its Qt type, and on Firebird the server's type
// number (CHAR or VARCHAR, SMALLINT, scaled NUMERIC, FLOAT, text BLOB) and its byte length (four
// bytes a character under UTF-8).
ColumnType columnType(const QSqlField &column, bool firebird)
{
    using namespace kv::dataset;
    ColumnType c;
    c.nativeType = column.typeID() & ~1;
    const int nativeType = c.nativeType;
    const int bytesPerChar = firebird ? 4 : 1;
    switch (column.metaType().id()) {
    case QMetaType::QString:
        c.type = ftString;
        c.size = firebird ? qMax(1, int(column.length()) / bytesPerChar) : int(column.length());
        c.sqlTypeName = firebird ? QStringLiteral("%1(%2)").arg(nativeType == FB_TEXT ? QStringLiteral("CHAR")
                                                                                     : QStringLiteral("VARCHAR"))
                                       .arg(c.size)
                                 : QStringLiteral("VARCHAR(%1)").arg(c.size);
        break;
    case QMetaType::Int: case QMetaType::Short:
        c.type = nativeType == FB_SHORT ? ftSmallint : ftInteger;
        c.sqlTypeName = nativeType == FB_SHORT ? QStringLiteral("SMALLINT") : QStringLiteral("INTEGER");
        break;
    case QMetaType::LongLong:
        c.type = ftLargeint;
        c.sqlTypeName = QStringLiteral("BIGINT");
        break;
    case QMetaType::Double:
        if (firebird && (nativeType == FB_INT64 || nativeType == FB_LONG || nativeType == FB_SHORT)) {
            c.type = ftBCD;
            c.sqlTypeName =
                QStringLiteral("NUMERIC(%1,%2)").arg(nativeType == FB_INT64 ? 18 : 9).arg(column.precision());
        } else if (!firebird && nativeType == OdbcNumeric) { // SQL_NUMERIC (2) or SQL_DECIMAL (3)
            c.type = ftBCD;
            c.sqlTypeName = QStringLiteral("DECIMAL(%1,%2)").arg(column.length()).arg(column.precision());
        } else {
            c.type = ftFloat;
            c.sqlTypeName = nativeType == FB_FLOAT ? QStringLiteral("FLOAT") : QStringLiteral("DOUBLE PRECISION");
        }
        break;
    case QMetaType::Bool:
        c.type = ftBoolean;
        c.sqlTypeName = QStringLiteral("BOOLEAN");
        break;
    case QMetaType::QDate:
        c.type = ftDate;
        c.sqlTypeName = QStringLiteral("DATE");
        break;
    case QMetaType::QTime:
        c.type = ftTime;
        c.sqlTypeName = QStringLiteral("TIME");
        break;
    case QMetaType::QDateTime:
        c.type = ftTimeStamp;
        c.sqlTypeName = firebird ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
        break;
    case QMetaType::QByteArray:
        if (firebird && nativeType == FB_BLOB && column.precision() != 0) {
            c.type = ftMemo;
            c.sqlTypeName = QStringLiteral("BLOB SUB_TYPE TEXT");
        } else {
            c.type = ftBlob;
            c.sqlTypeName = QStringLiteral("BLOB");
        }
        break;
    default:
        c.type = ftString;
        c.sqlTypeName = QString::fromLatin1(column.metaType().name());
        break;
    }
    return c;
}
} // namespace

// ---- the fields of an opened statement ------------------------------------------------------------------

void TKvDataSet::buildFields(const QSqlRecord &record)
{
    const bool firebird = !m_connection || m_connection->IsFirebird();
    // Persistent fields keep their place; a column without one gets a field of its own. A
    // persistent field of another type still reads its column: values are converted.
    m_columns = record.count();
    QList<TKvField *> ordered;
    for (TKvField *f : std::as_const(m_fields))
        f->m_column = -1;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField sf = record.field(i);
        const QString name = sf.name().trimmed();
        TKvField *field = nullptr;
        for (TKvField *f : std::as_const(m_fields))
            if (f->m_persistent && f->m_column < 0 && f->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                field = f;
                break;
            }
        const ColumnType column = columnType(sf, firebird);
        if (!field) {
            field = new TKvField(this, name, column.type, column.size);
            field->m_precision = sf.precision();
        }
        field->m_column = i;
        field->m_nativeType = column.nativeType;
        if (field->m_sqlTypeName.isEmpty() || !field->m_persistent)
            field->m_sqlTypeName = column.sqlTypeName;
        if (!sf.tableName().isEmpty())
            field->m_origin = sf.tableName().trimmed() + QLatin1Char('.') + name;
        else if (!field->m_persistent)
            field->m_origin.clear();
        if (!field->m_persistent && sf.requiredStatus() == QSqlField::Required)
            field->m_required = true;
        ordered << field;
    }
    // Persistent fields without a column (calculated or memory ones) get extra columns.
    for (TKvField *f : std::as_const(m_fields)) {
        if (f->m_persistent && f->m_column < 0) {
            if (f->m_fieldKind == fkData && !m_memory)
                raise(QStringLiteral("%1: Field '%2' not found").arg(objectName(), f->FieldName()));
            f->m_column = m_columns++;
        }
    }
    // Field order: persistent fields in their order, then the new ones.
    QList<TKvField *> fields;
    for (TKvField *f : std::as_const(m_fields))
        if (f->m_persistent)
            fields << f;
    for (TKvField *f : std::as_const(ordered))
        if (!f->m_persistent)
            fields << f;
    m_fields = fields;
    assignKeys();
}

// ---- key fields and the update table ---------------------------------------------------------------------

void TKvDataSet::assignKeys()
{
    const QStringList keys = keyFieldList();
    for (TKvField *f : std::as_const(m_fields)) {
        bool inKey = false;
        for (const QString &k : keys)
            if (f->FieldName().compare(k, Qt::CaseInsensitive) == 0)
                inKey = true;
        if (!f->m_persistent || inKey)
            f->m_inKey = inKey;
    }
}

QString TKvDataSet::UpdateTableName() const
{
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    for (TKvField *f : m_fields)
        if (!f->OriginTable().isEmpty())
            return f->OriginTable();
    return QString();
}

QStringList TKvDataSet::keyFieldList() const
{
    if (!m_keyFields.isEmpty())
        return m_keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const QString table = UpdateTableName();
    if (table.isEmpty() || !m_connection)
        return {};
    QStringList keys = m_connection->PrimaryKeyFields(table);
    // Only keys that the statement selects from the update table count.
    QStringList present;
    for (const QString &k : std::as_const(keys)) {
        bool found = false;
        for (TKvField *f : m_fields)
            if (f->OriginTable().compare(table, Qt::CaseInsensitive) == 0
                && f->OriginField().compare(k, Qt::CaseInsensitive) == 0)
                found = true;
        if (!found)
            return {};
        present << k;
    }
    return present;
}

// ---- the data set's fields ----------------------------------------------------------------------------

TKvField *TKvDataSet::FindField(const QString &name) const
{
    for (TKvField *f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

TKvField *TKvDataSet::FieldByName(const QString &name) const
{
    if (TKvField *f = FindField(name))
        return f;
    throw EDatabaseError(QStringLiteral("%1: Field '%2' not found").arg(objectName(), name));
}

QStringList TKvDataSet::FieldNames() const
{
    QStringList names;
    for (TKvField *f : m_fields)
        names << f->FieldName();
    return names;
}

TKvField *TKvDataSet::AddField(const QString &name, TFieldType type, int size)
{
    auto *field = new TKvField(this, name, type, size);
    field->m_persistent = true;
    if (TKvField *old = FindField(name)) {
        const int index = int(m_fields.indexOf(old));
        field->AssignSettings(old);
        field->m_column = old->m_column;
        m_fields[index] = field;
        delete old;
    } else {
        m_fields << field;
        if (Active()) {
            // A new column for an open data set: the rows read so far are written again with
            // it (empty); rows read later have it as well.
            field->m_column = m_columns;
            TKvRecordStore previous;
            std::swap(previous, m_store);
            ++m_columns;
            resetStore();
            std::vector<QVariant> values(static_cast<size_t>(m_columns));
            for (size_t r = 0; r < m_ids.size(); ++r) {
                previous.Read(m_slots[r], values.data());
                values.back() = QVariant();
                m_slots[r] = m_store.Append(values.data(), m_columns);
            }
            if (!m_editBuffer.empty()) {
                m_editBuffer.emplace_back();
                m_editOld.emplace_back();
            }
        }
    }
    return field;
}

TKvField *TKvDataSet::ReplaceField(TKvField *field, TFieldType type)
{
    const int index = int(m_fields.indexOf(field));
    if (index < 0)
        return nullptr;
    auto replacement = std::make_unique<TKvField>(this, field->FieldName(), type, field->Size());
    replacement->AssignSettings(field);
    replacement->setObjectName(field->objectName());
    replacement->m_column = field->m_column;
    replacement->m_persistent = true;
    const size_t column = size_t(replacement->m_column);
    // Every row is converted before anything changes, so a value the new type cannot take
    // (raised by Convert) leaves the data set as it was. Every row is read first.
    std::vector<QVariant> converted;
    const bool convert = Active() && replacement->m_column >= 0;
    if (convert) {
        FetchAllRows();
        converted.reserve(m_ids.size());
        std::vector<QVariant> values(static_cast<size_t>(m_columns));
        for (size_t r = 0; r < m_ids.size(); ++r) {
            m_store.Read(m_slots[r], values.data());
            converted.push_back(replacement->Convert(values[column]));
        }
    }
    m_fields[index] = replacement.get();
    delete field;
    if (convert) {
        TKvRecordStore old;
        std::swap(old, m_store);
        resetStore();
        std::vector<QVariant> values(static_cast<size_t>(m_columns));
        for (size_t r = 0; r < m_ids.size(); ++r) {
            old.Read(m_slots[r], values.data());
            values[column] = std::move(converted[r]);
            m_slots[r] = m_store.Append(values.data(), m_columns);
        }
    }
    return replacement.release();
}

void TKvDataSet::RemoveField(TKvField *field)
{
    if (m_fields.removeOne(field))
        delete field;
}

void TKvDataSet::MoveField(TKvField *field, int index)
{
    const int from = int(m_fields.indexOf(field));
    if (from < 0)
        return;
    index = qBound(0, index, int(m_fields.size()) - 1);
    m_fields.move(from, index);
}

QVariant TKvDataSet::FieldValue(const TKvField *field) const
{
    if (!field || field->m_column < 0)
        return QVariant();
    const bool otherRecord = m_displayRecord >= 0 && m_displayRecord < int(m_ids.size())
                             && (m_displayRecord != m_cursor || m_state == dsInsert);
    if (otherRecord)
        return cell(m_displayRecord, field->m_column);
    if (m_state == dsEdit || m_state == dsInsert)
        return m_editBuffer[size_t(field->m_column)];
    if (m_cursor < 0 || m_cursor >= int(m_ids.size()))
        return QVariant();
    return cell(m_cursor, field->m_column);
}

QVariant TKvDataSet::FieldOldValue(const TKvField *field) const
{
    if (!field || field->m_column < 0)
        return QVariant();
    if (m_state == dsEdit)
        return m_editOld[size_t(field->m_column)];
    if (m_state == dsInsert || m_cursor < 0)
        return QVariant();
    const qint64 id = m_ids[size_t(m_cursor)];
    for (const Change &c : m_changes)
        if (c.id == id)
            return c.kind == ukInsert ? QVariant() : c.oldValues[size_t(field->m_column)];
    return cell(m_cursor, field->m_column);
}

void TKvDataSet::SetFieldValue(TKvField *field, const QVariant &value)
{
    if (m_state != dsEdit && m_state != dsInsert)
        raise(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    if (field->ReadOnly())
        raise(QStringLiteral("Field '%1' cannot be modified").arg(field->FieldName()));
    m_editBuffer[size_t(field->m_column)] = field->Convert(value);
    m_modified = true;
    if (field->OnValidate)
        field->OnValidate(field);
    if (field->OnChange)
        field->OnChange(field);
    emit field->Changed();
    emit RecordChanged(field);
    notifyLinks(1, field);
}

// ---- the field's value ----------------------------------------------------------------------------------

TKvField::TKvField(TKvDataSet *dataSet, const QString &fieldName, TFieldType type, int size)
    : QObject(dataSet), m_dataSet(dataSet), m_fieldName(fieldName), m_dataType(type), m_size(size)
{
    setObjectName(fieldName);
}

int TKvField::Index() const { return m_dataSet ? m_dataSet->FieldIndex(this) : -1; }

void TKvField::SetIndex(int index)
{
    if (m_dataSet)
        m_dataSet->MoveField(this, index);
}

QVariant TKvField::Value() const { return m_dataSet ? m_dataSet->FieldValue(this) : QVariant(); }

void TKvField::SetValue(const QVariant &value)
{
    if (m_dataSet)
        m_dataSet->SetFieldValue(this, value);
}

QVariant TKvField::OldValue() const { return m_dataSet ? m_dataSet->FieldOldValue(this) : QVariant(); }
