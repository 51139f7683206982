#pragma once
// TKvImageList: an image list component: numbered pictures of one size that other
// components draw by index. Components that show its pictures listen to Change.
#include <QList>
#include <QObject>
#include <QPixmap>

class TKvImageList : public QObject
{
    Q_OBJECT
public:
    explicit TKvImageList(QObject *owner = nullptr) : QObject(owner) {}

    int Count() const { return int(m_images.size()); }
    QPixmap Image(int index) const { return m_images.value(index); }
    int Add(const QPixmap &image)
    {
        m_images.append(image);
        emit Change();
        return Count() - 1;
    }
    void SetImages(const QList<QPixmap> &images)
    {
        m_images = images;
        emit Change();
    }
    void Clear() { SetImages({}); }

signals:
    void Change();

private:
    QList<QPixmap> m_images;
};
