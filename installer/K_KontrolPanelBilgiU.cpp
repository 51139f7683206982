#include "K_KontrolPanelBilgiU.h"

#include "ui_K_KontrolPanelBilgiU.h"

#include "KvAbort.h"
#include "KvFormStyle.h"
#include "KvGenelU.h"
#include "KvStorage.h"
#include "SettingsFile.h"

TK_KontrolPanelBilgiF::TK_KontrolPanelBilgiF(TKvStorage *settings, TKvGenelCmp *genel, QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::TK_KontrolPanelBilgiF>()), m_settings(settings), m_genel(genel)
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

TK_KontrolPanelBilgiF::~TK_KontrolPanelBilgiF() = default;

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
    if (QWidget *opener = parentWidget())
        setWindowTitle(opener->window()->windowTitle());
    if (!m_settings)
        return;
    ui->EditIP->setText(m_settings->Values(QStringLiteral("KPIP")).toString());
    ui->EditPORT->setValue(m_settings->Values(QStringLiteral("KPGUNCELLEMEPORT")).toString().trimmed().toInt());
}

void TK_KontrolPanelBilgiF::sButton1Click()
{
    if (!m_settings || !m_genel)
        return;
    const QString ip = ui->EditIP->text().trimmed();
    m_genel->MesajBilgiExit(ip.isEmpty(), QStringLiteral("IP adresini giriniz"), 1, ui->EditIP);
    const int port = ui->EditPORT->value();
    // A port outside 1-65535 can't be reached: it is refused as a missing one is.
    m_genel->MesajBilgiExit(port < 1 || port > 65535, QStringLiteral("Port numarasını giriniz"), 1, ui->EditPORT);
    // The address is kept trimmed: blanks around it would end up inside the client address.
    m_settings->SetValues(QStringLiteral("KPIP"), ip);
    m_settings->SetValues(QStringLiteral("KPGUNCELLEMEPORT"), QString::number(port));
    // A file that cannot be written is reported; the values hold for this run.
    SaveSettings(m_settings, this, m_notices);
    done(1);
}
