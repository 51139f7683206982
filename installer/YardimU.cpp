#include "YardimU.h"

#include "ui_YardimU.h"

#include "InstallerImages.h"
#include "KvAbort.h"
#include "KvFormStyle.h"

#include <QAction>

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
