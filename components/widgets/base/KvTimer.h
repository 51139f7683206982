#pragma once
// TKvTimer: a timer whose OnTimer handler receives a sender, as the platform's timer does.
// The timer's own ticks call it with the timer; code may call it with another sender.
#include <QTimer>

#include <functional>

class TKvTimer : public QTimer
{
    Q_OBJECT
public:
    explicit TKvTimer(QObject *parent = nullptr) : QTimer(parent)
    {
        connect(this, &QTimer::timeout, this, [this] {
            if (OnTimer)
                OnTimer(this);
        });
    }

    std::function<void(QObject *Sender)> OnTimer;
};
