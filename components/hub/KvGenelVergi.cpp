// Turkish business data: the identity-number check, mobile-phone numbers and texts for mobile
// phones, and the small tax computations of invoices (VAT, withholding, balance label).
#include "KvGenelU.h"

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

} // namespace

bool TKvGenelCmp::CheckTCNoA(const QString &S)
{
    // Eleven decimal digits; a sign, blank, point or exponent makes no identity number.
    if (S.size() != 11 || !std::all_of(S.begin(), S.end(), isDecimalDigit))
        return false;
    int d[11];
    for (int i = 0; i < 11; ++i)
        d[i] = digitValue(S[i]);
    const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
    const int even = d[1] + d[3] + d[5] + d[7];
    // The remainder keeps the sign of the difference: a negative one never matches a digit.
    if (d[9] != (odd * 7 - even) % 10)
        return false;
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += d[i];
    return d[10] == sum % 10;
}

void TKvGenelCmp::CheckTCNoB(const QString &S, QWidget *Control)
{
    if (S.trimmed().isEmpty() || CheckTCNoA(S) || !TurkceAraYuz())
        return;
    if (Control)
        SetFocus(Control);
    MesajBilgi(_(QStringLiteral("Girilen TC No geçerli değildir.^M(Bu kontrol internet üzerinde yapılmamıştır.)")),
               MesajTipi, Control);
}

QString TKvGenelCmp::CepTelKontrol(const QString &S)
{
    if (S.trimmed().isEmpty())
        return InvalidPhone;
    QString digits;
    for (QChar c : S)
        if (isDecimalDigit(c))
            digits += c;
    if (!TurkceAraYuz())
        return digits.isEmpty() ? InvalidPhone : digits;
    if (digits.size() > 5 && digits.startsWith(u'5'))
        digits.prepend(u'0');
    if (digits.size() == 11 && digits.startsWith(QLatin1String("05")))
        return QStringLiteral("90-") + digits.mid(1, 3) + u'-' + digits.mid(4);
    if (digits.size() == 12 && digits.startsWith(QLatin1String("905")))
        return QStringLiteral("90-") + digits.mid(2, 3) + u'-' + digits.mid(5);
    return InvalidPhone;
}

QString TKvGenelCmp::CepTelHarfDuzelt(const QString &S)
{
    QString result = S;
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

double TKvGenelCmp::KDVTutariHesapla(double Amount, double Rate, int Decimals)
{
    return SayiYuvarla(Amount * Rate / 100, Decimals, 0);
}

void TKvGenelCmp::StringToTevkifat(const QString &S, int &Numerator, int &Denominator)
{
    const qsizetype slash = S.indexOf(u'/');
    Numerator = slash < 0 ? 0 : fractionPart(S.left(slash));
    Denominator = fractionPart(S.mid(slash + 1)); // without "/" the whole text
}

double TKvGenelCmp::TevkifatHesaplaAlis(double Vat, int Numerator, int Denominator, int Decimals)
{
    if (Denominator <= 0)
        return 0;
    return SayiYuvarla(Vat * Numerator / Denominator, Decimals, 0);
}

double TKvGenelCmp::TevkifatHesaplaSatis(double Vat, int Numerator, int Denominator, int Decimals)
{
    if (Denominator <= 0)
        return 0;
    return SayiYuvarla(Vat * (1 - double(Numerator) / Denominator), Decimals, 0);
}

QString TKvGenelCmp::BorcAlacakHesapla(double Debit, double Credit, int Decimals, const QString &DebitText,
                                       const QString &CreditText, const QString &ZeroText)
{
    const double balance = SayiYuvarla(Debit, Decimals, 0) - SayiYuvarla(Credit, Decimals, 0);
    if (balance < 0)
        return CreditText.isEmpty() ? _(QStringLiteral("Alacak")) : CreditText;
    if (balance > 0)
        return DebitText.isEmpty() ? _(QStringLiteral("Borç")) : DebitText;
    return ZeroText.isEmpty() ? _(QStringLiteral("Sıfır")) : ZeroText;
}
