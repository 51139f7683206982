// Value and text utilities (see KvValues.h).
#include "KvValues.h"

#include "CodePage.h"
#include "KvFloatText.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Both an invalid variant and one holding a null count as empty.
bool isNullVariant(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A number as the user writes it (see KvReadUserNumber).
double textToNumber(const QString &text, bool *ok)
{
    // Starts at 0, so a text that cannot be read still returns a defined number next to ok ==
    // false.
    double value = 0;
    *ok = KvReadUserNumber(text, value);
    return value;
}

} // namespace

namespace kv::values {

QString booleanToText(bool value, const QString &trueText, const QString &falseText)
{
    return value ? trueText : falseText;
}

bool textToBoolean(const QString &text, const QString &trueText, const QString &falseText, bool defaultValue)
{
    if (text == trueText)
        return true;
    if (text == falseText)
        return false;
    return defaultValue;
}

int booleanToInt(bool value, int trueValue, int falseValue) { return value ? trueValue : falseValue; }

bool intToBoolean(int value, int trueValue, int falseValue, bool defaultValue)
{
    if (value == trueValue)
        return true;
    if (value == falseValue)
        return false;
    return defaultValue;
}

double toFloat(const QVariant &value, double defaultValue)
{
    if (isNullVariant(value))
        return defaultValue;
    bool ok = false;
    // Only a text goes through the user's number format; other types use QVariant's own
    // conversion.
    const double number =
        value.typeId() == QMetaType::QString ? textToNumber(value.toString(), &ok) : value.toDouble(&ok);
    return ok ? number : defaultValue;
}

int toInteger(const QVariant &value, int defaultValue)
{
    if (isNullVariant(value))
        return defaultValue;
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // A plain whole number is read as a 64-bit integer first; any other text, such as "2,500"
        // in Turkish, falls back to the user number reader (2.5, which then rounds to 2).
        const qlonglong whole = text.toLongLong(&ok);
        number = ok ? double(whole) : textToNumber(text, &ok);
    } else {
        number = value.toDouble(&ok);
    }
    const double rounded = std::nearbyint(number); // halves go to the even neighbour, as variants round
    // The range is checked on the rounded value, so 2147483647.4 still passes, while NaN and
    // infinities fail before any cast.
    if (!ok || !std::isfinite(number) || rounded < -2147483648.0 || rounded > 2147483647.0)
        throw std::invalid_argument(QStringLiteral("Could not convert variant of type (%1) into type (Integer)")
                                        .arg(QString::fromLatin1(value.typeName()))
                                        .toStdString());
    return int(rounded);
}

QVariant ifThen(bool condition, const QVariant &trueValue, const QVariant &falseValue)
{
    return condition ? trueValue : falseValue;
}

bool isIn(const QString &text, const QStringList &values) { return values.contains(text, Qt::CaseSensitive); }

double minimum(double a, double b, bool ignoreZero)
{
    // Example: minimum(0, 5, true) gives 5, and minimum(-3, 0, true) gives 0, because the larger
    // value is taken whenever either one is zero.
    if (ignoreZero && (a == 0 || b == 0))
        return a > b ? a : b;
    return a < b ? a : b;
}

double fraction(double x)
{
    // The 1e-10 nudge away from zero is added before the text is taken; only the text after the
    // point is read, so fraction(-2.75) is positive.
    const QString text = KvFloatToStr(x >= 0 ? x + 1e-10 : x - 1e-10);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || text.contains(u'E'))
        return 0;
    return QLocale::c().toDouble(QStringLiteral("0") + text.mid(point));
}

// Rounding works on the value's decimal text of 15 significant digits, so that a value
// written as 1.005 rounds as the decimal number 1.005 does, whatever its binary neighbour.
double round(double value, double digits, quint8 mode)
{
    if (value == 0 || !std::isfinite(value) || !std::isfinite(digits))
        return value;
    // Digits are rounded to a whole count and clamped to ±400 places, which is enough to cover
    // every finite double.
    const int places = int(std::clamp(std::lround(digits), -400L, 400L));
    const KvDecimal d = KvDecimalOf(value);
    const qsizetype n = d.digits.size();
    // Example: for 1.005 with 2 places, digits is "1005" and pointPos is 1, so point is 3, whole
    // is "100" and the first fraction digit is '5'; rounding up gives "101E-2", which is 1.01.
    const qsizetype point = qsizetype(d.pointPos) + places; // digits before the point once scaled
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    // Example: 1234 with 0 places gives point 4 == n, so the value is returned rebuilt as
    // "1234E0".
    if (point >= n) // nothing after the point: the value is already whole at this scale
        return (sign + d.digits + u'E' + QString::number(d.pointPos - n)).toDouble();
    // When point <= 0 the value lies below one rounding unit: 0.006 to 2 places has point 0 and
    // first fraction digit '6', so the result is 0.01.
    QString whole = point <= 0 ? QStringLiteral("0") : d.digits.left(point);
    const QChar firstFraction = point < 0 ? u'0' : d.digits[point];
    bool up = false;
    switch (mode) {
    case 1: // toward zero
        break;
    case 2: // up when a fraction remains; negative values go toward zero
        up = !d.negative;
        break;
    default: // half away from zero (also for modes without a rule of their own)
        up = firstFraction >= u'5';
        break;
    }
    if (up)
        whole = KvDigitsPlusOne(whole);
    const double result = (sign + whole + u'E' + QString::number(-places)).toDouble();
    // Turns a negative zero, such as -0.004 rounded to 2 places, into +0.
    return result == 0 ? 0.0 : result;
}

double absRounded(double value, int decimals) { return std::fabs(round(value, decimals, 0)); }

QString paddedNumber(double value, int width)
{
    const QString text = KvFloatToStr(value);
    // The zeros go before the whole text, including any minus sign it has.
    if (width > 0 && text.size() < width)
        return QString(width - text.size(), u'0') + text;
    return text;
}

QString upperCase(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QLocale().toUpper(text);
}

QChar englishUpper(QChar c)
{
    const char16_t u = c.unicode();
    // The apostrophe becomes a NUL character that stays in the text, so the length never changes.
    if (u == u'\'')
        return QChar(0);
    // ASCII a to z map to A to Z by subtracting 32.
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - 32));
    switch (u) {
    case u'Ç': case u'ç': return u'C';
    case u'Ö': case u'ö': return u'O';
    case u'Ü': case u'ü': return u'U';
    case u'Ğ': case u'ğ': return u'G';
    case u'İ': case u'ı': return u'I';
    case u'Ş': case u'ş': return u'S';
    default: return c;
    }
}

QString englishUpper(const QString &text)
{
    QString result = text;
    // Works one UTF-16 code unit at a time.
    for (QChar &c : result)
        c = englishUpper(c);
    return result;
}

QString randomString()
{
    // The clock text keeps its place; the random part comes from the system's generator.
    const QString text = QDateTime::currentDateTime().toString(QStringLiteral("hhmmyyyyhhmmsszzz"))
                         + QString::number(QRandomGenerator::system()->generate64());
    // The MD5 digest of the text's ANSI bytes, as uppercase hex, gives 32 characters.
    return QString::fromLatin1(
        QCryptographicHash::hash(kv::codepage::encodeAnsi(text), QCryptographicHash::Md5).toHex().toUpper());
}

QString namePart(const QString &fullName, qint16 part)
{
    // Example: "a b c" gives "a b" for part 1 and "c" for any other part.
    const qsizetype blank = fullName.lastIndexOf(u' ');
    if (blank < 0)
        return QString();
    return part == 1 ? fullName.left(blank) : fullName.mid(blank + 1);
}

void sortByNumber(QStringList &list)
{
    // Every entry is read before the list is touched, so a throw leaves the list as it was.
    QList<QPair<double, QString>> keyed;
    keyed.reserve(list.size());
    for (const QString &entry : std::as_const(list)) {
        bool ok = false;
        const double value = textToNumber(entry, &ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' is not a valid floating point value").arg(entry).toStdString());
        keyed.append({value, entry});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        list[i] = keyed[i].second;
}

void fillEmptySlots(QString (&entries)[100], const QStringList &values, bool clear)
{
    if (clear)
        for (QString &slot : entries)
            slot.clear();
    for (const QString &value : values) {
        for (QString &slot : entries) {
            // An empty value fills a slot that then stays empty, so the next value takes that same
            // slot.
            if (slot.isEmpty()) {
                slot = value;
                break;
            }
        }
    }
}

double overlapDays(double start1, double end1, double start2, double end2)
{
    // Ranges that do not meet give a negative difference, which is clamped to 0.
    return std::max(0.0, std::min(end1, end2) - std::max(start1, start2));
}

int overlapMinutes(double start1, double end1, double start2, double end2)
{
    const double start = std::max(start1, start2);
    const double end = std::min(end1, end2);
    if (end <= start)
        return 0;
    // Example: an overlap of half a day is 43200 seconds, plus 1 is 43201, and integer division by
    // 60 gives 720 minutes; 119 seconds gives 120, which is 2 minutes.
    const qint64 seconds = qint64(std::floor((end - start) * 86400.0 + 0.5)) + 1;
    return int(seconds / 60);
}

} // namespace kv::values
