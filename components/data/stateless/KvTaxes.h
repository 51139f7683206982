#pragma once
// Turkish business data: the identity-number check, mobile-phone numbers and texts for mobile
// phones, and the small tax computations of invoices (VAT, withholding, balance label).
// Amounts are rounded half away from zero (kv::values::round). Nothing here keeps state.
#include "KvTranslate.h"

#include <QString>

namespace kv::taxes {

// Whether text is a valid Turkish identity number: eleven decimal digits (no sign, blank,
// point or exponent), the first not 0, whose two check digits match.
bool isIdentityNumber(const QString &text);

// A mobile number in the form "90-5xx-xxxxxxx" from whatever digits text holds ("5...",
// "05...", "905..."); "????????????" for a blank text or other digits. With turkish false the
// digits are given back as they are ("????????????" when there are none).
QString mobilePhone(const QString &text, bool turkish);
// The text for a mobile-phone message: Turkish letters become their English neighbours, tabs,
// quotes and angle brackets blanks, and CR LF a blank.
QString mobileMessageText(const QString &text);

// The VAT of amount at rate percent, rounded to decimals places.
double vatAmount(double amount, double rate, int decimals);
// The numerator and denominator of a withholding fraction "n/d" (0 for a part that is no
// integer; a text without "/" is the denominator alone).
void parseWithholding(const QString &text, int &numerator, int &denominator);
// The withheld part of vat (numerator/denominator) rounded to decimals places, and the part
// that remains: vat less the rounded withheld part, so that the two add up to vat. Both are
// 0 for a fraction that does not split the VAT (a denominator that is not positive, a
// numerator below 0 or above the denominator).
double withheldVat(double vat, int numerator, int denominator, int decimals);
double remainingVat(double vat, int numerator, int denominator, int decimals);
// debitText, creditText or zeroText by the sign of debit minus credit (each rounded first);
// an empty text gives "Borç", "Alacak" or "Sıfır" through translate.
QString balanceLabel(double debit, double credit, int decimals, const QString &debitText,
                     const QString &creditText, const QString &zeroText, const Translate &translate);

} // namespace kv::taxes
