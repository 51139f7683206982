#include "Shell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace kv::shell {

QStringList splitCommandLine(const QString &commandLine)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool haveArg = false;
    const qsizetype n = commandLine.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = commandLine[i];
        if (c == u'\\') {
            qsizetype slashes = 0;
            while (i < n && commandLine[i] == u'\\') {
                ++slashes;
                ++i;
            }
            if (i < n && commandLine[i] == u'"') {
                current += QString(slashes / 2, u'\\');
                if (slashes % 2) {
                    current += u'"';
                    ++i;
                }
            } else {
                current += QString(slashes, u'\\');
            }
            haveArg = true;
        } else if (c == u'"') {
            if (inQuotes && i + 1 < n && commandLine[i + 1] == u'"') {
                current += u'"';
                i += 2;
            } else {
                inQuotes = !inQuotes;
                ++i;
            }
            haveArg = true;
        } else if ((c == u' ' || c == u'\t') && !inQuotes) {
            if (haveArg) {
                args << current;
                current.clear();
                haveArg = false;
            }
            ++i;
        } else {
            current += c;
            haveArg = true;
            ++i;
        }
    }
    if (haveArg)
        args << current;
    return args;
}

bool makeExecutable(const QString &path)
{
    QFile file(path);
    return file.exists() && file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

bool startDetached(const QString &program, const QString &parameters, const QString &workingDir)
{
    if (!QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, splitCommandLine(parameters), workingDir);
}

bool executeAndWait(const QString &program, const QString &parameters, int *exitCode)
{
    if (!QFileInfo(program).isFile())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(splitCommandLine(parameters));
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(5000))
        return false;
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(10))
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return true;
}

static Opener &currentOpener()
{
    static Opener opener;
    return opener;
}

void setOpener(Opener opener) { currentOpener() = std::move(opener); }

bool isUrl(const QString &target)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

bool open(const QString &target)
{
    if (currentOpener())
        return currentOpener()(target);
    if (isUrl(target))
        return QDesktopServices::openUrl(QUrl(target));
    if (!QFileInfo::exists(target))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

static DocumentRunner &currentRunner()
{
    static DocumentRunner runner;
    return runner;
}

void setDocumentRunner(DocumentRunner runner) { currentRunner() = std::move(runner); }

bool openAndWait(const QString &document, const QString &verb)
{
    if (currentRunner())
        return currentRunner()(document, verb);
    if (!QFileInfo(document).isFile())
        return false;
    // The desktop's opener; its exit code says whether a program took the document.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    int exitCode = -1;
    if (opener.isEmpty() || !executeAndWait(opener, QLatin1Char('"') + document + QLatin1Char('"'), &exitCode))
        return false;
    return exitCode == 0;
}

} // namespace kv::shell
