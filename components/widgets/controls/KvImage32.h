#pragma once
// TImage32: the Graphics32 image control; a bitmap drawn with a resampler and a scale mode.
#include "KvErrors.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

class TImage32 : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Resampler MEMBER Resampler)
public:
    enum TScaleMode { smNormal, smStretch, smScale, smResize, smOptimal, smOptimalScaled };
    Q_ENUM(TScaleMode)
    Q_PROPERTY(TScaleMode ScaleMode MEMBER ScaleMode)

    explicit TImage32(QWidget *parent = nullptr);

    QImage Bitmap;
    bool BitmapAlignCenter = false;
    QString Resampler = QStringLiteral("TNearestResampler");
    TScaleMode ScaleMode = smNormal;

    // Loads the bitmap from a picture file of any kind the library reads (recognised by its
    // contents); raises EKvFileError or EInvalidGraphic and keeps the bitmap then.
    void LoadFromFile(const QString &fileName);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
