#pragma once
// TKvLangComboBox: a combo box with a hidden list FieldList that its users keep parallel to
// the shown items (display names shown, field names or codes behind them).
#include "sComboBox.h"

#include <QString>
#include <QStringList>

class TKvLangComboBox : public TsComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList FieldList READ FieldList WRITE SetFieldList)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    explicit TKvLangComboBox(QWidget *parent = nullptr) : TsComboBox(parent) {}

    QStringList FieldList() const { return m_fieldList; }
    QStringList &FieldListRef() { return m_fieldList; }
    // Copies the given list.
    void SetFieldList(const QStringList &list) { m_fieldList = list; }
    // The FieldList entry of the chosen item; empty when none is chosen.
    QString SelectedField() const { return currentIndex() >= 0 ? m_fieldList.value(currentIndex()) : QString(); }

    QString About() const { return QStringLiteral("s1.01"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE QString GetTanim() const
    {
        return QStringLiteral("KORVANTU TKvLangCombo\r\nKorvantu\r\n29.06.2005");
    }

private:
    QStringList m_fieldList;
};
