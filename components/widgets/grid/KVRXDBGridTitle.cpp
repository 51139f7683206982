// The data grid's title buttons: a click on a column title reaches OnTitleBtnClick, and a
// title dragged elsewhere moves its column when TitleButtonAllowMove is on.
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

void TKVRXDBGrid::SetTitleButtonAllowMove(bool value)
{
    m_titleButtonAllowMove = value;
    horizontalHeader()->setSectionsMovable(value);
    if (!value) {
        disconnect(m_titleMove);
        m_titleMove = {};
        return;
    }
    if (m_titleMove)
        return;
    // The grid keeps the order in its own columns (which its layout file saves), so the
    // header's own order is put back first and the columns are moved instead.
    m_titleMove = connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        kvGuard([&] {
            QHeaderView *header = horizontalHeader();
            {
                const QSignalBlocker quiet(header);
                header->moveSection(to, from);
            }
            QList<TKvGridColumn> columns = CurrentColumns();
            QList<int> shown;
            for (int i = 0; i < columns.size(); ++i)
                if (columns.at(i).Visible)
                    shown << i;
            if (from < 0 || to < 0 || from >= shown.size() || to >= shown.size() || from == to)
                return;
            columns.move(shown.at(from), shown.at(to));
            SetColumns(columns);
        });
    });
}
