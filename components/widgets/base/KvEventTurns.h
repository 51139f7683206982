#pragma once
// Hands the window its pending events while a long loop runs: at the first offer, then at most
// every 50 ms, so that it repaints and answers without costing the loop a turn of the event
// loop per record.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

class KvEventTurns
{
public:
    static constexpr qint64 IntervalMs = 50;

    // flags: what the turns hand over; a loop whose window must not close under it keeps user
    // input queued (QEventLoop::ExcludeUserInputEvents).
    explicit KvEventTurns(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents) : m_flags(flags) {}

    // Runs the pending events the first time and when 50 ms have passed since the last turn;
    // returns whether it did, so the caller knows when to look again at what the events may
    // have changed.
    bool Offer()
    {
        if (m_since.isValid() && m_since.elapsed() < IntervalMs)
            return false;
        QCoreApplication::processEvents(m_flags);
        m_since.start();
        return true;
    }

private:
    QEventLoop::ProcessEventsFlags m_flags;
    QElapsedTimer m_since;
};
