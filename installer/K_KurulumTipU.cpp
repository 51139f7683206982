#include "K_KurulumTipU.h"

#include "ui_K_KurulumTipU.h"

#include "Dialogs.h"
#include "KvAbort.h"
#include "KvFormStyle.h"
#include "YardimU.h"

#include <QKeyEvent>
#include <algorithm>

// The program puts a condensed face in Tahoma's place; where neither is installed a wider
// font stands in, and the captions shrink, a pixel at a time, until each fits its button as
// the style lays it out.
static void fitCaptions(const QList<QPushButton *> &buttons, QFont font)
{
    for (int pixels = font.pixelSize(); pixels > 8; --pixels) {
        font.setPixelSize(pixels);
        for (QPushButton *b : buttons)
            b->setFont(font);
        if (std::all_of(buttons.begin(), buttons.end(),
                        [](QPushButton *b) { return b->sizeHint().width() <= b->width(); }))
            return;
    }
}

TK_KurulumTipF::TK_KurulumTipF(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TK_KurulumTipF>())
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(508, 350), 13);
    fitCaptions({ui->sButton1, ui->sButton2, ui->sButton3, ui->ButtonYardim, ui->sButton4}, font());
    for (QPushButton *b : {ui->sButton1, ui->sButton2, ui->sButton3, ui->sButton4})
        connect(b, &QPushButton::clicked, this, kvGuarded([this, b] { sButton1Click(b); }));
    connect(ui->ButtonYardim, &QPushButton::clicked, this, kvGuarded([this] { ButtonYardimClick(); }));
    FormCreate();
}

TK_KurulumTipF::~TK_KurulumTipF() = default;

void TK_KurulumTipF::FormCreate()
{
    if (QWidget *opener = parentWidget())
        setWindowTitle(opener->window()->windowTitle());
    InstallRes = 0;
}

void TK_KurulumTipF::keyPressEvent(QKeyEvent *event)
{
    // "Vazgeç" is the Escape button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ui->sButton4->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TK_KurulumTipF::sButton1Click(QObject *sender)
{
    InstallRes = sender->property("Tag").toInt();
    close();
}

void TK_KurulumTipF::ButtonYardimClick()
{
    TYardimF help(this);
    kv::dialogs::execModal(&help);
}
