#pragma once
// Balloon hints for information messages attached to a control.
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class TKvBalloonHint : public QObject
{
    Q_OBJECT
public:
    explicit TKvBalloonHint(QObject *parent = nullptr) : QObject(parent) {}

    // Shows Text with Header beside Control for VisibleTime milliseconds (information icon).
    // Control is not owned; with a null control nothing is shown, only remembered.
    void ActivateHint(QWidget *Control, const QString &Text, const QString &Header, int VisibleTime);

    // What was shown last (for the windowless case and for tests).
    QString LastText() const { return m_lastText; }
    QString LastHeader() const { return m_lastHeader; }
    // Not owned; null once the control is gone.
    QWidget *LastControl() const;

private:
    QString m_lastText;
    QString m_lastHeader;
    QPointer<QWidget> m_lastControl;
};
