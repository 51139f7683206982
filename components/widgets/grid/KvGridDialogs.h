#pragma once
// KvGridDialogs: the dialogs and panels the data grid opens, as the grid knows them. The grid's
// own entries (TKVRXDBGrid::ExecuteFindDialog, ShowBlobPanel, ...) check the grid's state, hand
// over to the set installed for the process and then do what follows with the grid's own
// state (the OnCustomize signal and the layout file, the tab-order file). The library's set is
// KvGridDialogSet (dialogs/KvGridDialogSet.h), installed from above: by the general component
// and by the grid fixture of the tests. So the grid needs no dialog, and the dialogs build on
// the grid.
#include <QStringList>

class TKVRXDBGrid;

class KvGridDialogs
{
public:
    KvGridDialogs() = default;
    virtual ~KvGridDialogs() = default;
    KvGridDialogs(const KvGridDialogs &) = delete;
    KvGridDialogs &operator=(const KvGridDialogs &) = delete;

    // In every entry grid is never null and not owned. The modal entries run a nested event
    // loop: the grid may be gone when they return, so the caller checks it (a QPointer) first.

    // Points the shared find dialog at grid and shows it without waiting.
    virtual void ExecuteFindDialog(TKVRXDBGrid *grid) = 0;
    // Closes the shared find dialog when it is showing for grid (also from the grid's
    // destructor); nothing otherwise.
    virtual void CloseFindDialog(TKVRXDBGrid *grid) = 0;
    // Edits grid's columns in the customisation dialog and writes them back on OK; true on OK.
    virtual bool ExecuteCustomizeDialog(TKVRXDBGrid *grid) = 0;
    // The selected-output dialog over grid's data set.
    virtual void ExecuteSelectedOutputDialog(TKVRXDBGrid *grid) = 0;
    // Edits grid's Enter-key order, starting from grid->TabOrder(); true on OK, and then
    // customOrder is the switch and orderedFields the field names in order (untouched
    // otherwise). Writes no file: the grid saves the order.
    virtual bool ExecuteTabOrderDialog(TKVRXDBGrid *grid, bool &customOrder, QStringList &orderedFields) = 0;
    // The BLOB memo panel for grid's focused field; nothing when that is no BLOB field or grid
    // has no data set or no general component. Throws EKvFileError when the panel's size file
    // cannot be written.
    virtual void ShowBlobPanel(TKVRXDBGrid *grid) = 0;
    // The date-and-time entry panel for grid's focused field; nothing without a field, data
    // set or general component, or on a read-only column.
    virtual void ShowDateTimePanel(TKVRXDBGrid *grid) = 0;

    // The set every grid of the process opens its dialogs through; not owned, and it must
    // outlive its installation (nullptr uninstalls it). User-interface thread only.
    static void Install(KvGridDialogs *dialogs);
    // The installed set; null while none is (the default): the grid's entries then open nothing.
    static KvGridDialogs *Installed();

private:
    static KvGridDialogs *s_installed;
};
