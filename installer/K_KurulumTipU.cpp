#include "K_KurulumTipU.h"

#include "ui_K_KurulumTipU.h"

#include "AnaFormU.h"
#include "Dialogs.h"
#include "KvAbort.h"
#include "YardimU.h"

#include <QKeyEvent>
#include <algorithm>

TK_KurulumTipF::TK_KurulumTipF(QWidget *parent) : QDialog(parent), ui(new Ui::TK_KurulumTipF)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(508, 350);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    // Where Tahoma is missing a wider font stands in: the captions shrink until they fit.
    const QList<QPushButton *> buttons{ui->sButton1, ui->sButton2, ui->sButton3, ui->ButtonYardim, ui->sButton4};
    for (int pixels = 13; pixels > 8; --pixels) {
        f.setPixelSize(pixels);
        const QFontMetrics metrics(f);
        if (std::all_of(buttons.begin(), buttons.end(), [&](QPushButton *b) {
                return metrics.horizontalAdvance(b->text()) <= b->width() - 12;
            }))
            break;
    }
    for (QPushButton *b : buttons)
        b->setFont(f);
    for (QPushButton *b : {ui->sButton1, ui->sButton2, ui->sButton3, ui->sButton4})
        connect(b, &QPushButton::clicked, this, kvGuarded([this, b] { sButton1Click(b); }));
    connect(ui->ButtonYardim, &QPushButton::clicked, this, kvGuarded([this] { ButtonYardimClick(); }));
    FormCreate();
}

TK_KurulumTipF::~TK_KurulumTipF() { delete ui; }

void TK_KurulumTipF::FormCreate()
{
    if (AnaFormF)
        setWindowTitle(AnaFormF->windowTitle());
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
