#pragma once
// Facts about this computer that the library asks the operating system for.
#include <QString>

namespace kv::machine {

// The computer's name (the host name here). Tests may set an override.
QString computerName();
void setComputerNameOverride(const QString &name); // empty restores the real name

} // namespace kv::machine
