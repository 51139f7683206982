// The shell: command lines split as the system splits them, a program waited for while the
// event loop runs on, and the spreadsheet program found on a desktop of the test's own.
#include "Shell.h"
#include "TestSupport.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestShell : public QObject
{
    Q_OBJECT
private slots:
    void splitCommandLine_data();
    void splitCommandLine();
    void executeAndWaitKeepsEventLoopRunning();
    void namesReachProgramsWhole_data();
    void namesReachProgramsWhole();
    void spreadsheetCommand_data();
    void spreadsheetCommand();
    void openSpreadsheetStartsItOrFallsBack();
};

// Each row is one splitting rule. Quotes group blanks into one argument. A backslash before a
// quote gives a literal quote. Doubled backslashes before a quote halve. Backslashes elsewhere
// stay as they are. An empty pair of quotes gives an empty argument.
void TestShell::splitCommandLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("setup switches") << QStringLiteral("/NOCANCEL /SILENT /TASKS=\"!fbserver\"")
                                    << QStringList{"/NOCANCEL", "/SILENT", "/TASKS=!fbserver"};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("quoted blank") << QStringLiteral("\"a b\"  c") << QStringList{"a b", "c"};
    QTest::newRow("escaped quote") << QStringLiteral("a\\\"b") << QStringList{"a\"b"};
    QTest::newRow("backslashes before quote") << QStringLiteral("\"c:\\\\\" x") << QStringList{"c:\\", "x"};
    QTest::newRow("plain backslashes") << QStringLiteral("c:\\a\\b") << QStringList{"c:\\a\\b"};
    QTest::newRow("empty quotes") << QStringLiteral("\"\" a") << QStringList{"", "a"};
    // Inside quotes, two quotes in a row give one literal quote and do not end the group: "a""b"
    // becomes a"b.
    QTest::newRow("doubled quote inside") << QStringLiteral("\"a\"\"b\"") << QStringList{"a\"b"};
}

void TestShell::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    QCOMPARE(kv::shell::splitCommandLine(line), args);
}

// The script sleeps 0.3 s while a 50 ms single-shot timer is pending. timerRan is true afterwards
// only if executeAndWait handles events while it waits. The script writes each argument it got on
// its own line, so the log shows how the parameter text was split.
void TestShell::executeAndWaitKeepsEventLoopRunning()
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("setup.exe"));
    const QString log = dir.filePath(QStringLiteral("args.txt"));
    writeFile(script, "#!/bin/sh\nsleep 0.3\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n");
    QVERIFY(kv::shell::makeExecutable(script));
    bool timerRan = false;
    QTimer::singleShot(50, [&] { timerRan = true; });
    int exitCode = -1;
    QVERIFY(kv::shell::executeAndWait(script, QStringLiteral("/NOCANCEL /SILENT /TASKS=\"!fbserver\""), &exitCode));
    QVERIFY(timerRan);
    QCOMPARE(exitCode, 0);
    QCOMPARE(readFile(log), QByteArray("/NOCANCEL\n/SILENT\n/TASKS=!fbserver\n"));
    // A program that does not exist makes executeAndWait return false. The exit code pointer may
    // be left out.
    QVERIFY(!kv::shell::executeAndWait(dir.filePath(QStringLiteral("missing.exe")), QString()));
}

namespace {

// A desktop of its own below a temporary folder: the XDG folders point into it for the
// lifetime of the object (and back afterwards), with programs in bin/.
class FakeDesktop
{
public:
    // Before any variable is overwritten, its value and whether it was set at all are saved. The
    // destructor can then tell an empty value from an unset one.
    FakeDesktop()
    {
        for (const char *name : kNames) {
            m_saved << qgetenv(name);
            m_wasSet << qEnvironmentVariableIsSet(name);
        }
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("etc")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("share")).toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", "KV");
        // data/applications takes the entries written by entry(), and bin takes the scripts
        // written by program(). The other folders are there so that files the tests write below
        // them have a parent.
        for (const char *folder : {"config", "etc", "data/applications", "share/applications", "bin"})
            QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
    }
    ~FakeDesktop()
    {
        // The saved lists are indexed in kNames order. A variable that was unset before is unset
        // again rather than left empty.
        for (int i = 0; i < int(std::size(kNames)); ++i) {
            if (m_wasSet.at(i))
                qputenv(kNames[i], m_saved.at(i));
            else
                qunsetenv(kNames[i]);
        }
    }
    // A copy would restore the environment a second time when it is destroyed.
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // QVERIFY fails the test and returns from write only, so the caller goes on after a failed
    // write.
    void write(const QString &relative, const QByteArray &text) const { QVERIFY(writeFile(path(relative), text)); }
    // A program in bin/ that writes its arguments, one a line, to log.
    QString program(const QString &name, const QString &log = QStringLiteral("/dev/null")) const
    {
        const QString file = path(QStringLiteral("bin/") + name);
        write(QStringLiteral("bin/") + name,
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n");
        // The script needs its execute bit before a lookup or a start can run it.
        kv::shell::makeExecutable(file);
        return file;
    }
    // The id is both the file name under data/applications and the entry's Name.
    void entry(const QString &id, const QString &categories, const QString &exec) const
    {
        write(QStringLiteral("data/applications/") + id,
              ("[Desktop Entry]\nType=Application\nName=" + id + "\nCategories=" + categories + "\nExec=" + exec + "\n")
                  .toUtf8());
    }

private:
    static constexpr const char *kNames[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                             "XDG_CURRENT_DESKTOP"};
    // Removed, with everything written below it, when the FakeDesktop is destroyed, after the
    // destructor has restored the variables.
    QTemporaryDir m_dir;
    QList<QByteArray> m_saved;
    QList<bool> m_wasSet;
};

} // namespace

// Each name would be split or taken as an option if it were joined into a command line without
// quoting.
void TestShell::namesReachProgramsWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quotes") << QStringLiteral("Teklif \"Son\".txt");
    QTest::newRow("quotes around options") << QStringLiteral("a\" \"--manual\" \"b.txt");
    QTest::newRow("trailing backslash") << QStringLiteral("yedek\\");
    QTest::newRow("backslash before a quote") << QStringLiteral("a\\\"b.txt");
    QTest::newRow("leading dash") << QStringLiteral("-n 5.txt");
    QTest::newRow("leading double dash") << QStringLiteral("--help");
    QTest::newRow("blanks and non-ASCII") << QStringLiteral("  Şube İçin  .txt");
}

// A name given to another program arrives as exactly one argument, as it stands: quoted into a
// parameter text, or as the document the desktop's opener is handed (a relative name by its
// whole path, so that a leading "-" is no option).
void TestShell::namesReachProgramsWhole()
{
    QFETCH(QString, name);
    // quoteArgument and splitCommandLine must undo each other, both for the name alone and for the
    // name between other arguments.
    QCOMPARE(kv::shell::splitCommandLine(kv::shell::quoteArgument(name)), QStringList{name});
    QCOMPARE(kv::shell::splitCommandLine(QStringLiteral("/x ") + kv::shell::quoteArgument(name) + QStringLiteral(" y")),
             (QStringList{QStringLiteral("/x"), name, QStringLiteral("y")}));

    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    const QString log = dir.filePath(QStringLiteral("opened.txt"));
    const QString opener = bin + QStringLiteral("/xdg-open");
    // The fake opener prints its argument count and then each argument. "1" followed by the full
    // path proves the name arrived as exactly one argument.
    QVERIFY(writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + log.toUtf8() + "'\n"));
    QVERIFY(kv::shell::makeExecutable(opener));
    const QByteArray path = qgetenv("PATH");
    // Put first in PATH so this opener is found before any one the system has.
    qputenv("PATH", bin.toLocal8Bit() + ':' + path);
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // Restores the working folder and PATH even when a failing check returns early.
    const auto restore = qScopeGuard([&] {
        QDir::setCurrent(cwd);
        qputenv("PATH", path);
    });
    QVERIFY(writeFile(dir.filePath(name), "x"));
    // The opener receives dir.filePath(name), a path that starts with "/", so "--help" or "-n
    // 5.txt" cannot be read as an option.
    QVERIFY(kv::shell::openAndWait(name, QString())); // relative to the working folder
    QCOMPARE(QString::fromUtf8(readFile(log)), QStringLiteral("1\n") + dir.filePath(name) + u'\n');
    QVERIFY(kv::shell::openAndWait(dir.filePath(name), QStringLiteral("open")));
    QCOMPARE(QString::fromUtf8(readFile(log)), QStringLiteral("1\n") + dir.filePath(name) + u'\n');
}

void TestShell::spreadsheetCommand_data()
{
    QTest::addColumn<QString>("associations"); // a file below the fake desktop, then its text
    QTest::addColumn<QString>("calcExec"); // Exec of the spreadsheet entry; BIN stands for its bin/
    QTest::addColumn<QStringList>("command"); // DOC stands for the document
    const QString defaults = QStringLiteral("config/mimeapps.list|[Default Applications]\n"
                                            "application/vnd.oasis.opendocument.spreadsheet=edit.desktop;calc.desktop;\n");
    // The default list names edit.desktop first, but that entry's categories have no Spreadsheet,
    // so calc is the command expected.
    QTest::newRow("default, a text editor passed over")
        << defaults << "BIN/calc --new-window %U" << QStringList{"BIN/calc", "--new-window", "DOC"};
    // XDG_CURRENT_DESKTOP is "KV", so kv-mimeapps.list is the desktop's own list.
    QTest::newRow("desktop's own list") << QStringLiteral("config/kv-mimeapps.list|[Default Applications]\n"
                                                          "application/vnd.ms-excel=calc.desktop\n")
                                        << "BIN/calc %f" << QStringList{"BIN/calc", "DOC"};
    QTest::newRow("added association") << QStringLiteral("share/applications/mimeapps.list|[Added Associations]\n"
                                                         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet=calc.desktop;\n")
                                       << "BIN/calc %F" << QStringList{"BIN/calc", "DOC"};
    QTest::newRow("claimed in the cache") << QStringLiteral("share/applications/mimeinfo.cache|[MIME Cache]\n"
                                                            "application/vnd.ms-excel=edit.desktop;calc.desktop;\n")
                                          << "BIN/calc" << QStringList{"BIN/calc", "DOC"};
    // Field codes as the desktop entry rules give them: %% becomes %, %i drops out because the
    // entry has no Icon, and %u becomes the document. A quote escaped inside quotes gives A "B".
    QTest::newRow("quotes and field codes") << defaults << "\"BIN/calc\" --title \"A \\\"B\\\"\" 100%% %i %u"
                                            << QStringList{"BIN/calc", "--title", "A \"B\"", "100%", "DOC"};
    // For this program, an --infilter option is put in ahead of its own options, so the text
    // document is imported with that filter.
    QTest::newRow("LibreOffice imports the text")
        << defaults << "BIN/libreoffice --calc %U"
        << QStringList{"BIN/libreoffice", "--infilter=Text - txt - csv (StarCalc)", "--calc", "DOC"};
    // An Exec whose program does not exist gives an empty command, as does a file that associates
    // no spreadsheet type.
    QTest::newRow("program not installed") << defaults << "/no/such/calc %U" << QStringList{};
    QTest::newRow("no association") << QStringLiteral("config/other.list|") << "BIN/calc %U" << QStringList{};
}

void TestShell::spreadsheetCommand()
{
    QFETCH(QString, associations);
    QFETCH(QString, calcExec);
    QFETCH(QStringList, command);
    FakeDesktop desktop;
    desktop.program(QStringLiteral("calc"));
    desktop.program(QStringLiteral("libreoffice"));
    desktop.program(QStringLiteral("edit"));
    const QString bin = desktop.path(QStringLiteral("bin"));
    desktop.entry(QStringLiteral("edit.desktop"), QStringLiteral("Utility;TextEditor;"), bin + QStringLiteral("/edit %F"));
    desktop.entry(QStringLiteral("calc.desktop"), QStringLiteral("Office;Spreadsheet;"), QString(calcExec).replace(QStringLiteral("BIN"), bin));
    // Split at the first '|': the path below the desktop, then the file's text, which may be
    // empty.
    desktop.write(associations.section(u'|', 0, 0), associations.section(u'|', 1).toUtf8());
    const QString document = desktop.path(QStringLiteral("Temp1.txt"));
    // BIN and DOC in the expected words are replaced with the real folder and document.
    for (QString &word : command)
        word.replace(QStringLiteral("BIN"), bin).replace(QStringLiteral("DOC"), document);
    QCOMPARE(kv::shell::spreadsheetCommand(document), command);
}

void TestShell::openSpreadsheetStartsItOrFallsBack()
{
    ShellRecorder recorder; // the desktop's own handler, recorded
    kv::shell::setSpreadsheetOpener({}); // the spreadsheet program looked up for real
    FakeDesktop desktop;
    const QString document = desktop.path(QStringLiteral("Temp1.txt"));
    desktop.write(QStringLiteral("Temp1.txt"), "A\tB\r\n");

    // No spreadsheet program: the desktop's handler takes the document.
    QVERIFY(kv::shell::openSpreadsheet(document));
    QCOMPARE(recorder.opened, QStringList{document});
    // A document that does not exist makes openSpreadsheet return false.
    QVERIFY(!kv::shell::openSpreadsheet(desktop.path(QStringLiteral("missing.txt"))));

    // One installed: it is started with the document.
    const QString log = desktop.path(QStringLiteral("args.txt"));
    desktop.program(QStringLiteral("calc"), log);
    // Until this entry and the default below exist, no spreadsheet program is found, so the first
    // document went to the desktop's handler.
    desktop.entry(QStringLiteral("calc.desktop"), QStringLiteral("Office;Spreadsheet;"),
                  desktop.path(QStringLiteral("bin/calc")) + QStringLiteral(" %f"));
    desktop.write(QStringLiteral("config/mimeapps.list"),
                  "[Default Applications]\napplication/vnd.oasis.opendocument.spreadsheet=calc.desktop\n");
    QVERIFY(kv::shell::openSpreadsheet(document));
    // QTRY_COMPARE retries for a while, as the started program may write its log only after
    // openSpreadsheet has returned.
    QTRY_COMPARE(readFile(log), document.toUtf8() + '\n');
    // Still only the first document: once a spreadsheet program is found, the handler is not used
    // again.
    QCOMPARE(recorder.opened, QStringList{document});
    QVERIFY(recorder.openedInSpreadsheet.isEmpty());
}

QTEST_MAIN(TestShell)
#include "tst_Shell.moc"
