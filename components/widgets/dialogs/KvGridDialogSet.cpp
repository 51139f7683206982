/*
 * Forwards each grid dialog request to the static entry of the matching dialog or of the grids'
 * shared form. It also installs one process-wide set of these forwards unless a set is already
 * installed.
 */
#include "KvGridDialogSet.h"

#include "DBGCustomize.h"
#include "KVDG_FindDialogU.h"
#include "KVDG_TabOrderU.h"
#include "K_KvRxDBGridGenelU.h"
#include "Kv_SecCiktiU.h"

KvGridDialogSet::~KvGridDialogSet()
{
    // Only the installed set clears the slot, so destroying a set that was never installed leaves
    // another installed set in place.
    if (Installed() == this)
        Install(nullptr);
}

void KvGridDialogSet::ExecuteFindDialog(TKVRXDBGrid *grid) { TKVDG_FindDialogF::ShowForGrid(grid); }

void KvGridDialogSet::CloseFindDialog(TKVRXDBGrid *grid) { TKVDG_FindDialogF::CloseForGrid(grid); }

bool KvGridDialogSet::ExecuteCustomizeDialog(TKVRXDBGrid *grid) { return TCustomizeForm::ExecuteForGrid(grid); }

void KvGridDialogSet::ExecuteSelectedOutputDialog(TKVRXDBGrid *grid) { TKv_SecCiktiF::ExecuteForGrid(grid); }

bool KvGridDialogSet::ExecuteTabOrderDialog(TKVRXDBGrid *grid, bool &customOrder, QStringList &orderedFields)
{
    return TKVDG_TabOrderF::ExecuteForGrid(grid, customOrder, orderedFields);
}

void KvGridDialogSet::ShowBlobPanel(TKVRXDBGrid *grid) { TK_KvRxDBGridGenelF::ShowBlobPanel(grid); }

void KvGridDialogSet::ShowDateTimePanel(TKVRXDBGrid *grid) { TK_KvRxDBGridGenelF::ShowDateTimePanel(grid); }

void KvInstallGridDialogs()
{
    static KvGridDialogSet set;
    if (!KvGridDialogs::Installed())
        KvGridDialogs::Install(&set);
}
