// Turkish business data: the identity-number check, mobile-phone numbers and texts for mobile
// phones, and the small tax computations of invoices (KvTaxes.h). The checks that speak to
// the user or depend on the interface language pass this component's messages and language.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "KvTaxes.h"

bool TKvGenelCmp::CheckTCNoA(const QString &S) { return kv::taxes::isIdentityNumber(S); }

void TKvGenelCmp::CheckTCNoB(const QString &S, QWidget *Control)
{
    if (S.trimmed().isEmpty() || CheckTCNoA(S) || !TurkceAraYuz())
        return;
    if (Control)
        SetFocus(Control);
    MesajBilgi(_(QStringLiteral("Girilen TC No geçerli değildir.^M(Bu kontrol internet üzerinde yapılmamıştır.)")),
               MesajTipi, Control);
}

QString TKvGenelCmp::CepTelKontrol(const QString &S) { return kv::taxes::mobilePhone(S, TurkceAraYuz()); }

QString TKvGenelCmp::CepTelHarfDuzelt(const QString &S) { return kv::taxes::mobileMessageText(S); }

double TKvGenelCmp::KDVTutariHesapla(double Amount, double Rate, int Decimals)
{
    return kv::taxes::vatAmount(Amount, Rate, Decimals);
}

void TKvGenelCmp::StringToTevkifat(const QString &S, int &Numerator, int &Denominator)
{
    kv::taxes::parseWithholding(S, Numerator, Denominator);
}

double TKvGenelCmp::TevkifatHesaplaAlis(double Vat, int Numerator, int Denominator, int Decimals)
{
    return kv::taxes::withheldVat(Vat, Numerator, Denominator, Decimals);
}

double TKvGenelCmp::TevkifatHesaplaSatis(double Vat, int Numerator, int Denominator, int Decimals)
{
    return kv::taxes::remainingVat(Vat, Numerator, Denominator, Decimals);
}

QString TKvGenelCmp::BorcAlacakHesapla(double Debit, double Credit, int Decimals, const QString &DebitText,
                                       const QString &CreditText, const QString &ZeroText)
{
    return kv::taxes::balanceLabel(Debit, Credit, Decimals, DebitText, CreditText, ZeroText, kvTranslatorOf(this));
}
