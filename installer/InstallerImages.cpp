/*
 * Draws the installer's pictures with QPainter on transparent pixmaps: lettered discs for the
 * image list, built once on first use, a warning triangle, a check mark and a spinner of WaitSteps
 * spokes. AnimateWait attaches a helper object to a label that redraws the spinner from a timer,
 * started and stopped by the label's show and hide events.
 */
#include "InstallerImages.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace InstallerImages {

static QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w, h);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

static QPixmap disc(int size, const QColor &color, const QString &letter)
{
    QPixmap pixmap = canvas(size, size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    // The one-pixel inset keeps the antialiased edge of the disc inside the pixmap.
    p.drawEllipse(1, 1, size - 2, size - 2);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Tahoma"));
    f.setBold(true);
    // The letter is two thirds of the disc: 32 pixels give a 21-pixel letter.
    f.setPixelSize(size * 2 / 3);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return pixmap;
}

const QList<QPixmap> &List()
{
    // A function-local static, so the three discs are drawn on the first call only; their order
    // gives the indices 0, 1 and 2.
    static const QList<QPixmap> list = {disc(32, QColor(0x2E, 0x6D, 0xB4), QStringLiteral("K")),
                                        disc(32, QColor(0x3C, 0x9A, 0x3C), QStringLiteral(">")),
                                        disc(32, QColor(0xE0, 0x8A, 0x1E), QStringLiteral("?"))};
    return list;
}

QPixmap Warning()
{
    QPixmap pixmap = canvas(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(12, 1);
    triangle.lineTo(23, 22);
    triangle.lineTo(1, 22);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(0xF0, 0xA0, 0x00));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(12, 8, 12, 15);
    p.drawPoint(12, 19);
    return pixmap;
}

QPixmap Check()
{
    QPixmap pixmap = canvas(24, 24);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2E, 0x9E, 0x3E), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygon({QPoint(4, 13), QPoint(10, 19), QPoint(20, 5)}));
    return pixmap;
}

QPixmap Wait(int step)
{
    QPixmap pixmap = canvas(128, 128);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The darkest spoke leads; each step moves it one spoke on, clockwise.
    const int lead = ((step % WaitSteps) + WaitSteps) % WaitSteps;
    for (int i = 0; i < WaitSteps; ++i) {
        // Age counts spokes back from the lead: with lead 3, spoke 1 has age 2 and spoke 5 has age
        // (3 - 5 + 12) % 12 = 10.
        const int age = (lead - i + WaitSteps) % WaitSteps; // 0: the leading spoke
        p.save();
        p.translate(64, 64);
        // Each spoke turns 360 / 12 = 30 degrees further on.
        p.rotate(i * 360 / WaitSteps);
        // Alpha fades with age, from 238 for the lead to 238 - 11 * 18 = 40 for the oldest spoke.
        p.setBrush(QColor(0x2E, 0x6D, 0xB4, 238 - age * 18));
        p.setPen(Qt::NoPen);
        // Each spoke is 10 pixels wide and runs from 28 to 56 pixels above the centre.
        p.drawRoundedRect(-5, -56, 10, 28, 5, 5);
        p.restore();
    }
    return pixmap;
}

namespace {
// Steps the wait picture of its label while the label is shown.
class WaitAnimation : public QObject
{
public:
    // The helper and its timer are both children of the label, so they are freed with it.
    explicit WaitAnimation(QLabel *label) : QObject(label), m_label(label), m_timer(new QTimer(label))
    {
        m_timer->setObjectName(QStringLiteral("TimerWait"));
        m_timer->setInterval(80);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % WaitSteps;
            m_label->setPixmap(Wait(m_step));
        });
        label->setPixmap(Wait(m_step));
        label->installEventFilter(this);
        // A label that is already visible gets no further Show event, so the timer is started
        // here.
        if (label->isVisible())
            m_timer->start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Show)
            m_timer->start();
        else if (watched == m_label && event->type() == QEvent::Hide)
            m_timer->stop();
        // Returning false lets the label still handle its show and hide events itself.
        return false;
    }

private:
    QLabel *m_label;
    QTimer *m_timer;
    int m_step = 0;
};
} // namespace

void AnimateWait(QLabel *label) { new WaitAnimation(label); }

QIcon ProgramIcon() { return QIcon(QStringLiteral(":/kelpin1/kelpin1.png")); }

} // namespace InstallerImages
