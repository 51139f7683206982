// The data set's fields and the field's access to its value in the data set's record buffer
// (the rest of TKvField is in KvField.cpp).
#include "KvDataSet.h"

#include <memory>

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
