#pragma once
// A temporary folder that is the program's folder (kv::app::programDir) while the object lives,
// so the settings, grid and dump files a test makes land in a folder of its own.
#include <QString>
#include <QTemporaryDir>

namespace kvtest {

class TestProgramDir
{
public:
    // Points the program's folder at a new temporary folder.
    TestProgramDir();
    // Removes the folder and gives the program back the executable's folder.
    ~TestProgramDir();
    TestProgramDir(const TestProgramDir &) = delete;
    TestProgramDir &operator=(const TestProgramDir &) = delete;

    // False when the temporary folder could not be made.
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

} // namespace kvtest
