#pragma once
// TKVProgress: a self-drawn progress bar with a centred text drawn in inverted colours.
#include "KvControlProperties.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

namespace KvProgressTypes {
Q_NAMESPACE
// kvVertical fills from the left, kvHorizontal from the bottom.
enum TOreiention : quint8 { kvHorizontal = 0, kvVertical = 1 };
Q_ENUM_NS(TOreiention)
enum TBorderStyle : quint8 { bsNone = 0, bsSingle = 1 };
Q_ENUM_NS(TBorderStyle)
} // namespace KvProgressTypes
// The enumerations keep the global names the library's users write (kvVertical, bsSingle, ...);
// the namespace exists only so that Qt's meta-object system knows them.
using KvProgressTypes::TOreiention;
using KvProgressTypes::kvHorizontal;
using KvProgressTypes::kvVertical;
using KvProgressTypes::TBorderStyle;
using KvProgressTypes::bsNone;
using KvProgressTypes::bsSingle;

// The platform's Round: to the nearest integer, halves to the even neighbour.
qint64 kvRound(double value);

class TKVProgress : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(QColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(double Position READ Position WRITE SetPosition)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText)
    Q_PROPERTY(bool ShowPosition READ ShowPosition WRITE SetShowPosition)
    Q_PROPERTY(QString Statement READ Statement WRITE SetStatement)
    Q_PROPERTY(QImage BackImage READ BackImage WRITE SetBackImage)
    Q_PROPERTY(QImage ForeImage READ ForeImage WRITE SetForeImage)
    Q_PROPERTY(TOreiention Oriention READ Oriention WRITE SetOriention)
    Q_PROPERTY(QString About READ About WRITE SetAbout)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)

public:
    // The platform's published properties of every control (KvControlProperties.h).
    bool ParentFont() const { return KvParentFont(this); }
    void SetParentFont(bool fromParent) { KvSetParentFont(this, fromParent); }
    bool ShowHint() const { return KvShowHint(this); }
    void SetShowHint(bool show) { KvSetShowHint(this, show); }
    bool ParentShowHint() const { return KvParentShowHint(this); }
    void SetParentShowHint(bool fromParent) { KvSetParentShowHint(this, fromParent); }

public:
    explicit TKVProgress(QWidget *parent = nullptr);

    QColor BackColor() const { return m_backColor; }
    void SetBackColor(const QColor &color);
    QColor ForeColor() const { return m_foreColor; }
    void SetForeColor(const QColor &color);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle style);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool on);
    double Position() const { return m_position; }
    // Values below 0 or above Max are refused. A visible bar repaints at once, but only when
    // what it draws changed (the length of the fill or the text), so a long loop may step it
    // once per record.
    void SetPosition(double value);
    double Max() const { return m_max; }
    void SetMax(double value);
    double Min() const { return m_min; }
    void SetMin(double value);
    bool ShowText() const { return m_showText; }
    void SetShowText(bool on);
    bool ShowPosition() const { return m_showPosition; }
    void SetShowPosition(bool on);
    QString Statement() const { return m_statement; }
    void SetStatement(const QString &text);
    QImage BackImage() const { return m_backImage; }
    void SetBackImage(const QImage &image);
    QImage ForeImage() const { return m_foreImage; }
    void SetForeImage(const QImage &image);
    TOreiention Oriention() const { return m_oriention; }
    // Also empties the bar.
    void SetOriention(TOreiention oriention);
    QString About() const { return QStringLiteral("s1.03"); }
    void SetAbout(const QString &) {}

    // The last computed percentage, rounded.
    Q_INVOKABLE int GetPosition() const;
    Q_INVOKABLE QString GetTanim() const;

    // The percentage that Position stands for (0 when Max is not above 0).
    double Percentage() const;
    // The text drawn over the bar, after OnProgressChangeText.
    QString ProgressText() const;
    // The bar as it is painted, at the control's size.
    QImage RenderBar();

    // May change the text before it is drawn.
    std::function<void(QObject *sender, QString &text)> OnProgressChangeText;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // What a paint draws that the position decides: a paint with the same look gives the same
    // pixels (the colours, pictures and frame repaint through their own setters). The text is
    // known by what it is made of, so a step that changes nothing builds no text; a text that
    // OnProgressChangeText may change is kept whole.
    struct Look {
        QSize size;
        int fill = 0; // pixels of the filled part
        bool filled = false; // Position above 0
        int pictureSource = 0; // pixels of a picture taken for the filled part
        bool showText = false;
        QString statement;
        qint64 shownPosition = -1; // rounded Position and Max when ShowPosition, else -1
        qint64 shownMax = -1;
        qint64 shownPercent = 0;
        std::optional<QString> changedText; // the text after OnProgressChangeText, when set
        bool operator==(const Look &) const = default;
    };
    Look look() const;
    QImage render(const Look &look);
    QRect barRect() const;
    // The control's background with the frame, remade when the size, the frame or the colours
    // it is drawn in changed.
    const QImage &frameImage();
    void drawFrame(QImage &bar) const;
    void paintColours(QImage &bar, const QRect &r, double p) const;
    void paintPictures(QImage &bar, const QRect &r, double p) const;
    // The text in white on black at the control's size, remade when the text, the size or the
    // font changed.
    const QImage &textImage(const QString &caption);

    QColor m_backColor = Qt::white;
    QColor m_foreColor = QColor(0, 0, 255);
    TBorderStyle m_borderStyle = bsSingle;
    bool m_ctl3D = true;
    double m_position = 0;
    double m_max = 100;
    double m_min = 0;
    bool m_showText = true;
    bool m_showPosition = false;
    QString m_statement;
    QImage m_backImage;
    QImage m_foreImage;
    TOreiention m_oriention = kvVertical;
    double m_percent = 0;
    std::optional<Look> m_painted; // the look on the screen, empty before the first paint
    QImage m_frame;
    QList<QRgb> m_frameKey; // size, frame and colours m_frame was drawn with
    QImage m_text;
    QString m_textCaption;
    QFont m_textFont;
};
