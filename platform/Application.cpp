/*
 * Keeps program-wide values in one function-local static State, made on first use; the getters
 * fall back to Qt's executable folder and application name while nothing is set. The terminate
 * calls record the exit code before acting, so terminateExitCode still reports it after the
 * message loop has ended.
 */
#include "Application.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace kv::app {

namespace {
struct State {
    QString programDir;
    QString title;
    std::function<void()> terminateHandler;
    bool terminateRequested = false;
    int exitCode = 0;
};
State &state()
{
    static State s;
    return s;
}
} // namespace

QString programDir()
{
    // An empty value means unset, which is why setProgramDir("") restores the fallback.
    if (!state().programDir.isEmpty())
        return state().programDir;
    return QCoreApplication::applicationDirPath();
}

void setProgramDir(const QString &dir)
{
    // Stored absolute and cleaned: "/tmp/a/../b/" becomes "/tmp/b", with no trailing separator.
    state().programDir = dir.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

QString title()
{
    if (!state().title.isEmpty())
        return state().title;
    return QCoreApplication::applicationName();
}

void setTitle(const QString &title) { state().title = title; }

void terminate(int exitCode)
{
    state().terminateRequested = true;
    state().exitCode = exitCode;
    // A handler replaces quitting entirely; the flag and code are still recorded for it to read.
    if (state().terminateHandler)
        state().terminateHandler();
    else if (exitCode == 0)
        QCoreApplication::quit();
    else
        QCoreApplication::exit(exitCode);
}

void terminateNow(int exitCode)
{
    state().terminateRequested = true;
    state().exitCode = exitCode;
    if (state().terminateHandler) {
        state().terminateHandler();
        return;
    }
    // _Exit skips stdio's own flushing and exit handlers, so buffered output is flushed first.
    std::fflush(nullptr); // what was written so far still reaches its file
    std::_Exit(exitCode);
}

void setTerminateHandler(std::function<void()> handler) { state().terminateHandler = std::move(handler); }
bool terminateRequested() { return state().terminateRequested; }
int terminateExitCode() { return state().exitCode; }
// The code goes back to 0 too, so an earlier request's status is not returned after a later run.
void resetTerminateRequest()
{
    state().terminateRequested = false;
    state().exitCode = 0;
}

} // namespace kv::app
