#include "KvFloatText.h"

#include <QLocale>

#include <cmath>

KvDecimal KvDecimalOf(double value)
{
    KvDecimal d;
    if (value == 0 || !std::isfinite(value)) {
        d.digits = QStringLiteral("0");
        return d;
    }
    // d.dddddddddddddde[+-]xx, always with "." (the C library's printf would follow the
    // process's numeric locale, and a Turkish one writes ",")
    const QString text = QString::number(value, 'e', 14);
    const qsizetype e = text.indexOf(u'e');
    QString mantissa = text.left(e);
    d.negative = mantissa.startsWith(u'-');
    if (d.negative)
        mantissa.remove(0, 1);
    mantissa.remove(u'.');
    while (mantissa.size() > 1 && mantissa.endsWith(u'0'))
        mantissa.chop(1);
    d.digits = mantissa;
    d.pointPos = text.mid(e + 1).toInt() + 1;
    return d;
}

QString KvFloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    const KvDecimal d = KvDecimalOf(value);
    const QString sign = d.negative ? QStringLiteral("-") : QString();
    const int n = int(d.digits.size());
    const int exponent = d.pointPos - 1;
    if (exponent < 15 && exponent >= -5) {
        if (d.pointPos <= 0)
            return sign + QStringLiteral("0.") + QString(-d.pointPos, u'0') + d.digits;
        if (d.pointPos >= n)
            return sign + d.digits + QString(d.pointPos - n, u'0');
        return sign + d.digits.left(d.pointPos) + u'.' + d.digits.mid(d.pointPos);
    }
    QString mantissa = d.digits.left(1);
    if (n > 1)
        mantissa += u'.' + d.digits.mid(1);
    return sign + mantissa + u'E' + QString::number(exponent);
}

bool KvReadPointNumber(const QString &text, double &value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double number = c.toDouble(text.trimmed(), &ok);
    if (ok)
        value = number;
    return ok;
}

namespace {
bool readLocaleNumber(const QString &text, double &value)
{
    bool ok = false;
    const double number = QLocale().toDouble(text.trimmed(), &ok);
    if (ok)
        value = number;
    return ok;
}
} // namespace

bool KvReadUserNumber(const QString &text, double &value)
{
    return readLocaleNumber(text, value) || KvReadPointNumber(text, value);
}

bool KvReadStoredNumber(const QString &text, double &value)
{
    return KvReadPointNumber(text, value) || readLocaleNumber(text, value);
}

QString KvFormatFloat(double value, const QString &format, const QLocale &locale)
{
    const QString fmt = format.section(QLatin1Char(';'), 0, 0);
    const int dot = int(fmt.indexOf(QLatin1Char('.')));
    const QString decimals = dot >= 0 ? fmt.mid(dot + 1) : QString();
    int fixed = 0, optional = 0;
    for (QChar c : decimals) {
        if (c == QLatin1Char('0'))
            ++fixed;
        else if (c == QLatin1Char('#'))
            ++optional;
    }
    QString text = QLocale::c().toString(value, 'f', fixed + optional);
    if (optional > 0) {
        int keep = int(text.size());
        const int point = int(text.indexOf(QLatin1Char('.')));
        while (keep > point + 1 + fixed && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep == point + 1)
            keep = point;
        text.truncate(keep);
    }
    QString intPart = text.section(QLatin1Char('.'), 0, 0);
    const QString fracPart = text.contains(QLatin1Char('.')) ? text.section(QLatin1Char('.'), 1) : QString();
    if (fmt.contains(QLatin1Char(','))) {
        const bool negative = intPart.startsWith(QLatin1Char('-'));
        if (negative)
            intPart.remove(0, 1);
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, locale.groupSeparator());
        if (negative)
            intPart.prepend(QLatin1Char('-'));
    }
    return fracPart.isEmpty() ? intPart : intPart + locale.decimalPoint() + fracPart;
}
