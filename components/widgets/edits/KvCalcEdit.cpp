/*
 * Implements the number edit. The text is the only store of the value: Value parses it on each
 * call, and SetValue, SetDecimalPlaces and SetDisplayFormat rewrite it. textOf formats through
 * KvFormatFloat when DisplayFormat is set, or else by the locale with DecimalPlaces decimals and
 * no grouping. readNumber parses with the locale, and retries without group separators. Leaving
 * the edit throws on a non-number and otherwise rewrites the text in the current format.
 */
#include "KvCalcEdit.h"

#include "KvErrors.h"
#include "KvFloatText.h"

#include <QLocale>
#include <QPointer>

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
    // Example: value 1234.5 with 2 decimals in a locale with a point as decimal separator gives
    // "1234.50", never "1,234.50".
    return shown.toString(value, 'f', m_decimals);
}

bool TKvCalcEdit::readNumber(double &value) const
{
    const QString typed = text().trimmed();
    value = 0;
    if (typed.isEmpty())
        return true;
    bool ok = false;
    // The text is first read as typed. The second try removes every group separator, so separators
    // in odd places are accepted too.
    value = locale().toDouble(typed, &ok);
    if (!ok) {
        // the group separators of a display format, wherever they stand
        QString plain = typed;
        plain.remove(locale().groupSeparator());
        value = locale().toDouble(plain, &ok);
    }
    // A failed parse leaves 0, which is why Value gives 0 for text that is no number.
    if (!ok)
        value = 0;
    return ok;
}

double TKvCalcEdit::Value() const
{
    double value = 0;
    readNumber(value);
    return value;
}

bool TKvCalcEdit::IsNumber() const
{
    double value = 0;
    return readNumber(value);
}

void TKvCalcEdit::CheckNumber()
{
    if (IsNumber())
        return;
    // The focus request is queued and runs after the throw has unwound the current exit handling.
    // The QPointer skips it if the edit has been destroyed by then.
    QPointer<TKvCalcEdit> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->isVisible() && self->isEnabled())
                self->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
    // The throw ends the caller's exit handling, so DoExit neither reformats the text nor calls
    // the base.
    throw EKvConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text().trimmed()));
}

void TKvCalcEdit::SetDisplayFormat(const QString &format)
{
    if (format == m_displayFormat)
        return;
    // The number is read before the format changes, so the same value is shown again in the new
    // format.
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
    // Decimals are clamped to 0..15; for example 20 becomes 15 and -1 becomes 0.
    m_decimals = qBound(0, places, 15);
    SetValue(value);
}

void TKvCalcEdit::KeyPress(QChar &key)
{
    const char16_t c = key.unicode();
    // Characters below space pass, so Backspace and control shortcuts reach the base. Only the
    // first character of the locale's decimal point counts. A refused key is cleared but still
    // handed to the base.
    const bool passes = c < u' ' || (c >= u'0' && c <= u'9') || key == locale().decimalPoint().at(0)
                        || c == u'-';
    if (!passes)
        key = QChar();
    TKvCustomEdit::KeyPress(key);
}

void TKvCalcEdit::DoExit()
{
    CheckNumber(); // text that is no number is refused, never taken as 0
    SetValue(Value());
    TKvCustomEdit::DoExit();
}
