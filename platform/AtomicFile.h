#pragma once
// Replacing a file in one step: the new contents go to a temporary file beside it, which takes
// the file's place only when every byte reached the disk. Any failure (a folder that cannot be
// written, a full disk seen at the flush, a source that cannot be read) leaves the old file as
// it was and removes the temporary one.
#include <QByteArray>
#include <QString>

namespace kv {

// Writes bytes as the whole of fileName. Returns false on failure, with the reason in error
// (the caller's; may be null).
bool writeFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

// Replaces target with a copy of source, read in blocks, with the source's permissions.
// Returns false on failure, with the reason in error (may be null).
bool copyFileAtomic(const QString &source, const QString &target, QString *error = nullptr);

} // namespace kv
