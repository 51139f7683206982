#pragma once
// The fixed help text about installing the suite.
#include <QDialog>

class QAction;
namespace Ui {
class TYardimF;
}

class TYardimF : public QDialog
{
    Q_OBJECT
public:
    explicit TYardimF(QWidget *parent = nullptr);
    ~TYardimF() override;

    Ui::TYardimF *ui;
    QAction *Kapat;

    void FormShow();
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent *event) override;
};
