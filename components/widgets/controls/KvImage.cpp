/*
 * TImage paints its own clone of a graphic inside the widget, placed by kv::image::placeOf.
 * Without a graphic it paints nothing and hints a size of 105×105.
 */
#include "KvImage.h"

#include "KvGraphic.h"
#include "KvImage_p.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

TImage::~TImage() = default;

void TImage::SetGraphic(const TKvGraphic *graphic)
{
    // A null or empty graphic clears the image; the clone keeps the picture independent of the
    // caller's object.
    m_graphic = graphic && !graphic->Empty() ? graphic->Clone() : nullptr;
    updateGeometry();
    update();
}

QSize TImage::sizeHint() const { return m_graphic ? m_graphic->Image().size() : QSize(105, 105); }

QRect kv::image::placeOf(QSize picture, const QRect &area, bool shrink, bool center)
{
    // Pictures are only ever shrunk, never enlarged. For example, 200×100 in a 100×100 area
    // becomes 100×50, and when centered its top-left moves down by 25.
    if (shrink && (picture.width() > area.width() || picture.height() > area.height()))
        picture.scale(area.size(), Qt::KeepAspectRatio);
    QPoint topLeft = area.topLeft();
    if (center)
        topLeft += QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2);
    return QRect(topLeft, picture);
}

void TImage::paintEvent(QPaintEvent *)
{
    if (!m_graphic)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, Proportional);
    painter.drawImage(kv::image::placeOf(m_graphic->Image().size(), rect(), Proportional, Center), m_graphic->Image());
}
