#pragma once
// KvGridDialogSet: the library's dialogs and panels of the data grid, as the grid opens them
// (KvGridDialogs): the find dialog, the customisation, selected-output and tab-order dialogs,
// and the BLOB and date-and-time panels of the grids' shared form. Each entry hands over to the
// dialog's own static entry (TKVDG_FindDialogF::ShowForGrid, ...).
#include "KvGridDialogs.h"

class KvGridDialogSet final : public KvGridDialogs
{
public:
    KvGridDialogSet() = default;
    // Uninstalls the set when it is the installed one.
    ~KvGridDialogSet() override;

    void ExecuteFindDialog(TKVRXDBGrid *grid) override;
    void CloseFindDialog(TKVRXDBGrid *grid) override;
    bool ExecuteCustomizeDialog(TKVRXDBGrid *grid) override;
    void ExecuteSelectedOutputDialog(TKVRXDBGrid *grid) override;
    bool ExecuteTabOrderDialog(TKVRXDBGrid *grid, bool &customOrder, QStringList &orderedFields) override;
    void ShowBlobPanel(TKVRXDBGrid *grid) override;
    void ShowDateTimePanel(TKVRXDBGrid *grid) override;
};

// Installs the library's set for every grid of the process when no set is installed yet;
// nothing otherwise, so it may be called any number of times. The set lives until the process
// ends and uninstalls itself then. User-interface thread only.
void KvInstallGridDialogs();
