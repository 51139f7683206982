// Amounts in words (see KvWords.h).
#include "KvWords.h"

#include "KvErrors.h"
#include "KvFloatText.h"
#include "KvValues.h"

#include <QStringList>

#include <algorithm>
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

QString turkishTriple(const kv::Translate &tr, const Triple &t)
{
    const auto word = [&tr](const QString &w) { return w.isEmpty() ? w : kv::translated(tr, w); };
    QString words;
    if (t.hundreds == 1)
        words += kv::translated(tr, TurkishHundredWord);
    else if (t.hundreds > 1)
        words += word(TurkishUnitWords.at(t.hundreds)) + kv::translated(tr, TurkishHundredWord);
    return words + word(TurkishTenWords.at(t.tens)) + word(TurkishUnitWords.at(t.units));
}

// A letter in Turkish capitals: i is İ and ı is I; the others as Unicode has them (ü is Ü,
// ç is Ç, ş is Ş, ğ is Ğ, ö is Ö).
QChar turkishCapital(QChar c)
{
    if (c == u'i')
        return u'İ';
    if (c == u'ı')
        return u'I';
    return c.toUpper();
}

// A text of decimal digits in Turkish words, the first letter a Turkish capital.
QString turkishWords(const kv::Translate &tr, const QString &digits)
{
    QString result;
    const QStringList groups = groupsOf(digits);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const Triple t = tripleOf(groups[i]);
        QString words = turkishTriple(tr, t);
        if (i > 0 && !words.isEmpty()) {
            if (i > TurkishGroupWords.size())
                throw EKvConvertError(QStringLiteral("'%1' is too large to write in words").arg(digits).toStdString());
            const bool oneThousand = i == 1 && t.hundreds == 0 && t.tens == 0 && t.units == 1;
            words = oneThousand ? kv::translated(tr, TurkishGroupWords.at(0))
                                : words + kv::translated(tr, TurkishGroupWords.at(i - 1));
        }
        result = words + result;
    }
    if (!result.isEmpty())
        result[0] = turkishCapital(result[0]);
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

namespace kv::words {

QString turkish(double value, int decimals, const QString &currency, const QString &subCurrency,
                const Translate &translate)
{
    if (!std::isfinite(value) || value < 0)
        throw EKvConvertError(QStringLiteral("'%1' is not a valid amount").arg(KvFloatToStr(value)).toStdString());
    // Both parts come from the amount's decimal text of 15 significant digits, so that the
    // words say what the amount shows.
    const KvDecimal d = KvDecimalOf(value);
    if (d.pointPos > 15)
        throw EKvConvertError(QStringLiteral("'%1' is not a valid integer value").arg(KvFloatToStr(value)).toStdString());
    const QString wholeDigits = d.pointPos > 0 ? d.digits.left(d.pointPos).leftJustified(d.pointPos, u'0')
                                               : QStringLiteral("0");
    const QString fractionDigits = d.pointPos >= 0 ? d.digits.mid(d.pointPos)
                                                   : QString(-d.pointPos, u'0') + d.digits;
    QString result;
    const QString whole = turkishWords(translate, wholeDigits);
    if (!whole.isEmpty())
        result = whole + QStringLiteral(" . ") + currency + u' ';
    if (!fractionDigits.isEmpty() && decimals > 0) {
        // The sub-currency counts the first decimals places; the places after them are cut.
        const QString sub = turkishWords(translate, fractionDigits.leftJustified(decimals, u'0', true));
        if (!sub.isEmpty())
            result += sub + QStringLiteral(" . ") + subCurrency + u' ';
    }
    return result;
}

QString english(double value, int decimals, const QString &currency, const QString &subCurrency)
{
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value) || magnitude >= EnglishLimit)
        return QStringLiteral("ERROR:");
    const bool negative = value < 0;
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
        result += currency;
        if (isDollar(currency) && std::trunc(value) > 1)
            result += u's';
    }
    if (!fractionDigits.isEmpty()) {
        if (!result.isEmpty())
            result += QStringLiteral(" and ");
        result += englishTriple(tripleOf(fractionDigits)) + subCurrency;
        const double subUnits = (value - std::trunc(value)) * std::pow(10.0, decimals);
        if (isDollar(currency) && kv::values::round(subUnits, 9, 0) > 1)
            result += u's';
    }
    result += u'.';
    return negative ? QStringLiteral("minus ") + result : result;
}

} // namespace kv::words
