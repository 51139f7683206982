#pragma once
// Starting files and web pages, as the shell of the original platform does it here.
// Programs are started directly (never through a shell interpreter); their Windows-style
// parameter text is split into arguments as a Windows program would see them.
#include <QString>
#include <QStringList>
#include <functional>

namespace kv::shell {

// CommandLineToArgvW's rules: blanks separate, double quotes group and are removed,
// 2n backslashes before a quote give n backslashes, 2n+1 give n and a literal quote,
// and "" inside a quoted run is a literal quote.
QStringList splitCommandLine(const QString &commandLine);

// The parameter text that splitCommandLine turns back into exactly this one argument: in double
// quotes, with quotes and the backslashes before them escaped. For a path or a name put into a
// parameter text.
QString quoteArgument(const QString &argument);

// Gives the owner execute permission (downloaded and extracted setups need it here).
bool makeExecutable(const QString &path);

// Starts a program without waiting. Returns whether it started.
bool startDetached(const QString &program, const QString &parameters, const QString &workingDir = QString());

// Starts a program and waits until it ends, keeping the event loop running: it waits
// up to 10 ms at a time for the process and dispatches pending events in between.
// Returns whether it started; the exit code is in exitCode when given.
bool executeAndWait(const QString &program, const QString &parameters, int *exitCode = nullptr);
// The same with the arguments as a list: each reaches the program as it stands.
bool runAndWait(const QString &program, const QStringList &arguments, int *exitCode = nullptr);

// Opens a web address or a document with the desktop's handler. Tests replace the opener
// to record what was opened. Returns whether the opener accepted it.
using Opener = std::function<bool(const QString &target)>;
bool open(const QString &target);
void setOpener(Opener opener); // an empty opener restores the desktop's

// The desktop's spreadsheet program as a command line for a document: the program and its
// arguments from the first installed desktop entry of the category "Spreadsheet" that the
// desktop associates with spreadsheets (OpenDocument, Office Open XML, Excel; its defaults,
// then its added associations, then the applications' own claims), the entry's field codes
// filled in with the document. LibreOffice takes a text or CSV document through its
// spreadsheet text import. Empty when no spreadsheet program is installed; never fails.
QStringList spreadsheetCommand(const QString &document);

// Opens a document (the grid's tab-separated text) in the desktop's spreadsheet program without
// waiting, or, when none is installed or it does not start, with the desktop's handler as
// open() does. Returns whether a program took it. Tests replace the spreadsheet opener to
// record what was opened (an empty opener restores the desktop's).
bool openSpreadsheet(const QString &document);
void setSpreadsheetOpener(Opener opener);

// Opens a document with the program the desktop associates with it and waits, keeping the
// event loop running, until that program ends. Verb names the action ("open", "edit",
// "print"); empty means "open". Returns whether a program was started. Tests replace the
// runner (an empty runner restores the desktop's).
using DocumentRunner = std::function<bool(const QString &document, const QString &verb)>;
bool openAndWait(const QString &document, const QString &verb);
void setDocumentRunner(DocumentRunner runner);

// A target that is an address (http, https, mailto, file ...) rather than a local file.
bool isUrl(const QString &target);

} // namespace kv::shell
