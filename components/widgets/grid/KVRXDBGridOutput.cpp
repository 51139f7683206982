// The data grid's selected-output dialog.
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"

#include "Dialogs.h"
#include "Kv_SecCiktiU.h"

#include <memory>

// Nothing happens without an active data set; otherwise the dialog runs modally with this grid and
// the general component, and is freed when this method returns.
void TKVRXDBGrid::ExecuteSelectedOutputDialog()
{
    TKvDataSet *ds = DataSource();
    if (!ds || !ds->Active())
        return;
    auto dialog = std::make_unique<TKv_SecCiktiF>();
    dialog->Grid = this;
    dialog->GenelCmp = m_genelCmp;
    kv::dialogs::execModal(dialog.get());
}
