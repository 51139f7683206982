#pragma once
// The fixed help text about installing the suite.
#include <QDialog>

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
};
