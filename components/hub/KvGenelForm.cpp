// Form display: windows of an application opened as MDI children of its main form, and the
// small companions of that: sizing, the header's double-click, Ctrl+Tab between pages, closing
// all children, and finding forms and components.
#include "KvGenelU.h"

#include "KVFormHeader.h"
#include "KvGenelForm_p.h"
#include "KvAbort.h"
#include "KvJvTabMenu.h"
#include "KvOwnedComponents.h"
#include "sSkinProvider.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <stdexcept>

// ---- what the form display's sources share ----------------------------------------------------

bool kvIsForm(const QObject *object)
{
    const auto *w = qobject_cast<const QWidget *>(object);
    return w && (w->isWindow() || qobject_cast<const QMdiSubWindow *>(w->parentWidget()));
}

QWidget *kvHoldingForm(QObject *object)
{
    for (QObject *o = object; o; o = o->parent())
        if (kvIsForm(o))
            return static_cast<QWidget *>(o);
    return nullptr;
}

QMdiSubWindow *kvSubWindowOf(QWidget *form)
{
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
}

QWidget *kvPlacedWidget(QWidget *form)
{
    if (QMdiSubWindow *sub = kvSubWindowOf(form))
        return sub;
    return form;
}

QList<QMdiSubWindow *> kvOpenChildren(QMdiArea *area)
{
    QList<QMdiSubWindow *> open;
    if (!area)
        return open;
    for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->widget() && !sub->isHidden()) // a closed child is hidden until it is deleted
            open << sub;
    return open;
}

bool kvHasMaximizeIcon(const QWidget *widget)
{
    const Qt::WindowFlags flags = widget->windowFlags();
    return !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowMaximizeButtonHint);
}

QTabWidget *kvTabWidgetOfSheet(const QWidget *sheet)
{
    if (!sheet)
        return nullptr;
    auto *stack = qobject_cast<QStackedWidget *>(sheet->parentWidget());
    auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
    return tabs && tabs->indexOf(const_cast<QWidget *>(sheet)) >= 0 ? tabs : nullptr;
}

QList<QObject *> kvComponentsWithFrames(QObject *owner)
{
    QList<QObject *> out;
    for (QObject *component : KvOwnedComponents(owner)) {
        if (KvIsFrame(component))
            out += kvComponentsWithFrames(component);
        else
            out << component;
    }
    return out;
}

KvFormHooks::KvFormHooks(QWidget *form, TKvGenelCmp *genel) : QObject(form), m_genel(genel)
{
    setObjectName(QStringLiteral("KvFormHooks"));
}

KvFormHooks *KvFormHooks::of(QWidget *form, TKvGenelCmp *genel)
{
    for (QObject *child : form->children())
        if (child->objectName() == QLatin1String("KvFormHooks"))
            if (auto *hooks = dynamic_cast<KvFormHooks *>(child))
                return hooks;
    return new KvFormHooks(form, genel);
}

void KvFormHooks::watch(QObject *object)
{
    object->removeEventFilter(this);
    object->installEventFilter(this);
}

void KvFormHooks::closeFrameWithForm(QMdiSubWindow *sub)
{
    auto *form = static_cast<QWidget *>(parent());
    // Held as a plain widget: the frame may be in its own destruction when the form goes.
    const QPointer<QWidget> frame(sub);
    connect(form, &QObject::destroyed, sub, [frame] {
        if (frame)
            frame->deleteLater();
    });
    watch(form);
}

bool KvFormHooks::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_genel)
        return false;
    switch (event->type()) {
    case QEvent::HideToParent:
        // The form closed or hid itself; its frame follows once the hiding is done (a frame
        // that minimises or shades hides its form too, and stays).
        if (watched == parent()) {
            const QPointer<QWidget> form(static_cast<QWidget *>(watched));
            QMetaObject::invokeMethod(
                this,
                [form] {
                    QMdiSubWindow *sub = form ? kvSubWindowOf(form) : nullptr;
                    if (sub && form->isHidden() && sub->isVisible() && !sub->isMinimized() && !sub->isShaded())
                        sub->close();
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (qobject_cast<TKVFormHeader *>(watched))
            kvGuard([&] { m_genel->FormMinimizeMaximize(watched); });
        break;
    case QEvent::Show:
        if (auto *sheet = qobject_cast<QWidget *>(watched); sheet && kvTabWidgetOfSheet(sheet))
            kvGuard([&] { m_genel->TabSheetOnShow(sheet); });
        break;
    case QEvent::Resize:
        if (auto *bar = qobject_cast<QStatusBar *>(watched))
            if (auto *button = bar->findChild<QToolButton *>(QStringLiteral("Button_FiltreKaydet"),
                                                             Qt::FindDirectChildrenOnly))
                button->move(bar->width() - button->width() - kFilterButtonRightGap, button->y());
        break;
    default:
        break;
    }
    return false;
}

// ---- the main form ----------------------------------------------------------------------------------

QMainWindow *TKvGenelCmp::MainForm() const
{
    if (m_mainForm)
        return m_mainForm;
    for (QObject *o = parent(); o; o = o->parent())
        if (auto *main = qobject_cast<QMainWindow *>(o))
            return main;
    return nullptr;
}

void TKvGenelCmp::SetMainForm(QMainWindow *form) { m_mainForm = form; }

QMdiArea *TKvGenelCmp::MainFormMdiArea() const
{
    QMainWindow *main = MainForm();
    return main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
}

// ---- FormGoster ---------------------------------------------------------------------------------

namespace {

// The number a numbered window carries in its title.
const char *const NumberProperty = "KvFormNumber";

bool hasDeclaredProperty(const QObject *object, const char *name)
{
    return object->metaObject()->indexOfProperty(name) >= 0;
}

// A window that is open: shown and not closed, or made and not yet shown.
bool isOpenWindow(const QWidget *w)
{
    return !w->isHidden() || !w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The lowest number not carried by another open window of exactly this class.
int freeNumber(const QMetaObject *formClass, QMdiArea *area, const QWidget *newForm)
{
    QSet<int> used;
    const auto take = [&](const QWidget *form) {
        if (form && form != newForm && form->metaObject() == formClass)
            if (const int n = form->property(NumberProperty).toInt(); n > 0)
                used.insert(n);
    };
    for (QMdiSubWindow *sub : kvOpenChildren(area))
        take(sub->widget());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isOpenWindow(w))
            take(w);
    int n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

// Brings an open form back: an MDI child is restored when minimised, else activated; then the
// form hears 5121. All of it is posted, as the platform's requests were.
void reactivate(QWidget *form, QMdiArea *area)
{
    const QPointer<QWidget> target(form);
    const QPointer<QMdiArea> mdi(area);
    const QPointer<QMdiSubWindow> sub(kvSubWindowOf(form));
    QMetaObject::invokeMethod(
        form,
        [target, mdi, sub] {
            if (sub) {
                if (sub->isMinimized())
                    sub->showNormal();
                else if (mdi)
                    mdi->setActiveSubWindow(sub);
            } else if (target) {
                if (target->isMinimized())
                    target->showNormal();
                target->raise();
                target->activateWindow();
            }
        },
        Qt::QueuedConnection);
    QCoreApplication::postEvent(form, new KvWindowMessage(KV_MSG_FORM_REACTIVATED, 0, 0));
}

// Learns whether a window closed itself while it was being prepared: a close it did not refuse.
// Its filter runs after the window's other filters (it is installed first, as the window is
// made) and hands the close to the window itself, so that the answer is known.
class CloseWatch : public QObject
{
public:
    explicit CloseWatch(QWidget *form) : QObject(form) { form->installEventFilter(this); }
    bool Closed = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent() || event->type() != QEvent::Close)
            return false;
        static_cast<QObject *>(watched)->event(event);
        Closed = Closed || event->isAccepted();
        return true;
    }
};

// The sub-window's flags for a form: its own buttons when it chose them, else the default frame.
Qt::WindowFlags subWindowFlags(const QWidget *form)
{
    const Qt::WindowFlags flags = form->windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        return Qt::WindowFlags();
    return (flags & ~Qt::WindowType_Mask) | Qt::SubWindow;
}

} // namespace

void TKvGenelCmp::FormGoster(const QMetaObject *FormClass, QPointer<QWidget> &Form, bool MakeMDIChild,
                             bool AllowSeveral, const TCanShowEvent &OnCanShow, const TKvNotifyEvent &OnHeader,
                             TFormTabBar *TabBar, bool HideRecordCount, bool GridKeyVKEnd, QMenu *FilterMenuSource,
                             qint16 StateCode, bool NoSearch, QWidget *Owner)
{
    if (!FormClass)
        throw std::invalid_argument("FormGoster: no form class");
    const QPointer<QWidget> callersForm = Form;
    QMdiArea *area = MainFormMdiArea();
    const QPointer<QMdiSubWindow> previous = area ? area->activeSubWindow() : nullptr;

    if (OnCanShow && !OnCanShow(FormClass, StateCode))
        return;
    if (AllowSeveral && !NoSearch && StateCode >= 0)
        Form = FindFormClass(FormClass, StateCode);
    // Every negative state code means "none": such a window always opens anew.
    if (Form && !(AllowSeveral && StateCode < 0)) {
        reactivate(Form, area);
        return;
    }

    QObject *created = FormClass->newInstance(Q_ARG(QWidget *, Owner));
    if (!created)
        throw std::invalid_argument(std::string("FormGoster: ") + FormClass->className()
                                    + " has no invokable constructor taking its owner (QWidget *)");
    auto *form = qobject_cast<QWidget *>(created);
    if (!form) {
        delete created;
        throw std::invalid_argument(std::string("FormGoster: ") + FormClass->className() + " is no window");
    }
    Form = form;
    QPointer<CloseWatch> closeWatch = new CloseWatch(form);
    // A window that fails half way (its header handler, translation or preparation raises)
    // never shows: it goes, and the caller's variable is left as it was, so that the next call
    // makes the window afresh instead of re-activating a hidden one that is no MDI child.
    const QPointer<QWidget> made(form);
    auto undo = qScopeGuard([&] {
        if (QMdiSubWindow *sub = kvSubWindowOf(made))
            delete sub;
        else
            delete made.data();
        Form = callersForm;
    });
    // A window of its own (still owned by Owner) until it becomes an MDI child, so that what
    // is named after its window (settings, layouts, tab orders) is named after this form.
    if (!form->isWindow())
        form->setWindowFlag(Qt::Window);
    const bool mdiChild = MakeMDIChild && area;

    if (GetDBIsUnicode())
        FieldToUnicode(form, false);
    if (StateCode >= 0 && hasDeclaredProperty(form, "FormDurumKodu"))
        form->setProperty("FormDurumKodu", int(StateCode));
    if (m_fileSearch)
        ControlDilYukle(form);

    TKVFormHeader *header = KvFindFormHeader(form);
    if (header) {
        if (OnHeader)
            OnHeader(header);
        KvFormHooks::of(form, this)->watch(header);
        if (AllowSeveral && StateCode < 0) {
            const int n = freeNumber(FormClass, area, form);
            form->setProperty(NumberProperty, n);
            header->SetTitle(header->GetTitle() + QStringLiteral(" (%1)").arg(n));
        }
    }
    form->setWindowTitle(header && !header->GetTitle().isEmpty() ? header->GetTitle() : QString());
    if (MakeMDIChild && TabBar && !DilDosyasiCikariliyor)
        RegisterFormTab(TabBar, form);

    TKvFormPrepare state;
    state.HideRecordCount = HideRecordCount;
    state.GridKeyVKEnd = GridKeyVKEnd;
    state.Form = form;
    PrepareFormComponents(form, state);
    if (form->objectName().toLower().startsWith(QLatin1String("f_")) && state.StatusBar && FilterMenuSource)
        addFilterButton(form, state, FilterMenuSource);
    if (!state.SkinProvider)
        new TsSkinProvider(form);

    // The platform pressed and released Alt here so that the window's accelerators show; Qt
    // shows them by its style, and a posted Alt would only open the main form's menu bar.
    KvWindowMessage prepared(KV_MSG_FORM_PREPARED, 0, 0);
    QCoreApplication::sendEvent(form, &prepared);
    // A window that closed itself while it was prepared is not shown: it goes, as one that
    // failed half way does.
    if (!made || (closeWatch && closeWatch->Closed))
        return;
    delete closeWatch.data();

    if (mdiChild && Form == form) {
        if (!kvHasMaximizeIcon(form) && previous && previous->isMaximized())
            previous->showNormal();
        QMdiSubWindow *sub = area->addSubWindow(form, subWindowFlags(form));
        KvFormHooks::of(form, this)->closeFrameWithForm(sub);
        sub->show();
    }
    if (Form == form)
        QCoreApplication::postEvent(form, new KvWindowMessage(KV_MSG_FORM_SHOWN, 0, 0));
    undo.dismiss();
    if (!state.Errors.isEmpty())
        MesajBilgi(state.Errors.join(QLatin1Char('\n')), 1, Form == form ? form : nullptr);
}

void TKvGenelCmp::addFilterButton(QWidget *form, TKvFormPrepare &state, QMenu *menu)
{
    QStatusBar *bar = state.StatusBar;
    auto *button = new QToolButton(bar); // on the status bar, and with it the form's
    button->setObjectName(QStringLiteral("Button_FiltreKaydet"));
    QFont font = button->font();
    font.setBold(false);
    button->setFont(font);
    button->setGeometry(bar->width() - kFilterButtonWidth - kFilterButtonRightGap, 3, kFilterButtonWidth, 17);
    KvFormHooks::of(form, this)->watch(bar); // anchored to the bar's right edge
    button->setCursor(Qt::PointingHandCursor);
    button->setText(_(QStringLiteral("Filtreleme Seçenekleri")));
    button->setToolTip(button->text() + QStringLiteral(" (Ctrl+F)"));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setMenu(menu);
    const QPointer<TKvGenelCmp> self(this);
    // A click on the button drops the menu down without waiting for it (its arrow does too).
    connect(button, &QToolButton::clicked, button, [self, button] {
        if (self)
            kvGuard([&] { self->SendDropdownMsg(button); });
    });
    button->show();

    if (QObject *list = state.ShortCutList) {
        auto *action = new QAction(list);
        action->setObjectName(QStringLiteral("FiltreButonuAction"));
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        form->addAction(action);
        connect(action, &QAction::triggered, action, [self, action] {
            if (self)
                kvGuard([&] { self->FiltreButonuTikla(action); });
        });
    }
}

// ---- finding forms and components --------------------------------------------------------------------

QWidget *TKvGenelCmp::FindFormClass(const QMetaObject *FormClass, int StateCode)
{
    if (!FormClass)
        return nullptr;
    for (QMdiSubWindow *sub : kvOpenChildren(MainFormMdiArea())) {
        QWidget *form = sub->widget();
        if (!form->metaObject()->inherits(FormClass))
            continue;
        if (StateCode < 0)
            return form;
        if (hasDeclaredProperty(form, "FormDurumKodu") && form->property("FormDurumKodu").toInt() == StateCode)
            return form;
    }
    return nullptr;
}

QObject *TKvGenelCmp::FindComponent(QObject *Owner, const QString &Name)
{
    if (!Owner || Name.isEmpty())
        return nullptr;
    for (QObject *component : KvOwnedComponents(Owner)) {
        if (KvIsFrame(component)) {
            if (QObject *found = FindComponent(component, Name))
                return found;
        } else if (component->objectName() == Name) {
            return component;
        }
    }
    return nullptr;
}

QObject *TKvGenelCmp::ComponentParentBulClass(QObject *Control, const QMetaObject *Class)
{
    if (!Control || !Class || kvIsForm(Control))
        return nullptr;
    for (QObject *p = Control->parent(); p; p = p->parent()) {
        if (p->metaObject()->inherits(Class))
            return p;
        if (kvIsForm(p))
            return nullptr;
    }
    return nullptr;
}

bool TKvGenelCmp::ComponentParentBulComp(QObject *Control, QObject *Component)
{
    if (!Control || !Component || kvIsForm(Control))
        return false;
    for (QObject *p = Control->parent(); p; p = p->parent()) {
        if (p == Component)
            return true;
        if (kvIsForm(p))
            return false;
    }
    return false;
}

// ---- sizing and the header's double-click ---------------------------------------------------------

namespace {

// Sets the frame buttons of a window or sub-window; a shown one is shown again.
void setFrameButtons(QWidget *frame, Qt::WindowFlags buttons)
{
    const bool shown = frame->isVisible();
    frame->setWindowFlags((frame->windowFlags() & Qt::WindowType_Mask) | Qt::CustomizeWindowHint | buttons);
    if (shown)
        frame->show();
}

// The buttons a frame shows now.
Qt::WindowFlags frameButtons(const QWidget *frame)
{
    const Qt::WindowFlags flags = frame->windowFlags();
    if (!flags.testFlag(Qt::CustomizeWindowHint))
        return Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
               | Qt::WindowCloseButtonHint;
    return flags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                    | Qt::WindowCloseButtonHint);
}

} // namespace

void TKvGenelCmp::FormBoyutlandir(QWidget *Form, quint8 SizeMode, bool Maximize)
{
    if (!Form)
        return;
    QWidget *frame = kvPlacedWidget(Form);
    frame->move(0, 0);
    QMainWindow *main = MainForm();
    if (!main || SizeMode < 1 || SizeMode > 3)
        return;
    // The main form's client area: the MDI area's inside, where its children lie.
    QMdiArea *area = MainFormMdiArea();
    const QSize client = area ? area->viewport()->size() : main->size();
    const auto fill = [&](int widthLess, int heightLess) {
        frame->resize(client.width() - widthLess, frame->height());
        if (client.width() > frame->width() && client.height() > frame->height())
            frame->resize(frame->width(), client.height() - heightLess);
    };
    switch (SizeMode) {
    case 1:
        setFrameButtons(frame, Qt::WindowTitleHint);
        fill(5, 28);
        break;
    case 2:
        setFrameButtons(frame, frameButtons(frame) | Qt::WindowMaximizeButtonHint);
        fill(5, 28);
        if (Maximize)
            frame->showMaximized();
        break;
    case 3: {
        frame->setMinimumSize(frame->size());
        setFrameButtons(frame, frameButtons(frame) & ~Qt::WindowMaximizeButtonHint);
        const int bar = frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, frame);
        fill(bar + 5, bar + 20);
        break;
    }
    default:
        break;
    }
}

void TKvGenelCmp::FormBoyutlandirA(QWidget *Form) { FormBoyutlandir(Form, FormBoyutTipi, FormMaksimize); }

void TKvGenelCmp::FormMinimizeMaximize(QObject *Sender)
{
    QWidget *form = kvHoldingForm(Sender);
    if (!form)
        return;
    QWidget *frame = kvPlacedWidget(form);
    if (frame->isMaximized())
        frame->showNormal();
    else if (kvHasMaximizeIcon(frame))
        frame->showMaximized();
}

// ---- Ctrl+Tab and closing the children ---------------------------------------------------------------

void TKvGenelCmp::FormShortCut(QKeyEvent *Key, bool &Handled)
{
    QMdiArea *area = MainFormMdiArea();
    QMdiSubWindow *sub = area ? area->activeSubWindow() : nullptr;
    if (!Key || !sub || !sub->widget() || !Key->modifiers().testFlag(Qt::ControlModifier)
        || (Key->key() != Qt::Key_Tab && Key->key() != Qt::Key_Backtab))
        return;
    for (QWidget *w = sub->widget()->focusWidget(); w && w != sub; w = w->parentWidget()) {
        if (QTabWidget *tabs = kvTabWidgetOfSheet(w)) {
            // The page control's own Ctrl+Tab, given to it directly: as a key it would first
            // reach the MDI area's shortcut, which turns the children instead.
            PageControlChange(tabs);
            const int step = Key->key() == Qt::Key_Backtab || Key->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1;
            const int count = tabs->count();
            int page = tabs->currentIndex();
            for (int pass = 0; pass < count; ++pass) {
                page = (page + step + count) % count;
                if (tabs->isTabEnabled(page)) {
                    tabs->setCurrentIndex(page);
                    break;
                }
            }
            Handled = true;
            return;
        }
    }
}

bool TKvGenelCmp::ChildFormClose(QWidget *Form)
{
    QPointer<QMdiArea> area = qobject_cast<QMdiArea *>(Form);
    if (!area) {
        auto *main = qobject_cast<QMainWindow *>(Form);
        area = main ? qobject_cast<QMdiArea *>(main->centralWidget()) : nullptr;
    }
    if (!area && Form)
        area = Form->findChild<QMdiArea *>();
    if (!area)
        return true;
    const QList<QMdiSubWindow *> children = kvOpenChildren(area);
    QList<QPointer<QMdiSubWindow>> guarded(children.cbegin(), children.cend());
    for (auto it = guarded.crbegin(); it != guarded.crend(); ++it) {
        if (!*it || !area)
            continue;
        area->setActiveSubWindow(*it);
        (*it)->close();
    }
    const auto noneLeft = [&] { return !area || kvOpenChildren(area).isEmpty(); };
    if (!noneLeft()) {
        // Closing may take the event loop (a question, a deferred deletion): let it run.
        QElapsedTimer clock;
        clock.start();
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, &loop, [&] {
            if (noneLeft() || clock.hasExpired(3000))
                loop.quit();
        });
        poll.start();
        loop.exec();
    }
    return noneLeft();
}
