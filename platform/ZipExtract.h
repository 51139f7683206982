#pragma once
// Extraction of chosen entries from a ZIP package, without the entries' folder names.
#include <QString>
#include <QStringList>

namespace kv::zip {

struct Result {
    bool ok = false;
    QString error;
    QStringList extracted; // full paths of the files written
};

// Extracts every file entry whose base name matches one of the wildcard patterns (compared
// without regard to case, as on Windows) into destDir. Only an entry's base name counts,
// with both "/" and "\" as separators, so nothing can be written outside destDir; symbolic
// link entries are skipped; when two entries share a base name the first one is kept.
Result extractMatching(const QString &zipPath, const QString &destDir, const QStringList &patterns);

// The base name of an entry name, with "/" and "\" both taken as separators.
QString entryBaseName(const QString &entryName);

} // namespace kv::zip
