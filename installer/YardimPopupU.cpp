#include "YardimPopupU.h"

#include "ui_YardimPopupU.h"

#include "AnaFormU.h"
#include "InstallerImages.h"

TYardimPopup::TYardimPopup(QWidget *parent) : QDialog(parent), ui(new Ui::TYardimPopup)
{
    ui->setupUi(this);
    setFixedSize(428, 310);
    if (AnaFormF)
        setWindowTitle(AnaFormF->windowTitle());
    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(2);
    Durum = -1;
    for (QPushButton *b : {ui->ButtonYardim, ui->ButtontamYardim, ui->sButton1, ui->sButton2, ui->sButton3}) {
        b->setIcon(InstallerImages::List().value(2));
        connect(b, &QPushButton::clicked, this, [this, b] { ButtonYardimClick(b); });
    }
}

TYardimPopup::~TYardimPopup() { delete ui; }

void TYardimPopup::ButtonYardimClick(QObject *sender)
{
    Durum = sender->property("Tag").toInt();
    close();
}
