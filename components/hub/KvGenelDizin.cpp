// The folder layout around the executable (KvFolders.h). Every path ends with "/". Each
// folder is built on this component's answer for the folder it lies in.
#include "KvGenelU.h"

#include "KvFolders.h"

QString TKvGenelCmp::ProgramDizini() { return kv::folders::programDir(); }

QString TKvGenelCmp::DataDizini() { return kv::folders::dataDir(ProgramDizini()); }

QString TKvGenelCmp::IniDizini() { return kv::folders::iniDir(DataDizini()); }

QString TKvGenelCmp::FormAyarDizini() { return kv::folders::formSettingsDir(IniDizini()); }

QString TKvGenelCmp::GridDizini() { return kv::folders::gridDir(IniDizini()); }

QString TKvGenelCmp::KisayolDizini() { return kv::folders::shortCutsDir(IniDizini()); }

QString TKvGenelCmp::RaporIniDizini() { return kv::folders::reportIniDir(IniDizini()); }

QString TKvGenelCmp::TempDizini() { return kv::folders::tempDir(ProgramDizini()); }

QString TKvGenelCmp::RaporDizini() { return kv::folders::reportsDir(ProgramDizini()); }

QString TKvGenelCmp::DefDizaynDizini() { return kv::folders::defaultDesignDir(ProgramDizini()); }

QString TKvGenelCmp::UtilsDizini() { return kv::folders::utilsDir(ProgramDizini()); }
