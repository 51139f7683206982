#pragma once
// The help topics menu: the main window carries out the chosen topic.
#include <QDialog>
#include <memory>

class QAction;
namespace Ui {
class TYardimPopup;
}

class TYardimPopup : public QDialog
{
    Q_OBJECT
public:
    // parent: the opening window; it owns the dialog when set, and its caption becomes the
    // dialog's each time it is shown.
    explicit TYardimPopup(QWidget *parent = nullptr);
    ~TYardimPopup() override;

    // The action "Kapat" (Escape); owned by the dialog.
    QAction *Kapat;
    int Durum = -1; // the chosen topic, -1 when none

    void FormCreate();
    void FormShow();
    // The five topic buttons: Durum becomes sender's "Tag" property; sender must not be null.
    void ButtonYardimClick(QObject *sender);
    void KapatExecute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::unique_ptr<Ui::TYardimPopup> ui;
};
