#pragma once
// The library's data set: the part that message boxes and aborts need (the disable-controls
// counter). The data layer builds on this class.
#include <QObject>

class TKvDataSet : public QObject
{
    Q_OBJECT
public:
    explicit TKvDataSet(QObject *parent = nullptr) : QObject(parent) {}

    void DisableControls() { ++m_disableCount; }
    void EnableControls()
    {
        if (m_disableCount > 0)
            --m_disableCount;
    }
    bool ControlsDisabled() const { return m_disableCount > 0; }
    int DisableCount() const { return m_disableCount; }

private:
    int m_disableCount = 0;
};
