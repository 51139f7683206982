/*
 * Draws a progress bar off screen. Each paint starts from a cached image of the background and
 * frame, then fills part of the inner rectangle with colours or with two pictures. A cached
 * white-on-black text image is then XORed over the bar, so the text shows in the inverse of what
 * lies under it. Most setters store a value and schedule a repaint. SetPosition instead compares a
 * Look, the position-dependent summary of a paint, with the one recorded by the last paintEvent,
 * and repaints at once only when they differ.
 */
#include "KVProgress.h"

#include <QFontMetrics>
#include <QPainter>
#include <cfenv>
#include <cmath>

qint64 kvRound(double value)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return qint64(rounded);
}

namespace {

// A rectangle given by its edges, the right and bottom edges exclusive.
QRect edges(int left, int top, int right, int bottom)
{
    // Negative extents clamp to an empty rectangle: edges(10, 0, 5, 20) has width 0.
    return QRect(left, top, qMax(0, right - left), qMax(0, bottom - top));
}

// The picture with its white pixels transparent.
QImage whiteTransparent(const QImage &image)
{
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        // Only the colour bits are tested, so a white pixel of any alpha becomes fully transparent
        // 0.
        for (int x = 0; x < result.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    return result;
}

// One pixel frame: top and left in one colour, bottom and right in another.
void frame3D(QPainter &p, QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    const int l = r.left(), t = r.top(), rr = r.left() + r.width() - 1, b = r.top() + r.height() - 1;
    p.setPen(topLeft);
    p.drawLine(l, b, l, t);
    p.drawLine(l, t, rr, t);
    p.setPen(bottomRight);
    p.drawLine(rr, t, rr, b);
    p.drawLine(rr, b, l, b);
    // Shrinking r lets a second call draw the next ring inside the first; the 3D frame makes two
    // calls, which matches barRect's inset of 2.
    r.adjust(1, 1, -1, -1);
}

} // namespace

TKVProgress::TKVProgress(QWidget *parent) : QWidget(parent)
{
    resize(100, 35);
}

void TKVProgress::SetBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void TKVProgress::SetForeColor(const QColor &color)
{
    m_foreColor = color;
    update();
}

void TKVProgress::SetBorderStyle(TBorderStyle style)
{
    if (style == m_borderStyle)
        return;
    m_borderStyle = style;
    update();
}

void TKVProgress::SetCtl3D(bool on)
{
    if (on == m_ctl3D)
        return;
    m_ctl3D = on;
    update();
}

void TKVProgress::SetPosition(double value)
{
    if (value == m_position || value < 0)
        return;
    if (value <= m_max)
        m_position = value;
    // A hidden bar only stores the value; m_percent and the screen catch up at the next paint.
    if (!isVisible())
        return;
    m_percent = Percentage();
    // Before the first paint m_painted is empty, so this always repaints. The default 100x35 bar
    // has a 96-pixel inner width; with Max 1000, positions 2 to 5 give fill kvRound(0.48)=0 and
    // percent 0, just like position 1, so they repaint nothing.
    if (look() != m_painted)
        repaint();
}

void TKVProgress::SetMax(double value)
{
    if (value == m_max)
        return;
    m_max = value;
    update();
}

void TKVProgress::SetMin(double value)
{
    if (value == m_min || value < 0)
        return;
    m_min = value;
    update();
}

void TKVProgress::SetShowText(bool on)
{
    if (on == m_showText)
        return;
    m_showText = on;
    update();
}

void TKVProgress::SetShowPosition(bool on)
{
    if (on == m_showPosition)
        return;
    m_showPosition = on;
    update();
}

void TKVProgress::SetStatement(const QString &text)
{
    if (text == m_statement)
        return;
    m_statement = text;
    update();
}

void TKVProgress::SetBackImage(const QImage &image)
{
    m_backImage = image;
    update();
}

void TKVProgress::SetForeImage(const QImage &image)
{
    m_foreImage = image;
    update();
}

void TKVProgress::SetOriention(TOreiention oriention)
{
    if (oriention == m_oriention)
        return;
    m_oriention = oriention;
    SetPosition(0);
    update();
}

int TKVProgress::GetPosition() const
{
    // Reads m_percent, so while the bar is hidden it reports the last painted or visible
    // percentage, not the current Position.
    return int(kvRound(m_percent));
}

QString TKVProgress::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvProgress\r\nKorvantu\r\n22.09.2003");
}

double TKVProgress::Percentage() const
{
    // Position 50 with Max 200 gives 25; a Max of 0 or below gives 0 rather than dividing by it.
    return m_max > 0 ? m_position / (m_max / 100.0) : 0.0;
}

QString TKVProgress::ProgressText() const
{
    QString text = m_statement;
    // Statement "Copying", ShowPosition, Position 50 and Max 200 give "Copying (50/200) %25"; an
    // empty Statement leaves a leading space.
    if (m_showPosition)
        text += QStringLiteral(" (%1/%2)").arg(kvRound(m_position)).arg(kvRound(m_max));
    text += QStringLiteral(" %") + QString::number(kvRound(Percentage()));
    if (OnProgressChangeText)
        OnProgressChangeText(const_cast<TKVProgress *>(this), text);
    return text;
}

QRect TKVProgress::barRect() const
{
    // Inset 0 without a border, 1 for a flat single border, 2 for the two rings of a 3D one.
    const int frame = m_borderStyle != bsSingle ? 0 : m_ctl3D ? 2 : 1;
    return rect().adjusted(frame, frame, -frame, -frame);
}

void TKVProgress::drawFrame(QImage &bar) const
{
    QRect r = bar.rect();
    if (m_borderStyle != bsSingle)
        return;
    QPainter p(&bar);
    if (m_ctl3D) {
        frame3D(p, r, palette().color(QPalette::Dark), palette().color(QPalette::Light));
        frame3D(p, r, Qt::black, palette().color(QPalette::Light));
    } else {
        frame3D(p, r, Qt::black, Qt::black);
    }
}

const QImage &TKVProgress::frameImage()
{
    const QPalette &colours = palette();
    // Width, height and flags are stored as QRgb only to share one list with the colours; a change
    // in any of them rebuilds the image.
    const QList<QRgb> key{QRgb(width()), QRgb(height()), QRgb(m_borderStyle), QRgb(m_ctl3D),
                          colours.color(QPalette::Window).rgba(), colours.color(QPalette::Dark).rgba(),
                          colours.color(QPalette::Light).rgba()};
    if (m_frame.isNull() || key != m_frameKey) {
        m_frame = QImage(size(), QImage::Format_RGB32);
        m_frame.fill(colours.color(QPalette::Window));
        drawFrame(m_frame);
        m_frameKey = key;
    }
    return m_frame;
}

void TKVProgress::paintColours(QImage &bar, const QRect &r, double p) const
{
    QPainter painter(&bar);
    const int fill = int(kvRound(p));
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    // kvVertical fills from the left, with the fore colour over the first fill pixels. Otherwise
    // the back colour covers everything and the fore colour rises fill pixels from the bottom;
    // Position 0 draws no fore colour.
    if (m_oriention == kvVertical) {
        painter.fillRect(edges(left + fill, top, right, bottom), m_backColor);
        if (m_position > 0)
            painter.fillRect(edges(left, top, left + fill, bottom), m_foreColor);
    } else {
        painter.fillRect(r, m_backColor);
        if (m_position > 0)
            painter.fillRect(edges(left, bottom - fill, right, bottom), m_foreColor);
    }
}

void TKVProgress::paintPictures(QImage &bar, const QRect &r, double p) const
{
    QPainter painter(&bar);
    const int fill = int(kvRound(p));
    const int left = r.left(), top = r.top(), right = r.left() + r.width(), bottom = r.top() + r.height();
    const QRect whole = edges(left, top, right - 1, bottom - 1);
    if (m_oriention == kvVertical) {
        painter.drawImage(whole, m_backImage);
        if (m_position > 0 && right > 0) {
            // The crop is proportional to the fill over the right edge: left 2 and width 96 give
            // right 98, so fill 48 of a 200-pixel-wide picture takes 200*48/98 = 97.96, rounded to
            // 98 source columns.
            const int sourceWidth = int(kvRound(m_foreImage.width() * p / right));
            painter.drawImage(edges(left, top, left + fill, bottom - 1), m_foreImage,
                              QRect(0, 0, sourceWidth, m_foreImage.height()));
        }
        return;
    }
    if (m_position <= 0 || bottom <= 0) {
        painter.drawImage(whole, m_backImage);
        return;
    }
    // Both pictures pass through whiteTransparent, so the frame shows through their white pixels.
    // The fore picture covers the bar, then the back picture covers it from the top down to the
    // filled part.
    painter.drawImage(r, whiteTransparent(m_foreImage));
    const int sourceHeight = m_foreImage.height() - int(kvRound(m_foreImage.height() * p / bottom));
    painter.drawImage(edges(left, top, right - 1, bottom - fill), whiteTransparent(m_backImage),
                      QRect(0, 0, m_backImage.width(), sourceHeight));
}

const QImage &TKVProgress::textImage(const QString &caption)
{
    if (!m_text.isNull() && m_text.size() == size() && caption == m_textCaption && font() == m_textFont)
        return m_text;
    m_text = QImage(size(), QImage::Format_RGB32);
    m_text.fill(Qt::black);
    m_textCaption = caption;
    m_textFont = font();
    const QFontMetrics metrics(font());
    QPainter p(&m_text);
    QFont crisp = font(); // no smoothing: every text pixel inverts the bar exactly
    crisp.setStyleStrategy(QFont::NoAntialias);
    p.setFont(crisp);
    p.setPen(Qt::white);
    const int x = width() / 2 - metrics.horizontalAdvance(caption) / 2;
    const int y = height() / 2 - metrics.height() / 2;
    p.drawText(x, y + metrics.ascent(), caption);
    return m_text;
}

TKVProgress::Look TKVProgress::look() const
{
    Look l;
    l.size = size();
    const QRect r = barRect();
    const double extent = m_oriention == kvVertical ? r.width() : r.height();
    const double p = extent / 100.0 * Percentage();
    l.fill = int(kvRound(p));
    l.filled = m_position > 0;
    if (!m_backImage.isNull() && !m_foreImage.isNull()) {
        // The same source extents paintPictures takes.
        const int right = r.left() + r.width(), bottom = r.top() + r.height();
        if (m_oriention == kvVertical && right > 0)
            l.pictureSource = int(kvRound(m_foreImage.width() * p / right));
        else if (m_oriention == kvHorizontal && bottom > 0)
            l.pictureSource = int(kvRound(m_foreImage.height() * p / bottom));
    }
    l.showText = m_showText;
    if (m_showText) {
        l.statement = m_statement;
        if (m_showPosition) {
            l.shownPosition = kvRound(m_position);
            l.shownMax = kvRound(m_max);
        }
        l.shownPercent = kvRound(Percentage());
        if (OnProgressChangeText)
            l.changedText = ProgressText();
    }
    return l;
}

QImage TKVProgress::render(const Look &look)
{
    QImage bar = frameImage().copy();
    const QRect r = barRect();
    m_percent = Percentage();
    const double extent = m_oriention == kvVertical ? r.width() : r.height();
    const double filled = extent / 100.0 * m_percent;
    if (m_backImage.isNull() || m_foreImage.isNull())
        paintColours(bar, r, filled);
    else
        paintPictures(bar, r, filled);
    if (m_showText) {
        // Text in the inverse colours of the bar under it.
        QPainter p(&bar);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // XOR with black leaves the bar as it is, while XOR with white inverts each pixel's
        // colour. The look's stored text is used when there is one, so the callback runs only once
        // per paint.
        p.drawImage(0, 0, textImage(look.changedText ? *look.changedText : ProgressText()));
    }
    return bar;
}

QImage TKVProgress::RenderBar() { return render(look()); }

void TKVProgress::paintEvent(QPaintEvent *)
{
    // The look is recorded before rendering, so the next SetPosition compares against exactly what
    // this paint puts on screen.
    m_painted = look();
    const QImage bar = render(*m_painted);
    QPainter p(this);
    p.drawImage(0, 0, bar);
}
