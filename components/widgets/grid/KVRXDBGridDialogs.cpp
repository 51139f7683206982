// The data grid's entries to its dialogs and panels: each checks the grid's own state, hands
// over to the installed set (KvGridDialogs; nothing without one) and does what follows with the
// grid's own state.
#include "KVRXDBGrid.h"

#include "KvGridDialogs.h"

void TKVRXDBGrid::ExecuteFindDialog()
{
    TKvDataSet *ds = DataSource();
    KvGridDialogs *dialogs = KvGridDialogs::Installed();
    if (ds && ds->Active() && dialogs)
        dialogs->ExecuteFindDialog(this);
}

void TKVRXDBGrid::closeFindDialog()
{
    if (KvGridDialogs *dialogs = KvGridDialogs::Installed())
        dialogs->CloseFindDialog(this);
}

void TKVRXDBGrid::ExecuteCustomizeDialog()
{
    TKvDataSet *ds = DataSource();
    KvGridDialogs *dialogs = KvGridDialogs::Installed();
    if (!ds || !ds->Active() || !dialogs)
        return;
    const QPointer<TKVRXDBGrid> self(this);
    if (!dialogs->ExecuteCustomizeDialog(this) || !self)
        return;
    emit OnCustomize(this);
    // The user's choice is kept: the layout is saved at once (a grid held by no window has no file).
    const QString layout = LayoutFileName();
    if (!layout.isEmpty())
        SaveLayout(layout);
}

void TKVRXDBGrid::ExecuteSelectedOutputDialog()
{
    TKvDataSet *ds = DataSource();
    KvGridDialogs *dialogs = KvGridDialogs::Installed();
    if (ds && ds->Active() && dialogs)
        dialogs->ExecuteSelectedOutputDialog(this);
}

void TKVRXDBGrid::ExecuteTabOrderDialog()
{
    KvGridDialogs *dialogs = KvGridDialogs::Installed();
    if (m_readOnly || !dialogs)
        return;
    bool customOrder = false;
    QStringList orderedFields;
    const QPointer<TKVRXDBGrid> self(this);
    if (dialogs->ExecuteTabOrderDialog(this, customOrder, orderedFields) && self) {
        m_tabOrder = QStringList{tabOrderSwitchLine(customOrder)} + orderedFields;
        SaveTabOrder();
    }
}

void TKVRXDBGrid::ShowBlobPanel()
{
    if (KvGridDialogs *dialogs = KvGridDialogs::Installed())
        dialogs->ShowBlobPanel(this);
}

void TKVRXDBGrid::ShowDateTimePanel()
{
    if (KvGridDialogs *dialogs = KvGridDialogs::Installed())
        dialogs->ShowDateTimePanel(this);
}
