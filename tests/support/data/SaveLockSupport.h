#pragma once
// Saves of a file that another program is saving at the same moment.
#include <QString>

#include <functional>

namespace kvtest {

// Another program holds the save lock of path (a lock of this process stands in for it) while
// save runs: the save must give up after a short wait, say so with an EKvFileError naming the
// file and "another program", and leave the file's bytes as they were. The lock is let go and
// the library's wait restored before this returns. Failures are QTest failures of the running
// test (check QTest::currentTestFailed() afterwards).
void expectSaveRefusedWhileLocked(const QString &path, const std::function<void()> &save);

} // namespace kvtest
