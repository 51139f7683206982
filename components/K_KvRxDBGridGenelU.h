#pragma once
// TK_KvRxDBGridGenelF: the one form per process that carries what every data grid shares:
// the BLOB memo panel, the date-and-time entry panel and the grids' popup menu. The panels
// are lent to the general component's modal panel window; the form itself is never shown.
#include <QPointer>
#include <QWidget>

class QGroupBox;
class QMenu;
class TKvDBMemo;
class TKvDBTimeEdit;
class TsDBDateEdit;

class TK_KvRxDBGridGenelF : public QWidget
{
    Q_OBJECT
public:
    explicit TK_KvRxDBGridGenelF(QWidget *owner = nullptr);
    ~TK_KvRxDBGridGenelF() override;

    QWidget *PanelBLOB;
    TKvDBMemo *MemoBLOB;
    QGroupBox *GroupDATE;
    TsDBDateEdit *sDBDateEdit1;
    TKvDBTimeEdit *KvDBTimeEdit1;
    QMenu *PopupGrid;
};

// The shared form while it exists; cleared when it is destroyed.
extern QPointer<TK_KvRxDBGridGenelF> K_KvRxDBGridGenelF;

// The shared form, created (owned by owner) when there is none yet.
TK_KvRxDBGridGenelF *KvRxDBGridGenelForm(QWidget *owner);
