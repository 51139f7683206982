#pragma once
// TKvTimeEdit: the masked edit for a time of day, and the pure operations on its texts.
#include "KvEdit.h"

#include <QChar>
#include <QString>

// Pure time-text operations of the time edit. A text has the hours at characters 1-2, the
// separator at 3, the minutes at 4-5 and, with KtfSSDDSS, the separator at 6 and the seconds
// at 7-8; blanks are spaces.
QString KvBlankTimeText(TKvTimeFormat format, QChar separator);
// Completes half-typed fields and bounds them (a lone digit gets a 0 on its free side, an
// hour above 23 or a minute or second above 59 becomes 00, blank hours blank everything).
QString KvNormalizeTimeText(const QString &text, TKvTimeFormat format, QChar separator);
// The time value of a text, read from its normalised copy; 1.0 when the hours are blank.
double KvTimeTextToValue(const QString &text, TKvTimeFormat format, QChar separator);
// The text of a time value: its time of day with two digits each; blank fields for 1.0.
QString KvTimeValueToText(double value, TKvTimeFormat format, QChar separator);

// A masked edit for a time of day; the value 1.0 means "no time".
class TKvTimeEdit : public TKvCustomEdit
{
    Q_OBJECT
    Q_PROPERTY(QChar TimeSeperator READ TimeSeperator WRITE SetTimeSeperator)
    Q_PROPERTY(QChar MaskChar READ MaskChar WRITE SetMaskChar)
    Q_PROPERTY(TKvTimeFormat TimeFormat READ TimeFormat WRITE SetTimeFormat)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(double Time READ GetTime WRITE SetTime)

public:
    explicit TKvTimeEdit(QWidget *parent = nullptr);

    QChar TimeSeperator() const { return m_separator; }
    void SetTimeSeperator(QChar separator);
    QChar MaskChar() const { return m_maskChar; }
    void SetMaskChar(QChar maskChar);
    TKvTimeFormat TimeFormat() const { return m_format; }
    void SetTimeFormat(TKvTimeFormat format);

    virtual QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE QString GetTanim() const;

    // Never raises: a half-typed text is read as it would be normalised.
    double GetTime() const;
    void SetTime(double value);

    void UpdateTimeMask();
    void NormalizeTime();

protected:
    void KeyPress(QChar &key) override;
    void DoExit() override;

private:
    QChar m_separator = u':';
    QChar m_maskChar = u'_';
    TKvTimeFormat m_format = KtfSSDD;
};
