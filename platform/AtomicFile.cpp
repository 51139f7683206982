#include "AtomicFile.h"

#include <QFile>
#include <QSaveFile>

namespace kv {

namespace {

// Flushes and commits; a write that fails only when it reaches the disk shows at the flush,
// and QSaveFile would otherwise commit the short file over the old one all the same.
bool commit(QSaveFile &file, QString *error)
{
    if (!file.flush() || file.error() != QFileDevice::NoError || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

bool fail(QSaveFile &file, const QString &reason, QString *error)
{
    if (error)
        *error = reason;
    file.cancelWriting();
    return false;
}

} // namespace

bool writeFileAtomic(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size())
        return fail(file, file.errorString(), error);
    return commit(file, error);
}

bool copyFileAtomic(const QString &source, const QString &target, QString *error)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = out.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray block = in.read(1 << 16);
        if (in.error() != QFileDevice::NoError)
            return fail(out, in.errorString(), error);
        if (out.write(block) != block.size())
            return fail(out, out.errorString(), error);
    }
    out.setPermissions(in.permissions());
    return commit(out, error);
}

} // namespace kv
