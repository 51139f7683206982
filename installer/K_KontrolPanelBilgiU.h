#pragma once
// The control panel's address and update port, asked on client computers.
#include <QDialog>

namespace Ui {
class TK_KontrolPanelBilgiF;
}

class TK_KontrolPanelBilgiF : public QDialog
{
    Q_OBJECT
public:
    explicit TK_KontrolPanelBilgiF(QWidget *parent = nullptr);
    ~TK_KontrolPanelBilgiF() override;

    Ui::TK_KontrolPanelBilgiF *ui;

    void FormShow();
    void sButton1Click(); // "Tamam"

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
