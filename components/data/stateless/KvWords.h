#pragma once
// Amounts in words for invoices, receipts and cheques: Turkish in the joined style of Turkish
// documents (one word per amount) and English. Nothing here keeps state.
#include "KvTranslate.h"

#include <QString>

namespace kv::words {

// "<words> . <currency> <words> . <subCurrency> " with the first letter a capital by the
// Turkish rules ("İkimilyon", "Üç"); each part is left out when it is zero, so zero gives an empty text. The sub-currency
// counts the first `decimals` places of the amount's decimal text (15 significant digits).
// Every number word and group word goes through translate. Throws EKvConvertError
// (KvErrors.h) for a negative or non-finite amount and for one of 10^15 or more.
QString turkish(double value, int decimals, const QString &currency, const QString &subCurrency,
                const Translate &translate);

// 105.50 with "dollar" and "cent" gives "one hundred and five dollars and fifty cents."
// (only "dollar" gets a plural; "minus " before a negative amount); the sub-currency counts
// the first two places. "ERROR:" for an amount that is not finite or reaches 10^18.
QString english(double value, int decimals, const QString &currency, const QString &subCurrency);

} // namespace kv::words
