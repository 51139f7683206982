// The field's conversions and texts; its value access is in KvDataSetFields.cpp.
#include "KvField.h"

#include "CodePage.h"
#include "KvDataSet_p.h"
#include "KvDateValue.h"
#include "KvFloatText.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 Int64Lowest = std::numeric_limits<qint64>::min();
constexpr qint64 Int64Highest = std::numeric_limits<qint64>::max();
constexpr qint64 SmallLowest = std::numeric_limits<qint16>::min();
constexpr qint64 SmallHighest = std::numeric_limits<qint16>::max();
constexpr qint64 IntLowest = std::numeric_limits<int>::min();
constexpr qint64 IntHighest = std::numeric_limits<int>::max();

[[noreturn]] void notAValueOf(const QString &text, const QString &fieldName)
{
    throw EDatabaseError(QStringLiteral("'%1' is not a valid value for field '%2'").arg(text, fieldName));
}

// A number rounded to an integer of [lowest, highest]; a value that is not finite or does not
// fit is not a valid value of the field (rounding it would give an unspecified number).
qint64 roundedInteger(double value, qint64 lowest, qint64 highest, const QString &fieldName)
{
    const double rounded = std::round(value);
    constexpr double beyondInt64 = 9223372036854775808.0; // 2^63: every double below it fits
    if (!std::isfinite(rounded) || rounded < double(lowest) || rounded >= beyondInt64 || rounded > double(highest))
        notAValueOf(QString::number(value, 'g', 17), fieldName);
    return qint64(rounded);
}

// A value as an integer of [lowest, highest]: integers and integer text exactly (never through
// a double, which holds only 53 bits), other numbers and number text rounded. A value that is
// no number, or one that does not fit, raises EDatabaseError; nothing is cut to fit.
qint64 integerOf(const QVariant &value, qint64 lowest, qint64 highest, const QString &fieldName)
{
    const auto fitting = [&](qint64 n) {
        if (n < lowest || n > highest)
            notAValueOf(QString::number(n), fieldName);
        return n;
    };
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return roundedInteger(value.toDouble(), lowest, highest, fieldName);
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n > qulonglong(Int64Highest))
            notAValueOf(QString::number(n), fieldName);
        return fitting(qint64(n));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray: {
        // Integer text exactly; other number text as the field's own or the user's (in
        // Turkish "2,500" is 2.5, never 2500).
        const QString text = value.toString().trimmed();
        QLocale plain = QLocale::c();
        plain.setNumberOptions(QLocale::RejectGroupSeparator);
        bool ok = false;
        const qlonglong n = plain.toLongLong(text, &ok);
        if (ok)
            return fitting(n);
        double d = 0;
        if (KvReadStoredNumber(text, d))
            return roundedInteger(d, lowest, highest, fieldName);
        break;
    }
    default: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (ok)
            return fitting(n);
        break;
    }
    }
    throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
}

} // namespace

qint64 kvIntegerValue(const QVariant &value, qint64 lowest, qint64 highest, const QString &name)
{
    return integerOf(value, lowest, highest, name);
}

namespace {

bool isIntegerType(TFieldType type) { return type == ftSmallint || type == ftInteger || type == ftLargeint; }

// Blank text, which an integer field takes as null.
bool isEmptyText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty();
}

} // namespace

bool TKvField::IsNull() const { return Value().isNull(); }

QString TKvField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Int: // the text toString gives, without its look-up of a conversion
        return QString::number(v.toInt());
    case QMetaType::LongLong:
        return QString::number(v.toLongLong());
    case QMetaType::QByteArray:
        return kv::codepage::decodeUtf8Piece(v.toByteArray());
    case QMetaType::Double: {
        // The platform's general number text: up to 15 significant digits.
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    }
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void TKvField::SetAsString(const QString &value)
{
    if (value.isEmpty() && DataType() != ftString && DataType() != ftWideString && !IsBlob()) {
        SetValue(QVariant());
        return;
    }
    if (isIntegerType(m_dataType)) {
        SetValue(value); // the text itself: Convert keeps every digit of a 64-bit integer
        return;
    }
    if (IsNumeric()) {
        // The field's own text ("." as point, no grouping) or the user's (in Turkish "2,5");
        // Convert reads it, every digit of an exact number kept, and refuses what is no number.
        SetValue(value);
        return;
    }
    if (IsDateTime()) {
        // Read as a date and a time of day: a reading the local time zone skips is a date-time
        // as well (kvWallClock).
        const QString text = value.trimmed();
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        QDateTime dt = blank > 0 ? kvWallClock(QDate::fromString(text.left(blank), QStringLiteral("dd.MM.yyyy")),
                                               QTime::fromString(text.mid(blank + 1).trimmed(), QStringLiteral("HH:mm:ss")))
                                 : kvWallClock(QDate::fromString(text, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
        if (!dt.isValid())
            dt = kvWallClock(QDateTime::fromString(text, Qt::ISODate));
        if (!dt.isValid() && m_dataType == ftTime) {
            const QTime t = QTime::fromString(value.trimmed(), QStringLiteral("HH:mm:ss"));
            if (t.isValid())
                dt = QDateTime(QDate(1899, 12, 30), t);
        }
        if (!dt.isValid())
            throw EDatabaseError(QStringLiteral("'%1' is not a valid date and time").arg(value));
        SetValue(dt);
        return;
    }
    SetValue(value);
}

int TKvField::AsInteger() const
{
    const QVariant v = Value();
    return v.isNull() ? 0 : int(integerOf(v, IntLowest, IntHighest, m_fieldName));
}

qint64 TKvField::AsLargeInt() const
{
    const QVariant v = Value();
    return v.isNull() ? 0 : integerOf(v, Int64Lowest, Int64Highest, m_fieldName);
}

double TKvField::AsFloat() const
{
    const QVariant v = Value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (ok)
        return d;
    throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
}

QDateTime TKvField::AsDateTime() const
{
    const QVariant v = Value();
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QDate:
        return kvWallClock(v.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        return kvWallClock(QDate(1899, 12, 30), v.toTime());
    default:
        return v.isNull() ? QDateTime() : v.toDateTime();
    }
}

bool TKvField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toUpper();
        return s == QLatin1String("TRUE") || s == QLatin1String("T") || s == QLatin1String("1")
               || s == QLatin1String("Y");
    }
    return v.toBool();
}

bool TKvField::IsNumeric() const
{
    switch (m_dataType) {
    case ftSmallint: case ftInteger: case ftLargeint: case ftFloat: case ftBCD:
        return true;
    default:
        return false;
    }
}

bool TKvField::IsDateTime() const
{
    return m_dataType == ftDate || m_dataType == ftTime || m_dataType == ftDateTime || m_dataType == ftTimeStamp;
}

namespace {
// Delphi date format letters: d, m (month; minutes after h), y, h, n (minutes), s.
QString formatDateTime(const QDateTime &value, const QString &format)
{
    QString qt = format;
    qt.replace(QLatin1String("nn"), QLatin1String("mm_MIN_"));
    qt.replace(QLatin1String("mm"), QLatin1String("MM"));
    qt.replace(QLatin1String("MM_MIN_"), QLatin1String("mm"));
    qt.replace(QLatin1String("hh"), QLatin1String("HH"));
    return value.toString(qt);
}
} // namespace

QString TKvField::DisplayText() const
{
    if (OnGetText)
        return OnGetText(const_cast<TKvField *>(this), true);
    if (!m_displayFormat.isEmpty() && IsNumeric()) {
        const QVariant v = Value();
        if (v.isNull())
            return QString();
        if (m_dataType == ftBCD && v.typeId() == QMetaType::QString) // exact: every digit shown
            return KvFormatDecimal(v.toString(), m_displayFormat);
        return KvFormatFloat(AsFloat(), m_displayFormat);
    }
    if (!m_displayFormat.isEmpty() && IsDateTime())
        return IsNull() ? QString() : formatDateTime(AsDateTime(), m_displayFormat);
    if (m_dataType == ftBlob)
        return IsNull() ? QString() : QStringLiteral("(BLOB)");
    return AsString(); // reads the value once (grids and exports ask for every cell); null: empty
}

QString TKvField::Text() const
{
    if (OnGetText)
        return OnGetText(const_cast<TKvField *>(this), false);
    return AsString();
}

void TKvField::SetText(const QString &text)
{
    if (OnSetText)
        OnSetText(this, text);
    else
        SetAsString(text);
}

QVariant TKvField::Convert(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (m_dataType) {
    case ftString: case ftWideString: case ftMemo: case ftWideMemo:
        return value.typeId() == QMetaType::QByteArray ? kv::codepage::decodeUtf8Piece(value.toByteArray()) : value.toString();
    case ftSmallint:
        if (isEmptyText(value))
            return QVariant();
        return int(integerOf(value, SmallLowest, SmallHighest, m_fieldName));
    case ftInteger:
        if (isEmptyText(value))
            return QVariant();
        return int(integerOf(value, IntLowest, IntHighest, m_fieldName));
    case ftLargeint:
        if (isEmptyText(value))
            return QVariant();
        return qlonglong(integerOf(value, Int64Lowest, Int64Highest, m_fieldName));
    case ftFloat: {
        if (isEmptyText(value))
            return QVariant();
        if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
            double d = 0;
            if (!KvReadStoredNumber(value.toString(), d))
                notAValueOf(value.toString(), m_fieldName);
            return d;
        }
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok)
            notAValueOf(value.toString(), m_fieldName);
        return d;
    }
    case ftBCD:
        if (isEmptyText(value))
            return QVariant();
        return exactDecimal(value);
    case ftBoolean:
        return value.toBool();
    case ftDate:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        return value.toDate();
    case ftTime:
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time();
        return value.toTime();
    case ftDateTime: case ftTimeStamp:
        // The wall clock: a reading the local time zone skips keeps its date and time.
        if (value.typeId() == QMetaType::QDate)
            return kvWallClock(value.toDate(), QTime(0, 0));
        return kvWallClock(value.toDateTime());
    case ftBlob:
        return value.toByteArray();
    default:
        return value;
    }
}

bool TKvField::HoldsExactRange(qint64 &lowest, qint64 &highest) const
{
    return kv::dataset::exactRange(m_nativeType, lowest, highest);
}

bool kvDecimalValue(const QVariant &value, QString &decimal)
{
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float:
        if (!std::isfinite(value.toDouble()))
            return false;
        decimal = KvDecimalFromDouble(value.toDouble());
        return true;
    case QMetaType::QString: case QMetaType::QByteArray:
        return KvDecimalFromText(value.toString(), decimal) || KvReadUserDecimal(value.toString(), decimal);
    case QMetaType::ULongLong:
        decimal = QString::number(value.toULongLong());
        return true;
    default: {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok); // a bool as 1 or 0
        if (ok)
            decimal = QString::number(n);
        return ok;
    }
    }
}

QString TKvField::exactDecimal(const QVariant &value) const
{
    QString decimal;
    if (!kvDecimalValue(value, decimal))
        notAValueOf(value.toString(), m_fieldName);
    // A column's scale: more decimals are rounded (halves away from zero, as the server rounds
    // them); a value beyond what the column holds is refused, never cut.
    qint64 lowest = 0, highest = 0, scaled = 0;
    if (HoldsExactRange(lowest, highest)) {
        decimal = KvDecimalRound(decimal, m_precision);
        if (!KvDecimalScaled(decimal, m_precision, lowest, highest, scaled))
            notAValueOf(value.toString(), m_fieldName);
    }
    return decimal;
}

void TKvField::AssignSettings(const TKvField *source)
{
    m_size = source->m_size;
    m_precision = source->m_precision;
    m_origin = source->m_origin;
    m_sqlTypeName = source->m_sqlTypeName;
    m_displayLabel = source->m_displayLabel;
    m_displayFormat = source->m_displayFormat;
    m_editFormat = source->m_editFormat;
    m_editMask = source->m_editMask;
    m_displayWidth = source->m_displayWidth;
    m_readOnly = source->m_readOnly;
    m_required = source->m_required;
    m_visible = source->m_visible;
    m_transliterate = source->m_transliterate;
    m_inKey = source->m_inKey;
    m_fieldKind = source->m_fieldKind;
    m_nativeType = source->m_nativeType;
    OnGetText = source->OnGetText;
    OnSetText = source->OnSetText;
    OnValidate = source->OnValidate;
    OnChange = source->OnChange;
}
