#pragma once
// Balloon hints for information messages attached to a control.
#include <QObject>
#include <QString>

class QWidget;

class TKvBalloonHint : public QObject
{
    Q_OBJECT
public:
    explicit TKvBalloonHint(QObject *parent = nullptr) : QObject(parent) {}

    // Shows Text with Header beside Control for VisibleTime milliseconds (information icon).
    void ActivateHint(QWidget *Control, const QString &Text, const QString &Header, int VisibleTime);

    // What was shown last (for the windowless case and for tests).
    QString LastText() const { return m_lastText; }
    QString LastHeader() const { return m_lastHeader; }
    QWidget *LastControl() const { return m_lastControl; }

private:
    QString m_lastText;
    QString m_lastHeader;
    QWidget *m_lastControl = nullptr;
};
