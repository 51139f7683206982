// Message boxes, the silent abort and the small keyboard and focus helpers.
#include "KvGenelU.h"
#include "KvGenelU_p.h"

#include "Application.h"
#include "Dialogs.h"
#include "KvAbort.h"
#include "KvBalloonHint.h"
#include "KvDataSet.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabWidget>

using namespace kv::dialogs;

// A balloon on the control is used only when the type is not 1, a control is given and a balloon
// hint exists; it stays for 5000 ms. Every other case shows a modal box parented to the control's
// window, or to no window when there is no control.
void TKvGenelCmp::MesajBilgi(const QString &Msg, quint16 MesajTipi_, QWidget *ACtrl)
{
    if (MesajTipi_ != 1 && ACtrl && m_balloonHint) {
        m_balloonHint->ActivateHint(ACtrl, Msg, QStringLiteral("Bilgi"), 5000);
        return;
    }
    messageBox(ACtrl ? ACtrl->window() : nullptr, Msg, kv::app::title() + QStringLiteral(" - Bilgi"),
               MB_OK | MB_ICONINFORMATION);
}

// The same as MesajBilgi, with the class's current MesajTipi choosing between balloon and box.
void TKvGenelCmp::MesajBilgiB(const QString &Msg, QWidget *ACtrl) { MesajBilgi(Msg, MesajTipi, ACtrl); }

// When Cond holds, the control is focused first, so its tab page is brought forward before the
// message points at it. Then KvThrowAbort is called.
void TKvGenelCmp::MesajBilgiExit(bool Cond, const QString &Msg, quint16 MesajTipi_, QWidget *ACtrl)
{
    if (!Cond)
        return;
    if (ACtrl)
        SetFocus(ACtrl);
    MesajBilgi(Msg, MesajTipi_, ACtrl);
    KvThrowAbort();
}

void TKvGenelCmp::MesajBilgiExitB(bool Cond, const QString &Msg, QWidget *ACtrl)
{
    MesajBilgiExit(Cond, Msg, MesajTipi, ACtrl);
}

// Before aborting, the data set's controls are enabled once if they were disabled, so data-aware
// controls show current values again. An empty message skips the box or balloon but still aborts.
void TKvGenelCmp::MesajBilgiExitDs(TKvDataSet *DataSet, bool Cond, const QString &Msg, quint16 MesajTipi_,
                                   QWidget *ACtrl)
{
    if (!Cond)
        return;
    if (DataSet && DataSet->ControlsDisabled())
        DataSet->EnableControls();
    if (ACtrl)
        SetFocus(ACtrl);
    if (!Msg.isEmpty())
        MesajBilgi(Msg, MesajTipi_, ACtrl);
    KvThrowAbort();
}

// This is the non-throwing form. It returns true when Cond is false, and false after focusing the
// control and showing the message, leaving the caller to stop.
bool TKvGenelCmp::MesajBilgiExitF(bool Cond, const QString &Msg, quint16 MesajTipi_, QWidget *ACtrl)
{
    if (!Cond)
        return true;
    if (ACtrl)
        SetFocus(ACtrl);
    MesajBilgi(Msg, MesajTipi_, ACtrl);
    return false;
}

// Kind 0 asks a yes/no delete question with Style added. Kind 1 asks yes/no/cancel about saving
// and ignores Style. Any other kind shows nothing and returns IDCANCEL.
int TKvGenelCmp::MesajGosterONAY(quint8 Kind, quint16 Style)
{
    switch (Kind) {
    case 0:
        return messageBox(nullptr, _(QStringLiteral("Bu kaydı silmek istediğinizden emin misiniz?")),
                          _(QStringLiteral("Soru")), MB_YESNO | MB_ICONQUESTION | Style);
    case 1:
        return messageBox(nullptr, _(QStringLiteral("Kart üzerindeki değişiklikleri kaydetmek ister misiniz?")),
                          _(QStringLiteral("Soru")), MB_YESNOCANCEL | MB_ICONQUESTION);
    default:
        return IDCANCEL;
    }
}

// Style1 and Style2 are added to MB_YESNO, e.g. an icon flag and a default-button flag.
int TKvGenelCmp::MesajYESNO(const QString &Msg, int Style1, int Style2)
{
    return messageBox(nullptr, Msg, kv::app::title() + QStringLiteral(" Soru"), MB_YESNO + Style1 + Style2);
}

// The loop calls EnableControls until ControlsDisabled is false, so every nested disable is undone
// before the abort, not just one.
void TKvGenelCmp::KvAbort(QObject *Form, QObject *ActionList, TKvDataSet *DataSet)
{
    if (Form)
        kvEndWait(this, Form, ActionList);
    if (DataSet)
        while (DataSet->ControlsDisabled())
            DataSet->EnableControls();
    KvThrowAbort();
}

// Focus is set only when the window is visible and enabled, and the control is enabled, visible
// and accepts focus.
void TKvGenelCmp::SetFocus(QWidget *Control)
{
    if (!Control)
        return;
    // Bring the enclosing tab page into view, so the control shows even if it can't be focused.
    for (QWidget *child = Control, *parent = Control->parentWidget(); parent;
         child = parent, parent = parent->parentWidget()) {
        // A tab widget keeps its pages in a QStackedWidget, so the child of such a stack is the
        // page itself. Only the innermost tab widget is switched, because the loop stops there.
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget())) {
                tabs->setCurrentWidget(child);
                break;
            }
        }
    }
    QWidget *form = Control->window();
    if (form && form->isVisible() && form->isEnabled() && Control->isEnabled() && Control->isVisible()
        && Control->focusPolicy() != Qt::NoFocus)
        Control->setFocus(Qt::OtherFocusReason);
}

void TKvGenelCmp::ControlExitMessage()
{
    // The platform's control-exit notification: the active control runs its exit handling.
    if (QWidget *active = QApplication::focusWidget()) {
        // sendEvent delivers the event at once, so the active control's focus-out handling has run
        // before this method returns.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(active, &out);
    }
}

// An apostrophe is swallowed by setting Key to 0. Enter moves to the next control, except while a
// combo box's list is open, so that Enter picks the item there. All other keys pass through
// unchanged.
void TKvGenelCmp::KeyPressKontrol(QWidget *Form, QChar &Key)
{
    if (Key == u'\'') {
        Key = QChar(0);
        return;
    }
    if (Key == u'\r') {
        QWidget *active = Form ? Form->focusWidget() : nullptr;
        auto *combo = qobject_cast<QComboBox *>(active);
        if (combo && combo->view() && combo->view()->isVisible())
            return;
        TabMesaj(Form, Key);
    }
}

void TKvGenelCmp::TabMesaj(QWidget *Form, QChar &Key)
{
    // Key is cleared even when no control has focus, so the Enter is swallowed either way.
    Key = QChar(0);
    QWidget *active = Form ? Form->focusWidget() : nullptr;
    if (!active)
        return;
    // The Tab is posted rather than sent, so it is handled after the current key handler returns.
    // The event queue takes ownership of the event.
    QCoreApplication::postEvent(active, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

// True when either Yetkili or YetkiliDuzeyi is nonzero.
bool TKvGenelCmp::YetkilimiFunc() const { return Yetkili || YetkiliDuzeyi; }
