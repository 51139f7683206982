/*
 * Turns the Windows commands NET STOP/START and explorer /select into a systemctl run and a D-Bus
 * call to the file manager. When a runner is set through setRunner, net and showSelected hand it
 * the Windows program name and parameter text instead and return its answer. net translates
 * through netCommand, needs systemctl on the PATH, and succeeds only when the process ran and
 * exited with 0. showSelected starts dbus-send detached and does not wait.
 */
#include "SystemCommands.h"

#include "Shell.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kv::syscmd {

namespace {
// An empty function means the real commands run.
Runner g_runner;

QString unitOfService(const QString &service)
{
    // Matched without regard to case; any other name is used unchanged as the unit name.
    if (service.compare(QLatin1String("FirebirdGuardianDefaultInstance"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("firebird3.0");
    return service;
}
} // namespace

void setRunner(Runner runner) { g_runner = std::move(runner); }

Command netCommand(const QString &parameters)
{
    const QStringList words = kv::shell::splitCommandLine(parameters);
    // Anything other than exactly two words yields the empty Command. For example, "stop
    // MSSQLSERVER" becomes systemctl stop -- MSSQLSERVER.
    if (words.size() != 2)
        return {};
    // Upper-cased so that any case of the verb matches; systemctl gets it in lower case.
    const QString verb = words[0].toUpper();
    if (verb != QLatin1String("STOP") && verb != QLatin1String("START"))
        return {};
    // "--": a service named like an option ("-H host") is still the unit.
    return {QStringLiteral("systemctl"), {verb.toLower(), QStringLiteral("--"), unitOfService(words[1])}};
}

bool net(const QString &parameters)
{
    if (g_runner)
        return g_runner(QStringLiteral("NET"), parameters);
    const Command command = netCommand(parameters);
    const QString program = QStandardPaths::findExecutable(command.program);
    // An empty program means netCommand refused the text.
    if (command.program.isEmpty() || program.isEmpty())
        return false;
    // Starts at -1 so that an exit code that is never reported counts as failure.
    int exitCode = -1;
    return kv::shell::runAndWait(program, command.arguments, &exitCode) && exitCode == 0;
}

bool showSelected(const QString &fileName)
{
    if (g_runner)
        return g_runner(QStringLiteral("explorer.exe"), QStringLiteral("/select,\"%1\"").arg(fileName));
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (dbusSend.isEmpty())
        return false;
    // Returns only whether dbus-send started; the outcome of the D-Bus call is not awaited. The
    // trailing empty string is ShowItems' startup-id argument.
    return QProcess::startDetached(
        dbusSend, {QStringLiteral("--session"), QStringLiteral("--dest=org.freedesktop.FileManager1"),
                   QStringLiteral("--type=method_call"), QStringLiteral("/org/freedesktop/FileManager1"),
                   QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                   // dbus-send splits an array's items at commas: a comma of the name is encoded
                   QStringLiteral("array:string:")
                       + QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath())
                             .toString(QUrl::FullyEncoded)
                             .replace(u',', QLatin1String("%2C")),
                   QStringLiteral("string:")});
}

} // namespace kv::syscmd
