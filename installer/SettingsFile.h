#pragma once
// Writing the installer's settings file, with a message the user can act on when it fails.
class QWidget;
class TKvStorage;

// Writes the values of settings (not null; not taken) to its file. When the file cannot be
// written (read-only, a folder without write permission, a full disk), shows a message that
// names the file, its folder, the system's reason and what to do, over parent (may be null),
// and returns false; the values stay in memory, so the choice holds for this run, and the file
// stays as it was.
bool SaveSettings(TKvStorage *settings, QWidget *parent);
