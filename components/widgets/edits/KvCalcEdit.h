#pragma once
// TKvCalcEdit: a number edit with a floating-point Value, the library's stand-in for the
// platform's calculator edit. The text shows the value in the edit's locale; typing is
// limited to digits, the decimal separator and a minus sign.
#include "KvEdit.h"

class TKvCalcEdit : public TKvCustomEdit
{
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(int DecimalPlaces READ DecimalPlaces WRITE SetDecimalPlaces)
    Q_PROPERTY(QString DisplayFormat READ DisplayFormat WRITE SetDisplayFormat)

public:
    explicit TKvCalcEdit(QWidget *parent = nullptr);

    // The number the text holds; 0 for a blank text and for one that is no number (see
    // IsNumber: leaving the edit refuses such a text).
    double Value() const;
    // Whether the text is a number or blank.
    bool IsNumber() const;
    // Raises EKvConvertError naming the text when it is no number (IsNumber); the edit takes
    // the focus back then, its text as typed.
    void CheckNumber();
    void SetValue(double value);
    int DecimalPlaces() const { return m_decimals; }
    void SetDecimalPlaces(int places);
    // The number format the value is shown in, in the platform's notation (",0.00" groups by
    // thousands and shows two decimals; see KvFormatFloat); empty: DecimalPlaces decimals
    // without grouping. The text typed is read with or without the group separators.
    QString DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);

protected:
    void KeyPress(QChar &key) override;
    void DoExit() override;

private:
    QString textOf(double value) const;
    bool readNumber(double &value) const;
    int m_decimals = 2;
    QString m_displayFormat;
};
