/*
 * Runs the dual list form modally with the component's texts and lists, and copies both lists back
 * from the form only when it closes with OK.
 */
#include "KvDualListDialog.h"

#include "Dialogs.h"
#include "KvDualListBoxU.h"

#include <QDialog>

TKvDualListDialog::TKvDualListDialog(QObject *owner) : QObject(owner) {}

bool TKvDualListDialog::Execute()
{
    TKvDualListBoxF form;
    form.SetContent({m_title, m_label1, m_label2, m_btnOk, m_btnCancel, m_list1, m_list2});
    form.GenelCmp = GenelCmp;
    if (kv::dialogs::execModal(&form) != QDialog::Accepted)
        return false;
    m_list1 = form.Entries(1);
    m_list2 = form.Entries(2);
    return true;
}
