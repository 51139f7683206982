// Value and text utilities: conversions, the rounding rule, upper-casing, named sections
// inside texts, sorting and small computations.
#include "KvGenelU.h"

#include "CodePage.h"
#include "KvFloatText.h"
#include "KvTextLines.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <stdexcept>

QString TKvGenelCmp::BooleanToStr(bool Value, const QString &TrueText, const QString &FalseText)
{
    return Value ? TrueText : FalseText;
}

bool TKvGenelCmp::StrToBoolean(const QString &S, const QString &TrueText, const QString &FalseText, bool Default)
{
    if (S == TrueText)
        return true;
    if (S == FalseText)
        return false;
    return Default;
}

int TKvGenelCmp::BooleanToInt(bool Value, int TrueValue, int FalseValue) { return Value ? TrueValue : FalseValue; }

bool TKvGenelCmp::IntToBoolean(int Value, int TrueValue, int FalseValue, bool Default)
{
    if (Value == TrueValue)
        return true;
    if (Value == FalseValue)
        return false;
    return Default;
}

static bool isNullVariant(const QVariant &v) { return !v.isValid() || v.isNull(); }

// A number written with "." or with the locale's own decimal separator.
static double textToNumber(const QString &text, bool *ok)
{
    const QString trimmed = text.trimmed();
    const double value = QLocale::c().toDouble(trimmed, ok);
    return *ok ? value : QLocale().toDouble(trimmed, ok);
}

double TKvGenelCmp::VarToFloat(const QVariant &V, double Default)
{
    if (isNullVariant(V))
        return Default;
    bool ok = false;
    const double value = V.typeId() == QMetaType::QString ? textToNumber(V.toString(), &ok) : V.toDouble(&ok);
    return ok ? value : Default;
}

int TKvGenelCmp::VarToInteger(const QVariant &V, int Default)
{
    if (isNullVariant(V))
        return Default;
    bool ok = false;
    double value = 0;
    if (V.typeId() == QMetaType::QString) {
        const QString text = V.toString().trimmed();
        const qlonglong whole = text.toLongLong(&ok);
        value = ok ? double(whole) : textToNumber(text, &ok);
    } else {
        value = V.toDouble(&ok);
    }
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        throw std::invalid_argument(QStringLiteral("Could not convert variant of type (%1) into type (Integer)")
                                        .arg(QString::fromLatin1(V.typeName()))
                                        .toStdString());
    return int(std::nearbyint(value)); // halves go to the even neighbour, as variants round
}

QVariant TKvGenelCmp::KvIfThenV(bool Condition, const QVariant &TrueValue, const QVariant &FalseValue)
{
    return Condition ? TrueValue : FalseValue;
}

bool TKvGenelCmp::KvIn(const QString &S, const QStringList &Values) { return Values.contains(S, Qt::CaseSensitive); }

double TKvGenelCmp::KvMin(double A, double B, bool IgnoreZero)
{
    if (IgnoreZero && (A == 0 || B == 0))
        return A > B ? A : B;
    return A < B ? A : B;
}

double TKvGenelCmp::KvFrac(double X)
{
    const QString text = KvFloatToStr(X >= 0 ? X + 1e-10 : X - 1e-10);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || text.contains(u'E'))
        return 0;
    return QLocale::c().toDouble(QStringLiteral("0") + text.mid(point));
}

// Adds one to a text of decimal digits.
static QString incrementDigits(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits[i] == u'9')
        digits[i--] = u'0';
    if (i < 0)
        return u'1' + digits;
    digits[i] = QChar(digits[i].unicode() + 1);
    return digits;
}

// Rounding works on the value's decimal text of 15 significant digits, so that a value
// written as 1.005 rounds as the decimal number 1.005 does, whatever its binary neighbour.
double TKvGenelCmp::SayiYuvarla(double Value, double Digits, quint8 Mode)
{
    if (Value == 0 || !std::isfinite(Value) || !std::isfinite(Digits))
        return Value;
    const int places = int(std::clamp(std::lround(Digits), -400L, 400L));
    const KvDecimal d = KvDecimalOf(Value);
    const qsizetype n = d.digits.size();
    const qsizetype point = qsizetype(d.pointPos) + places; // digits before the point once scaled
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    if (point >= n) // nothing after the point: the value is already whole at this scale
        return (sign + d.digits + u'E' + QString::number(d.pointPos - n)).toDouble();
    QString whole = point <= 0 ? QStringLiteral("0") : d.digits.left(point);
    const QChar firstFraction = point < 0 ? u'0' : d.digits[point];
    bool up = false;
    switch (Mode) {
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
        whole = incrementDigits(whole);
    const double result = (sign + whole + u'E' + QString::number(-places)).toDouble();
    return result == 0 ? 0.0 : result;
}

double TKvGenelCmp::KvABS(double Value, int Decimals) { return std::fabs(SayiYuvarla(Value, Decimals, 0)); }

QString TKvGenelCmp::KvUpperCase(const QString &S)
{
    if (S.isEmpty())
        return S;
    return QLocale().toUpper(S);
}

QChar TKvGenelCmp::CharFUpEng(QChar C)
{
    const char16_t c = C.unicode();
    if (c == u'\'')
        return QChar(0);
    if (c >= u'a' && c <= u'z')
        return QChar(char16_t(c - 32));
    switch (c) {
    case u'Ç': case u'ç': return u'C';
    case u'Ö': case u'ö': return u'O';
    case u'Ü': case u'ü': return u'U';
    case u'Ğ': case u'ğ': return u'G';
    case u'İ': case u'ı': return u'I';
    case u'Ş': case u'ş': return u'S';
    default: return C;
    }
}

QString TKvGenelCmp::FUPEng(const QString &S)
{
    QString result = S;
    for (QChar &c : result)
        c = CharFUpEng(c);
    return result;
}

QString TKvGenelCmp::NumaraUret(double Value, int Width)
{
    const QString text = KvFloatToStr(Value);
    if (Width > 0 && text.size() < Width)
        return QString(Width - text.size(), u'0') + text;
    return text;
}

QString TKvGenelCmp::GenerateRandomString()
{
    // The clock text keeps its place; the random part comes from the system's generator.
    const QString text = QDateTime::currentDateTime().toString(QStringLiteral("hhmmyyyyhhmmsszzz"))
                         + QString::number(QRandomGenerator::system()->generate64());
    return QString::fromLatin1(
        QCryptographicHash::hash(kv::codepage::encodeAnsi(text), QCryptographicHash::Md5).toHex().toUpper());
}

// ---- named sections -------------------------------------------------------------------

static qsizetype findLine(const QStringList &lines, const QString &line)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].compare(line, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

static QString openTag(const QString &name) { return QStringLiteral("<[") + name + QStringLiteral("]>"); }
static QString closeTag(const QString &name) { return QStringLiteral("</[") + name + QStringLiteral("]>"); }

QString TKvGenelCmp::StringGetPart(const QString &S, const QString &Name)
{
    const QStringList lines = KvTextLines(S);
    const qsizetype open = findLine(lines, openTag(Name));
    const qsizetype close = findLine(lines, closeTag(Name));
    if (close < 0 || open >= close)
        return QString();
    return lines.mid(open + 1, close - open - 1).join(QLatin1String("\r\n"));
}

// A section without its closing tag runs to the next tag line of any section, or to the end:
// the sections after it stay in place.
static qsizetype unterminatedSectionEnd(const QStringList &lines, qsizetype open)
{
    static const QRegularExpression tag(QStringLiteral("^</?\\[.*\\]>$"));
    for (qsizetype i = open + 1; i < lines.size(); ++i)
        if (tag.match(lines[i]).hasMatch())
            return i;
    return lines.size();
}

QString TKvGenelCmp::StringSetPart(const QString &S, const QString &Name, const QString &Value)
{
    QStringList lines = KvTextLines(S);
    const qsizetype open = findLine(lines, openTag(Name));
    const qsizetype close = findLine(lines, closeTag(Name));
    if (open < 0 && close >= 0)
        throw std::out_of_range("List index out of bounds (-1)");
    if (open >= 0 && close > open)
        lines.remove(open, close - open + 1);
    else if (open >= 0 && close < 0)
        lines.remove(open, unterminatedSectionEnd(lines, open) - open);
    lines << openTag(Name) << Value << closeTag(Name);
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

QString TKvGenelCmp::BlobGetPart(QObject *Field, const QString &Name)
{
    return Field ? StringGetPart(Field->property("AsString").toString(), Name) : QString();
}

void TKvGenelCmp::BlobSetPart(QObject *Field, const QString &Name, const QString &Value)
{
    if (!Field)
        return;
    const QString text = StringSetPart(Field->property("AsString").toString(), Name, Value);
    if (QObject *dataSet = Field->parent())
        if (dataSet->metaObject()->indexOfMethod("Edit()") >= 0)
            QMetaObject::invokeMethod(dataSet, "Edit");
    Field->setProperty("AsString", text);
}

// ---- lists and small computations -------------------------------------------------------

void TKvGenelCmp::StringListExtendedSort(QStringList &List)
{
    QList<QPair<double, QString>> keyed;
    keyed.reserve(List.size());
    for (const QString &entry : std::as_const(List)) {
        bool ok = false;
        const double value = textToNumber(entry, &ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' is not a valid floating point value").arg(entry).toStdString());
        keyed.append({value, entry});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        List[i] = keyed[i].second;
}

void TKvGenelCmp::SetStringArrayYuz(QString (&Slots)[100], const QStringList &Values, bool Clear)
{
    if (Clear)
        for (QString &slot : Slots)
            slot.clear();
    for (const QString &value : Values) {
        for (QString &slot : Slots) {
            if (slot.isEmpty()) {
                slot = value;
                break;
            }
        }
    }
}

int TKvGenelCmp::GetTextWidth(QWidget *Form, const QString &S)
{
    return Form ? QFontMetrics(Form->font()).horizontalAdvance(S) : 0;
}

double TKvGenelCmp::KesisenSureExt(double Start1, double End1, double Start2, double End2)
{
    return std::max(0.0, std::min(End1, End2) - std::max(Start1, Start2));
}

int TKvGenelCmp::KesisenSureInt(double Start1, double End1, double Start2, double End2)
{
    const double start = std::max(Start1, Start2);
    const double end = std::min(End1, End2);
    if (end <= start)
        return 0;
    const qint64 seconds = qint64(std::floor((end - start) * 86400.0 + 0.5)) + 1;
    return int(seconds / 60);
}

QString TKvGenelCmp::AdSoyadAyir(const QString &FullName, qint16 Part)
{
    const qsizetype blank = FullName.lastIndexOf(u' ');
    if (blank < 0)
        return QString();
    return Part == 1 ? FullName.left(blank) : FullName.mid(blank + 1);
}
