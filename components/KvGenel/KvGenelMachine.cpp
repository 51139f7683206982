// Machine, system and shell operations.
#include "KvGenelU.h"

#include "Machine.h"
#include "Shell.h"

QString TKvGenelCmp::GetMachine() { return kv::machine::computerName(); }

void TKvGenelCmp::WebTo(const QString &URL) { kv::shell::open(URL); }
