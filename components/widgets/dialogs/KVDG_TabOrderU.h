#pragma once
// TKVDG_TabOrderF: the tab-order dialog of the data grid. The user picks the fields to which
// Enter moves the cursor in the grid, and their order, and switches the custom order on or
// off. The caller fills ListHedef with the current order (SetOrderedFields), shows the dialog
// modally and, after OK, reads the switch CheckCUST (CustomOrder) and the items of ListHedef
// (OrderedFields). The grid opens it through its dialog set (KvGridDialogs), which calls
// ExecuteForGrid.
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>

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

    // Shows the dialog modally for grid (never null, not owned), starting from grid's
    // TabOrder(); true when the user closed it with OK, and then customOrder and orderedFields
    // hold the switch and the fields chosen (untouched otherwise). grid may be gone when it
    // returns.
    static bool ExecuteForGrid(TKVRXDBGrid *grid, bool &customOrder, QStringList &orderedFields);

    // Esc; owned by the dialog.
    QAction *Kapat;
    // The grid being edited (not owned; null once destroyed); set before the dialog is shown.
    QPointer<TKVRXDBGrid> Grid;

    // The ordered field names (the items of ListHedef).
    QStringList OrderedFields() const;
    void SetOrderedFields(const QStringList &fields);
    // Whether the custom order is switched on (CheckCUST).
    bool CustomOrder() const;

    void FormShow();
    void CheckCUSTClick();
    void ListKaynakClick();
    void ListHedefClick();
    void IncBtnClick();
    void IncAllBtnClick();
    void ExclBtnClick();
    void ExclAllBtnClick();
    // Up and down share this handler; the button pressed (Sender) decides the direction.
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

    std::unique_ptr<Ui::TKVDG_TabOrderF> ui;
};

// The tab-order dialog while the grid shows it; null otherwise.
extern QPointer<TKVDG_TabOrderF> KVDG_TabOrderF;
