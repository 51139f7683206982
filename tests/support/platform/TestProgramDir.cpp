/*
 * Points the program's folder at a temporary folder for the object's lifetime.
 */
#include "TestProgramDir.h"

#include "Application.h"

namespace kvtest {

TestProgramDir::TestProgramDir() { kv::app::setProgramDir(m_dir.path()); }

TestProgramDir::~TestProgramDir() { kv::app::setProgramDir(QString()); }

} // namespace kvtest
