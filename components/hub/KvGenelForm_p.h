#pragma once
// What the form display's sources share (KvGenelForm.cpp, KvGenelFormHazirla.cpp,
// KvGenelFormAyar.cpp, KvGenelKriter.cpp, KvGenelOzelFiltre.cpp, KvGenelKontrol.cpp); no
// part of the general component's interface.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QMdiArea;
class QMdiSubWindow;
class QTabWidget;
class QWidget;
class TKvGenelCmp;

// A form: a window of its own, or the content of an MDI sub-window.
bool kvIsForm(const QObject *object);
// The form that holds object (object itself when it is one); null when none.
QWidget *kvHoldingForm(QObject *object);
// The widget that is moved and sized for a form: its sub-window when it is an MDI child.
QWidget *kvPlacedWidget(QWidget *form);
// The sub-window of an MDI child form; null for another form.
QMdiSubWindow *kvSubWindowOf(QWidget *form);
// The sub-windows of an area that are open (shown, not closed), in creation order.
QList<QMdiSubWindow *> kvOpenChildren(QMdiArea *area);
// Whether a form's frame offers the maximize icon: always, unless its window flags choose
// their buttons themselves (Qt::CustomizeWindowHint) without Qt::WindowMaximizeButtonHint.
bool kvHasMaximizeIcon(const QWidget *widget);
// The page control of a tab sheet (a page of a QTabWidget); null for another widget.
QTabWidget *kvTabWidgetOfSheet(const QWidget *sheet);

// The names of the custom filter edits whose boxes FFormFiltreFree freed on a window (kept on
// the window for its life); empty when it freed none. A later save of the window keeps what
// the files hold for these names: it no longer has the edits to say otherwise.
QStringList kvFreedCustomEdits(const QObject *window);

// Whether a skin manager is active: one held by a window or by the application. Defined in
// KvGenelKontrol.cpp.
bool kvSkinManagerActive();

// The components of a window in component order with the components of each frame in the
// frame's place (the frame itself is left out). None is owned by the list.
QList<QObject *> kvComponentsWithFrames(QObject *owner);

// The hooks a prepared form carries (a child of the form, so they go with it): a header's
// double-click maximizes or restores the form, a tab sheet's showing focuses it, the filter
// button keeps its place at the right edge of its status bar, and an MDI child's frame goes
// with the form (see closeFrameWithForm).
class KvFormHooks : public QObject
{
public:
    // The form's hooks, made on first use; genel is not owned.
    static KvFormHooks *of(QWidget *form, TKvGenelCmp *genel);
    void watch(QObject *object);
    // The form's MDI frame (sub, not owned) closes when the form is freed or closes itself
    // (hides) while the frame is shown, neither minimised nor shaded, so that no empty frame
    // is left behind.
    void closeFrameWithForm(QMdiSubWindow *sub);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KvFormHooks(QWidget *form, TKvGenelCmp *genel);
    QPointer<TKvGenelCmp> m_genel;
};

// Where the filter button stands on its status bar: its right edge 20 pixels in from the bar's.
constexpr int kFilterButtonWidth = 180;
constexpr int kFilterButtonRightGap = 20;
