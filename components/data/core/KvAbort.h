#pragma once
// The silent abort: the "Exit" message variants and KvAbort end the calling event handler
// without showing anything more. Handlers that may abort are run through kvGuard, which
// swallows the abort and turns any other exception into the system's error message, so no
// exception ever crosses the Qt event loop.
#include <exception>
#include <functional>
#include <stdexcept>

class QWidget;

class KvSilentAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "silent abort"; }
};

// An error that the platform would raise for a file it cannot write or read.
class KvFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void KvThrowAbort();

// Runs fn; a silent abort ends it quietly, any other exception is shown as an error message.
// Returns false when fn did not run to its end.
bool kvGuard(const std::function<void()> &fn);

// Wraps a handler without arguments for connect(): the slot's exceptions stop here.
template <typename F>
auto kvGuarded(F &&fn)
{
    return [fn = std::forward<F>(fn)]() { kvGuard(fn); };
}
