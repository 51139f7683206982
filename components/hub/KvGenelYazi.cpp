// Amounts in words for invoices, receipts and cheques (KvWords.h); the Turkish words go
// through this component's translation.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "KvWords.h"

QString TKvGenelCmp::SayiyiYaziyaCevir(double Value, int Decimals, const QString &Currency,
                                       const QString &SubCurrency)
{
    return kv::words::turkish(Value, Decimals, Currency, SubCurrency, kvTranslatorOf(this));
}

QString TKvGenelCmp::SayiyiYaziyaCevirEng(double Value, int Decimals, const QString &Currency,
                                          const QString &SubCurrency)
{
    return kv::words::english(Value, Decimals, Currency, SubCurrency);
}
