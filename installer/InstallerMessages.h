#pragma once
// The installer's message boxes and what they share.
//
// Captions: a box shown through the general component keeps the component's caption (the
// program's title, " - " and "Bilgi"); every other box of the installer is captioned "Bilgi"
// when it informs and "Soru" when it asks.
#include <QString>

class QWidget;

// An information box over parent (may be null), captioned "Bilgi"; returns once it is closed.
void ShowInformation(QWidget *parent, const QString &text);
// A Yes/No question over parent (may be null), captioned "Soru"; true when the answer is Yes.
bool AskYesNo(QWidget *parent, const QString &text);

// Whether fileName, or the folder it is in, is read-only (by its permissions, or for the
// running user): a write there failed for want of permission rather than of room.
bool WriteRefusedByPermission(const QString &fileName);
// What the user can do about a file that could not be written: permissions when
// WriteRefusedByPermission, otherwise room on the disk.
QString WriteFailureAdvice(const QString &fileName);
// The folder of fileName, as the user reads it.
QString FolderOf(const QString &fileName);

// Opens a web address (or a file) through the shell; when no program takes it (no web browser
// can be started), says so over parent (may be null) with the address to open by hand.
void OpenAddress(QWidget *parent, const QString &address);
