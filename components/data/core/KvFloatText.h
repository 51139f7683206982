#pragma once
// The library's one number-to-text rule: the platform's general format with 15 significant
// digits, "." as decimal separator and the short exponent form ("1E15", "1.5E-7").
#include <QLocale>
#include <QString>
#include <QtGlobal>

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

// Exact decimal numbers as text, for the values of exact numeric columns (NUMERIC, DECIMAL),
// which a double cannot hold: an optional "-", the digits without leading zeros, and "."
// with the fraction digits when there is a fraction, without trailing zeros ("0" for zero:
// "-12.5", "0.0001", "123456789012345.6789"). Every digit is kept; nothing passes a double.
// The decimal of the library's own number text ("." as point, an exponent allowed: "1E3");
// false, decimal untouched, when it is none.
bool KvDecimalFromText(const QString &text, QString &decimal);
// The decimal of text a user typed, read as KvReadUserNumber reads it (the user's locale first).
bool KvReadUserDecimal(const QString &text, QString &decimal);
// The decimal of a double: its 15 significant digits, the platform's general number text.
QString KvDecimalFromDouble(double value);
// A text of decimal digits plus one, carried to the left ("199": "200", "99": "100").
QString KvDigitsPlusOne(QString digits);
// A decimal rounded to places fraction digits (0 or more), halves away from zero.
QString KvDecimalRound(const QString &decimal, int places);
// A decimal with at most places fraction digits as the integer decimal x 10^places, when
// that lies in [lowest, highest]; false otherwise.
bool KvDecimalScaled(const QString &decimal, int places, qint64 lowest, qint64 highest, qint64 &scaled);
// The decimal of an integer scaled by 10^places (the inverse of KvDecimalScaled).
QString KvDecimalFromScaled(qint64 scaled, int places);
// A decimal in a number format, as KvFormatFloat, with every digit the format shows exact.
QString KvFormatDecimal(const QString &decimal, const QString &format, const QLocale &locale = QLocale());

// A number in one of the platform's number formats, as the library uses them: grouping by
// thousands when the format holds "," ("#,##0", ",0.00"), fixed decimals ("0.00") and
// optional ones ("0.##"); only the part before a ";" counts. The separators are those of
// locale (the user's by default).
QString KvFormatFloat(double value, const QString &format, const QLocale &locale = QLocale());
