/*
 * Shows a hint as a Qt tool tip under a control, with the header in bold above the text. It
 * records the control and texts before checking the control, so a null control still leaves them
 * readable afterwards.
 */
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
    // The texts as given: markup in them is shown, line breaks break lines.
    const auto plain = [](const QString &text) {
        // Escaping first keeps markup literal. "\r\n" is replaced before "\n", so a Windows line
        // break becomes a single <br> with no stray carriage return left behind.
        return text.toHtmlEscaped().replace(QLatin1String("\r\n"), QLatin1String("<br>")).replace(u'\n', QLatin1String("<br>"));
    };
    const QString html = QStringLiteral("<b>%1</b><br>%2").arg(plain(Header), plain(Text));
    // The point is the bottom centre of the control in screen coordinates, so the tip opens just
    // below it for VisibleTime milliseconds.
    QToolTip::showText(Control->mapToGlobal(QPoint(Control->width() / 2, Control->height())), html, Control,
                       QRect(), VisibleTime);
}

QWidget *TKvBalloonHint::LastControl() const { return m_lastControl; }
