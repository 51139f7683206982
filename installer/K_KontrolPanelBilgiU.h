#pragma once
// The control panel's address and update port, asked on client computers.
#include <QDialog>
#include <QPointer>
#include <memory>

class TFailureNotices;
class TKvGenelCmp;
class TKvStorage;
namespace Ui {
class TK_KontrolPanelBilgiF;
}

class TK_KontrolPanelBilgiF : public QDialog
{
    Q_OBJECT
public:
    // settings: the store holding KPIP and KPGUNCELLEMEPORT, read at once and written by
    // "Tamam"; genel: the general component that shows the dialog's messages. Neither is
    // owned; both must outlive the dialog (when one has gone, "Tamam" does nothing).
    // parent: the opening window; it owns the dialog when set, and its caption becomes the
    // dialog's.
    TK_KontrolPanelBilgiF(TKvStorage *settings, TKvGenelCmp *genel, QWidget *parent = nullptr);
    ~TK_KontrolPanelBilgiF() override;

    // Where the opening window keeps what it told the user during its action, so that a
    // settings file that cannot be saved is reported once (not owned; must outlive the dialog;
    // null, as from creation: the dialog reports by itself).
    void SetFailureNotices(TFailureNotices *notices) { m_notices = notices; }

    void FormShow();
    // "Tamam": refuses an empty address or a port outside 1-65535 with a message (the dialog
    // stays open), otherwise stores both, saves the settings file and closes with result 1.
    void sButton1Click();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TK_KontrolPanelBilgiF> ui;
    QPointer<TKvStorage> m_settings;
    QPointer<TKvGenelCmp> m_genel;
    TFailureNotices *m_notices = nullptr;
    bool m_shown = false;
};
