#pragma once
// Writing the installer's settings file, with a message the user can act on when it fails.
class QWidget;
class TKvStorage;
class TFailureNotices;

// Writes the values of settings (not null; not taken) to its file. When the file cannot be
// written, shows a message over parent (may be null) that names the file and says why and
// what to do, as the reason is: a folder without write permission (the program's folder
// message, which the version list's save would give as well), a read-only file, a full disk,
// a file that could not be read (it is then not overwritten, so its other settings stay), or
// another program saving it; and returns false. The values stay in memory, so the choice holds
// for this run, and the file stays as it was. With notices (not taken; may be null), a failure
// that was already reported there during the same action is not reported again.
bool SaveSettings(TKvStorage *settings, QWidget *parent, TFailureNotices *notices = nullptr);
