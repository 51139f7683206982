#include "KvCalcEdit.h"

#include "KvFloatText.h"

#include <QLocale>

TKvCalcEdit::TKvCalcEdit(QWidget *parent) : TKvCustomEdit(parent)
{
    setAlignment(Qt::AlignRight);
    SetText(textOf(0));
}

QString TKvCalcEdit::textOf(double value) const
{
    if (!m_displayFormat.isEmpty())
        return KvFormatFloat(value, m_displayFormat, locale());
    QLocale shown = locale();
    shown.setNumberOptions(QLocale::OmitGroupSeparator);
    return shown.toString(value, 'f', m_decimals);
}

double TKvCalcEdit::Value() const
{
    const QString typed = text().trimmed();
    bool ok = false;
    double value = locale().toDouble(typed, &ok);
    if (!ok) {
        // the group separators of a display format, wherever they stand
        QString plain = typed;
        plain.remove(locale().groupSeparator());
        value = locale().toDouble(plain, &ok);
    }
    return ok ? value : 0.0;
}

void TKvCalcEdit::SetDisplayFormat(const QString &format)
{
    if (format == m_displayFormat)
        return;
    const double value = Value();
    m_displayFormat = format;
    SetValue(value);
}

void TKvCalcEdit::SetValue(double value)
{
    SetText(textOf(value));
}

void TKvCalcEdit::SetDecimalPlaces(int places)
{
    const double value = Value();
    m_decimals = qBound(0, places, 15);
    SetValue(value);
}

void TKvCalcEdit::KeyPress(QChar &key)
{
    const char16_t c = key.unicode();
    const bool passes = c < u' ' || (c >= u'0' && c <= u'9') || key == locale().decimalPoint().at(0)
                        || c == u'-';
    if (!passes)
        key = QChar();
    TKvCustomEdit::KeyPress(key);
}

void TKvCalcEdit::DoExit()
{
    SetValue(Value());
    TKvCustomEdit::DoExit();
}
