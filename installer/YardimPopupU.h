#pragma once
// The help topics menu: the main window carries out the chosen topic.
#include <QDialog>

class QAction;
namespace Ui {
class TYardimPopup;
}

class TYardimPopup : public QDialog
{
    Q_OBJECT
public:
    explicit TYardimPopup(QWidget *parent = nullptr);
    ~TYardimPopup() override;

    Ui::TYardimPopup *ui;
    QAction *Kapat;
    int Durum = -1; // the chosen topic, -1 when none

    void FormCreate();
    void FormShow();
    void ButtonYardimClick(QObject *sender); // the five topic buttons
    void KapatExecute();

protected:
    void showEvent(QShowEvent *event) override;
};
