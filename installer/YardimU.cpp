#include "YardimU.h"

#include "ui_YardimU.h"

#include "InstallerImages.h"
#include "KvAbort.h"
#include "KvFormStyle.h"

#include <QAction>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// Draws a scroll bar's thumb darker than its groove. The platform's style draws a long thumb
// (the help text is only a little longer than its window) nearly in the colour of the text
// around it, above a darker groove: the bar then reads as scrolled to the bottom.
class VisibleThumbStyle : public QProxyStyle
{
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (control != CC_ScrollBar || !bar || bar->minimum == bar->maximum)
            return;
        const QRectF thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(option->palette.color(QPalette::Mid));
        painter->drawRoundedRect(thumb.adjusted(2.5, 1.5, -2.5, -1.5), 3, 3);
        painter->restore();
    }
};

} // namespace

TYardimF::TYardimF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TYardimF>())
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(681, 535));
    QFont memoFont = ui->Memo1->font();
    memoFont.setPixelSize(13);
    ui->Memo1->setFont(memoFont);
    // The memo's Turkish character set has no Qt counterpart (Qt fonts cover Unicode); it is
    // kept as a note on the control.
    ui->Memo1->setProperty("FontCharSet", 162);
    // The text opens at its beginning, and its scroll bar shows that it does. The style is the
    // dialog's, made after the bar, so it outlives the bar.
    auto *thumbStyle = new VisibleThumbStyle;
    thumbStyle->setParent(this);
    ui->Memo1->verticalScrollBar()->setStyle(thumbStyle);
    ui->Memo1->moveCursor(QTextCursor::Start);
    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(2);
    Kapat = KvKapatAction(this, [this] { ButtonOKClick(); });
    connect(ui->ButtonOK, &QPushButton::clicked, this, kvGuarded([this] { ButtonOKClick(); }));
    FormShow();
}

TYardimF::~TYardimF() = default;

void TYardimF::FormShow()
{
    if (QWidget *opener = parentWidget())
        setWindowTitle(opener->window()->windowTitle());
}

void TYardimF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TYardimF::ButtonOKClick() { close(); }
