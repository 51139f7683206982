// Period analysis: the display label of a day, week, month, quarter, half-year or year period,
// computed from a date or read from the period code of the database function ANALIZGUNBUL
// (KvPeriods.h); the words go through this component's translation.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "KvPeriods.h"

QString TKvGenelCmp::AnalizGunBul(double Date, int PeriodType, double &PeriodEnd)
{
    return kv::periods::label(Date, PeriodType, PeriodEnd, kvTranslatorOf(this));
}

QString TKvGenelCmp::AnalizGunBulDB(const QString &Code) { return kv::periods::labelOfCode(Code, kvTranslatorOf(this)); }
