#include "YardimU.h"

#include "ui_YardimU.h"

#include "AnaFormU.h"
#include "InstallerImages.h"

TYardimF::TYardimF(QWidget *parent) : QDialog(parent), ui(new Ui::TYardimF)
{
    ui->setupUi(this);
    setFixedSize(681, 535);
    if (AnaFormF)
        setWindowTitle(AnaFormF->windowTitle());
    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(2);
    connect(ui->ButtonOK, &QPushButton::clicked, this, &QDialog::close);
}

TYardimF::~TYardimF() { delete ui; }
