// The data grid's title buttons: a click on a column title reaches OnTitleBtnClick.
#include "KVRXDBGrid.h"
#include "KVRXDBGridEditors.h"

#include "KvAbort.h"

#include <QHeaderView>

void TKVRXDBGrid::SetTitleButtons(bool value)
{
    m_titleButtons = value;
    horizontalHeader()->setSectionsClickable(value);
    syncFrozenColumns(); // the fixed columns' titles too
    if (!value) {
        disconnect(m_titleClick);
        m_titleClick = {};
        return;
    }
    if (m_titleClick)
        return;
    m_titleClick = connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        kvGuard([&] {
            if (OnTitleBtnClick)
                OnTitleBtnClick(this, column, m_model->FieldAt(column));
        });
    });
}
