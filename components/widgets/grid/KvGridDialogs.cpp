/*
 * Holds the installed dialog set in one static pointer, null until installed.
 */
#include "KvGridDialogs.h"

KvGridDialogs *KvGridDialogs::s_installed = nullptr;

void KvGridDialogs::Install(KvGridDialogs *dialogs) { s_installed = dialogs; }

KvGridDialogs *KvGridDialogs::Installed() { return s_installed; }
