#include "YardimPopupU.h"

#include "ui_YardimPopupU.h"

#include "AnaFormU.h"
#include "InstallerImages.h"
#include "KvAbort.h"

#include <QAction>

TYardimPopup::TYardimPopup(QWidget *parent) : QDialog(parent), ui(new Ui::TYardimPopup)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(428, 310);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(2);
    for (QPushButton *b : {ui->ButtonYardim, ui->ButtontamYardim, ui->sButton1, ui->sButton2, ui->sButton3}) {
        b->setIcon(InstallerImages::List().value(2));
        connect(b, &QPushButton::clicked, this, kvGuarded([this, b] { ButtonYardimClick(b); }));
    }
    Kapat = new QAction(QStringLiteral("Kapat"), this);
    Kapat->setObjectName(QStringLiteral("Kapat"));
    Kapat->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(Kapat);
    connect(Kapat, &QAction::triggered, this, kvGuarded([this] { KapatExecute(); }));
    FormCreate();
}

TYardimPopup::~TYardimPopup() { delete ui; }

void TYardimPopup::FormCreate() { Durum = -1; }

void TYardimPopup::FormShow()
{
    if (AnaFormF)
        setWindowTitle(AnaFormF->windowTitle());
}

void TYardimPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TYardimPopup::ButtonYardimClick(QObject *sender)
{
    Durum = sender->property("Tag").toInt();
    close();
}

void TYardimPopup::KapatExecute() { close(); }
