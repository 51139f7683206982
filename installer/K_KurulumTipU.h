#pragma once
// The install-type question: server, client, or both.
#include <QDialog>

class QAction;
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

    void FormCreate();
    void sButton1Click(QObject *sender); // the four choice buttons
    void ButtonYardimClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
