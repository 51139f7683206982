#pragma once
// A field of a data set. The value lives in the data set's record buffer; a field reads and
// writes the current record (the edit buffer while editing).
//
// A field and its data set call each other, so this header only declares TKvDataSet: the
// field's access to its value (the constructor, Index, SetIndex, Value, SetValue, OldValue) is
// implemented in KvDataSetFields.cpp, next to the record buffer it reads; the conversions and
// texts in KvField.cpp. Include KvDataSet.h to work with a field's data set.
#include "KvErrors.h"
#include "KvFieldType.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

class TKvDataSet;

// A value as an integer of [lowest, highest]: integers and integer text exactly (all 64 bits),
// other numbers and number text rounded. Raises EDatabaseError naming name for a value that is
// no number or does not fit: nothing is cut to fit.
qint64 kvIntegerValue(const QVariant &value, qint64 lowest, qint64 highest, const QString &name);
// The exact decimal of a value (see KvFloatText.h): integers and number text exactly (the
// library's own text, else the user's), doubles by their 15 significant digits, a bool as 1
// or 0. False, decimal untouched, for a value that is no finite number.
bool kvDecimalValue(const QVariant &value, QString &decimal);

class TKvField : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString AsString READ AsString WRITE SetAsString)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)
    Q_PROPERTY(QString EditFormat READ EditFormat WRITE SetEditFormat)
public:
    // Fields are made by their data set (AddField, or Open for the columns): dataSet is the Qt
    // parent and owns the field. A field made for one opening goes when the data set closes;
    // a persistent one (AddField) stays until the data set goes or removes it.
    TKvField(TKvDataSet *dataSet, const QString &fieldName, TFieldType type, int size = 0);

    // The data set that owns the field.
    TKvDataSet *DataSet() const { return m_dataSet; }
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name) { m_fieldName = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType type) { m_dataType = type; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    int Precision() const { return m_precision; }
    void SetPrecision(int precision) { m_precision = precision; }
    int Index() const;        // the place in the data set's field list; -1 when not in it
    void SetIndex(int index); // moves the field there (bounded to the list)
    // "TABLE.FIELD" of the column this field comes from; empty for computed columns.
    QString Origin() const { return m_origin; }
    void SetOrigin(const QString &origin) { m_origin = origin; }
    QString OriginTable() const { return m_origin.section(QLatin1Char('.'), 0, 0); }
    QString OriginField() const { return m_origin.section(QLatin1Char('.'), 1); }
    // The column's declared SQL type ("INTEGER", "VARCHAR(20)", ...).
    QString SQLTypeName() const { return m_sqlTypeName; }
    void SetSQLTypeName(const QString &name) { m_sqlTypeName = name; }

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel; }
    void SetDisplayLabel(const QString &label) { m_displayLabel = label; }
    // Display format: numbers as "#,##0.00" / "0.###", dates as "dd.mm.yyyy hh:nn:ss".
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format) { m_displayFormat = format; }
    // Edit format of numbers; kept with the field's settings. The edit text stays the general
    // number text, which reads back without loss.
    QString EditFormat() const { return m_editFormat; }
    void SetEditFormat(const QString &format) { m_editFormat = format; }
    QString EditMask() const { return m_editMask; }
    void SetEditMask(const QString &mask) { m_editMask = mask; }
    int DisplayWidth() const { return m_displayWidth > 0 ? m_displayWidth : (m_size > 0 ? m_size : 10); }
    void SetDisplayWidth(int width) { m_displayWidth = width; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool Transliterate() const { return m_transliterate; }
    void SetTransliterate(bool value) { m_transliterate = value; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    void SetFieldKind(TFieldKind kind) { m_fieldKind = kind; }
    // The provider flag "in key": the field belongs to the update table's primary key.
    bool IsKey() const { return m_inKey; }
    void SetIsKey(bool inKey) { m_inKey = inKey; }

    // ---- value -----------------------------------------------------------------------------
    // The value in the current record; null when there is no current record.
    QVariant Value() const;
    // Writes the value (converted to the field's type) into the edit buffer, then runs
    // OnValidate and OnChange. Raises EDatabaseError when the data set is not in edit or
    // insert state or the field is read-only; a handler may raise too, after the write.
    void SetValue(const QVariant &value);
    QVariant OldValue() const; // the value before the current edit / pending update
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }
    QString AsString() const;
    // An empty text clears a field that holds no text. Integer fields take integer text exactly
    // (all 64 bits) and round other number text. Raises EDatabaseError for a text that is not
    // a number (numeric fields), one out of an integer field's range, or one that is not a
    // date and time (date and time fields); and as SetValue.
    void SetAsString(const QString &value);
    // An exact numeric field's AsString is its exact decimal text ("12345678901234.5678");
    // AsFloat stays a double (15 to 17 digits).
    // AsInteger, AsLargeInt and AsFloat give 0 for null and raise EDatabaseError for a value
    // that is no number; AsInteger and AsLargeInt also for one out of their range (never cut to
    // fit), and they read 64-bit integers and integer text exactly.
    int AsInteger() const;
    void SetAsInteger(int value) { SetValue(value); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 value) { SetValue(value); }
    double AsFloat() const;
    void SetAsFloat(double value) { SetValue(value); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime &value) { SetValue(value); }
    bool AsBoolean() const;
    void SetAsBoolean(bool value) { SetValue(value); }
    QVariant AsVariant() const { return Value(); }
    // Text for display (DisplayFormat applied, OnGetText asked) and for editing.
    QString DisplayText() const;
    QString Text() const;
    void SetText(const QString &text); // OnSetText when set, else SetAsString (and its failures)
    bool IsBlob() const { return m_dataType == ftMemo || m_dataType == ftWideMemo || m_dataType == ftBlob; }
    bool IsNumeric() const;
    bool IsDateTime() const;

    // Converts a stored value to this field's type (used when values are written). Integer
    // fields take integers and integer text exactly, round other numbers, take blank text as
    // null, and raise EDatabaseError for a value that is no number or out of their range (a
    // SMALLINT field 16 bits, an INTEGER field 32). Number text is the field's own ("." as
    // point, no grouping) or the user's (KvReadUserNumber): "2,500" is 2.5 in Turkish.
    // An exact numeric field (ftBCD: NUMERIC, DECIMAL) keeps its value as exact decimal text
    // (KvFloatText.h), never through a double: rounded to its column's scale (halves away from
    // zero, as the server rounds), and refused with EDatabaseError beyond what its column holds.
    QVariant Convert(const QVariant &value) const;
    // For an exact numeric field read from a Firebird column: the range of its scaled value
    // (16, 32 or 64 bits). False for other fields, which have no range of their own.
    bool HoldsExactRange(qint64 &lowest, qint64 &highest) const;

    // ---- events (each gets this field) ----------------------------------------------------------
    std::function<QString(TKvField *, bool displayText)> OnGetText;
    std::function<void(TKvField *, const QString &text)> OnSetText;
    std::function<void(TKvField *)> OnValidate;
    std::function<void(TKvField *)> OnChange;

    // Copies every setting and handler (not the value) from another field; source is not
    // owned and must not be null.
    void AssignSettings(const TKvField *source);

signals:
    // The field's value changed in the current record.
    void Changed();

private:
    friend class TKvDataSet;
    QString exactDecimal(const QVariant &value) const;
    TKvDataSet *m_dataSet;
    QString m_fieldName;
    TFieldType m_dataType;
    int m_size;
    int m_precision = 0;
    QString m_origin;
    QString m_sqlTypeName;
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    int m_displayWidth = 0;
    bool m_readOnly = false;
    bool m_required = false;
    bool m_visible = true;
    bool m_transliterate = true;
    bool m_inKey = false;
    TFieldKind m_fieldKind = fkData;
    int m_column = -1;      // column in the record buffer
    int m_nativeType = 0;   // the driver's column type id
    bool m_persistent = false; // kept when the data set closes
};
