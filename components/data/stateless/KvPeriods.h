#pragma once
// Period analysis: the display label of a day, week, month, quarter, half-year or year period,
// computed from a date or read from the period code of the database function ANALIZGUNBUL.
// Dates are days since 30.12.1899. Nothing here keeps state.
#include "KvTranslate.h"

#include <QString>

namespace kv::periods {

// The label of the period of periodType (0 day, 1 week, 2 month, 3 quarter, 4 half year,
// 5 year) that holds date, and its last day in periodEnd (the week's Saturday keeps the
// time of day). Empty, with periodEnd left alone, for a date that is not positive, one that
// holds no date (not a number, after 31 December 9999) and for an unknown period type. The words "Hafta" and "Dönem" go through translate.
QString label(double date, int periodType, double &periodEnd, const Translate &translate);

// The label of a period code as ANALIZGUNBUL returns it (the type digit, the year, then the
// period's numbers); empty for an empty code, an unknown type and a quarter or half out of
// range. Month names and period words go through translate. Throws EKvConvertError
// (KvErrors.h) for a code whose numbers or date do not convert.
QString labelOfCode(const QString &code, const Translate &translate);

} // namespace kv::periods
