/*
 * Reads a parameter's value as a bounded integer and infers a type from values that are set. Null
 * gives 0 before any conversion; otherwise kvIntegerValue gets the result type's limits and the
 * parameter's name.
 */
#include "KvParam.h"

#include "KvField.h"

#include <limits>

int TKvParam::AsInteger() const
{
    if (m_value.isNull())
        return 0;
    return int(kvIntegerValue(m_value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), m_name));
}

qint64 TKvParam::AsLargeInt() const
{
    if (m_value.isNull())
        return 0;
    return kvIntegerValue(m_value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), m_name);
}

void TKvParam::SetValue(const QVariant &value)
{
    m_value = value;
    // A type already set is kept, and a null value sets none.
    if (m_dataType != ftUnknown || value.isNull())
        return;
    switch (value.typeId()) {
    case QMetaType::QString: m_dataType = ftString; break;
    case QMetaType::Int: case QMetaType::Short: case QMetaType::SChar: case QMetaType::UChar: m_dataType = ftInteger; break;
    // Unsigned types go to ftLargeint, since a UInt such as 4000000000 exceeds int.
    case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong: m_dataType = ftLargeint; break;
    case QMetaType::Double: case QMetaType::Float: m_dataType = ftFloat; break;
    case QMetaType::Bool: m_dataType = ftBoolean; break;
    case QMetaType::QDate: m_dataType = ftDate; break;
    case QMetaType::QTime: m_dataType = ftTime; break;
    case QMetaType::QDateTime: m_dataType = ftDateTime; break;
    case QMetaType::QByteArray: m_dataType = ftBlob; break;
    default: break;
    }
}
