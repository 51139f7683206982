/*
 * Turns doubles and exact decimal strings into text and back by fixed rules that ignore the
 * process locale, except where a user's locale is read or written on purpose. KvDecimalOf rounds a
 * double to 15 significant digits, and KvFloatToStr and KvDecimalFromDouble build on it. Exact
 * decimals are canonical strings: partsOf splits them, the rounding and scaling helpers change
 * them digit by digit, and decimalOf joins them again. Both formatters share formatPlaces,
 * dropOptionalZeros and formatFixedText, so a format string is applied the same way to a double
 * and to a decimal.
 */
#include "KvFloatText.h"

#include <QLocale>

#include <cmath>
#include <limits>

KvDecimal KvDecimalOf(double value)
{
    KvDecimal d;
    if (value == 0 || !std::isfinite(value)) {
        d.digits = QStringLiteral("0");
        return d;
    }
    // d.dddddddddddddde[+-]xx, always with "." (the C library's printf would follow the
    // process's numeric locale, and a Turkish one writes ",")
    const QString text = QString::number(value, 'e', 14);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    d.negative = mantissa.startsWith(u'-');
    if (d.negative)
        mantissa.remove(0, 1);
    mantissa.remove(u'.');
    // Example: 1234.5 gives "1.23450000000000e+03". Dropping the point and the trailing zeros
    // leaves the digits "12345", and pointPos is 3 + 1 = 4. At least one digit is always kept.
    while (mantissa.size() > 1 && mantissa.endsWith(u'0'))
        mantissa.chop(1);
    d.digits = mantissa;
    d.pointPos = text.mid(e + 1).toInt() + 1;
    return d;
}

QString KvFloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    const KvDecimal d = KvDecimalOf(value);
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    const int n = int(d.digits.size());
    const int exponent = d.pointPos - 1;
    // Fixed notation covers exponents -5 to 14. Traced: 1234.5 (digits "12345", pointPos 4) takes
    // the last branch and gives "1234.5". 0.00012 (digits "12", pointPos -3) takes the first and
    // gives "0." + "000" + "12". 1e15 has exponent 15 and becomes "1E15", and 1.5e-7 becomes
    // "1.5E-7".
    if (exponent < 15 && exponent >= -5) {
        if (d.pointPos <= 0)
            return sign + QStringLiteral("0.") + QString(-d.pointPos, u'0') + d.digits;
        if (d.pointPos >= n)
            return sign + d.digits + QString(d.pointPos - n, u'0');
        return sign + d.digits.left(d.pointPos) + u'.' + d.digits.mid(d.pointPos);
    }
    QString mantissa = d.digits.left(1);
    if (n > 1)
        mantissa += u'.' + d.digits.mid(1);
    return sign + mantissa + u'E' + QString::number(exponent);
}

bool KvReadPointNumber(const QString &text, double &value)
{
    // The C locale always uses "." as the point, and RejectGroupSeparator makes it refuse "2,500"
    // instead of reading it as grouped.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(text.trimmed(), &ok);
    if (ok)
        value = number;
    return ok;
}

namespace {
bool readLocaleNumber(const QString &text, double &value)
{
    bool ok = false;
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        value = number;
    return ok;
}
} // namespace

bool KvReadUserNumber(const QString &text, double &value)
{
    // The user's locale goes first, so in a locale whose decimal point is "," the text "2,500"
    // means two and a half. The point rule only catches what the locale refuses.
    return readLocaleNumber(text, value) || KvReadPointNumber(text, value);
}

bool KvReadStoredNumber(const QString &text, double &value)
{
    // The opposite order: text the library wrote is read by the point rule before a locale that
    // groups with "." could take "1.500" as fifteen hundred.
    return KvReadPointNumber(text, value) || readLocaleNumber(text, value);
}

namespace {

// A decimal split into its parts: the sign, the digits of the whole part ("0" when none) and
// those of the fraction (possibly empty).
struct DecimalParts {
    bool negative = false;
    QString whole = QStringLiteral("0");
    QString fraction;
};

// The text is not checked and is assumed to be a decimal in the header's form. A missing whole
// part, as in "-.5", becomes "0".
DecimalParts partsOf(const QString &decimal)
{
    DecimalParts p;
    QString text = decimal;
    if (text.startsWith(u'-')) {
        p.negative = true;
        text.remove(0, 1);
    }
    const qsizetype point = text.indexOf(u'.');
    p.whole = point < 0 ? text : text.left(point);
    if (point >= 0)
        p.fraction = text.mid(point + 1);
    if (p.whole.isEmpty())
        p.whole = QStringLiteral("0");
    return p;
}

// The canonical text of the parts: no leading zeros, no trailing fraction zeros, no "-0".
QString decimalOf(DecimalParts p)
{
    // Leading zeros go, but the last whole digit stays, so "007" becomes "7" and "000" becomes
    // "0". With trailing zeros cut and the "-" dropped on zero, "-000.500" gives "-0.5" and "-0.0"
    // gives "0".
    qsizetype lead = 0;
    while (lead + 1 < p.whole.size() && p.whole.at(lead) == u'0')
        ++lead;
    p.whole.remove(0, lead);
    if (p.whole.isEmpty())
        p.whole = QStringLiteral("0");
    while (p.fraction.endsWith(u'0'))
        p.fraction.chop(1);
    const bool zero = p.whole == QLatin1String("0") && p.fraction.isEmpty();
    QString out = (p.negative && !zero) ? QStringLiteral("-") : QString();
    out += p.whole;
    if (!p.fraction.isEmpty())
        out += u'.' + p.fraction;
    return out;
}

// The digits of a decimal rounded to places fraction digits, the fraction padded to places.
DecimalParts roundedParts(const QString &decimal, int places)
{
    DecimalParts p = partsOf(decimal);
    places = qMax(places, 0);
    if (p.fraction.size() > places) {
        // Only the first dropped digit decides, and rounding works on the magnitude, so halves go
        // away from zero. Traced: "2.345" at 2 places keeps "34", and "234" plus one gives "235",
        // split into "2" and "35". "9.99" at 1 place gives "99" + 1 = "100", so the whole part is
        // "10" and the fraction "0". Because the carry can lengthen the whole part, the split
        // counts places from the right.
        const bool up = p.fraction.at(places) >= u'5';
        p.fraction.truncate(places);
        if (up) {
            const QString digits = KvDigitsPlusOne(p.whole + p.fraction);
            p.whole = digits.left(digits.size() - places);
            p.fraction = digits.right(places);
        }
    }
    // Padding makes the fraction exactly places long, which the formatters rely on.
    p.fraction = p.fraction.leftJustified(places, u'0');
    return p;
}

// Grouping and decimal separator of a number format on the fixed text "-123.45".
QString formatFixedText(const QString &text, const QString &fmt, const QLocale &locale)
{
    QString intPart = text.section(QLatin1Char('.'), 0, 0);
    const QString fracPart = text.contains(QLatin1Char('.')) ? text.section(QLatin1Char('.'), 1) : QString();
    if (fmt.contains(QLatin1Char(','))) {
        const bool negative = intPart.startsWith(QLatin1Char('-'));
        if (negative)
            intPart.remove(0, 1);
        // The sign is set aside, then separators go in from the right every three digits. With ","
        // as the separator, "1234567" becomes "1234,567" at i = 4, then "1,234,567" at i = 1.
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, locale.groupSeparator());
        if (negative)
            intPart.prepend(QLatin1Char('-'));
    }
    return fracPart.isEmpty() ? intPart : intPart + locale.decimalPoint() + fracPart;
}

// The fixed and optional fraction digits of a number format ("0.00##": 2 and 2).
void formatPlaces(const QString &fmt, int &fixed, int &optional)
{
    const int dot = int(fmt.indexOf(QLatin1Char('.')));
    const QString decimals = dot >= 0 ? fmt.mid(dot + 1) : QString();
    fixed = optional = 0;
    // Only '0' and '#' after the first '.' count; any other character there is ignored.
    for (QChar c : decimals) {
        if (c == QLatin1Char('0'))
            ++fixed;
        else if (c == QLatin1Char('#'))
            ++optional;
    }
}

// Drops the optional fraction digits that are zeros (and the point when none is left).
QString dropOptionalZeros(QString text, int fixed, int optional)
{
    if (optional > 0) {
        int keep = int(text.size());
        const int point = int(text.indexOf(QLatin1Char('.')));
        // Trailing zeros are dropped only beyond the fixed places. With fixed 2 and optional 2,
        // "1.2500" becomes "1.25". With fixed 0 and optional 2, "3.00" loses both zeros and then
        // the point too, giving "3".
        while (keep > point + 1 + fixed && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep == point + 1)
            keep = point;
        text.truncate(keep);
    }
    return text;
}

} // namespace

bool KvDecimalFromText(const QString &text, QString &decimal)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    DecimalParts p;
    p.whole.clear();
    if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
        p.negative = t.at(i++) == u'-';
    // isDigit alone would also accept digits of other scripts; the ASCII test keeps them out.
    while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
        p.whole += t.at(i++);
    if (i < t.size() && t.at(i) == u'.') {
        ++i;
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128)
            p.fraction += t.at(i++);
    }
    // A lone "." or sign with no digits is no number, but ".5" and "5." are.
    if (p.whole.isEmpty() && p.fraction.isEmpty())
        return false;
    int exponent = 0;
    if (i < t.size() && (t.at(i) == u'e' || t.at(i) == u'E')) {
        ++i;
        bool minus = false;
        if (i < t.size() && (t.at(i) == u'-' || t.at(i) == u'+'))
            minus = t.at(i++) == u'-';
        const qsizetype start = i;
        // At most four exponent digits are read. A fifth digit stays unread and fails the end
        // check, and anything over 400 is refused, so the digit string built next stays bounded.
        // An "E" with no digits fails too.
        while (i < t.size() && t.at(i).isDigit() && t.at(i).unicode() < 128 && i - start < 4)
            exponent = exponent * 10 + (t.at(i++).unicode() - u'0');
        if (i == start || exponent > 400)
            return false;
        if (minus)
            exponent = -exponent;
    }
    if (i != t.size())
        return false;
    // The exponent moves the point.
    QString digits = p.whole + p.fraction;
    // Moving the point instead of multiplying keeps every digit. Traced: "1.5E-3" has digits "15"
    // and point 1 - 3 = -2, so two zeros go in front and all of it becomes fraction: "0.0015".
    // "1E3" has point 4, past its single digit, so three zeros are appended: "1000".
    qsizetype point = p.whole.size() + exponent;
    if (point < 0) {
        digits.prepend(QString(-point, u'0'));
        point = 0;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), u'0'));
    }
    p.whole = digits.left(point);
    p.fraction = digits.mid(point);
    decimal = decimalOf(p);
    return true;
}

bool KvReadUserDecimal(const QString &text, QString &decimal)
{
    const QLocale locale;
    bool ok = false;
    // The double serves only as a validity test; the digits themselves come from the text.
    locale.toDouble(text.trimmed(), &ok);
    if (ok) {
        // The user's text in the library's own form: no grouping, "." as point.
        QString plain = text.trimmed();
        // The group separator is removed before the decimal point is replaced. In a locale that
        // groups with "." and points with ",", "1.000,25" becomes "1000,25" and then "1000.25";
        // the other order would delete the new point.
        plain.remove(locale.groupSeparator());
        plain.replace(locale.decimalPoint(), QStringLiteral("."));
        plain.replace(locale.negativeSign(), QStringLiteral("-"));
        plain.replace(locale.positiveSign(), QStringLiteral("+"));
        plain.replace(locale.exponential(), QStringLiteral("E"), Qt::CaseInsensitive);
        if (KvDecimalFromText(plain, decimal))
            return true;
    }
    double point = 0;
    // Text the locale refuses may still be in the library's own form, so the point rule checks it
    // before its digits are taken.
    return KvReadPointNumber(text, point) && KvDecimalFromText(text, decimal);
}

QString KvDecimalFromDouble(double value)
{
    // Non-finite values, and any text KvDecimalFromText refuses, leave "0". Going through
    // KvFloatToStr limits the result to 15 significant digits, and its exponent form ("1E15") is
    // one KvDecimalFromText reads.
    QString decimal = QStringLiteral("0");
    if (std::isfinite(value))
        KvDecimalFromText(KvFloatToStr(value), decimal);
    return decimal;
}

QString KvDigitsPlusOne(QString digits)
{
    qsizetype i = digits.size() - 1;
    // Trailing nines turn to zeros and the first other digit goes up. All nines, or an empty text,
    // get a leading "1". The text is assumed to hold only digits.
    while (i >= 0 && digits[i] == u'9')
        digits[i--] = u'0';
    if (i < 0)
        return u'1' + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

QString KvDecimalRound(const QString &decimal, int places) { return decimalOf(roundedParts(decimal, places)); }

bool KvDecimalScaled(const QString &decimal, int places, qint64 lowest, qint64 highest, qint64 &scaled)
{
    const DecimalParts p = partsOf(decimal);
    // There is no rounding here: a value with more fraction digits than places is refused.
    if (p.fraction.size() > places)
        return false;
    const QString digits = (p.negative ? QStringLiteral("-") : QString()) + p.whole
                           + p.fraction.leftJustified(qMax(places, 0), u'0');
    bool ok = false;
    // Example: "-12.5" at 2 places becomes "-1250". toLongLong also fails when the digits exceed
    // the 64-bit range, before the inclusive bounds are checked.
    const qlonglong n = digits.toLongLong(&ok);
    if (!ok || n < lowest || n > highest)
        return false;
    scaled = n;
    return true;
}

QString KvDecimalFromScaled(qint64 scaled, int places)
{
    QString digits = QString::number(scaled);
    const bool negative = digits.startsWith(u'-');
    if (negative)
        digits.remove(0, 1);
    places = qMax(places, 0);
    // Zeros are prepended so at least one whole digit remains. For -5 at 2 places the digits
    // become "005", whole "0" and fraction "05", giving "-0.05".
    if (digits.size() <= places)
        digits.prepend(QString(places - digits.size() + 1, u'0'));
    DecimalParts p;
    p.negative = negative;
    p.whole = digits.left(digits.size() - places);
    p.fraction = digits.right(places);
    return decimalOf(p);
}

QString KvFormatDecimal(const QString &decimal, const QString &format, const QLocale &locale)
{
    const QString fmt = format.section(QLatin1Char(';'), 0, 0);
    int fixed = 0, optional = 0;
    formatPlaces(fmt, fixed, optional);
    const DecimalParts p = roundedParts(decimal, fixed + optional);
    // The sign is dropped when the rounded value is all zeros, so "-0.001" in "0.00" shows "0.00",
    // not "-0.00". decimalOf on the whole part alone strips its leading zeros and leaves the
    // padded fraction untouched.
    const bool zero = p.whole.count(u'0') == p.whole.size() && p.fraction.count(u'0') == p.fraction.size();
    QString text = (p.negative && !zero ? QStringLiteral("-") : QString()) + decimalOf({false, p.whole, QString()});
    if (fixed + optional > 0)
        text += u'.' + p.fraction;
    return formatFixedText(dropOptionalZeros(text, fixed, optional), fmt, locale);
}

QString KvFormatFloat(double value, const QString &format, const QLocale &locale)
{
    const QString fmt = format.section(QLatin1Char(';'), 0, 0);
    int fixed = 0, optional = 0;
    formatPlaces(fmt, fixed, optional);
    // The C locale's 'f' form gives a "." text with exactly fixed + optional decimals, rounded by
    // the double formatting. The shared steps then trim and localise it.
    const QString text = QLocale::c().toString(value, 'f', fixed + optional);
    return formatFixedText(dropOptionalZeros(text, fixed, optional), fmt, locale);
}
