#pragma once
// Shared test rig: a scripted answerer for message boxes and modal dialogs, ZIP packages,
// a private registry file and setup scripts that register themselves as real setups do.
#include "Dialogs.h"
#include "Shell.h"

#include <QByteArray>
#include <QDialog>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ScriptedDialogs : public kv::dialogs::Handler
{
public:
    struct Shown {
        QString text;
        QString caption;
        int style;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Message boxes answer from this queue first, then with defaultAnswer (IDOK for plain boxes).
    QList<int> answers;
    int defaultAnswer = kv::dialogs::IDYES;
    QList<Shown> shown;
    QStringList texts() const;

    // Modal dialogs: a handler per dialog class (by class name) decides the result; a class
    // without one runs for real (dialog->exec()), which suits windows that close themselves.
    QMap<QString, QList<std::function<int(QDialog *)>>> modal;
    QStringList modalShown;
    void onModal(const QString &className, std::function<int(QDialog *)> handler);
    // Answers every dialog that has no handler of its own class (when set).
    std::function<int(QDialog *)> anyModal;

    QString directory; // the folder picker's answer
    QString openFileName; // the open dialog's answer
    // The save dialog's answer and what it was asked (proposed name, default extension).
    QString saveFileName;
    QStringList saveFileAsked;
    // The input dialog: what it was asked, in order, and its answers from this queue (an empty
    // optional, or an empty queue, cancels).
    struct Asked {
        QString caption;
        QString prompt;
        QString value;
    };
    QList<Asked> inputAsked;
    QList<std::optional<QString>> inputAnswers;
    // Runs between the message and its answer (e.g. to let the event loop move on).
    std::function<void(const Shown &)> whileShown;

    int messageBox(QWidget *parent, const QString &text, const QString &caption, int style) override;
    int execModal(QDialog *dialog) override;
    QString selectDirectory(QWidget *parent, const QString &title) override;
    QString openFile(QWidget *parent, const QString &title, const QString &filter) override;
    QString saveFile(QWidget *parent, const QString &fileName, const QString &defaultExt) override;
    bool inputQuery(QWidget *parent, const QString &caption, const QString &prompt, QString &value) override;
};

// Records what the shell would open, for its lifetime: with the desktop's handler (opened) and
// in the spreadsheet program (openedInSpreadsheet).
class ShellRecorder
{
public:
    ShellRecorder();
    ~ShellRecorder();
    // Whether the desktop's handler starts a program (false: as without a web browser).
    bool started = true;
    QStringList opened;
    QStringList openedInSpreadsheet;
};

// Builds a ZIP file with the given entries (name -> content). Entries named in symlinks are
// stored as Unix symbolic links whose target is their content.
bool makeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries,
             const QStringList &symlinks = QStringList());

// A setup script as the suite's setups behave here: it creates its install folder (with the
// sub-folder that must exist), appends its uninstall entry to the registry file and logs its
// arguments (one per line, then "--") to logFile.
QByteArray setupScript(const QString &regKey, const QString &version, const QString &installDir,
                       const QString &subFolder, const QString &logFile, int exitCode = 0);

// Appends an uninstall entry to the registry file named by KV_REGISTRY.
void registerUninstall(const QString &regKey, const QString &version, const QString &installLocation);

// The icon place of a window header's picture (x 5 to 36, the header's full height but its
// frame) holds no picture: each column there is one colour, that of the header's gradient.
bool headerIconPlaceEmpty(const QImage &header);

// The file's bytes; empty when it cannot be read.
QByteArray readFile(const QString &path);
// The file's text read as UTF-8, without a byte-order mark it begins with; empty when it cannot
// be read.
QString readUtf8Text(const QString &path);
// Writes data as the whole file; false when it could not be written.
bool writeFile(const QString &path, const QByteArray &data);
// Dates the file's last change seconds back, as a file left by an earlier run is; false when
// it cannot be done.
bool ageFile(const QString &path, int seconds);
