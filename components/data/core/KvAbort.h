#pragma once
// The silent abort: the "Exit" message variants and KvAbort end the calling event handler
// without showing anything more. Handlers that may abort are run through kvGuard, which
// swallows the abort and turns any other exception into the system's error message, so no
// exception ever crosses the Qt event loop.
#include "KvErrors.h"

#include <functional>

class QWidget;

// Ends the calling handler silently: always throws EKvSilentAbort.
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
