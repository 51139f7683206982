// The grid's entry points to its find and customisation dialogs.
#include "DBGCustomize.h"
#include "Dialogs.h"
#include "KVDG_FindDialogU.h"
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"
#include "KvDataSet.h"
#include "ui_DBGCustomize.h"

#include <memory>

void TKVRXDBGrid::ExecuteFindDialog()
{
    TKvDataSet *ds = DataSource();
    if (!ds || !ds->Active())
        return;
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
    if (KVDG_FindDialogF && KVDG_FindDialogF->isVisible() && KVDG_FindDialogF->Grid == this) {
        KVDG_FindDialogF->StopRequested = true;
        KVDG_FindDialogF->close();
    }
}

void TKVRXDBGrid::ExecuteCustomizeDialog()
{
    TKvDataSet *ds = DataSource();
    if (!ds || !ds->Active())
        return;
    auto dialog = std::make_unique<TCustomizeForm>();
    dialog->Grid = this;
    dialog->GenelCmp = m_genelCmp;
    QPalette palette = dialog->ui->RxDBGrid1->palette();
    palette.setColor(QPalette::Base, this->palette().color(QPalette::Base));
    dialog->ui->RxDBGrid1->setPalette(palette);
    const QPointer<TKVRXDBGrid> self(this);
    if (kv::dialogs::execModal(dialog.get()) != QDialog::Accepted || !self)
        return;
    emit OnCustomize(this);
    // The user's choice is kept: the layout is saved at once (a grid held by no window has no file).
    const QString layout = LayoutFileName();
    if (!layout.isEmpty())
        SaveLayout(layout);
}
