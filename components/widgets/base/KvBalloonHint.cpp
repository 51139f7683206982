#include "KvBalloonHint.h"

#include <QToolTip>
#include <QWidget>

void TKvBalloonHint::ActivateHint(QWidget *Control, const QString &Text, const QString &Header, int VisibleTime)
{
    m_lastText = Text;
    m_lastHeader = Header;
    m_lastControl = Control;
    if (!Control)
        return;
    const QString html = QStringLiteral("<b>%1</b><br>%2").arg(Header.toHtmlEscaped(), Text.toHtmlEscaped());
    QToolTip::showText(Control->mapToGlobal(QPoint(Control->width() / 2, Control->height())), html, Control,
                       QRect(), VisibleTime);
}

QWidget *TKvBalloonHint::LastControl() const { return m_lastControl; }
