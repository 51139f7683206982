/*
 * Closes the classic and desktop menu windows; an MDI child is closed through its frame.
 */
#include "KvMenuFormlari.h"

#include <QMdiSubWindow>

static void closeForm(QWidget *form)
{
    if (!form)
        return;
    if (auto *frame = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame->close();
    else
        form->close();
}

void TKvMenuFormlari::MenuFormlariniKapat()
{
    closeForm(m_klasik);
    closeForm(m_masaustu);
}
