// Control-state helpers: enabling groups of controls and actions, accelerator signs, page
// tabs and focus, repainting, the top bars of a window and a gauge on a status bar.
#include "KvGenelU.h"

#include "KvGenelForm_p.h"
#include "sSkinManager.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

QString TKvGenelCmp::AccellTemizle(const QString &Text)
{
    QString text = Text;
    return text.remove(u'&');
}

void TKvGenelCmp::ActionListEnabled(QObject *ActionList, bool Enabled)
{
    if (!ActionList)
        return;
    for (QAction *action : ActionList->findChildren<QAction *>(Qt::FindDirectChildrenOnly))
        if (action->isVisible())
            action->setEnabled(Enabled);
}

void TKvGenelCmp::ActionVsbEnb(QAction *Action, bool Value)
{
    if (!Action)
        return;
    Action->setVisible(Value);
    Action->setEnabled(Value);
}

bool kvSkinManagerActive()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        for (TsSkinManager *manager : w->findChildren<TsSkinManager *>())
            if (manager->Active())
                return true;
    if (QCoreApplication *app = QCoreApplication::instance())
        for (TsSkinManager *manager : app->findChildren<TsSkinManager *>(Qt::FindDirectChildrenOnly))
            if (manager->Active())
                return true;
    return false;
}

namespace {
// Controls with a colour of their own: the input fields, lists and memos.
bool hasInputColour(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
           || (qobject_cast<QAbstractScrollArea *>(w) != nullptr);
}
} // namespace

void TKvGenelCmp::ControlsEnabled(QWidget *Container, bool Enabled)
{
    if (!Container)
        return;
    // Under a skin the controls keep the skin's colours (and follow its hue): only the
    // enabled flags change.
    const bool colours = !kvSkinManagerActive();
    const QColor colour = QApplication::palette().color(QPalette::Active, Enabled ? QPalette::Base : QPalette::Button);
    for (QWidget *w : Container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel *>(w) || w->isWindow())
            continue; // labels are graphic controls: untouched
        w->setEnabled(Enabled);
        if (colours && hasInputColour(w) && !qobject_cast<QCheckBox *>(w)) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Base, colour);
            w->setPalette(palette);
        }
    }
}

void TKvGenelCmp::PageControlHideAllTabs(QTabWidget *PageControl, QWidget *Sheet)
{
    if (!PageControl)
        return;
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->setTabVisible(i, false);
    // A page whose tab is hidden is hidden too: the given sheet is shown all the same. Qt's
    // page control keeps a current page while it has pages, so without a sheet (or with one of
    // another control) every page is hidden: none is shown until a page is chosen.
    if (Sheet && PageControl->indexOf(Sheet) >= 0) {
        PageControl->setCurrentWidget(Sheet);
        Sheet->show();
        return;
    }
    for (int i = 0; i < PageControl->count(); ++i)
        PageControl->widget(i)->hide();
}

void TKvGenelCmp::PageControlChange(QTabWidget *PageControl)
{
    if (PageControl && PageControl->currentWidget())
        TabSheetOnShow(PageControl->currentWidget());
}

void TKvGenelCmp::TabSheetOnShow(QWidget *Sheet)
{
    if (Sheet && Sheet->isVisible() && Sheet->isEnabled())
        Sheet->setFocus(Qt::OtherFocusReason);
}

void TKvGenelCmp::PanelBackground(const QList<QWidget *> &Controls)
{
    for (QWidget *w : Controls) {
        if (!w)
            continue;
        w->setAutoFillBackground(false); // the parent's background shows through ...
        w->update();
        w->setAutoFillBackground(true); // ... then the control paints its own again
        w->update();
    }
}

namespace {
// A control aligned to the top: one that says so ("Align" "alTop"), a menu bar, or a tool
// bar in the top tool-bar area of a main window.
bool alignedTop(QWidget *w)
{
    if (w->property("Align").toString() == QLatin1String("alTop"))
        return true;
    if (qobject_cast<QMenuBar *>(w))
        return true;
    if (auto *bar = qobject_cast<QToolBar *>(w))
        if (auto *main = qobject_cast<QMainWindow *>(bar->parentWidget()))
            return main->toolBarArea(bar) == Qt::TopToolBarArea;
    return false;
}
} // namespace

int TKvGenelCmp::ControlGetTopStart(QObject *Owner)
{
    int sum = 0;
    if (!Owner)
        return sum;
    for (QWidget *w : Owner->findChildren<QWidget *>())
        if (!w->isHidden() && alignedTop(w))
            sum += w->height();
    return sum;
}

void TKvGenelCmp::ThemeControlRefresh(QObject *Owner)
{
    if (!Owner)
        return;
    for (QWidget *w : Owner->findChildren<QWidget *>()) {
        try {
            w->update();
        } catch (...) {
        }
    }
}

// The panels of a status bar are the labels placed on it, in order.
void TKvGenelCmp::StatusBarRefresh(QStatusBar *StatusBar)
{
    if (!StatusBar)
        return;
    const QList<QLabel *> panels = StatusBar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    if (panels.isEmpty())
        StatusBar->clearMessage();
    else
        StatusBar->showMessage(panels.first()->text());
}

void TKvGenelCmp::SBarProgressOlst(QProgressBar *Gauge, QStatusBar *StatusBar, int Left, const QString &Text)
{
    if (!Gauge || !StatusBar)
        return;
    Gauge->setParent(StatusBar);
    Gauge->setMaximum(0);
    Gauge->setGeometry(Left, 2, StatusBar->width() - Left, StatusBar->height() - 2);
    QPalette palette = Gauge->palette();
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    Gauge->setPalette(palette);
    Gauge->setValue(0);
    Gauge->setFormat(Text);
    Gauge->setTextVisible(true);
    Gauge->show();
}
