/*
 * Lowers the process's file-size limit while a NoFileGrowth lives, and removes write permission
 * from paths while a WriteBlock lives, restoring both afterwards. WriteBlock saves each path's
 * permissions before changing them and, for root, also holds a NoFileGrowth at 0 bytes. release()
 * undoes both, and the destructor calls it.
 */
#include "WriteBlock.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <unistd.h>

NoFileGrowth::NoFileGrowth(qint64 allowed)
{
    std::signal(SIGXFSZ, SIG_IGN); // a refused write fails instead of ending the process
    if (getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    rlimit none = m_saved;
    // A negative allowed becomes 0. Only the soft limit changes, and the saved limits are restored
    // later.
    none.rlim_cur = rlim_t(std::max<qint64>(allowed, 0));
    active = setrlimit(RLIMIT_FSIZE, &none) == 0;
}

NoFileGrowth::~NoFileGrowth()
{
    // Restores only a limit this object set.
    if (active)
        setrlimit(RLIMIT_FSIZE, &m_saved);
}

void fullDiskRows()
{
    QTest::addColumn<qint64>("allowed");
    QTest::newRow("refused at once") << qint64(0);
    QTest::newRow("cut short") << qint64(4096);
}

WriteBlock::WriteBlock(const QStringList &paths)
{
    for (const QString &path : paths) {
        m_saved.append({path, QFile::permissions(path)});
        // Folders keep owner execute so they can still be entered and listed; files become
        // owner-read only.
        QFile::setPermissions(path, QFileInfo(path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                            : QFileDevice::ReadOwner);
    }
    if (geteuid() == 0)
        m_noGrowth.emplace();
}

WriteBlock::~WriteBlock() { release(); }

void WriteBlock::release()
{
    // m_saved is cleared, so calling release() a second time, as the destructor does, changes
    // nothing.
    m_noGrowth.reset();
    for (const auto &[path, permissions] : std::as_const(m_saved))
        QFile::setPermissions(path, permissions);
    m_saved.clear();
}
