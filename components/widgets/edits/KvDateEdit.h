#pragma once
// The library's date edit: a masked edit with a popup calendar that completes a partly typed
// date. Pressing Enter after typing only a day (or a day and a month) fills in the current
// month and year; when the date is checked, a blank or two-digit year is completed. The
// short date format, the clock and the locale are injectable.
#include "KvEdit.h"

#include <QDateTime>
#include <QPointer>
#include <functional>

class QCalendarWidget;

namespace KvDateEditTypes {
Q_NAMESPACE
enum TYearDigits : quint8 { dyDefault = 0, dyFour = 1, dyTwo = 2 };
Q_ENUM_NS(TYearDigits)
} // namespace KvDateEditTypes
// The enumeration keeps the global names the library's users write (dyFour, ...); the
// namespace exists only so that Qt's meta-object system knows it.
using KvDateEditTypes::TYearDigits;
using KvDateEditTypes::dyDefault;
using KvDateEditTypes::dyFour;
using KvDateEditTypes::dyTwo;

class TsCustomDateEdit;

// The popup calendar; picking a date with the mouse hands it to the edit.
class TsPopupCalendar : public QWidget
{
    Q_OBJECT
public:
    // Owned by edit (its parent), which must not be null.
    explicit TsPopupCalendar(TsCustomDateEdit *edit);
    // The calendar, a child of the popup; never null.
    QCalendarWidget *Calendar() const { return m_calendar; }
    // '+' and '-' move one day, 'T' and 't' go to today; true when the key was one of them.
    bool CalendarKey(QChar key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TsCustomDateEdit *m_edit;
    QCalendarWidget *m_calendar;
};

class TsCustomDateEdit : public TKvCustomEdit
{
    Q_OBJECT
    Q_PROPERTY(double Date READ Date WRITE SetDate)
    Q_PROPERTY(double MinDate MEMBER MinDate)
    Q_PROPERTY(double MaxDate MEMBER MaxDate)
    Q_PROPERTY(bool CheckOnExit MEMBER CheckOnExit)
    Q_PROPERTY(bool DefaultToday MEMBER DefaultToday)
    Q_PROPERTY(bool DirectInput MEMBER DirectInput)
    Q_PROPERTY(TYearDigits YearDigits READ YearDigits WRITE SetYearDigits)
    Q_PROPERTY(QString ShortDateFormat READ ShortDateFormat WRITE SetShortDateFormat)

public:
    explicit TsCustomDateEdit(QWidget *parent = nullptr);
    ~TsCustomDateEdit() override;

    // The date; 0 when the text holds no date.
    double Date() const;
    void SetDate(double value);
    virtual void SetDateAndSelect(double value);

    double MinDate = 0;
    double MaxDate = 0;
    bool CheckOnExit = false;
    bool DefaultToday = false;
    bool DirectInput = true;

    TYearDigits YearDigits() const { return m_yearDigits; }
    void SetYearDigits(TYearDigits digits);

    // The system's short date format in Qt notation ("dd.MM.yyyy"): it gives the order of
    // day, month and year and the date separator.
    QString ShortDateFormat() const { return m_shortDateFormat; }
    void SetShortDateFormat(const QString &format);
    // Takes the short date format of a locale.
    void SetDateLocale(const QLocale &locale);

    // The current date and time; tests may replace it.
    std::function<QDateTime()> Clock;

    // What each text position holds: 'D', 'M', 'Y' or '/' ("DD/MM/YYYY", "YYYY/MM/DD", ...).
    QString DateFormat() const { return m_dateFormat; }
    QChar DateSeparator() const { return m_separator; }
    bool FourDigitYears() const;

    // Completes a typed day (and month) with the current month and year; never raises.
    void SetTarih();
    // Completes a blank or two-digit year and takes the text as the date. False for a text
    // without digits; raises EKvConvertError("Invalid date") for a text that is no date.
    bool CheckValidDate();

    bool KeyDegisti() const { return m_keyDegisti; }
    bool CalendarOpen() const;
    // The popup calendar, owned by the edit; null until the calendar was first dropped down.
    TsPopupCalendar *PopupCalendar() const { return m_popup; }
    void DropDown();
    void CloseUp(bool accept);

signals:
    void OnCloseUp();

protected:
    // Alt+Down and F4 open the calendar.
    bool KeyDown(QKeyEvent *event) override;
    void KeyPress(QChar &key) override;
    void Change() override;
    void DoExit() override;
    void ButtonClick() override;
    void mousePressEvent(QMouseEvent *event) override;
    // Whether the calendar may open now (the button, F4 or Alt+Down): while the edit takes
    // input. A data-aware edit first asks its record to be edited, as typing does.
    virtual bool CanDropDown() { return !isReadOnly(); }

    // The exit check of the plain date edit: year completion and the MinDate/MaxDate bounds.
    void CheckDateOnExit();
    // Selects the day, month or year part that holds the text position.
    void SelectDatePart(int position);
    void SetKeyDegisti(bool changed) { m_keyDegisti = changed; }
    void ReturnFocus();

private:
    friend class TsPopupCalendar;
    // Changes the format and lays the text out anew, keeping its date.
    void relayout(const std::function<void()> &changeFormat);
    void rebuildMask();
    QString fieldText(const QString &text, QChar part) const;
    QString withField(const QString &text, QChar part, const QString &value) const;
    QString textOfDate(double value) const;
    bool parseDate(const QString &text, double &value) const;
    int expandedYear(int year, int digits) const;
    QDateTime now() const;

    TYearDigits m_yearDigits = dyFour;
    QString m_shortDateFormat;
    QString m_dateFormat;
    QChar m_separator = u'/';
    bool m_keyDegisti = false;
    bool m_formatting = false;
    TsPopupCalendar *m_popup = nullptr;
};

class TsDateEdit : public TsCustomDateEdit
{
    Q_OBJECT
public:
    explicit TsDateEdit(QWidget *parent = nullptr) : TsCustomDateEdit(parent) {}
};
