#pragma once
// TPanelFiltreA: the small wait panel that the general component shows in the middle of a
// window while the window runs a long operation (named "PanelFILTRE" on every window).
#include "KvGenelServices.h"
#include <QFrame>
#include <QPointer>

class QLabel;

class TPanelFiltreA : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    // A panel of 300 x 74 with the waiting text's label filling it, owned by owner (its
    // parent); the general component is not owned.
    TPanelFiltreA(QWidget *owner, KvGenelServices *genelCmp);
    ~TPanelFiltreA() override;

    // The panel's own label (a child of the panel); never null.
    QLabel *Label() const { return m_label; }
    // Not owned; null when none was given or it has gone away.
    KvGenelServices *GenelCmp() const { return m_genelCmp; }
    QString Caption;

    // How many operations of the window wait behind the panel (1 when it is made): a nested
    // start adds one, a finish takes one away, and the last finish removes the panel.
    int WaitCount() const { return m_waitCount; }
    void SetWaitCount(int count) { m_waitCount = count; }

private:
    int m_waitCount = 1;
    QLabel *m_label = nullptr;
    QPointer<KvGenelServices> m_genelCmp;
};
