#pragma once
// The one rule for the settings files the library rewrites (form settings, saved criteria,
// custom filter pages, the sort file, grid layouts and tab orders, memory data sets, skins):
// - an existing file that could not be read is never overwritten, since what it holds is
//   unknown, not empty;
// - a file is replaced in one step (temporary file + rename), so a failed write leaves the
//   old file as it was;
// - a failure is raised as EKvFileError whose message names the file;
// - a file kept in the system code page is written as UTF-8 with its byte-order mark when
//   the code page cannot hold its text, so no character turns into "?" (every reader of the
//   library's 8-bit files recognises the mark);
// - a saver that reads the file, changes it and writes it back holds a SaveLock from before
//   the read until after the write, so that two programs saving one file lose nothing of
//   each other's.
#include "FileLock.h"
#include "IniFile.h"
#include "TextFile.h"

#include <QByteArray>
#include <QString>

#include <chrono>

namespace kv::settings {

// The advisory lock beside a settings file (kv::FileLock), held for the object's life. Taking
// it waits while another program holds it, at most saveLockWait(); still held then, it raises
// EKvFileError naming the file, and nothing is changed; so it does, at once and naming what
// stands there, when something that is no lock file (a folder) holds the lock file's name.
// When no lock file can be made beside
// the file at all (its folder is missing or cannot be written), or the name is empty, nothing
// is held: the save goes on and its own write reports why it fails. A SaveLock of a file must not be taken
// while this thread holds one of the same file: the second waits for the first and fails.
class SaveLock
{
public:
    explicit SaveLock(const QString &fileName);
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

private:
    FileLock m_lock;
};

// How long a SaveLock waits for a lock another program holds: 3 seconds. Tests shorten it.
std::chrono::milliseconds saveLockWait();
void setSaveLockWait(std::chrono::milliseconds wait);

// Writes ini as a whole. Raises EKvFileError when the file could not be read when ini was
// made (IniFile::readFailed) or cannot be written; the file stays as it was then.
void saveIni(const IniFile &ini);

// Replaces fileName with text in the encoding (Ansi: the system code page, or UTF-8 with its
// mark when the code page cannot hold the text; Utf8: UTF-8 with its mark). Raises EKvFileError
// when an existing file cannot be read or the new one cannot be written; the file stays then.
void saveText(const QString &fileName, const QString &text, TextEncoding encoding);

// Replaces fileName with bytes, for formats that are no text. Raises EKvFileError as saveText.
void saveBytes(const QString &fileName, const QByteArray &bytes);

// Whether fileName is missing or can be read: the condition for rewriting it.
bool mayRewrite(const QString &fileName);

} // namespace kv::settings
