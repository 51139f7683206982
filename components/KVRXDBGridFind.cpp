// The grid's entry points to its shared find dialog.
#include "KVDG_FindDialogU.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvDataSet.h"

void TKVRXDBGrid::ExecuteFindDialog()
{
    TKvDataSet *ds = DataSource();
    if (!ds || !ds->Active())
        return;
    // One dialog serves every grid. Setting Grid binds it to this grid, and a dialog that is
    // already visible is set up again through FormShow instead of being shown.
    TKVDG_FindDialogF *dialog = TKVDG_FindDialogF::Shared();
    dialog->Grid = this;
    if (dialog->isVisible())
        dialog->FormShow();
    else
        dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void TKVRXDBGrid::closeFindDialog()
{
    // Closes the dialog only when it is bound to this grid, setting StopRequested first.
    if (KVDG_FindDialogF && KVDG_FindDialogF->isVisible() && KVDG_FindDialogF->Grid == this) {
        KVDG_FindDialogF->StopRequested = true;
        KVDG_FindDialogF->close();
    }
}

void TKVRXDBGrid::ExecuteCustomizeDialog() {}
