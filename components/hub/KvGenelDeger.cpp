// Value and text utilities: conversions, the rounding rule, upper-casing, named sections
// inside texts, sorting and small computations (KvValues.h, KvTextParts.h).
#include "KvGenelU.h"

#include "KvDataSet.h"
#include "KvTextParts.h"
#include "KvValues.h"

#include <QFontMetrics>
#include <QWidget>

// Most methods in this part only forward their arguments, unchanged and in order, to kv::values or
// kv::textparts. The rules for defaults, rounding and text sections live there.
QString TKvGenelCmp::BooleanToStr(bool Value, const QString &TrueText, const QString &FalseText)
{
    return kv::values::booleanToText(Value, TrueText, FalseText);
}

bool TKvGenelCmp::StrToBoolean(const QString &S, const QString &TrueText, const QString &FalseText, bool Default)
{
    return kv::values::textToBoolean(S, TrueText, FalseText, Default);
}

int TKvGenelCmp::BooleanToInt(bool Value, int TrueValue, int FalseValue)
{
    return kv::values::booleanToInt(Value, TrueValue, FalseValue);
}

bool TKvGenelCmp::IntToBoolean(int Value, int TrueValue, int FalseValue, bool Default)
{
    return kv::values::intToBoolean(Value, TrueValue, FalseValue, Default);
}

double TKvGenelCmp::VarToFloat(const QVariant &V, double Default) { return kv::values::toFloat(V, Default); }

// FieldOldValueInt in the data-set helpers relies on this conversion for its old-value rule.
int TKvGenelCmp::VarToInteger(const QVariant &V, int Default) { return kv::values::toInteger(V, Default); }

QVariant TKvGenelCmp::KvIfThenV(bool Condition, const QVariant &TrueValue, const QVariant &FalseValue)
{
    return kv::values::ifThen(Condition, TrueValue, FalseValue);
}

bool TKvGenelCmp::KvIn(const QString &S, const QStringList &Values) { return kv::values::isIn(S, Values); }

double TKvGenelCmp::KvMin(double A, double B, bool IgnoreZero) { return kv::values::minimum(A, B, IgnoreZero); }

double TKvGenelCmp::KvFrac(double X) { return kv::values::fraction(X); }

double TKvGenelCmp::SayiYuvarla(double Value, double Digits, quint8 Mode)
{
    return kv::values::round(Value, Digits, Mode);
}

double TKvGenelCmp::KvABS(double Value, int Decimals) { return kv::values::absRounded(Value, Decimals); }

QString TKvGenelCmp::KvUpperCase(const QString &S) { return kv::values::upperCase(S); }

QChar TKvGenelCmp::CharFUpEng(QChar C) { return kv::values::englishUpper(C); }

QString TKvGenelCmp::FUPEng(const QString &S) { return kv::values::englishUpper(S); }

QString TKvGenelCmp::NumaraUret(double Value, int Width) { return kv::values::paddedNumber(Value, Width); }

QString TKvGenelCmp::GenerateRandomString() { return kv::values::randomString(); }

QString TKvGenelCmp::StringGetPart(const QString &S, const QString &Name) { return kv::textparts::part(S, Name); }

QString TKvGenelCmp::StringSetPart(const QString &S, const QString &Name, const QString &Value)
{
    return kv::textparts::setPart(S, Name, Value);
}

// The field is passed on as a plain QObject; the library decides how to read it.
QString TKvGenelCmp::BlobGetPart(QObject *Field, const QString &Name) { return kv::textparts::blobPart(Field, Name); }

void TKvGenelCmp::BlobSetPart(QObject *Field, const QString &Name, const QString &Value)
{
    // Anything that is not a TKvField, a null pointer included, goes to the library's setBlobPart
    // unchanged.
    auto *field = qobject_cast<TKvField *>(Field);
    if (!field) {
        kv::textparts::setBlobPart(Field, Name, Value);
        return;
    }
    // A field of a data set: the new text first (it may raise, and then nothing has changed),
    // then the data set into edit state, then the text. The record is not posted.
    const QString text = kv::textparts::setPart(field->AsString(), Name, Value);
    // A field with no data set gets its text directly, without any Edit call.
    if (TKvDataSet *dataSet = field->DataSet())
        dataSet->Edit();
    field->SetAsString(text);
}

void TKvGenelCmp::StringListExtendedSort(QStringList &List) { kv::values::sortByNumber(List); }

// Slots is a fixed array of exactly 100 strings, filled in place by the library.
void TKvGenelCmp::SetStringArrayYuz(QString (&Slots)[100], const QStringList &Values, bool Clear)
{
    kv::values::fillEmptySlots(Slots, Values, Clear);
}

// The width is measured with the widget's own font, and a null widget gives 0.
// ComboBoxAutoDropDownWidht uses these widths, adding 25 to the widest, to set the drop-down's
// minimum width.
int TKvGenelCmp::GetTextWidth(QWidget *Form, const QString &S)
{
    return Form ? QFontMetrics(Form->font()).horizontalAdvance(S) : 0;
}

double TKvGenelCmp::KesisenSureExt(double Start1, double End1, double Start2, double End2)
{
    return kv::values::overlapDays(Start1, End1, Start2, End2);
}

// This takes the same four bounds as KesisenSureExt, but returns the library's overlapMinutes
// result as an int.
int TKvGenelCmp::KesisenSureInt(double Start1, double End1, double Start2, double End2)
{
    return kv::values::overlapMinutes(Start1, End1, Start2, End2);
}

// The whole name and the part number are passed on unchanged; which part is returned is decided by
// namePart.
QString TKvGenelCmp::AdSoyadAyir(const QString &FullName, qint16 Part) { return kv::values::namePart(FullName, Part); }
