#pragma once
// The install-type question: server, client, or both.
#include <QDialog>

namespace Ui {
class TK_KurulumTipF;
}

class TK_KurulumTipF : public QDialog
{
    Q_OBJECT
public:
    explicit TK_KurulumTipF(QWidget *parent = nullptr);
    ~TK_KurulumTipF() override;

    Ui::TK_KurulumTipF *ui;
    int InstallRes = 0; // 0 cancelled, 1 server, 2 client, 3 both

    void sButton1Click(QObject *sender);
    void ButtonYardimClick();
};
