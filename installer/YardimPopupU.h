#pragma once
// The help topics menu.
#include <QDialog>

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
    int Durum = -1; // the chosen topic, -1 when none

    void ButtonYardimClick(QObject *sender);
};
