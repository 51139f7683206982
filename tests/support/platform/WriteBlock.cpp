#include "WriteBlock.h"

#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <unistd.h>

WriteBlock::WriteBlock(const QStringList &paths)
{
    for (const QString &path : paths) {
        m_saved.append({path, QFile::permissions(path)});
        QFile::setPermissions(path, QFileInfo(path).isDir() ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                            : QFileDevice::ReadOwner);
    }
    if (geteuid() == 0 && getrlimit(RLIMIT_FSIZE, &m_limit) == 0) {
        std::signal(SIGXFSZ, SIG_IGN); // a refused write fails instead of ending the process
        rlimit none = m_limit;
        none.rlim_cur = 0;
        m_limited = setrlimit(RLIMIT_FSIZE, &none) == 0;
    }
}

WriteBlock::~WriteBlock() { release(); }

void WriteBlock::release()
{
    if (m_limited)
        setrlimit(RLIMIT_FSIZE, &m_limit);
    m_limited = false;
    for (const auto &[path, permissions] : std::as_const(m_saved))
        QFile::setPermissions(path, permissions);
    m_saved.clear();
}
