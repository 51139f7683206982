#include "KvSpreadsheetText.h"

#include <QRegularExpression>

namespace kv::spreadsheet {

namespace {

bool startsLikeAFormula(const QString &text)
{
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == u'=' || first == u'+' || first == u'-' || first == u'@';
}

// A signed number with group and decimal separators of either kind, and an exponent.
bool isPlainNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+(?:[.,][0-9]+)*(?:[eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

} // namespace

QString literalCell(const QString &text)
{
    if (!startsLikeAFormula(text) || isPlainNumber(text))
        return text;
    return u'\'' + text;
}

} // namespace kv::spreadsheet
