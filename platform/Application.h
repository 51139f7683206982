#pragma once
// Program-wide facts and requests that stand in for the platform's application object.
#include <QString>
#include <functional>

namespace kv::app {

// The folder of the running executable, without a trailing separator. Tests may point it
// at a temporary folder.
QString programDir();
void setProgramDir(const QString &dir); // empty restores the executable's folder

// The application title (the platform's Application.Title): the executable's name unless set.
QString title();
void setTitle(const QString &title);

// Asks the application to end once control returns to its main loop (Application.Terminate).
// exitCode becomes the process's exit status: 0 for an ordinary end, another value when the
// program ends because of a failure. Tests replace the handler to see the request without
// leaving the test.
void terminate(int exitCode = 0);
void setTerminateHandler(std::function<void()> handler); // empty restores quitting
// Ends the process at once with exitCode, as a forced end from outside does: no event loop,
// destructor or exit handler runs after it, and the call does not return. With a terminate
// handler set (tests), the handler sees the request instead and the call returns.
void terminateNow(int exitCode);
bool terminateRequested();
// The exit status of the last request (0 when none, or after resetTerminateRequest).
int terminateExitCode();
void resetTerminateRequest();

} // namespace kv::app
