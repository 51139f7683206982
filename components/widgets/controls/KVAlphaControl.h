#pragma once
// TsBitBtnKV: a button that ignores a click coming less than 500 ms after the last one it
// accepted, and keeps its own icon when an action is attached.
#include <QPointer>
#include <QPushButton>
#include <functional>

class QAction;

class TsBitBtnKV : public QPushButton
{
    Q_OBJECT

public:
    explicit TsBitBtnKV(QWidget *parent = nullptr);

    // Milliseconds of a monotonic clock, wrapping at 32 bits; tests may replace it.
    std::function<quint32()> TickCount;

    // The attached action, not owned; null when none is attached or it has gone away.
    QAction *Action() const { return m_action; }
    // Takes the action's caption, hint, enabled and visible state, not its icon, and follows
    // its changes; the action is not owned, null detaches it.
    void SetAction(QAction *action);

    // A click as the user makes it: accepted only 500 ms or more after the last accepted one.
    void Click();

signals:
    void OnClick();

protected:
    void ActionChange();

private:
    quint32 m_lastClick = 0;
    QPointer<QAction> m_action;
};
