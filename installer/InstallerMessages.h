#pragma once
// The installer's message boxes and what they share.
//
// Captions: a box shown through the general component keeps the component's caption (the
// program's title, " - " and "Bilgi"); every other box of the installer is captioned "Bilgi"
// when it informs and "Soru" when it asks.
#include <QSet>
#include <QString>

class QWidget;

// An information box over parent (may be null), captioned "Bilgi"; returns once it is closed.
void ShowInformation(QWidget *parent, const QString &text);
// A Yes/No question over parent (may be null), captioned "Soru"; true when the answer is Yes.
bool AskYesNo(QWidget *parent, const QString &text);

// Whether fileName is a file (not a link) that the user made read-only: one the installer
// must leave as it is rather than replace.
bool IsReadOnlyFile(const QString &fileName);
// Whether folder exists and refuses new files for want of permission (read-only for the
// running user, or by its permissions).
bool IsReadOnlyFolder(const QString &folder);
// Whether fileName, or the folder it is in, is read-only (by its permissions, or for the
// running user): a write there failed for want of permission rather than of room.
bool WriteRefusedByPermission(const QString &fileName);
// The system's reason for a failed file operation in Turkish, as the user's Windows would give
// it: the reasons of the common error codes (permission, a full disk or quota, a read-only file
// system, a file too large, ...) as the platform words them in any language, and the library's
// own; any other reason as it stands.
QString TurkishReason(const QString &reason);
// What the user can do about a file that could not be written: permissions when
// WriteRefusedByPermission, otherwise room on the disk.
QString WriteFailureAdvice(const QString &fileName);
// The folder of fileName, as the user reads it.
QString FolderOf(const QString &fileName);

// Opens a web address (or a file) through the shell; when no program takes it (no web browser
// can be started), says so over parent (may be null) with the address to open by hand.
void OpenAddress(QWidget *parent, const QString &address);

// What the user was told during one action (a start, an install-type change, a refresh), so
// that one failure gives one message: the dialogs and steps of the action that run into the
// same failure (the same key) after it was reported say nothing more.
class TFailureNotices
{
public:
    // Shows text as an information box over parent (may be null) unless a message under key
    // was shown since the last Clear; true when it was shown now.
    bool Tell(QWidget *parent, const QString &key, const QString &text);
    bool Told(const QString &key) const { return m_told.contains(key); }
    void Clear() { m_told.clear(); }

private:
    QSet<QString> m_told;
};

// The key of a failure to write into folder for want of permission: every file of the folder
// fails alike, so one message says it for all of them.
QString FolderNotWritableKey(const QString &folder);
// The message for a file of the program's own folder that could not be written: the folder,
// the file, the system's reason and what to do (permission or room, as the file's state says).
QString ProgramFolderNotWritableText(const QString &fileName, const QString &reason);
