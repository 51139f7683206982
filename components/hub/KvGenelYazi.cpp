// Amounts in words for invoices, receipts and cheques: Turkish in the joined style of Turkish
// documents (one word per amount) and English.
#include "KvGenelU.h"

#include "KvDateValue.h"
#include "KvFloatText.h"

#include <cmath>

namespace {

const QStringList TurkishUnitWords{QString(),           QStringLiteral("bir"),   QStringLiteral("iki"),
                                   QStringLiteral("üç"),    QStringLiteral("dört"),  QStringLiteral("beş"),
                                   QStringLiteral("altı"),  QStringLiteral("yedi"),  QStringLiteral("sekiz"),
                                   QStringLiteral("dokuz")};
const QStringList TurkishTenWords{QString(),             QStringLiteral("on"),     QStringLiteral("yirmi"),
                                  QStringLiteral("otuz"),    QStringLiteral("kırk"),   QStringLiteral("elli"),
                                  QStringLiteral("altmış"),  QStringLiteral("yetmiş"), QStringLiteral("seksen"),
                                  QStringLiteral("doksan")};
const QString TurkishHundredWord = QStringLiteral("yüz");
// The groups of thousands: index 0 names the first group above the units.
const QStringList TurkishGroupWords{QStringLiteral("bin"), QStringLiteral("milyon"), QStringLiteral("milyar"),
                                    QStringLiteral("trilyon"), QStringLiteral("katrilyon")};

const QStringList EnglishSmallWords{
    QStringLiteral("zero "),     QStringLiteral("one "),      QStringLiteral("two "),       QStringLiteral("three "),
    QStringLiteral("four "),     QStringLiteral("five "),     QStringLiteral("six "),       QStringLiteral("seven "),
    QStringLiteral("eight "),    QStringLiteral("nine "),     QStringLiteral("ten "),       QStringLiteral("eleven "),
    QStringLiteral("twelve "),   QStringLiteral("thirteen "), QStringLiteral("fourteen "),  QStringLiteral("fifteen "),
    QStringLiteral("sixteen "),  QStringLiteral("seventeen "), QStringLiteral("eighteen "), QStringLiteral("nineteen ")};
// Tens from twenty: index 0 is twenty.
const QStringList EnglishTenWords{QStringLiteral("twenty "), QStringLiteral("thirty "),  QStringLiteral("forty "),
                                  QStringLiteral("fifty "),  QStringLiteral("sixty "),   QStringLiteral("seventy "),
                                  QStringLiteral("eighty "), QStringLiteral("ninety ")};
const QString EnglishHundredWord = QStringLiteral("hundred ");
// The groups of thousands: index 0 names the first group above the units.
const QStringList EnglishGroupWords{QStringLiteral("thousand, "), QStringLiteral("million, "),
                                    QStringLiteral("billion, "), QStringLiteral("trillion, "),
                                    QStringLiteral("quadrillion, ")};

// English amounts stop below a trillion of millions; larger ones have no group word.
constexpr double EnglishLimit = 1e18;

int digitOf(QChar c)
{
    if (c < u'0' || c > u'9')
        throw EKvConvertError(QStringLiteral("'%1' is not a valid integer value").arg(c).toStdString());
    return c.unicode() - u'0';
}

// The last three digits of text (fewer when it is shorter) as hundreds, tens and units.
struct Triple {
    int hundreds = 0, tens = 0, units = 0;
};

Triple tripleOf(const QString &digits)
{
    const QString three = digits.right(3).rightJustified(3, u'0');
    return {digitOf(three[0]), digitOf(three[1]), digitOf(three[2])};
}

// Groups of three digits, least significant first.
QStringList groupsOf(const QString &digits)
{
    QStringList groups;
    for (qsizetype end = digits.size(); end > 0; end -= 3)
        groups << digits.mid(std::max<qsizetype>(0, end - 3), end - std::max<qsizetype>(0, end - 3));
    return groups;
}

QString turkishTriple(TKvGenelCmp &g, const Triple &t)
{
    const auto word = [&g](const QString &w) { return w.isEmpty() ? w : g._(w); };
    QString words;
    if (t.hundreds == 1)
        words += g._(TurkishHundredWord);
    else if (t.hundreds > 1)
        words += word(TurkishUnitWords.at(t.hundreds)) + g._(TurkishHundredWord);
    return words + word(TurkishTenWords.at(t.tens)) + word(TurkishUnitWords.at(t.units));
}

// A text of decimal digits in Turkish words, the first letter capitalised (a to z only).
QString turkishWords(TKvGenelCmp &g, const QString &digits)
{
    QString result;
    const QStringList groups = groupsOf(digits);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const Triple t = tripleOf(groups[i]);
        QString words = turkishTriple(g, t);
        if (i > 0 && !words.isEmpty()) {
            if (i > TurkishGroupWords.size())
                throw EKvConvertError(QStringLiteral("'%1' is too large to write in words").arg(digits).toStdString());
            const bool oneThousand = i == 1 && t.hundreds == 0 && t.tens == 0 && t.units == 1;
            words = oneThousand ? g._(TurkishGroupWords.at(0)) : words + g._(TurkishGroupWords.at(i - 1));
        }
        result = words + result;
    }
    if (!result.isEmpty() && result[0] >= u'a' && result[0] <= u'z')
        result[0] = QChar(result[0].unicode() - 32);
    return result;
}

QString englishTriple(const Triple &t)
{
    QString words;
    if (t.hundreds > 0) {
        words += EnglishSmallWords.at(t.hundreds) + EnglishHundredWord;
        if (t.tens != 0 || t.units != 0)
            words += QStringLiteral("and ");
    }
    if (t.tens == 1)
        return words + EnglishSmallWords.at(10 + t.units);
    if (t.tens >= 2)
        words += EnglishTenWords.at(t.tens - 2);
    if (t.units > 0)
        words += EnglishSmallWords.at(t.units);
    return words;
}

bool isDollar(const QString &currency) { return currency.toLower() == QLatin1String("dollar"); }

} // namespace

QString TKvGenelCmp::SayiyiYaziyaCevir(double Value, int Decimals, const QString &Currency,
                                       const QString &SubCurrency)
{
    if (!std::isfinite(Value) || Value < 0)
        throw EKvConvertError(QStringLiteral("'%1' is not a valid amount").arg(KvFloatToStr(Value)).toStdString());
    // Both parts come from the amount's decimal text of 15 significant digits, so that the
    // words say what the amount shows.
    const KvDecimal d = KvDecimalOf(Value);
    if (d.pointPos > 15)
        throw EKvConvertError(QStringLiteral("'%1' is not a valid integer value").arg(KvFloatToStr(Value)).toStdString());
    const QString wholeDigits = d.pointPos > 0 ? d.digits.left(d.pointPos).leftJustified(d.pointPos, u'0')
                                               : QStringLiteral("0");
    const QString fractionDigits = d.pointPos >= 0 ? d.digits.mid(d.pointPos)
                                                   : QString(-d.pointPos, u'0') + d.digits;
    QString result;
    const QString whole = turkishWords(*this, wholeDigits);
    if (!whole.isEmpty())
        result = whole + QStringLiteral(" . ") + Currency + u' ';
    if (!fractionDigits.isEmpty() && Decimals > 0) {
        // The sub-currency counts the first Decimals places; the places after them are cut.
        const QString sub = turkishWords(*this, fractionDigits.leftJustified(Decimals, u'0', true));
        if (!sub.isEmpty())
            result += sub + QStringLiteral(" . ") + SubCurrency + u' ';
    }
    return result;
}

QString TKvGenelCmp::SayiyiYaziyaCevirEng(double Value, int Decimals, const QString &Currency,
                                          const QString &SubCurrency)
{
    const double magnitude = std::fabs(Value);
    if (!std::isfinite(Value) || magnitude >= EnglishLimit)
        return QStringLiteral("ERROR:");
    const bool negative = Value < 0;
    qint64 whole = qint64(std::trunc(magnitude));
    // The fraction to nine places, as a text without trailing zeros.
    qint64 billionths = std::llround((magnitude - double(whole)) * 1e9);
    if (billionths >= 1000000000) {
        whole += 1;
        billionths -= 1000000000;
    }
    QString fractionDigits = QStringLiteral("%1").arg(billionths, 9, 10, QLatin1Char('0'));
    while (fractionDigits.endsWith(u'0'))
        fractionDigits.chop(1);
    if (fractionDigits.size() == 1)
        fractionDigits += u'0';
    fractionDigits = fractionDigits.left(2);
    if (fractionDigits == QLatin1String("00")) // only places beyond the cents
        fractionDigits.clear();

    QString result;
    if (whole > 0) {
        const QStringList groups = groupsOf(QString::number(whole));
        for (qsizetype i = groups.size() - 1; i >= 0; --i) {
            const QString words = englishTriple(tripleOf(groups[i]));
            if (!words.isEmpty())
                result += words + (i >= 1 ? EnglishGroupWords.at(i - 1) : QString());
        }
    }
    if (result.endsWith(QLatin1String(", "))) // a final group word: "one thousand dollars"
        result.remove(result.size() - 2, 1);
    if (!result.isEmpty()) {
        result += Currency;
        if (isDollar(Currency) && std::trunc(Value) > 1)
            result += u's';
    }
    if (!fractionDigits.isEmpty()) {
        if (!result.isEmpty())
            result += QStringLiteral(" and ");
        result += englishTriple(tripleOf(fractionDigits)) + SubCurrency;
        const double subUnits = (Value - std::trunc(Value)) * std::pow(10.0, Decimals);
        if (isDollar(Currency) && SayiYuvarla(subUnits, 9, 0) > 1)
            result += u's';
    }
    result += u'.';
    return negative ? QStringLiteral("minus ") + result : result;
}
