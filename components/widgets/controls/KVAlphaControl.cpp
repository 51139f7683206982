/*
 * Implements a debounced push button: each real click runs Click, which drops clicks coming within
 * 500 ms of the last accepted one, then emits OnClick and triggers any attached action, whose
 * caption and state the button mirrors.
 */
#include "KVAlphaControl.h"

#include "KvAbort.h"

#include <QAction>
#include <chrono>

namespace {
constexpr quint32 DebounceMSecs = 500;
}

TsBitBtnKV::TsBitBtnKV(QWidget *parent) : QPushButton(parent)
{
    TickCount = [] {
        using namespace std::chrono;
        return quint32(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
    connect(this, &QPushButton::clicked, this, kvGuarded([this] { Click(); }));
}

void TsBitBtnKV::Click()
{
    const quint32 now = TickCount();
    // Unsigned subtraction survives the 32-bit wrap: last 4294967000 and now 200 give 496, so that
    // click is dropped.
    if (quint32(now - m_lastClick) < DebounceMSecs)
        return;
    m_lastClick = now;
    emit OnClick();
    if (m_action)
        m_action->trigger();
}

void TsBitBtnKV::SetAction(QAction *action)
{
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    if (!action)
        return;
    connect(action, &QAction::changed, this, &TsBitBtnKV::ActionChange);
    ActionChange();
}

void TsBitBtnKV::ActionChange()
{
    if (!m_action)
        return;
    // The icon and its size are saved and put back, so the action's state never replaces the
    // button's own icon.
    const QIcon ownIcon = icon();
    const QSize ownIconSize = iconSize();
    setText(m_action->text());
    setToolTip(m_action->toolTip());
    setEnabled(m_action->isEnabled());
    setVisible(m_action->isVisible());
    setIcon(ownIcon);
    setIconSize(ownIconSize);
}
