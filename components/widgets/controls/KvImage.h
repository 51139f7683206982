#pragma once
// TImage: the image control; shows its picture, optionally centred and scaled proportionally.
#include <QSize>
#include <QWidget>

#include <memory>

class TKvGraphic;

class TImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool Center MEMBER Center)
    Q_PROPERTY(bool Proportional MEMBER Proportional)
public:
    explicit TImage(QWidget *parent = nullptr);
    ~TImage() override;

    bool Center = false;
    bool Proportional = false;

    // The picture's graphic, owned by the control and valid until the next SetGraphic; null
    // when the control is empty.
    TKvGraphic *Graphic() const { return m_graphic.get(); }
    // Shows a copy of graphic; graphic itself is not kept. Null or an empty graphic empties
    // the control.
    void SetGraphic(const TKvGraphic *graphic);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::unique_ptr<TKvGraphic> m_graphic;
};
