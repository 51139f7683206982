/*
 * A dialog of help topics: each of its five buttons stores its "Tag" property in Durum and closes
 * the dialog, while Escape or the close action closes it with Durum left at -1.
 */
#include "YardimPopupU.h"

#include "ui_YardimPopupU.h"

#include "InstallerImages.h"
#include "KvAbort.h"
#include "KvFormStyle.h"

#include <QAction>

TYardimPopup::TYardimPopup(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::TYardimPopup>())
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(428, 310), 11);
    ui->KVFormHeader1->SetImages(InstallerImages::List());
    ui->KVFormHeader1->SetImageIndex(2);
    // All five buttons share one icon and one handler; the button itself is passed along, so its
    // Tag alone tells the topics apart.
    for (QPushButton *b : {ui->ButtonYardim, ui->ButtontamYardim, ui->sButton1, ui->sButton2, ui->sButton3}) {
        b->setIcon(InstallerImages::List().value(2));
        connect(b, &QPushButton::clicked, this, kvGuarded([this, b] { ButtonYardimClick(b); }));
    }
    Kapat = KvKapatAction(this, [this] { KapatExecute(); });
    FormCreate();
}

TYardimPopup::~TYardimPopup() = default;

// Called at the end of the constructor, so every new dialog starts with no topic chosen.
void TYardimPopup::FormCreate() { Durum = -1; }

void TYardimPopup::FormShow()
{
    if (QWidget *opener = parentWidget())
        setWindowTitle(opener->window()->windowTitle());
}

void TYardimPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TYardimPopup::ButtonYardimClick(QObject *sender)
{
    // A button without a "Tag" property gives 0 here, since an invalid QVariant converts to 0.
    Durum = sender->property("Tag").toInt();
    close();
}

void TYardimPopup::KapatExecute() { close(); }
