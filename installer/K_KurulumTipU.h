#pragma once
// The install-type question: server, client, or both.
#include <QDialog>
#include <memory>

namespace Ui {
class TK_KurulumTipF;
}

class TK_KurulumTipF : public QDialog
{
    Q_OBJECT
public:
    // parent: the opening window; it owns the dialog when set, and its caption becomes the
    // dialog's.
    explicit TK_KurulumTipF(QWidget *parent = nullptr);
    ~TK_KurulumTipF() override;

    int InstallRes = 0; // 0 cancelled, 1 server, 2 client, 3 both

    void FormCreate();
    // The four choice buttons: InstallRes becomes sender's "Tag" property; sender must not be
    // null.
    void sButton1Click(QObject *sender);
    void ButtonYardimClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    std::unique_ptr<Ui::TK_KurulumTipF> ui;
};
