/*
 * Splits Windows-style parameter text into argument lists and starts programs directly through
 * QProcess, either detached or waiting while the event loop keeps running. Documents and addresses
 * go to the desktop's handler through open(). For spreadsheets, the association files and MIME
 * caches yield desktop entry ids; entryCommand turns the first installed Spreadsheet entry into a
 * command, and openSpreadsheet falls back to open() when there is none or it fails to start. open,
 * openSpreadsheet and openAndWait each first ask a replaceable function held in a function-local
 * static, so a test that sets one skips the desktop until it is set back to empty.
 */
#include "Shell.h"

#include "IniFile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace kv::shell {

// Example: the text a\\\"b "c d" (three backslashes, then a quote) gives two arguments, a\"b and c
// d.
QStringList splitCommandLine(const QString &commandLine)
{
    QStringList args;
    QString current;
    bool inQuotes = false;
    bool haveArg = false;
    const qsizetype n = commandLine.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = commandLine[i];
        // A run of backslashes is counted whole and halved only when a quote follows it. An odd
        // count also consumes that quote as a literal character; an even count leaves the quote
        // for the next pass, which toggles quoting.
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
            // Outside quotes every quote only toggles quoting, so a bare "" still yields an empty
            // argument: haveArg is set although nothing is added.
            if (inQuotes && i + 1 < n && commandLine[i + 1] == u'"') {
                current += u'"';
                i += 2;
            } else {
                inQuotes = !inQuotes;
                ++i;
            }
            haveArg = true;
        } else if ((c == u' ' || c == u'\t') && !inQuotes) {
            // haveArg is false after a split, so a run of blanks produces no empty arguments.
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
    // The execute bits are added to the current permissions. Returns false when the file is
    // missing or the permissions cannot be set.
    return file.exists() && file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

bool startDetached(const QString &program, const QString &parameters, const QString &workingDir)
{
    // Only an existing regular file is accepted: there is no PATH lookup, so a bare program name
    // fails here.
    if (!QFileInfo(program).isFile())
        return false;
    return QProcess::startDetached(program, splitCommandLine(parameters), workingDir);
}

// Example: a\"b becomes "a\\\"b", which splitCommandLine reads back as a\"b. A trailing backslash,
// as in c:\d\, is doubled to "c:\d\\" so that the closing quote stays a quote.
QString quoteArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    qsizetype slashes = 0;
    for (const QChar c : argument) {
        if (c == u'\\') {
            ++slashes;
        } else if (c == u'"') {
            // The slashes already written plus these slashes+1 make 2n+1 backslashes before the
            // quote.
            quoted += QString(slashes + 1, u'\\');
            slashes = 0;
        } else {
            slashes = 0;
        }
        quoted += c;
    }
    // Backslashes at the end come just before the closing quote, so they are doubled.
    quoted += QString(slashes, u'\\');
    return quoted + u'"';
}

bool executeAndWait(const QString &program, const QString &parameters, int *exitCode)
{
    return runAndWait(program, splitCommandLine(parameters), exitCode);
}

bool runAndWait(const QString &program, const QStringList &arguments, int *exitCode)
{
    if (!QFileInfo(program).isFile())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child's output goes straight to this process's own streams, so no pipe is left to fill
    // up and block the child.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    // A program that has not started within 5 seconds counts as not started.
    if (!process.waitForStarted(5000))
        return false;
    while (process.state() != QProcess::NotRunning) {
        if (process.waitForFinished(10))
            break;
        // Pending events, user input included, are handled while the process runs, so other
        // handlers may run before this function returns.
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
    // At least two characters must come before the colon, so a drive path such as C:\x is not
    // taken for an address, while http: or mailto: are.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(target).hasMatch();
}

bool open(const QString &target)
{
    if (currentOpener())
        return currentOpener()(target);
    if (isUrl(target))
        return QDesktopServices::openUrl(QUrl(target));
    // A local path must exist; otherwise the desktop is never asked.
    if (!QFileInfo::exists(target))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(target));
}

// ---- the spreadsheet program -------------------------------------------------------------------

namespace {

const char *const kSpreadsheetTypes[] = {
    "application/vnd.oasis.opendocument.spreadsheet",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/vnd.ms-excel",
};

// Items are split at ';' and empty items are dropped, so a trailing ';' adds nothing.
QStringList entryList(const QString &value)
{
    return value.split(u';', Qt::SkipEmptyParts);
}

// The association files, most important first: per-desktop and common mimeapps.list in the
// configuration folders, then in the application folders.
QStringList associationFiles()
{
    // Example: XDG_CURRENT_DESKTOP=ubuntu:GNOME gives ubuntu-mimeapps.list, gnome-mimeapps.list
    // and mimeapps.list, tried in that order within each folder, folder by folder.
    QStringList names;
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        names << desktop.toLower() + QStringLiteral("-mimeapps.list");
    names << QStringLiteral("mimeapps.list");
    QStringList files;
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::GenericConfigLocation, QStandardPaths::ApplicationsLocation})
        for (const QString &folder : QStandardPaths::standardLocations(location))
            for (const QString &name : std::as_const(names))
                files << folder + u'/' + name;
    return files;
}

// The desktop entries associated with the spreadsheet types, in the order of preference.
QStringList associatedEntries()
{
    QList<kv::IniFile> lists;
    // Files that are absent are skipped; the order of associationFiles is kept.
    for (const QString &file : associationFiles())
        if (QFileInfo(file).isFile())
            lists.append(kv::IniFile(file, kv::IniFile::Encoding::Utf8));
    QList<kv::IniFile> caches;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString cache = folder + QStringLiteral("/mimeinfo.cache");
        if (QFileInfo(cache).isFile())
            caches.append(kv::IniFile(cache, kv::IniFile::Encoding::Utf8));
    }
    QStringList entries;
    auto collect = [&](const QList<kv::IniFile> &files, const QString &section) {
        // The type is the outer loop: an OpenDocument entry from a less important file comes
        // before an Excel entry from the most important one. A duplicate keeps its first position.
        for (const char *type : kSpreadsheetTypes)
            for (const kv::IniFile &ini : files)
                for (const QString &entry : entryList(ini.readString(section, QLatin1String(type))))
                    if (!entries.contains(entry))
                        entries << entry;
    };
    // All defaults come before all added associations, and these come before the caches' claims.
    collect(lists, QStringLiteral("Default Applications"));
    collect(lists, QStringLiteral("Added Associations"));
    collect(caches, QStringLiteral("MIME Cache"));
    return entries;
}

// The words of a desktop entry's Exec value: blanks separate, double quotes group, and a
// backslash inside quotes takes the next character as it is.
QStringList execWords(const QString &exec)
{
    QStringList words;
    QString word;
    bool inQuotes = false, haveWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        // A backslash escapes only inside quotes; outside quotes it stays as written. Quote
        // characters themselves are never kept.
        if (inQuotes && c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == u'"') {
            inQuotes = !inQuotes;
            haveWord = true;
        } else if (c.isSpace() && !inQuotes) {
            if (haveWord)
                words << word;
            word.clear();
            haveWord = false;
        } else {
            word += c;
            haveWord = true;
        }
    }
    if (haveWord)
        words << word;
    return words;
}

// The command of a desktop entry for a document; empty when the entry is not an installed
// spreadsheet program.
QStringList entryCommand(const QString &entryId, const QString &document)
{
    // The entry id is searched in the application folders; an id that is not found yields no
    // command.
    const QString file = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, entryId);
    if (file.isEmpty())
        return {};
    const kv::IniFile entry(file, kv::IniFile::Encoding::Utf8);
    const QString group = QStringLiteral("Desktop Entry");
    // "Spreadsheet" must be one whole ';'-separated item of Categories. Entries marked Hidden are
    // rejected.
    if (!entryList(entry.readString(group, QStringLiteral("Categories"))).contains(QStringLiteral("Spreadsheet"))
        || entry.readBool(group, QStringLiteral("Hidden"), false))
        return {};
    QStringList words = execWords(entry.readString(group, QStringLiteral("Exec")));
    if (words.isEmpty())
        return {};
    // The first Exec word is resolved through PATH, or taken as it stands when it is a path, and
    // must be executable.
    const QString program = QStandardPaths::findExecutable(words.takeFirst());
    if (program.isEmpty())
        return {};
    QStringList command{program};
    bool documentGiven = false;
    for (const QString &word : std::as_const(words)) {
        QString arg;
        for (qsizetype i = 0; i < word.size(); ++i) {
            // A % at the very end of a word is kept literally.
            if (word.at(i) != u'%' || i + 1 == word.size()) {
                arg += word.at(i);
                continue;
            }
            const QChar code = word.at(++i);
            if (code == u'%') {
                arg += u'%';
            } else if (QStringLiteral("fFuU").contains(code) && !documentGiven) {
                arg += document;
                documentGiven = true;
            } // other codes (icon, name, location, a second file) stand for nothing here
        }
        // A word that consisted only of dropped codes, such as %i, adds no empty argument.
        if (!arg.isEmpty())
            command << arg;
    }
    // An Exec line with no file code still gets the document as its last argument.
    if (!documentGiven)
        command << document;
    return command;
}

bool isLibreOffice(const QString &program)
{
    // The test looks only at the executable's file name, not at its folder.
    const QString name = QFileInfo(program).fileName();
    return name.startsWith(QLatin1String("libreoffice")) || name == QLatin1String("soffice")
           || name == QLatin1String("localc");
}

Opener &currentSpreadsheetOpener()
{
    static Opener opener;
    return opener;
}

} // namespace

QStringList spreadsheetCommand(const QString &document)
{
    // The first entry that yields a command is returned; later entries are not tried, even if that
    // program later fails to start.
    for (const QString &entryId : associatedEntries()) {
        QStringList command = entryCommand(entryId, document);
        if (command.isEmpty())
            continue;
        // The suffix is compared in lower case, so data.CSV counts as csv.
        const QString suffix = QFileInfo(document).suffix().toLower();
        // The filter goes in at position 1, right after the program and before the document and
        // the entry's other arguments.
        if (isLibreOffice(command.constFirst()) && (suffix == u"txt" || suffix == u"csv")) {
            // Its own type detection would open a text in the word processor.
            command.insert(1, QStringLiteral("--infilter=Text - txt - csv (StarCalc)"));
        }
        return command;
    }
    return {};
}

void setSpreadsheetOpener(Opener opener) { currentSpreadsheetOpener() = std::move(opener); }

bool openSpreadsheet(const QString &document)
{
    if (currentSpreadsheetOpener())
        return currentSpreadsheetOpener()(document);
    if (!QFileInfo(document).isFile())
        return false;
    // A whole path: a relative name that begins with "-" would be read as an option.
    QStringList command = spreadsheetCommand(QFileInfo(document).absoluteFilePath());
    if (!command.isEmpty()) {
        const QString program = command.takeFirst();
        // When the program does not start, the document goes to open() with the path as the caller
        // gave it.
        if (QProcess::startDetached(program, command))
            return true;
    }
    return open(document);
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
    // The desktop's opener; its exit code says whether a program took the document. The path
    // goes as one argument, whole, so that a relative name beginning with "-" is no option.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    int exitCode = -1;
    if (opener.isEmpty() || !runAndWait(opener, {QFileInfo(document).absoluteFilePath()}, &exitCode))
        return false;
    return exitCode == 0;
}

} // namespace kv::shell
