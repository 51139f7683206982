#pragma once
// Files and folders that cannot be written, as a user meets them, for tests of what the program
// says then.
#include <QFileDevice>
#include <QtGlobal>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/resource.h>

// While one lives, the disk refuses every byte written to a file beyond the first allowed ones
// (the process's file-size limit), as a full disk would, for root too: with allowed 0 every
// write fails at once; with more, a larger write is cut short, as on a disk that fills up
// during it. The system's reason is then "File too large" (EFBIG). active tells whether the
// limit could be set.
class NoFileGrowth
{
public:
    explicit NoFileGrowth(qint64 allowed = 0);
    ~NoFileGrowth();
    NoFileGrowth(const NoFileGrowth &) = delete;
    NoFileGrowth &operator=(const NoFileGrowth &) = delete;

    bool active = false;

private:
    rlimit m_saved{};
};

// The rows of a data-driven test of a full disk: the column "allowed" (qint64) holds the bytes
// NoFileGrowth lets through: none ("refused at once"), or part of a larger write ("cut short";
// Qt then gives no reason of its own, and the system's is read all the same).
void fullDiskRows();

// Makes the given files and folders read-only for its lifetime. Root writes them all the same,
// so for root the process's file-size limit goes to 0 as well: every write into a file then
// fails, as the user's would (files can still be created, empty). release() lifts both early.
class WriteBlock
{
public:
    explicit WriteBlock(const QStringList &paths);
    ~WriteBlock();
    WriteBlock(const WriteBlock &) = delete;
    WriteBlock &operator=(const WriteBlock &) = delete;
    void release();

private:
    QList<QPair<QString, QFileDevice::Permissions>> m_saved;
    std::optional<NoFileGrowth> m_noGrowth; // for root only
};
