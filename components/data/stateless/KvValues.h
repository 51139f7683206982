#pragma once
// Value and text utilities: conversions between booleans, integers, variants and texts, the
// rounding rule, upper-casing, generated texts, number sorting and small computations.
// Nothing here keeps state; the widgets and the general component's value operations call these.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kv::values {

// ---- booleans -------------------------------------------------------------------------------
QString booleanToText(bool value, const QString &trueText, const QString &falseText);
// True or false when text equals (exactly) trueText or falseText, else defaultValue.
bool textToBoolean(const QString &text, const QString &trueText, const QString &falseText, bool defaultValue);
int booleanToInt(bool value, int trueValue, int falseValue);
bool intToBoolean(int value, int trueValue, int falseValue, bool defaultValue);

// ---- variants -------------------------------------------------------------------------------
// A number of the variant; a text is read as the user writes numbers (KvReadUserNumber: the
// user's locale first, so in Turkish "2,500" is 2.5). defaultValue for an empty or null variant
// and for one that holds no number.
double toFloat(const QVariant &value, double defaultValue);
// The variant as an integer, halves rounded to the even neighbour; defaultValue for an empty
// or null variant. Texts are read as toFloat reads them. Throws std::invalid_argument when it holds something that is no integer
// or lies outside 32 bits.
int toInteger(const QVariant &value, int defaultValue);
QVariant ifThen(bool condition, const QVariant &trueValue, const QVariant &falseValue);

// ---- numbers --------------------------------------------------------------------------------
// Whether values holds text, compared exactly.
bool isIn(const QString &text, const QStringList &values);
// The smaller of a and b; with ignoreZero a zero counts as no value (the larger one is taken).
double minimum(double a, double b, bool ignoreZero);
// The fraction of x as its decimal text shows it (0 for a text in exponent form).
double fraction(double x);
// Rounds value to digits places (negative: to tens, hundreds, ...) on its decimal text of 15
// significant digits. Mode 1 cuts toward zero, 2 rounds positive values up when a fraction
// remains, any other mode rounds half away from zero. Zero, infinities and NaN stay as they are.
double round(double value, double digits, quint8 mode);
// The magnitude of value rounded half away from zero to decimals places.
double absRounded(double value, int decimals);
// The value's text with zeros in front up to width characters.
QString paddedNumber(double value, int width);

// ---- texts ----------------------------------------------------------------------------------
// Upper case by the user's locale.
QString upperCase(const QString &text);
// The letter in English capitals: a to z and the Turkish letters become A to Z, the
// apostrophe becomes the character 0, everything else stays.
QChar englishUpper(QChar c);
QString englishUpper(const QString &text);
// 32 hexadecimal capitals, new at every call (the clock and the system's random generator).
QString randomString();
// The given name(s) (part 1) or the surname (any other part) of a full name: the text before
// or after its last blank; empty when it has no blank.
QString namePart(const QString &fullName, qint16 part);

// ---- lists ----------------------------------------------------------------------------------
// Sorts the entries by their numbers (read as toFloat reads texts), equal numbers keeping
// their order. Throws
// std::invalid_argument when an entry is not a number; the list then stays as it was.
void sortByNumber(QStringList &list);
// Puts the values into the empty entries, in order (after emptying all entries with clear);
// values without an empty entry are dropped.
void fillEmptySlots(QString (&entries)[100], const QStringList &values, bool clear);

// ---- small computations ---------------------------------------------------------------------
// The overlap of two date-time ranges (days since 30.12.1899): in days, 0 when none.
double overlapDays(double start1, double end1, double start2, double end2);
// The same overlap in whole minutes, counted from the overlap's rounded seconds plus one.
int overlapMinutes(double start1, double end1, double start2, double end2);

} // namespace kv::values
