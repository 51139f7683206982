#include "K_KontrolPanelBilgiU.h"

#include "ui_K_KontrolPanelBilgiU.h"

#include "AnaFormU.h"
#include "KvAbort.h"
#include "KvFormStyle.h"
#include "KvGenelU.h"
#include "KvStorage.h"

TK_KontrolPanelBilgiF::TK_KontrolPanelBilgiF(QWidget *parent) : QDialog(parent), ui(new Ui::TK_KontrolPanelBilgiF)
{
    ui->setupUi(this);
    KvFixedDialog(this, QSize(372, 286), 11);
    ui->EditPORT->setSpecialValueText(QStringLiteral(" ")); // "#####": no port shows as empty
    // "Vazgeç" is the Escape button (the dialog's reject) and gives the modal result 2.
    connect(ui->sButton1, &QPushButton::clicked, this, kvGuarded([this] { sButton1Click(); }));
    connect(ui->sButton2, &QPushButton::clicked, this, [this] { done(2); });
    // Filled at once, so that a dialog driven without being shown holds the stored values too.
    FormShow();
}

TK_KontrolPanelBilgiF::~TK_KontrolPanelBilgiF() { delete ui; }

void TK_KontrolPanelBilgiF::reject() { done(2); }

void TK_KontrolPanelBilgiF::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TK_KontrolPanelBilgiF::FormShow()
{
    if (!AnaFormF)
        return;
    setWindowTitle(AnaFormF->windowTitle());
    ui->EditIP->setText(AnaFormF->FsAyar->Values(QStringLiteral("KPIP")).toString());
    ui->EditPORT->setValue(AnaFormF->FsAyar->Values(QStringLiteral("KPGUNCELLEMEPORT")).toString().trimmed().toInt());
}

void TK_KontrolPanelBilgiF::sButton1Click()
{
    const QString ip = ui->EditIP->text().trimmed();
    GenelCmp->MesajBilgiExit(ip.isEmpty(), QStringLiteral("IP adresini giriniz"), 1, ui->EditIP);
    const int port = ui->EditPORT->value();
    // A port outside 1-65535 can't be reached: it is refused as a missing one is.
    GenelCmp->MesajBilgiExit(port < 1 || port > 65535, QStringLiteral("Port numarasını giriniz"), 1, ui->EditPORT);
    // The address is kept trimmed: blanks around it would end up inside the client address.
    AnaFormF->FsAyar->SetValues(QStringLiteral("KPIP"), ip);
    AnaFormF->FsAyar->SetValues(QStringLiteral("KPGUNCELLEMEPORT"), QString::number(port));
    AnaFormF->FsAyar->SaveValues();
    done(1);
}
