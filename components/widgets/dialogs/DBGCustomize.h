#pragma once
// TCustomizeForm: the customisation dialog of the data grid. The user chooses which columns
// are shown, their order, their fonts and colours, and the number of fixed columns. The dialog
// edits a working copy of the grid's columns (held by the hidden grid RxDBGrid1) and writes it
// back to the grid on OK only.
// The grid opens it through its dialog set (KvGridDialogs), which calls ExecuteForGrid.
#include "KvGenelServices.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <memory>

class QLabel;
class TKVRXDBGrid;
namespace Ui {
class TCustomizeForm;
}

class TCustomizeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TCustomizeForm(QWidget *parent = nullptr);
    ~TCustomizeForm() override;

    // Shows the dialog modally for grid (never null, not owned); true when the user closed it
    // with OK, the columns then written back to grid. grid may be gone when it returns.
    static bool ExecuteForGrid(TKVRXDBGrid *grid);

    // The grid customised and its general component; set by the opener before showing. Not
    // owned; each is null without one or once it was destroyed.
    QPointer<TKVRXDBGrid> Grid;
    QPointer<KvGenelServices> GenelCmp;
    // The field name of every working column, in entry order.
    QStringList FieldNames;

    // The hidden grid that holds the working copy of the columns (RxDBGrid1); owned by the
    // form, never null.
    TKVRXDBGrid *WorkingGrid() const;

    void FormShow();
    void FormActivate();
    void CheckListBox1Click();
    void BitBtn1Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void CheckBox1Click();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Moves the selected entry and its column by delta places (-1 up, +1 down).
    void moveSelected(int delta);
    // Every working column takes its field name from FieldNames and its visibility from its tick.
    void applyEntries();
    void centreOnMainForm();
    std::unique_ptr<Ui::TCustomizeForm> ui;
    QLabel *m_totalCaption = nullptr;
    QLabel *m_total = nullptr;
};
