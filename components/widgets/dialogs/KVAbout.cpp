/*
 * Fills the about box from this component's properties and team lines, translates it when a
 * services object is set, then shows it modally.
 */
#include "KVAbout.h"

#include "AboutU.h"
#include "Dialogs.h"
#include "KvGenelServices.h"

void TKVAbout::Execute()
{
    TAboutF form(nullptr);
    form.GenelCmp = GenelCmp;
    form.SetProgram(ProgramName, ProgramVersion);
    form.SetWarning(UyariMetni);
    form.setWindowTitle(Caption);
    form.AddTeamLines(m_team);
    if (GenelCmp)
        GenelCmp->ControlDilYukle(&form);
    kv::dialogs::execModal(&form);
}
