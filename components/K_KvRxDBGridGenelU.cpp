/*
 * Builds the hidden shared form and hands it out through KvRxDBGridGenelForm, which creates it on
 * the first request and then returns that same instance. The constructor creates the BLOB memo
 * panel, the date-and-time group and the popup menu as children of the form. Both panels start
 * hidden at a preset size, and their layouts fill them with the editors.
 */
#include "K_KvRxDBGridGenelU.h"

#include "KVRXDBGridEditors.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

QPointer<TK_KvRxDBGridGenelF> K_KvRxDBGridGenelF;

TK_KvRxDBGridGenelF::TK_KvRxDBGridGenelF(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("K_KvRxDBGridGenelF"));
    // The window stays off the screen even when it is shown, so only its child panels and menu are
    // ever used.
    setAttribute(Qt::WA_DontShowOnScreen);

    PanelBLOB = new QWidget(this);
    PanelBLOB->setObjectName(QStringLiteral("PanelBLOB"));
    PanelBLOB->hide();
    PanelBLOB->resize(400, 250);
    MemoBLOB = new TKvDBMemo(PanelBLOB);
    MemoBLOB->setObjectName(QStringLiteral("MemoBLOB"));
    auto *blobLayout = new QVBoxLayout(PanelBLOB);
    blobLayout->setContentsMargins(0, 0, 0, 0);
    blobLayout->addWidget(MemoBLOB);

    GroupDATE = new QGroupBox(this);
    GroupDATE->setObjectName(QStringLiteral("GroupDATE"));
    GroupDATE->hide();
    GroupDATE->resize(260, 60);
    sDBDateEdit1 = new TsDBDateEdit(GroupDATE);
    sDBDateEdit1->setObjectName(QStringLiteral("sDBDateEdit1"));
    KvDBTimeEdit1 = new TKvDBTimeEdit(GroupDATE);
    KvDBTimeEdit1->setObjectName(QStringLiteral("KvDBTimeEdit1"));
    auto *dateLayout = new QHBoxLayout(GroupDATE);
    // Stretch 1 gives the date edit all the spare width, while the time edit keeps its natural
    // width.
    dateLayout->addWidget(sDBDateEdit1, 1);
    dateLayout->addWidget(KvDBTimeEdit1);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(QStringLiteral("PopupGrid"));
}

TK_KvRxDBGridGenelF::~TK_KvRxDBGridGenelF() = default;

TK_KvRxDBGridGenelF *KvRxDBGridGenelForm(QWidget *owner)
{
    // The QPointer becomes null once the form is destroyed, so a later call builds a fresh one
    // owned by that call's owner; while a form exists, the owner argument is ignored.
    if (!K_KvRxDBGridGenelF)
        K_KvRxDBGridGenelF = new TK_KvRxDBGridGenelF(owner);
    return K_KvRxDBGridGenelF;
}
