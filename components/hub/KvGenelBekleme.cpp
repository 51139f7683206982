// The wait panel of a window: shown in the window's middle while a long operation runs, with
// the window and its actions disabled; removed again when the operation ends.
#include "KvGenelU.h"

#include "KVFormHeader.h"
#include "KvPanelFiltreA.h"

#include <QCoreApplication>
#include <QLabel>

namespace {
const QString PanelName = QStringLiteral("PanelFILTRE");
} // namespace

void TKvGenelCmp::FFormFiltreBasla(QObject *Form, QObject *ActionList, const QString &Msg)
{
    try {
        const QString message = Msg.isEmpty() ? _(QStringLiteral("Lütfen Bekleyiniz...")) : Msg;
        auto *window = qobject_cast<QWidget *>(Form);
        if (window && !KvFindComponent(window, PanelName)) {
            auto *panel = new TPanelFiltreA(window, this);
            panel->hide();
            panel->setObjectName(PanelName);
            const QSize outer = window->frameGeometry().size();
            panel->move((outer.width() - panel->width()) / 2, (outer.height() - panel->height()) / 2);
            PanelBackground({panel});
            panel->raise();
            panel->show();
            panel->Label()->setText(message);
        }
        if (window)
            window->setEnabled(false);
        ActionListEnabled(ActionList, false);
        QCoreApplication::processEvents(); // the panel is painted before the work starts
    } catch (...) {
        // Showing the panel never interrupts the caller's work.
    }
}

void TKvGenelCmp::FFormFiltreBitir(QObject *Form, QObject *ActionList)
{
    try {
        while (QObject *panel = KvFindComponent(Form, PanelName))
            delete panel;
        ActionListEnabled(ActionList, true);
        if (auto *window = qobject_cast<QWidget *>(Form))
            window->setEnabled(true);
        // The library has no skin manager here, so there are no skinned controls to refresh.
        QCoreApplication::processEvents();
    } catch (...) {
        // Removing the panel never interrupts the caller's work.
    }
}
