#pragma once
// The program kelpin1 once its application object is made: one installer at a time in its
// folder, Qt's own texts in Turkish, the program's icon, the main window and the message loop.
#include <QString>

// Runs the installer and returns the process's exit status: 0 when the user closed it (or it
// handed over to its own new setup), non-zero when it ended because of a failure (a list that
// could not be fetched) or because another installer already runs from the same folder, which
// it says in a message box. Needs the QApplication object.
int RunKelpin1();

// The lock file that marks a running installer: "kelpin1.lock" beside the executable. A crashed
// installer's lock is taken over (its process is gone).
QString InstallerLockFileName();
