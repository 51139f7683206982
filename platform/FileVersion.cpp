/*
 * Hashes the file's whole content with SHA-1, reading straight from the open QFile, and returns
 * "sha1:" with lowercase hex; an open or read failure gives empty text.
 */
#include "FileVersion.h"

#include <QCryptographicHash>
#include <QFile>

namespace kv::fileversion {

QString productVersion(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return QString();
    return QStringLiteral("sha1:") + QString::fromLatin1(hash.result().toHex());
}

} // namespace kv::fileversion
