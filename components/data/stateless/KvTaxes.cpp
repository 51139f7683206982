// Identity numbers, mobile phones and small tax computations (see KvTaxes.h).
#include "KvTaxes.h"

#include "KvValues.h"

#include <algorithm>

namespace {

const QString InvalidPhone = QStringLiteral("????????????");

bool isDecimalDigit(QChar c) { return c >= u'0' && c <= u'9'; }

int digitValue(QChar c) { return c.unicode() - u'0'; }

// An integer text of a withholding fraction; 0 when it is none.
int fractionPart(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// A withholding fraction that splits the VAT: a positive denominator and a numerator from 0
// up to it.
bool isWithholdingRatio(int numerator, int denominator)
{
    return denominator > 0 && numerator >= 0 && numerator <= denominator;
}

} // namespace

namespace kv::taxes {

bool isIdentityNumber(const QString &text)
{
    // Eleven decimal digits, the first not 0; a sign, blank, point or exponent makes no
    // identity number.
    if (text.size() != 11 || !std::all_of(text.begin(), text.end(), isDecimalDigit) || text.front() == u'0')
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = digitValue(text[i]);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The tenth digit is the difference modulo 10 taken as 0..9, also when the difference is
    // negative (C++'s % would keep its sign).
    if (d[9] != ((odd * 7 - even) % 10 + 10) % 10)
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    return d[10] == sum % 10;
}

QString mobilePhone(const QString &text, bool turkish)
{
    if (text.trimmed().isEmpty())
        return InvalidPhone;
    QString digits;
    for (QChar c : text)
        if (isDecimalDigit(c))
            digits += c;
    if (!turkish)
        return digits.isEmpty() ? InvalidPhone : digits;
    if (digits.size() > 5 && digits.startsWith(u'5'))
        digits.prepend(u'0');
    if (digits.size() == 11 && digits.startsWith(QLatin1String("05")))
        return QStringLiteral("90-") + digits.mid(1, 3) + u'-' + digits.mid(4);
    if (digits.size() == 12 && digits.startsWith(QLatin1String("905")))
        return QStringLiteral("90-") + digits.mid(2, 3) + u'-' + digits.mid(5);
    return InvalidPhone;
}

QString mobileMessageText(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        switch (c.unicode()) {
        case u'\t': case u'"': case u'\'': case u'<': case u'>': c = u' '; break;
        case u'Ç': c = u'C'; break;
        case u'ç': c = u'c'; break;
        case u'Ğ': c = u'G'; break;
        case u'ğ': c = u'g'; break;
        case u'İ': c = u'I'; break;
        case u'ı': c = u'i'; break;
        case u'Ö': c = u'O'; break;
        case u'ö': c = u'o'; break;
        case u'Ş': c = u'S'; break;
        case u'ş': c = u's'; break;
        case u'Ü': c = u'U'; break;
        case u'ü': c = u'u'; break;
        default: break;
        }
    }
    return result.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

double vatAmount(double amount, double rate, int decimals)
{
    return kv::values::round(amount * rate / 100, decimals, 0);
}

void parseWithholding(const QString &text, int &numerator, int &denominator)
{
    const qsizetype slash = text.indexOf(u'/');
    numerator = slash < 0 ? 0 : fractionPart(text.left(slash));
    denominator = fractionPart(text.mid(slash + 1)); // without "/" the whole text
}

double withheldVat(double vat, int numerator, int denominator, int decimals)
{
    if (!isWithholdingRatio(numerator, denominator))
        return 0;
    return kv::values::round(vat * numerator / denominator, decimals, 0);
}

double remainingVat(double vat, int numerator, int denominator, int decimals)
{
    if (!isWithholdingRatio(numerator, denominator))
        return 0;
    // What the withheld part leaves, so that the two parts add up to the VAT.
    return kv::values::round(vat - withheldVat(vat, numerator, denominator, decimals), decimals, 0);
}

QString balanceLabel(double debit, double credit, int decimals, const QString &debitText,
                     const QString &creditText, const QString &zeroText, const Translate &translate)
{
    const double balance = kv::values::round(debit, decimals, 0) - kv::values::round(credit, decimals, 0);
    if (balance < 0)
        return creditText.isEmpty() ? kv::translated(translate, QStringLiteral("Alacak")) : creditText;
    if (balance > 0)
        return debitText.isEmpty() ? kv::translated(translate, QStringLiteral("Borç")) : debitText;
    return zeroText.isEmpty() ? kv::translated(translate, QStringLiteral("Sıfır")) : zeroText;
}

} // namespace kv::taxes
