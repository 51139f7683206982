#pragma once
// The product version of a file, as its version resource gives it on Windows. Linux libraries
// carry no version resource, so here the identity of the file's content stands in for it: two
// copies of one build have the same "version", any other build a different one.
#include <QString>

namespace kv::fileversion {

// "sha1:" and the content's SHA-1 in hexadecimal; empty for a missing or unreadable file.
QString productVersion(const QString &fileName);

} // namespace kv::fileversion
