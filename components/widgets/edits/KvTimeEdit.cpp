/*
 * Converts between the time edit's masked text and a time value, where 1.0 stands for no time. The
 * free functions work on plain strings: timeField cuts a two-character field at a fixed position,
 * completeField and the bounding rules fill and limit it, and joinTime puts fields back together
 * with the separator. TKvTimeEdit rebuilds its mask whenever the separator, mask character or
 * format changes, normalises its text on exit, and reads and writes its value only through these
 * functions.
 */
#include "KvTimeEdit.h"

#include "KvDateValue.h"

#include <QTime>

namespace {

// A field past the end of a short text is padded with spaces, so timeField("12", 3) gives "  ".
QString timeField(const QString &text, int position)
{
    QString field = text.mid(position, 2);
    while (field.size() < 2)
        field += u' ';
    return field;
}

// A lone digit gets a 0 on its free side: "3 " gives "30", " 5" gives "05".
QString completeField(QString field)
{
    if (field.at(0) != u' ' && field.at(1) == u' ')
        field[1] = u'0';
    else if (field.at(1) != u' ' && field.at(0) == u' ')
        field[0] = u'0';
    return field;
}

// Blank minutes or seconds become "00". The bound is a text comparison after completion, so "7 "
// becomes "70" and then "00".
QString boundedMinuteField(const QString &text, int position)
{
    QString field = timeField(text, position);
    field = field == QLatin1String("  ") ? QStringLiteral("00") : completeField(field);
    if (field > QLatin1String("59"))
        field = QStringLiteral("00");
    return field;
}

// The seconds field s is used only with KtfSSDDSS and ignored otherwise.
QString joinTime(const QString &h, const QString &m, const QString &s, TKvTimeFormat format, QChar separator)
{
    QString text = h + separator + m;
    if (format == KtfSSDDSS)
        text += separator + s;
    return text;
}

// A field that does not parse as a number reads as 0.
int fieldNumber(const QString &field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString KvBlankTimeText(TKvTimeFormat format, QChar separator)
{
    const QString blank = QStringLiteral("  ");
    return joinTime(blank, blank, blank, format, separator);
}

QString KvNormalizeTimeText(const QString &text, TKvTimeFormat format, QChar separator)
{
    // Completion comes before the bound, so "9 " becomes "90" and then "00", while "1 " becomes
    // "10".
    QString hours = completeField(timeField(text, 0));
    if (hours > QLatin1String("23"))
        hours = QStringLiteral("00");
    // Blank hours blank the whole text and discard any minutes or seconds typed.
    if (hours == QLatin1String("  "))
        return KvBlankTimeText(format, separator);
    const QString minutes = boundedMinuteField(text, 3);
    const QString seconds = format == KtfSSDDSS ? boundedMinuteField(text, 6) : QString();
    return joinTime(hours, minutes, seconds, format, separator);
}

double KvTimeTextToValue(const QString &text, TKvTimeFormat format, QChar separator)
{
    const QString normal = KvNormalizeTimeText(text, format, separator);
    // Example: "1 :3 " normalises to "10:30" and encodes 10 h 30 min; blank hours give 1.0.
    if (timeField(normal, 0) == QLatin1String("  "))
        return 1.0;
    const int seconds = format == KtfSSDDSS ? fieldNumber(timeField(normal, 6)) : 0;
    double value = 1.0;
    // A time that cannot be encoded also gives 1.0.
    if (!kvTryEncodeTime(fieldNumber(timeField(normal, 0)), fieldNumber(timeField(normal, 3)), seconds, 0, value))
        return 1.0;
    return value;
}

QString KvTimeValueToText(double value, TKvTimeFormat format, QChar separator)
{
    // Only the exact value 1.0 shows blank fields.
    if (value == 1.0)
        return KvBlankTimeText(format, separator);
    const QTime time = kvValueToTime(value);
    return joinTime(twoDigits(time.hour()), twoDigits(time.minute()), twoDigits(time.second()), format, separator);
}

// ---- TKvTimeEdit --------------------------------------------------------------------------

TKvTimeEdit::TKvTimeEdit(QWidget *parent) : TKvCustomEdit(parent)
{
    UpdateTimeMask();
}

QString TKvTimeEdit::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvTimeEdit\r\nKorvantu\r\nMasked edit for a time of day");
}

void TKvTimeEdit::SetTimeSeperator(QChar separator)
{
    if (separator == m_separator)
        return;
    m_separator = separator;
    UpdateTimeMask();
}

void TKvTimeEdit::SetMaskChar(QChar maskChar)
{
    if (maskChar == m_maskChar)
        return;
    m_maskChar = maskChar;
    UpdateTimeMask();
}

void TKvTimeEdit::SetTimeFormat(TKvTimeFormat format)
{
    if (format == m_format)
        return;
    m_format = format;
    UpdateTimeMask();
}

void TKvTimeEdit::UpdateTimeMask()
{
    // The separator stays a literal even where it is a mask character of its own.
    const bool maskCharacter = QStringLiteral("!<>\\LlAaCc09#_;").contains(m_separator);
    // Escaping keeps a separator such as '9' or '#' from acting as a mask character.
    const QString separator = maskCharacter ? QStringLiteral("\\") + m_separator : QString(m_separator);
    QString mask = QStringLiteral("!99") + separator + QStringLiteral("99");
    if (m_format == KtfSSDDSS)
        mask += separator + QStringLiteral("99");
    mask += QStringLiteral(";1;") + m_maskChar;

    // Positions are kept across the mask change; only the separators are rewritten.
    const QString old = Text();
    SetEditMask(mask);
    QString kept = joinTime(timeField(old, 0), timeField(old, 3), timeField(old, 6), m_format, m_separator);
    SetText(kept);
    NormalizeTime();
}

void TKvTimeEdit::NormalizeTime()
{
    const QString normal = KvNormalizeTimeText(Text(), m_format, m_separator);
    // The text is set only when it differs, so an unchanged text is not rewritten.
    if (normal != Text())
        SetText(normal);
}

double TKvTimeEdit::GetTime() const
{
    return KvTimeTextToValue(Text(), m_format, m_separator);
}

void TKvTimeEdit::SetTime(double value)
{
    SetText(KvTimeValueToText(value, m_format, m_separator));
}

void TKvTimeEdit::KeyPress(QChar &key)
{
    const char16_t c = key.unicode();
    // Only '.' and ':' pass as separators, whatever TimeSeperator is. Any other key is turned into
    // a null character before the base class sees it.
    const bool passes = c == KvKey::Backspace || c == KvKey::Enter || c == u'.' || c == u':'
                        || (c >= u'0' && c <= u'9');
    if (!passes)
        key = QChar();
    TKvCustomEdit::KeyPress(key);
}

void TKvTimeEdit::DoExit()
{
    // Normalising runs first, so the base exit handling sees the completed text.
    NormalizeTime();
    TKvCustomEdit::DoExit();
}
