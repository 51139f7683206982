/*
 * Paints a header frame: the frame first, then a left-to-right gradient from start to end colour,
 * a white title at x 40, and an icon from the image list or a filled circle. Setters repaint only
 * on a real change, and the title and image index setters also signal it.
 */
#include "KVFormHeader.h"

#include <QLinearGradient>
#include <QPainter>

QColor KvColorFromBGR(quint32 bgr)
{
    // The low byte is red, so 0x0000FF gives pure red.
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

TKVFormHeader::TKVFormHeader(QWidget *parent)
    : QFrame(parent), m_startColor(KvColorFromBGR(0xCE9363)), m_endColor(KvColorFromBGR(0xFFEFE5))
{
    m_titleFont = QFont(QStringLiteral("MS Sans Serif"));
    m_titleFont.setBold(true);
    m_titleFont.setPointSize(14);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(2);
    setMinimumHeight(30);
}

void TKVFormHeader::SetStartColor(const QColor &color)
{
    if (color != m_startColor) {
        m_startColor = color;
        update();
    }
}

void TKVFormHeader::SetEndColor(const QColor &color)
{
    if (color != m_endColor) {
        m_endColor = color;
        update();
    }
}

void TKVFormHeader::SetTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
    emit TitleChanged();
}

void TKVFormHeader::SetTitleFont(const QFont &font)
{
    m_titleFont = font;
    update();
}

void TKVFormHeader::SetImageIndex(int index)
{
    if (index == m_imageIndex)
        return;
    m_imageIndex = index;
    update();
    emit ImageIndexChanged();
}

void TKVFormHeader::SetImages(const QList<QPixmap> &images)
{
    m_images = images;
    update();
}

void TKVFormHeader::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    const QRect r = rect().adjusted(1, 1, 2, -2);
    QLinearGradient gradient(r.topLeft(), r.topRight());
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    p.fillRect(r, gradient);

    p.setFont(m_titleFont);
    p.setPen(Qt::white);
    const int textHeight = p.fontMetrics().height();
    // Centres the text box vertically: with height 30, font height 20 and ascent 16, the baseline
    // lands at 21.
    p.drawText(40, (height() - textHeight) / 2 + p.fontMetrics().ascent(), m_title);

    if (m_imageIndex >= 0 && m_imageIndex < m_images.size()) {
        const QPixmap &image = m_images[m_imageIndex];
        p.drawPixmap(5, height() / 2 - image.height() / 2, image);
    } else {
        const int top = (height() - 20) / 2;
        p.setBrush(m_endColor);
        p.drawEllipse(QRect(15, top, 20, 20));
    }
}
