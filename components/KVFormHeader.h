#pragma once
// TKVFormHeader: the title bar panel at the top of the library's and the installer's
// windows: a colour gradient, a title text and a small icon (or a plain circle).
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QPointer>

class TKVFormHeader : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QColor StartColor READ GetStartColor WRITE SetStartColor)
    Q_PROPERTY(QColor EndColor READ GetEndColor WRITE SetEndColor)
    Q_PROPERTY(QString Title READ GetTitle WRITE SetTitle)
    Q_PROPERTY(int ImageIndex READ GetImageIndex WRITE SetImageIndex)
    Q_PROPERTY(QString About READ GetAbout WRITE SetAbout)

public:
    explicit TKVFormHeader(QWidget *parent = nullptr);

    QColor GetStartColor() const { return m_startColor; }
    void SetStartColor(const QColor &color);
    QColor GetEndColor() const { return m_endColor; }
    void SetEndColor(const QColor &color);
    QString GetTitle() const { return m_title; }
    void SetTitle(const QString &title);
    QFont TitleFont() const { return m_titleFont; }
    void SetTitleFont(const QFont &font);
    int GetImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int index);
    // The icons the header draws from (an image list); shared, not owned.
    void SetImages(const QList<QPixmap> &images);
    QString GetAbout() const { return QStringLiteral("s1.02"); }
    void SetAbout(const QString &) {}

signals:
    void TitleChanged();
    void ImageIndexChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_startColor;
    QColor m_endColor;
    QString m_title;
    QFont m_titleFont;
    QList<QPixmap> m_images;
    int m_imageIndex = -1;
};

// Colours of the platform are $00BBGGRR values.
QColor KvColorFromBGR(quint32 bgr);
