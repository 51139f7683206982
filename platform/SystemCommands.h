#pragma once
// Stand-ins for two Windows system commands the library runs:
// - "NET STOP <service>" / "NET START <service>": here systemctl stops or starts the service's
//   unit; the Firebird Guardian's Windows name stands for the Debian unit "firebird3.0".
// - "explorer.exe /select,<file>": the desktop's file manager shows the file selected (through
//   its D-Bus interface org.freedesktop.FileManager1).
// Tests replace the runner to record the commands.
#include <QString>
#include <QStringList>
#include <functional>

namespace kv::syscmd {

// Runs "NET" with its Windows parameter text and waits for it (the event loop keeps running).
// Returns whether the command ran and succeeded.
bool net(const QString &parameters);
// Shows a file selected in the file manager, without waiting.
bool showSelected(const QString &fileName);

// The program and argument list a NET parameter text becomes here (systemctl stop -- unit); an empty
// program when the text is no STOP or START request.
struct Command {
    QString program;
    QStringList arguments;
};
Command netCommand(const QString &parameters);

// Receives every command instead of the system: the Windows program name ("NET",
// "explorer.exe") and its parameter text; its answer is the command's success.
using Runner = std::function<bool(const QString &program, const QString &parameters)>;
void setRunner(Runner runner); // empty restores the system

} // namespace kv::syscmd
