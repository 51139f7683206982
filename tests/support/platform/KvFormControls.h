#pragma once
// Reaching a form's controls from a test. Forms keep their generated ui private; a test finds
// a control by the object name the form description gives it (the component's name).
#include <QObject>
#include <QString>
#include <QtGlobal>

// The control of form named name, of type T; never null. A form without such a control ends
// the test program with a message that names it: the test is wrong then, not the form.
template <class T>
T *kvControl(const QObject *form, const char *name)
{
    T *control = form ? form->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!control)
        qFatal("%s has no control %s of the expected type", form ? form->metaObject()->className() : "no form",
               name);
    return control;
}
