#pragma once
// TKVFormHeader: the title bar panel at the top of the library's and the installer's
// windows: a colour gradient, a title text and a small icon (an image of an image list, or
// the image of a menu item; none when it is given no picture).
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QPointer>

#include "KvImageList.h"

class QAction;

class TKVFormHeader : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor StartColor READ GetStartColor WRITE SetStartColor)
    Q_PROPERTY(QColor EndColor READ GetEndColor WRITE SetEndColor)
    Q_PROPERTY(QString Title READ GetTitle WRITE SetTitle)
    Q_PROPERTY(QFont TitleFont READ TitleFont WRITE SetTitleFont)
    Q_PROPERTY(QColor TitleFontColor READ TitleFontColor WRITE SetTitleFontColor)
    Q_PROPERTY(TKvImageList *ImageList READ ImageList WRITE SetImageList)
    Q_PROPERTY(int ImageIndex READ GetImageIndex WRITE SetImageIndex)
    Q_PROPERTY(QAction *MenuItem READ MenuItem WRITE SetMenuItem)
    Q_PROPERTY(QString About READ GetAbout WRITE SetAbout)

public:
    explicit TKVFormHeader(QWidget *parent = nullptr);
    ~TKVFormHeader() override;

    QColor GetStartColor() const { return m_startColor; }
    void SetStartColor(const QColor &color);
    QColor GetEndColor() const { return m_endColor; }
    void SetEndColor(const QColor &color);
    QString GetTitle() const { return m_title; }
    void SetTitle(const QString &title);
    // The title font; its colour is kept beside it (a Qt font carries no colour).
    QFont TitleFont() const { return m_titleFont; }
    void SetTitleFont(const QFont &font);
    QColor TitleFontColor() const { return m_titleColor; }
    void SetTitleFontColor(const QColor &color);
    // The icons' source; not owned. When the list goes away the header draws no icon.
    TKvImageList *ImageList() const { return m_imageList; }
    void SetImageList(TKvImageList *list);
    int GetImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    // When set, gives the title (its text without "&") and the icon (its "ImageIndex" property).
    // Not owned; null when none is set or it has gone away.
    QAction *MenuItem() const { return m_menuItem; }
    void SetMenuItem(QAction *item);
    // Convenience for windows that draw from a fixed set of pictures: the header keeps them
    // in an image list of its own.
    void SetImages(const QList<QPixmap> &images);
    QString GetAbout() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString &) {}

    // Copies the title colour and the gradient colours of another header; with ImageAktar
    // also its image list and image index. AHeader is not kept; null does nothing.
    Q_INVOKABLE void AssignComponent(TKVFormHeader *AHeader, bool ImageAktar);
    Q_INVOKABLE QString GetTanim() const;
    // The icon index that painting uses (the menu item's when one is set).
    int PaintedImageIndex() const;

signals:
    void TitleChanged();      // OnTitleChange
    void ImageIndexChanged(); // OnImageIndexChange

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void imageListGone();

    QColor m_startColor;
    QColor m_endColor;
    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor;
    QPointer<TKvImageList> m_imageList;
    QMetaObject::Connection m_changeLink;
    QMetaObject::Connection m_removeLink;
    TKvImageList *m_ownImages = nullptr;
    int m_imageIndex = -1;
    QPointer<QAction> m_menuItem;
    QMetaObject::Connection m_menuRemoveLink;
};

// Colours of the platform are $00BBGGRR values.
QColor KvColorFromBGR(quint32 bgr);

// A window's header: the component named "KvFormHeader1", the name compared without regard
// to case; owned by the window. Null when the window has none or form is null.
TKVFormHeader *KvFindFormHeader(QObject *form);
// A component of a window by name (findChild semantics, searching all descendants); owned by
// its parent. Null when there is none or owner is null.
QObject *KvFindComponent(QObject *owner, const QString &name, Qt::CaseSensitivity cs = Qt::CaseSensitive);
