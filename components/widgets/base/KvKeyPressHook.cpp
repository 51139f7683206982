/*
 * Lets a handler see, change or swallow each character typed into a control. It does this through
 * a named hook object that is both the control's child and its event filter. The filter turns a
 * key press into a character with KvKeyChar and runs the handler guarded. When the handler returns
 * another character, it resends a synthetic key press carrying it and lets that resend through
 * untouched. KvSetKeyPressHandler finds the hook by object name to replace its handler or delete
 * it.
 */
#include "KvKeyPressHook.h"

#include "KvAbort.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

const char *const HookName = "KvKeyPressHook";

class KeyPressHook : public QObject
{
public:
    KeyPressHook(QWidget *control, TKvKeyPressEvent handler)
        : QObject(control), m_handler(std::move(handler))
    {
        setObjectName(QLatin1String(HookName));
        control->installEventFilter(this);
    }

    void setHandler(TKvKeyPressEvent handler) { m_handler = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // m_resending lets the synthetic press through, and presses meant for other watched
        // objects pass untouched.
        if (event->type() != QEvent::KeyPress || m_resending || watched != parent())
            return false;
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        const QChar typed = KvKeyChar(keyEvent);
        // Keys without a character, such as arrows or function keys, reach the control unchanged.
        if (typed.isNull())
            return false;
        QChar key = typed;
        // The press is swallowed when the guarded call fails or the handler sets key to null.
        if (!kvGuard([&] { m_handler(watched, key); }) || key.isNull())
            return true; // swallowed
        if (key == typed)
            return false;
        // Another character: the control receives that one instead.
        QKeyEvent changed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(key));
        m_resending = true;
        QCoreApplication::sendEvent(watched, &changed);
        m_resending = false;
        return true;
    }

private:
    TKvKeyPressEvent m_handler;
    bool m_resending = false;
};

} // namespace

void KvSetKeyPressHandler(QWidget *control, TKvKeyPressEvent handler)
{
    if (!control)
        return;
    auto *hook = dynamic_cast<KeyPressHook *>(
        control->findChild<QObject *>(QLatin1String(HookName), Qt::FindDirectChildrenOnly));
    // An empty handler removes the hook; deleting null does nothing when no hook exists.
    if (!handler) {
        delete hook; // its destruction removes the event filter
        return;
    }
    if (hook)
        hook->setHandler(std::move(handler));
    else
        new KeyPressHook(control, std::move(handler));
}

QChar KvKeyChar(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(u'\r');
    case Qt::Key_Backspace:
        return QChar(u'\b');
    case Qt::Key_Escape:
        return QChar(char16_t(27));
    default:
        break;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        const int k = event->key();
        if (k >= Qt::Key_A && k <= Qt::Key_Z)
            return QChar(char16_t(k - Qt::Key_A + 1));
        return QChar();
    }
    const QString text = event->text();
    // Only a printable first character counts, so text that is only control characters gives null.
    if (!text.isEmpty() && text.at(0).isPrint())
        return text.at(0);
    return QChar();
}
