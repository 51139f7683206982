#pragma once
// TK_PanelPopupFormF: a borderless popup that borrows a panel of another window, shown under
// an anchor control like a drop-down. It closes on Esc or when it loses activation, gives the
// panel back to its parent and frees itself. The panel always goes back to the window it
// lives on, also when it was shown in a second popup meanwhile.
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class TKVFormHeader;
namespace Ui {
class TK_PanelPopupFormF;
}

class TK_PanelPopupFormF : public QWidget
{
    Q_OBJECT
public:
    explicit TK_PanelPopupFormF(QWidget *parent = nullptr);
    ~TK_PanelPopupFormF() override;

    // Esc; owned by the popup.
    QAction *Kapat;

    // The popup's header KVFormHeader1 (title and its visibility); owned by the popup.
    TKVFormHeader *Header() const;

    // Takes the panel over (the popup becomes its parent until it gives it back); its parent
    // is remembered for the return. A panel that another popup holds now keeps its home: this
    // popup takes over the return, and the other one no longer touches the panel.
    void TakePanel(QWidget *panel);
    // The panel taken over; null before TakePanel or once it was destroyed.
    QWidget *Panel() const { return m_panel; }
    // Where the panel goes back to (not owned); null when it had no parent or that went away.
    QWidget *Home() const { return m_panelParent; }
    bool GivenBack() const { return m_givenBack; }
    // The home of panel: the parent it goes back to when a popup holds it now (that popup
    // then leaves the panel alone), else its parent. Null for a null panel.
    static QWidget *PanelHome(QWidget *panel);

    void KapatExecute();
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    // Hands the return of the panel to whoever takes it next; the home it goes back to.
    QWidget *releasePanel();

    std::unique_ptr<Ui::TK_PanelPopupFormF> ui;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_panelParent;
    bool m_hadParent = false;
    bool m_givenBack = false;
};

// The newest popup while it exists; it frees itself when it closes.
extern QPointer<TK_PanelPopupFormF> K_PanelPopupFormF;

// Where a popup of the given size opens under an anchor whose client origin on the screen is
// anchorOrigin: below it, kept 10 pixels inside the work area, above it when it would cover it.
QPoint KvPopupPosition(QPoint anchorOrigin, int anchorHeight, QSize popupSize, const QRect &workArea);
