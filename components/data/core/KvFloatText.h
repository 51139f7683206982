#pragma once
// The library's one number-to-text rule: the platform's general format with 15 significant
// digits, "." as decimal separator and the short exponent form ("1E15", "1.5E-7").
#include <QLocale>
#include <QString>

// Decimal digits of a finite value rounded to 15 significant digits: the digits without
// trailing zeros, and the position of the decimal point counted from the first digit
// (value = 0.d1d2... x 10^pointPos). Zero gives the digits "0" and pointPos 1.
struct KvDecimal {
    bool negative = false;
    QString digits;
    int pointPos = 1;
};
KvDecimal KvDecimalOf(double value);

// Fixed notation when at most 15 digits stand before the point and the value is at least
// 0.00001 in size; the exponent form otherwise. NaN and infinities give "NAN", "INF", "-INF".
QString KvFloatToStr(double value);

// Reading number text. Every reader takes blanks around the text and refuses (false, value
// untouched) a text that is not a number.
// The library's own number text: "." as decimal point, no grouping ("2,500" is no number).
bool KvReadPointNumber(const QString &text, double &value);
// Text a user typed: in the user's locale (QLocale(), its grouping allowed: in Turkish "2,500"
// is two and a half and "1.000,25" a thousand and a quarter), else the library's own text
// ("12345.5" reads in every locale).
bool KvReadUserNumber(const QString &text, double &value);
// Text a file or setting stores: the library's own text first, else the user's locale (which
// older files wrote).
bool KvReadStoredNumber(const QString &text, double &value);

// A number in one of the platform's number formats, as the library uses them: grouping by
// thousands when the format holds "," ("#,##0", ",0.00"), fixed decimals ("0.00") and
// optional ones ("0.##"); only the part before a ";" counts. The separators are those of
// locale (the user's by default).
QString KvFormatFloat(double value, const QString &format, const QLocale &locale = QLocale());
