#include "KVAbout.h"

#include "ui_AboutU.h"

#include "AboutU.h"
#include "Dialogs.h"
#include "KvGenelServices.h"

void TKVAbout::Execute()
{
    TAboutF form(nullptr);
    form.AboutComponent = this;
    form.ui->LabelTitle->setText(ProgramName);
    form.ui->LabelVersion->setText(ProgramVersion);
    if (!UyariMetni.isEmpty())
        form.ui->PanelUyari->setText(UyariMetni);
    form.setWindowTitle(Caption);
    for (const QString &line : std::as_const(m_team))
        form.ui->MemoTeam->appendPlainText(line);
    if (GenelCmp)
        GenelCmp->ControlDilYukle(&form);
    kv::dialogs::execModal(&form);
}
