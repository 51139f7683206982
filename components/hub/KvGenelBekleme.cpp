// The wait panel of a window: shown in the window's middle while a long operation runs, with
// the window and its actions disabled; removed again when the operation ends. Operations may
// nest: the panel counts the starts, and only the finish of the outermost one removes it.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "KvOwnedComponents.h"
#include "KvPanelFiltreA.h"
#include "sSkinManager.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace {

const QString PanelName = QStringLiteral("PanelFILTRE");

// The components named "PanelFILTRE" of the window itself: a panel that an MDI child of the
// window shows belongs to the child.
QList<QPointer<QObject>> ownPanels(QObject *form)
{
    QList<QPointer<QObject>> panels;
    for (QObject *component : KvOwnedComponents(form))
        if (component->objectName() == PanelName)
            panels << component;
    return panels;
}

} // namespace

void TKvGenelCmp::FFormFiltreBasla(QObject *Form, QObject *ActionList, const QString &Msg)
{
    try {
        const QString message = Msg.isEmpty() ? _(QStringLiteral("Lütfen Bekleyiniz...")) : Msg;
        auto *window = qobject_cast<QWidget *>(Form);
        if (window) {
            QObject *shown = KvFindOwnedComponent(window, PanelName);
            if (auto *panel = qobject_cast<TPanelFiltreA *>(shown)) {
                // A nested operation: the panel and its text stay, one more finish is awaited.
                panel->SetWaitCount(panel->WaitCount() + 1);
            } else if (!shown) {
                panel = new TPanelFiltreA(window, this);
                panel->hide();
                panel->setObjectName(PanelName);
                const QSize outer = window->frameGeometry().size();
                panel->move((outer.width() - panel->width()) / 2, (outer.height() - panel->height()) / 2);
                PanelBackground({panel});
                panel->raise();
                panel->show();
                panel->Label()->setText(message);
            }
            window->setEnabled(false);
        }
        ActionListEnabled(ActionList, false);
        QCoreApplication::processEvents(); // the panel is painted before the work starts
    } catch (...) {
        // Showing the panel never interrupts the caller's work.
    }
}

void TKvGenelCmp::FFormFiltreBitir(QObject *Form, QObject *ActionList)
{
    try {
        // An inner operation ends: the outer one still runs behind the panel.
        if (auto *panel = qobject_cast<TPanelFiltreA *>(KvFindOwnedComponent(Form, PanelName));
            panel && panel->WaitCount() > 1) {
            panel->SetWaitCount(panel->WaitCount() - 1);
            QCoreApplication::processEvents();
            return;
        }
    } catch (...) {
    }
    kvEndWait(this, Form, ActionList);
}

void kvEndWait(TKvGenelCmp *genel, QObject *Form, QObject *ActionList)
{
    try {
        for (const QPointer<QObject> &panel : ownPanels(Form))
            delete panel.data(); // one inside another has gone with it
        genel->ActionListEnabled(ActionList, true);
        auto *window = qobject_cast<QWidget *>(Form);
        if (window)
            window->setEnabled(true);
        if (const TsSkinManager *skins = TsSkinManager::DefaultManager(); skins && skins->Active() && window)
            genel->ThemeControlRefresh(window);
        QCoreApplication::processEvents();
    } catch (...) {
        // Removing the panel never interrupts the caller's work.
    }
}
