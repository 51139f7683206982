/*
 * Implements the date edit with its popup calendar. The date exists only as the edit's masked
 * text. rebuildMask derives the part order and the separator from the short date format into
 * m_dateFormat (such as "DD/MM/YYYY"). fieldText and withField read and write one part of the text
 * by that layout, and parseDate and textOfDate convert between text and numeric value. Enter
 * completes a partly typed date (SetTarih); leaving completes and checks it (CheckValidDate), then
 * clamps it to MinDate/MaxDate. The calendar, opened by the button, F4 or Alt+Down, writes its
 * pick back through SetDate and CloseUp, and Clock supplies today for every default and for year
 * completion.
 */
#include "KvDateEdit.h"

#include "KvDateValue.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// An empty text counts as not all digits, so a blank part makes parseDate fail.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The platform's StrToIntDef(text, 0) after trimming.
int numberOrZero(const QString &text)
{
    // Only plain digits are converted: "1a", " 1" and "" all give 0.
    return allDigits(text) ? text.toInt() : 0;
}

QString digits(int value, int width)
{
    // The value is zero-padded, then cut to its last width digits: digits(5, 2) is "05" and
    // digits(2024, 2) is "24".
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')).right(width);
}

// Sets a flag for the lifetime of the guard.
class FlagGuard
{
public:
    explicit FlagGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
};

} // namespace

// ---- TsPopupCalendar ---------------------------------------------------------------------

TsPopupCalendar::TsPopupCalendar(TsCustomDateEdit *edit) : QWidget(edit, Qt::Popup), m_edit(edit)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(this);
    layout->addWidget(m_calendar);
    // A click sets the date and closes with picked true, so OnCloseUp is raised.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
        m_edit->SetDate(kvDateToValue(date));
        m_edit->CloseUp(true);
    });
    // The filter sits on the popup, the calendar and all of its children, so keys are caught
    // whichever child has the focus.
    installEventFilter(this);
    m_calendar->installEventFilter(this);
    for (QWidget *child : m_calendar->findChildren<QWidget *>())
        child->installEventFilter(this);
}

bool TsPopupCalendar::CalendarKey(QChar key)
{
    const QDate selected = m_calendar->selectedDate();
    switch (key.unicode()) {
    case u'+':
        // '+' and '-' move the selection one day; 'T' and 't' select today by the edit's clock.
        m_calendar->setSelectedDate(selected.addDays(1));
        return true;
    case u'-':
        m_calendar->setSelectedDate(selected.addDays(-1));
        return true;
    case u'T':
    case u't':
        m_calendar->setSelectedDate(m_edit->now().date());
        return true;
    default:
        return false;
    }
}

bool TsPopupCalendar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Escape) {
        m_edit->CloseUp(false);
        return true;
    }
    // Enter takes the selected date but closes with picked false, so unlike a click it raises no
    // OnCloseUp.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        m_edit->SetDate(kvDateToValue(m_calendar->selectedDate()));
        m_edit->CloseUp(false);
        return true;
    }
    // Other keys are tested by their first character only; keys the calendar does not take go on
    // to it unchanged.
    if (!key->text().isEmpty() && CalendarKey(key->text().at(0)))
        return true;
    return QWidget::eventFilter(watched, event);
}

// ---- TsCustomDateEdit --------------------------------------------------------------------

TsCustomDateEdit::TsCustomDateEdit(QWidget *parent) : TKvCustomEdit(parent)
{
    // Clock can be replaced; now() falls back to the system time when it is empty.
    Clock = [] { return QDateTime::currentDateTime(); };
    m_shortDateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    rebuildMask();
    SetShowButton(true);
    resize(86, sizeHint().height());
}

TsCustomDateEdit::~TsCustomDateEdit() = default;

QDateTime TsCustomDateEdit::now() const
{
    return Clock ? Clock() : QDateTime::currentDateTime();
}

bool TsCustomDateEdit::FourDigitYears() const
{
    // dyDefault follows the short date format: four-digit years only when it contains "yyyy".
    if (m_yearDigits == dyDefault)
        return m_shortDateFormat.contains(QLatin1String("yyyy"));
    return m_yearDigits == dyFour;
}

void TsCustomDateEdit::SetYearDigits(TYearDigits digits)
{
    if (digits != m_yearDigits)
        relayout([&] { m_yearDigits = digits; });
}

void TsCustomDateEdit::SetShortDateFormat(const QString &format)
{
    if (format != m_shortDateFormat)
        relayout([&] { m_shortDateFormat = format; });
}

void TsCustomDateEdit::relayout(const std::function<void()> &changeFormat)
{
    // The date is read under the old layout, because the old text read by the new layout would
    // give other parts. It is written again once the mask is rebuilt.
    const double kept = Date();
    changeFormat();
    rebuildMask();
    SetDate(kept);
}

void TsCustomDateEdit::SetDateLocale(const QLocale &locale)
{
    SetShortDateFormat(locale.dateFormat(QLocale::ShortFormat));
}

void TsCustomDateEdit::rebuildMask()
{
    struct Part
    {
        qsizetype at;
        QString field;
    };
    const QString &f = m_shortDateFormat;
    auto position = [&f](QChar c, qsizetype fallback) {
        const qsizetype at = f.indexOf(c);
        return at < 0 ? fallback : at;
    };
    // A part missing from the format gets a position past any real one (1000 to 1002), so it goes
    // last, in the order day, month, year.
    QList<Part> parts{{position(u'd', 1000), QStringLiteral("DD")},
                      {position(u'M', 1001), QStringLiteral("MM")},
                      {position(u'y', 1002), FourDigitYears() ? QStringLiteral("YYYY") : QStringLiteral("YY")}};
    // Example: format "M/d/yy" puts M at 0, d at 2 and y at 4, giving "MM/DD/YY" (four year digits
    // only when the year setting asks for them).
    std::sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.at < b.at; });

    // The separator is the first character that is neither a letter nor a quote, so "dd.MM.yyyy"
    // gives '.'. A format without one keeps '/'.
    m_separator = u'/';
    for (QChar c : f)
        if (!c.isLetter() && c != u'\'') {
            m_separator = c;
            break;
        }

    // The layout always uses '/' between the parts. Every part and separator takes one character
    // per position, so an index into the layout is the same index into the text.
    m_dateFormat = parts.at(0).field + u'/' + parts.at(1).field + u'/' + parts.at(2).field;
    QString mask = QStringLiteral("!");
    // Example: "DD/MM/YYYY" with separator '.' becomes the mask "!99\.99\.9999;1; ".
    for (QChar c : m_dateFormat)
        mask += c == u'/' ? QStringLiteral("\\") + m_separator : QStringLiteral("9");
    SetEditMask(mask + QStringLiteral(";1; "));
}

QString TsCustomDateEdit::fieldText(const QString &text, QChar part) const
{
    QString field;
    // Collects the text's characters at the layout positions of part; a shorter text just gives
    // fewer characters.
    for (int i = 0; i < m_dateFormat.size() && i < text.size(); ++i)
        if (m_dateFormat.at(i) == part)
            field += text.at(i);
    return field;
}

QString TsCustomDateEdit::withField(const QString &text, QChar part, const QString &value) const
{
    // The text is padded to the layout's length. Characters of value fill the part's positions
    // from left to right, and positions beyond value become spaces.
    QString result = text.leftJustified(m_dateFormat.size(), u' ');
    int next = 0;
    for (int i = 0; i < m_dateFormat.size(); ++i)
        if (m_dateFormat.at(i) == part)
            result[i] = next < value.size() ? value.at(next++) : QChar(u' ');
    return result;
}

QString TsCustomDateEdit::textOfDate(double value) const
{
    QString text;
    for (QChar c : m_dateFormat)
        text += c == u'/' ? m_separator : QChar(u' ');
    // A value of 0 or less gives the empty template, with only the separators shown.
    if (value <= 0)
        return text;
    const QDate date = kvValueToDate(value);
    const int yearWidth = FourDigitYears() ? 4 : 2;
    text = withField(text, u'D', digits(date.day(), 2));
    text = withField(text, u'M', digits(date.month(), 2));
    return withField(text, u'Y', digits(date.year(), yearWidth));
}

int TsCustomDateEdit::expandedYear(int year, int digits) const
{
    if (digits > 2)
        return year;
    // The platform's century window of 50 years around the current year.
    const int base = now().date().year() - 50;
    // Example with a current year of 2040: base is 1990; "30" gives 1930, below base, so 2030;
    // "95" gives 1995.
    int expanded = year + base / 100 * 100;
    if (expanded < base)
        expanded += 100;
    return expanded;
}

bool TsCustomDateEdit::parseDate(const QString &text, double &value) const
{
    const QString day = fieldText(text, u'D').trimmed();
    const QString month = fieldText(text, u'M').trimmed();
    const QString year = fieldText(text, u'Y').trimmed();
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return false;
    // A four-digit layout needs exactly four year digits; a two-digit layout takes one or two.
    if (FourDigitYears() ? year.size() != 4 : year.size() > 2)
        return false;
    // kvTryEncodeDate's result decides, so a day or month it does not accept makes the text no
    // date.
    return kvTryEncodeDate(expandedYear(year.toInt(), int(year.size())), month.toInt(), day.toInt(), value);
}

double TsCustomDateEdit::Date() const
{
    double value = 0;
    if (parseDate(Text(), value))
        return value;
    // Text that is no date gives today when DefaultToday is set, and 0 otherwise.
    return DefaultToday ? kvDateToValue(now().date()) : 0.0;
}

void TsCustomDateEdit::SetDate(double value)
{
    SetText(textOfDate(value));
}

void TsCustomDateEdit::SetDateAndSelect(double value)
{
    SetDate(value);
    selectAll();
}

void TsCustomDateEdit::SetTarih()
{
    const QString text = Text();
    const int day = numberOrZero(fieldText(text, u'D').trimmed());
    int month = numberOrZero(fieldText(text, u'M').trimmed());
    const QString yearText = fieldText(text, u'Y').trimmed();
    // SetTarih acts only when a key has been typed since the last exit and a day greater than 0 is
    // present; otherwise the text stays.
    if (day <= 0 || !m_keyDegisti)
        return;
    const QDate today = now().date();
    if (month == 0)
        month = today.month();
    // A missing month or year becomes the current one. Two digits in a four-digit layout take the
    // current century: with a current year of 2040, "07" gives 2007.
    int year = 0;
    if (!allDigits(yearText))
        year = today.year();
    else if (yearText.size() == 2)
        year = FourDigitYears() ? today.year() / 100 * 100 + yearText.toInt() : expandedYear(yearText.toInt(), 2);
    else if (yearText.size() == 4)
        year = yearText.toInt();
    else
        return; // a partly typed year is not guessed
    double value = 0;
    // A combination that does not encode leaves the text as typed.
    if (!kvTryEncodeDate(year, month, day, value))
        return;
    SetDateAndSelect(value);
}

bool TsCustomDateEdit::CheckValidDate()
{
    const QString text = Text();
    // Text of only spaces and separators counts as empty: it returns false without throwing, and
    // callers treat it as no date.
    bool blank = true;
    for (QChar c : text)
        if (c != u' ' && c != m_separator) {
            blank = false;
            break;
        }
    if (blank)
        return false;

    // While the guard lives, Change events from these rewrites are suppressed; its destructor also
    // resets the flag on a throw.
    FlagGuard formatting(m_formatting);
    try {
        const QString yearField = fieldText(text, u'Y');
        const QString typed = yearField.trimmed();
        const int currentYear = now().date().year();
        QString completed = yearField;
        // An empty year becomes the current year cut to the field's width. Two typed digits in a
        // four-digit layout get the current century in front.
        if (typed.isEmpty())
            completed = digits(currentYear, int(yearField.size()));
        else if (FourDigitYears() && typed.size() == 2 && allDigits(typed))
            completed = digits(currentYear / 100, 2) + typed;
        if (completed != yearField)
            SetText(withField(text, u'Y', completed));
        double value = 0;
        // Text that is still no date throws; the catch queues the focus back to the edit and
        // rethrows.
        if (!parseDate(Text(), value))
            throw EKvConvertError("Invalid date");
        SetDate(value);
        return true;
    } catch (...) {
        ReturnFocus();
        throw;
    }
}

void TsCustomDateEdit::ReturnFocus()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (isVisible() && isEnabled())
                setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
}

bool TsCustomDateEdit::CalendarOpen() const
{
    // The popup is created on the first DropDown, so it is null until then.
    return m_popup && m_popup->isVisible();
}

void TsCustomDateEdit::DropDown()
{
    if (!m_popup)
        m_popup = new TsPopupCalendar(this);
    QCalendarWidget *calendar = m_popup->Calendar();
    // A MinDate or MaxDate of 0 sets no limit; the calendar then spans years 100 to 9999.
    calendar->setMinimumDate(MinDate != 0 ? kvValueToDate(MinDate) : QDate(100, 1, 1));
    calendar->setMaximumDate(MaxDate != 0 ? kvValueToDate(MaxDate) : QDate(9999, 12, 31));
    const double current = Date();
    // The calendar selects the edit's date, or today when the edit holds none.
    calendar->setSelectedDate(current > 0 ? kvValueToDate(current) : now().date());
    m_popup->adjustSize();
    // The popup opens right below the edit.
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void TsCustomDateEdit::CloseUp(bool picked)
{
    if (m_popup)
        m_popup->hide();
    // Both ways of closing give the focus back to the edit; only a pick by click raises OnCloseUp.
    setFocus(Qt::PopupFocusReason);
    if (picked)
        emit OnCloseUp();
}

void TsCustomDateEdit::ButtonClick()
{
    // The button toggles: it shuts an open calendar, and otherwise opens it if CanDropDown allows.
    if (CalendarOpen())
        CloseUp(false);
    else if (CanDropDown())
        DropDown();
}

bool TsCustomDateEdit::KeyDown(QKeyEvent *event)
{
    const bool opens = event->key() == Qt::Key_F4
                       || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    // Other keys, and opening keys that CanDropDown refuses, go to the base.
    if (!opens || !CanDropDown())
        return TKvCustomEdit::KeyDown(event);
    DropDown();
    return true;
}

void TsCustomDateEdit::KeyPress(QChar &key)
{
    const QChar pressed = key;
    const char16_t c = key.unicode();
    const bool calendarKey = c == u'+' || c == u'-' || c == u'T' || c == u't';
    // While the calendar is open, '+', '-', 'T' and 't' steer it and are consumed. Enter with the
    // calendar shut completes the date and still reaches the base.
    if (calendarKey && CalendarOpen()) {
        m_popup->CalendarKey(key);
        key = QChar();
    } else if (c == KvKey::Enter && !CalendarOpen()) {
        SetTarih();
    } else if (DirectInput && !isReadOnly()) {
        if (c == u'+' || c == u'-') {
            key = QChar();
        } else if (c == u'T' || c == u't') {
            SetDateAndSelect(kvDateToValue(now().date()));
            key = QChar();
        }
    }
    TKvCustomEdit::KeyPress(key);
    // Any key but Enter marks the text as typed, which SetTarih requires; DoExit clears the mark.
    if (pressed != QChar(KvKey::Enter))
        m_keyDegisti = true;
}

void TsCustomDateEdit::Change()
{
    // This suppresses the Change events caused by CheckValidDate's rewrites.
    if (!m_formatting)
        TKvCustomEdit::Change();
}

void TsCustomDateEdit::CheckDateOnExit()
{
    // With CheckOnExit off, or an empty edit, nothing is clamped. A failed check throws, so the
    // base DoExit and the reset of the typed-key mark are skipped.
    if (!CheckOnExit || !CheckValidDate())
        return;
    const double date = Date();
    // Example: a typed date past MaxDate is replaced by MaxDate; a 0 limit is never applied.
    if (MaxDate != 0 && date > MaxDate)
        SetDate(MaxDate);
    else if (MinDate != 0 && date < MinDate)
        SetDate(MinDate);
}

void TsCustomDateEdit::DoExit()
{
    CheckDateOnExit();
    TKvCustomEdit::DoExit();
    m_keyDegisti = false;
}

void TsCustomDateEdit::mousePressEvent(QMouseEvent *event)
{
    TKvCustomEdit::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // The caret went to the nearest character boundary; the character under the mouse is
    // the one on the side of the click.
    const int caret = cursorPosition();
    // The click side chooses the character: left of the caret's middle takes the character before
    // the caret, otherwise the one after.
    const bool leftOfCaret = event->position().x() < cursorRect().center().x();
    SelectDatePart(qMax(0, leftOfCaret ? caret - 1 : caret));
}

void TsCustomDateEdit::SelectDatePart(int position)
{
    const int length = int(Text().size());
    // With AutoSelect on, a click at or beyond the end of the text changes no selection.
    if (AutoSelect && position >= length)
        return;
    // A separator belongs to the part before it; beyond the text the last part is taken.
    int at = qMin(position, int(m_dateFormat.size()) - 1);
    // Example in "DD/MM/YYYY": position 2 is a '/', so it steps back to 1 and selects 0..1 (DD);
    // position 12 is capped at 9 and selects YYYY from 6.
    while (at > 0 && m_dateFormat.at(at) == u'/')
        --at;
    const QChar part = m_dateFormat.at(at);
    const int start = int(m_dateFormat.indexOf(part));
    const int count = int(m_dateFormat.count(part));
    setSelection(start, count);
}
