#pragma once
// TKvLangComboBox: a combo box with a hidden list FieldList that its users keep parallel to
// the shown items (display names shown, field names behind them).
#include <QComboBox>
#include <QStringList>

class TKvLangComboBox : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QStringList FieldList READ FieldList WRITE SetFieldList)
    Q_PROPERTY(QString About READ About WRITE SetAbout)

public:
    explicit TKvLangComboBox(QWidget *parent = nullptr) : QComboBox(parent) {}

    QStringList FieldList() const { return m_fieldList; }
    QStringList &FieldListRef() { return m_fieldList; }
    // Copies the given list.
    void SetFieldList(const QStringList &list) { m_fieldList = list; }

    QString About() const { return QStringLiteral("s1.01"); }
    void SetAbout(const QString &) {}
    Q_INVOKABLE QString GetTanim() const
    {
        return QStringLiteral("KORVANTU TKvLangCombo\r\nKorvantu\r\n29.06.2005");
    }

private:
    QStringList m_fieldList;
};
