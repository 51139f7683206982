/*
 * kvGuard runs a handler and sorts what it throws. EKvSilentAbort ends it quietly; any other
 * exception is shown in a message box, and every one of these cases returns false.
 */
#include "KvAbort.h"

#include "Application.h"
#include "Dialogs.h"

#include <QString>

void KvThrowAbort() { throw EKvSilentAbort(); }

bool kvGuard(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const EKvSilentAbort &) {
        return false;
    } catch (const std::exception &e) {
        // The box is titled with the application's title and shows what() read as UTF-8, matching
        // how EKvError stores its text.
        kv::dialogs::messageBox(nullptr, QString::fromUtf8(e.what()), kv::app::title(),
                                kv::dialogs::MB_OK | 16 /* error icon */);
        return false;
    } catch (...) {
        kv::dialogs::messageBox(nullptr, QStringLiteral("Unknown error"), kv::app::title(), kv::dialogs::MB_OK | 16);
        return false;
    }
}
