// Lending a hidden panel to a modal dialog or to a drop-down popup.
#include "KvGenelU.h"

#include "Dialogs.h"
#include "K_PanelPopupFormU.h"
#include "KVFormHeader.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The dialog that borrows a panel: Esc and the close button give the result "cancel" (2).
class PanelDialog : public QDialog
{
public:
    using QDialog::QDialog;
    void reject() override { done(2); }
};

QString mainFormCaption(QObject *component)
{
    for (QObject *o = component; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window()->windowTitle();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w))
            return w->windowTitle();
    return QString();
}

} // namespace

int TKvGenelCmp::PanelFormGoster(QWidget *Panel, const QString &Title, bool KeepSize, bool ShowHeader)
{
    if (!Panel)
        return 0;
    // The panel goes back to the window it lives on, also when a popup shows it now.
    const QPointer<QWidget> oldParent = TK_PanelPopupFormF::PanelHome(Panel);
    const bool hadParent = oldParent != nullptr;
    const QRect oldGeometry = Panel->geometry();

    PanelDialog dialog;
    dialog.setWindowTitle(mainFormCaption(this));
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint);
    auto *header = new TKVFormHeader(&dialog);
    header->setObjectName(QStringLiteral("KvFormHeader1"));
    header->SetTitle(Title);
    header->setFixedHeight(30);
    if (!ShowHeader) {
        header->setFixedHeight(0);
        header->hide();
    }
    const int headerHeight = ShowHeader ? header->height() : 0;

    auto *layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header);
    Panel->setParent(&dialog);
    layout->addWidget(Panel, 1);
    Panel->show();
    Panel->setProperty("Align", QStringLiteral("alClient"));

    // The 1 x 1 cancel button: Esc reaches the dialog's cancel without taking the focus.
    auto *cancel = new QPushButton(&dialog);
    cancel->setGeometry(0, 0, 1, 1);
    cancel->setFocusPolicy(Qt::NoFocus);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    dialog.resize(oldGeometry.width() + 5, headerHeight + oldGeometry.height() + 10);
    const int result = kv::dialogs::execModal(&dialog);

    const QSize leftSize(dialog.width() - 5, dialog.height() - headerHeight - 10);
    Panel->hide();
    layout->removeWidget(Panel);
    if (!oldParent && hadParent) {
        // The window the panel lives on went while it was lent: the panel goes with it.
        delete Panel;
        return result;
    }
    Panel->setParent(oldParent);
    Panel->setProperty("Align", QStringLiteral("alNone"));
    Panel->setGeometry(QRect(oldGeometry.topLeft(), KeepSize ? oldGeometry.size() : leftSize));
    ThemeControlRefresh(oldParent ? oldParent->window() : Panel);
    return result;
}

void TKvGenelCmp::PanelPopupGoster(QWidget *Panel, QWidget *Anchor, const QString &Title, bool ShowHeader,
                                   bool Activate)
{
    if (!Panel || !Anchor)
        return;
    auto *popup = new TK_PanelPopupFormF();
    K_PanelPopupFormF = popup;
    // Lives until its panel is given back, and no longer than the general component.
    connect(this, &QObject::destroyed, popup, [popup] { delete popup; });
    TKVFormHeader *header = popup->Header();
    header->setVisible(ShowHeader);

    popup->TakePanel(Panel);
    QWidget *owner = popup->Home() ? popup->Home()->window() : Panel;
    Panel->move(0, ShowHeader ? header->height() + 1 : 1);
    Panel->show();

    header->resize(Panel->width(), header->height());
    header->SetTitle(Title);
    popup->resize(qMax(Panel->geometry().right(), ShowHeader ? header->geometry().right() : 0) + 1,
                  Panel->geometry().bottom() + 1);

    const QPoint origin = Anchor->mapToGlobal(QPoint(0, 0));
    QScreen *screen = Anchor->screen() ? Anchor->screen() : QApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    popup->move(KvPopupPosition(origin, Anchor->height(), popup->size(), workArea));

    if (Activate) {
        popup->show();
        popup->activateWindow();
    } else {
        popup->setAttribute(Qt::WA_ShowWithoutActivating);
        popup->show();
    }
    ThemeControlRefresh(owner);
}
