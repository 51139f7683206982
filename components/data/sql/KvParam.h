#pragma once
// A parameter of a statement (":NAME" in the SQL text): a name, a type and a value. Setting a
// value of a parameter without a type gives it the value's type.
#include "KvFieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

class TKvParam
{
public:
    explicit TKvParam(const QString &name = QString()) : m_name(name) {}
    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    QVariant Value() const { return m_value; }
    void SetValue(const QVariant &value);
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }
    QString AsString() const { return m_value.toString(); }
    void SetAsString(const QString &value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftString; }
    // AsInteger and AsLargeInt give 0 for null and raise EDatabaseError for a value that is no
    // number or does not fit their 32 or 64 bits (never a number cut to fit).
    int AsInteger() const;
    void SetAsInteger(int value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftInteger; }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftLargeint; }
    double AsFloat() const { return m_value.toDouble(); }
    void SetAsFloat(double value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftFloat; }
    QDateTime AsDateTime() const { return m_value.toDateTime(); }
    void SetAsDateTime(const QDateTime &value) { m_value = value; if (m_dataType == ftUnknown) m_dataType = ftDateTime; }

private:
    QString m_name;
    TFieldType m_dataType = ftUnknown;
    QVariant m_value;
};
