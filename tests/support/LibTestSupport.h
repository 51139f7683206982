#pragma once
// Test stand-ins for the program's windows and shell: message boxes and modal dialogs are
// answered by script, and what the shell would open is recorded.
#include "Dialogs.h"
#include "Shell.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>

class ScriptedDialogs : public kv::dialogs::Handler
{
public:
    struct Box {
        QString text;
        QString caption;
        int style = 0;
    };

    ScriptedDialogs() { kv::dialogs::setHandler(this); }
    ~ScriptedDialogs() override { kv::dialogs::setHandler(nullptr); }

    QList<Box> boxes;
    int answer = kv::dialogs::IDOK;
    QStringList modalClasses; // class names of the dialogs shown, in order
    // Runs "inside" the modal dialog; its return value is the dialog's result.
    std::function<int(QDialog *)> onModal;

    int messageBox(QWidget *, const QString &text, const QString &caption, int style) override
    {
        boxes.append({text, caption, style});
        return answer;
    }
    int execModal(QDialog *dialog) override
    {
        modalClasses << QString::fromLatin1(dialog->metaObject()->className());
        return onModal ? onModal(dialog) : dialog->result();
    }
    QString selectDirectory(QWidget *, const QString &) override { return QString(); }
};

class ShellRecorder
{
public:
    ShellRecorder()
    {
        kv::shell::setOpener([this](const QString &target) {
            opened << target;
            return true;
        });
    }
    ~ShellRecorder() { kv::shell::setOpener({}); }
    QStringList opened;
};
