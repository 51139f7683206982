/*
 * Implements the popup that borrows a panel. TakePanel moves the panel into the popup and records
 * where it came from, and takes over the return when another popup still holds it. FormClose runs
 * on close and again from the destructor, but it gives the panel back only once, guarded by
 * m_givenBack. Losing activation closes the window, and WA_DeleteOnClose then frees it.
 * KvPopupPosition places the popup under its anchor.
 */
#include "K_PanelPopupFormU.h"

#include "ui_K_PanelPopupFormU.h"

#include "KvAbort.h"
#include "KvFormStyle.h"

#include <QAction>
#include <QCloseEvent>

#include <memory>

QPointer<TK_PanelPopupFormF> K_PanelPopupFormF;

TK_PanelPopupFormF::TK_PanelPopupFormF(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::TK_PanelPopupFormF>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Closing frees the popup, so the destructor's FormClose finds m_givenBack already set and
    // returns at once.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPixelSize(19);
    titleFont.setBold(true);
    ui->KVFormHeader1->SetTitleFont(titleFont);
    ui->KVFormHeader1->SetTitleFontColor(Qt::red);
    Kapat = KvKapatAction(this, [this] { KapatExecute(); });
}

TK_PanelPopupFormF::~TK_PanelPopupFormF()
{
    FormClose(); // never take a borrowed panel down with the popup
}

TKVFormHeader *TK_PanelPopupFormF::Header() const { return ui->KVFormHeader1; }

void TK_PanelPopupFormF::TakePanel(QWidget *panel)
{
    m_panel = panel;
    auto *holder = panel ? qobject_cast<TK_PanelPopupFormF *>(panel->parentWidget()) : nullptr;
    // Only a popup that still holds the return gives it up. Its home and its had-parent flag carry
    // over, so the panel ends up on its original window and not inside the other popup.
    if (holder && holder != this && !holder->m_givenBack) {
        m_hadParent = holder->m_hadParent;
        m_panelParent = holder->releasePanel();
    } else {
        // Here no live popup holds the panel, so its current parent is its home. m_hadParent later
        // tells a home that was destroyed apart from a panel that never had one.
        m_panelParent = panel ? panel->parentWidget() : nullptr;
        m_hadParent = m_panelParent != nullptr;
    }
    if (panel)
        panel->setParent(this);
}

QWidget *TK_PanelPopupFormF::releasePanel()
{
    m_givenBack = true;
    m_panel = nullptr;
    return m_panelParent;
}

QWidget *TK_PanelPopupFormF::PanelHome(QWidget *panel)
{
    if (!panel)
        return nullptr;
    auto *holder = qobject_cast<TK_PanelPopupFormF *>(panel->parentWidget());
    if (holder && !holder->m_givenBack && holder->m_panel == panel)
        return holder->releasePanel();
    return panel->parentWidget();
}

void TK_PanelPopupFormF::KapatExecute() { close(); }

bool TK_PanelPopupFormF::event(QEvent *event)
{
    // Clicking outside the popup deactivates it, which closes it the way a drop-down closes.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        close();
    return QWidget::event(event);
}

void TK_PanelPopupFormF::closeEvent(QCloseEvent *event)
{
    FormClose();
    QWidget::closeEvent(event);
}

void TK_PanelPopupFormF::FormClose()
{
    if (m_givenBack)
        return;
    m_givenBack = true;
    // A panel that sits elsewhere now (another window took it over) is not this popup's to give.
    if (m_panel && m_panel->parentWidget() == this) {
        m_panel->hide();
        // m_panelParent is a QPointer and is null both when the home was destroyed and when there
        // never was one, so m_hadParent decides between deleting the panel and leaving it
        // parentless.
        if (m_panelParent)
            m_panel->setParent(m_panelParent);
        else if (m_hadParent)
            delete m_panel.data(); // its window went away meanwhile, and the panel with it
        else
            m_panel->setParent(nullptr);
    }
}

QPoint KvPopupPosition(QPoint anchorOrigin, int anchorHeight, QSize popupSize, const QRect &workArea)
{
    const int below = anchorOrigin.y() + anchorHeight;
    int top = below + 1;
    int left = anchorOrigin.x();
    const int areaRight = workArea.x() + workArea.width();
    const int areaBottom = workArea.y() + workArea.height();
    // Example: work area 1920 wide from x 0, anchor at x 1800, popup 300 wide: 2100 > 1920, so
    // left becomes 1920 - 300 - 10 = 1610.
    if (left + popupSize.width() > areaRight)
        left = areaRight - popupSize.width() - 10;
    if (top + popupSize.height() > areaBottom)
        top = areaBottom - popupSize.height() - 10;
    // top starts one pixel under the anchor, so this holds only after top was pulled up and the
    // popup now reaches the anchor's bottom edge. In that case it opens above, with its bottom one
    // pixel over the anchor's top.
    if (top <= below && top + popupSize.height() >= below)
        top = anchorOrigin.y() - popupSize.height() - 1;
    return QPoint(left, top);
}
