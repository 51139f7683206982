#pragma once
// TKvDualListDialog: the non-visual chooser with two lists. The left list holds what can be
// chosen, the right list what is chosen; Execute shows TKvDualListBoxF modally and, on OK,
// takes both lists back from it.
#include "KvGenelServices.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class TKvDualListDialog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QStringList List1 READ List1 WRITE SetList1)
    Q_PROPERTY(QStringList List2 READ List2 WRITE SetList2)
    Q_PROPERTY(QString Label1Caption READ Label1Caption WRITE SetLabel1Caption)
    Q_PROPERTY(QString Label2Caption READ Label2Caption WRITE SetLabel2Caption)
    Q_PROPERTY(QString Caption_BtnOK READ Caption_BtnOK WRITE SetCaption_BtnOK)
    Q_PROPERTY(QString Caption_BtnCnc READ Caption_BtnCnc WRITE SetCaption_BtnCnc)
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    // owner, when given, owns the component.
    explicit TKvDualListDialog(QObject *owner = nullptr);

    QStringList List1() const { return m_list1; }
    void SetList1(const QStringList &list) { m_list1 = list; }
    QStringList List2() const { return m_list2; }
    void SetList2(const QStringList &list) { m_list2 = list; }
    QString Label1Caption() const { return m_label1; }
    void SetLabel1Caption(const QString &text) { m_label1 = text; }
    QString Label2Caption() const { return m_label2; }
    void SetLabel2Caption(const QString &text) { m_label2 = text; }
    QString Caption_BtnOK() const { return m_btnOk; }
    void SetCaption_BtnOK(const QString &text) { m_btnOk = text; }
    QString Caption_BtnCnc() const { return m_btnCancel; }
    void SetCaption_BtnCnc(const QString &text) { m_btnCancel = text; }
    QString Title() const { return m_title; }
    void SetTitle(const QString &text) { m_title = text; }

    // The general component whose translator translates the form (not owned); set before
    // Execute.
    QPointer<KvGenelServices> GenelCmp;

    // Shows the form modally; true exactly when it was closed with OK. Without OK both lists
    // keep their entries.
    Q_INVOKABLE bool Execute();

private:
    QStringList m_list1;
    QStringList m_list2;
    QString m_label1;
    QString m_label2;
    QString m_btnOk = QStringLiteral("Tamam");
    QString m_btnCancel = QStringLiteral("Iptal");
    QString m_title;
};
