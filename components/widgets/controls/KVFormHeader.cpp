/*
 * Paints a window's title panel as a horizontal colour gradient with a bold title and an optional
 * icon, and finds such panels among a window's descendants. The icon comes from an image list at
 * an index, or from a menu item's "ImageIndex" property when an item is set; the item also gives
 * the title. The list and the item are linked by stored connections, so the panel repaints on list
 * changes and forgets either one when it is destroyed.
 */
#include "KVFormHeader.h"

#include <QAction>
#include <QLinearGradient>
#include <QPainter>

// The low byte is red, the next green and the third blue, and the top byte is ignored: 0x0000FF
// gives pure red and 0xFF0000 pure blue.
QColor KvColorFromBGR(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// The text without any "&".
static QString stripAmpersands(const QString &text)
{
    QString s = text;
    return s.remove(u'&');
}

// A case-sensitive search takes findChild's first match; otherwise every descendant is walked in
// findChildren's order, and the first name equal without regard to case wins.
QObject *KvFindComponent(QObject *owner, const QString &name, Qt::CaseSensitivity cs)
{
    if (!owner)
        return nullptr;
    if (cs == Qt::CaseSensitive)
        return owner->findChild<QObject *>(name);
    for (QObject *child : owner->findChildren<QObject *>())
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

TKVFormHeader *KvFindFormHeader(QObject *form)
{
    if (!form)
        return nullptr;
    for (TKVFormHeader *header : form->findChildren<TKVFormHeader *>())
        if (header->objectName().compare(QLatin1String("KvFormHeader1"), Qt::CaseInsensitive) == 0)
            return header;
    return nullptr;
}

TKVFormHeader::TKVFormHeader(QWidget *parent)
    : QFrame(parent), m_startColor(KvColorFromBGR(13538147)), m_endColor(KvColorFromBGR(16773093)),
      m_titleColor(KvColorFromBGR(0xFFFFFF))
{
    m_titleFont = QFont(QStringLiteral("MS Sans Serif"));
    m_titleFont.setBold(true);
    m_titleFont.setPointSize(14);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(2);
    setMinimumHeight(0);
    resize(width(), 30);
    setProperty("Align", QStringLiteral("alTop"));
    setProperty("SkinSection", QStringLiteral("TOOLBAR"));
}

TKVFormHeader::~TKVFormHeader()
{
    // The links are dropped before the base destructors run: m_ownImages is a child deleted there,
    // and its destroyed signal would otherwise reach imageListGone on an object that is no longer
    // a TKVFormHeader.
    disconnect(m_changeLink);
    disconnect(m_removeLink);
    disconnect(m_menuRemoveLink);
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

void TKVFormHeader::SetTitleFontColor(const QColor &color)
{
    m_titleColor = color;
    update();
}

void TKVFormHeader::SetImageList(TKvImageList *list)
{
    // Links to a previous list are dropped first, so only the current list triggers repaints; a
    // null list leaves the header without an icon.
    disconnect(m_changeLink);
    disconnect(m_removeLink);
    m_imageList = list;
    if (list) {
        m_changeLink = connect(list, &TKvImageList::Change, this, [this] {
            if (isVisible())
                update();
        });
        m_removeLink = connect(list, &QObject::destroyed, this, [this] { imageListGone(); });
    }
    if (isVisible())
        update();
}

void TKVFormHeader::imageListGone()
{
    m_imageList = nullptr;
    disconnect(m_changeLink);
    disconnect(m_removeLink);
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

void TKVFormHeader::SetMenuItem(QAction *item)
{
    // Title and index are taken once here, so later text changes of the item are not followed; its
    // ImageIndex property, though, is read again at each paint.
    disconnect(m_menuRemoveLink);
    m_menuItem = item;
    if (!item)
        return;
    m_menuRemoveLink = connect(item, &QObject::destroyed, this, [this] { m_menuItem = nullptr; update(); });
    const QVariant index = item->property("ImageIndex");
    SetImageIndex(index.isValid() ? index.toInt() : -1);
    // Ampersands mark mnemonics in menu texts: "&File" becomes "File".
    SetTitle(stripAmpersands(item->text()));
}

void TKVFormHeader::SetImages(const QList<QPixmap> &images)
{
    if (!m_ownImages)
        m_ownImages = new TKvImageList(this);
    m_ownImages->SetImages(images);
    SetImageList(m_ownImages);
}

void TKVFormHeader::AssignComponent(TKVFormHeader *AHeader, bool ImageAktar)
{
    if (!AHeader)
        return;
    m_titleColor = AHeader->m_titleColor;
    SetStartColor(AHeader->m_startColor);
    SetEndColor(AHeader->m_endColor);
    if (ImageAktar) {
        // Taken over as plain values: the header does not listen to the other list's
        // changes, but its reference still clears itself when that list goes away.
        disconnect(m_changeLink);
        disconnect(m_removeLink);
        // m_imageList is a QPointer, so it still turns null when the other header's list is
        // destroyed; the index is copied without ImageIndexChanged or a repaint.
        m_imageList = AHeader->m_imageList;
        m_imageIndex = AHeader->m_imageIndex;
    }
}

QString TKVFormHeader::GetTanim() const
{
    return QStringLiteral("KORVANTU TKvFormHeader\r\nKORVANTU yazılım geliştirme ekibi\r\n29.06.2005");
}

int TKVFormHeader::PaintedImageIndex() const
{
    // An item without the property gives -1 and no icon; once the item is destroyed, painting
    // falls back to m_imageIndex, which still holds the index taken from it.
    if (m_menuItem) {
        const QVariant index = m_menuItem->property("ImageIndex");
        return index.isValid() ? index.toInt() : -1;
    }
    return m_imageIndex;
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
    p.setPen(m_titleColor);
    const QFontMetrics metrics = p.fontMetrics();
    // The title is centred vertically by the height of a capital "A" and drawn on its baseline 40
    // pixels from the left, clear of the icon at x 5.
    const int top = (height() - metrics.boundingRect(QStringLiteral("A")).height()) / 2;
    p.drawText(40, top + metrics.ascent(), m_title);

    // The picture the header is given; without one the place stays empty (a placeholder there
    // reads as a picture that failed to load).
    const int index = PaintedImageIndex();
    if (m_imageList && index >= 0 && index < m_imageList->Count()) {
        const QPixmap image = m_imageList->Image(index);
        p.drawPixmap(5, height() / 2 - image.height() / 2, image);
    }
}
