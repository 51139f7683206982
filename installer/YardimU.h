#pragma once
// The fixed help text about installing the suite.
#include <QDialog>
#include <memory>

class QAction;
namespace Ui {
class TYardimF;
}

class TYardimF : public QDialog
{
    Q_OBJECT
public:
    // parent: the opening window; it owns the dialog when set, and its caption becomes the
    // dialog's.
    explicit TYardimF(QWidget *parent = nullptr);
    ~TYardimF() override;

    // The action "Kapat" (Escape); owned by the dialog.
    QAction *Kapat;

    void FormShow();
    void ButtonOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TYardimF> ui;
};
