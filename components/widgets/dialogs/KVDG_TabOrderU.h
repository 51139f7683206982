#pragma once
// TKVDG_TabOrderF: the tab-order dialog of the data grid. The user picks the fields to which
// Enter moves the cursor in the grid, and their order, and switches the custom order on or
// off. The caller fills ListHedef with the current order, shows the dialog modally and, after
// OK, reads CheckCUST and the items of ListHedef.
#include <QDialog>
#include <QPointer>
#include <QStringList>

class QAction;
class QListWidget;
class TKVRXDBGrid;
namespace Ui {
class TKVDG_TabOrderF;
}

class TKVDG_TabOrderF : public QDialog
{
    Q_OBJECT
public:
    explicit TKVDG_TabOrderF(QWidget *parent = nullptr);
    ~TKVDG_TabOrderF() override;

    Ui::TKVDG_TabOrderF *ui;
    QAction *Kapat;
    // The grid being edited; set before the dialog is shown.
    QPointer<TKVRXDBGrid> Grid;

    // The ordered field names (the items of ListHedef).
    QStringList OrderedFields() const;
    void SetOrderedFields(const QStringList &fields);

    void FormShow();
    void CheckCUSTClick();
    void ListKaynakClick();
    void ListHedefClick();
    void IncBtnClick();
    void IncAllBtnClick();
    void ExclBtnClick();
    void ExclAllBtnClick();
    // Up and down share this handler; the button pressed decides the direction.
    void BtnMoveUpClick(QObject *Sender);
    void KapatExecute();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Moves the selected entries of source to the end of target.
    void transfer(QListWidget *source, QListWidget *target);
    // The enabling rules of the buttons; without all only those of the transfer buttons.
    void applyRules(bool all);
    // The field names of the grid's visible columns in the order the grid shows them.
    QStringList visibleFieldNames() const;
    void centreOnMainForm();
};

// The tab-order dialog while it is open.
extern QPointer<TKVDG_TabOrderF> KVDG_TabOrderF;
