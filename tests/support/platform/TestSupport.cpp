/*
 * Implements the test doubles and file helpers. ScriptedDialogs installs itself as the kv::dialogs
 * handler when built. It answers message boxes, modal dialogs, pickers and input prompts from
 * fields the test fills in beforehand, and records what was asked. ShellRecorder swaps both shell
 * openers for recorders while it lives. The free functions build ZIP files with libzip, write
 * setup scripts and registry entries to the file named by KV_REGISTRY, check a header image's icon
 * place, and read, write and back-date files.
 */
#include "TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <cstdlib>
#include <cstring>
#include <QTest>
#include <sys/stat.h>
#include <zip.h>

ScriptedDialogs::ScriptedDialogs() { kv::dialogs::setHandler(this); }

ScriptedDialogs::~ScriptedDialogs()
{
    // A handler installed after this one stays in place when this one is destroyed.
    if (kv::dialogs::handler() == this)
        kv::dialogs::setHandler(nullptr);
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const Shown &s : shown)
        list << s.text;
    return list;
}

void ScriptedDialogs::onModal(const QString &className, std::function<int(QDialog *)> handler)
{
    // Handlers for one class queue up in order, and each answers a single dialog.
    modal[className].append(std::move(handler));
}

int ScriptedDialogs::messageBox(QWidget *, const QString &text, const QString &caption, int style)
{
    const Shown s{text, caption, style};
    shown.append(s);
    // whileShown runs before the answer is chosen, so it can still queue an answer for this very
    // box.
    if (whileShown)
        whileShown(s);
    if (!answers.isEmpty())
        return answers.takeFirst();
    // Queued answers come first. After them, a box whose low four style bits select plain OK
    // answers IDOK, whatever defaultAnswer says.
    const int buttons = style & 0x0F;
    if (buttons == kv::dialogs::MB_OK)
        return kv::dialogs::IDOK;
    return defaultAnswer;
}

int ScriptedDialogs::execModal(QDialog *dialog)
{
    // The class name comes from the meta-object, so a dialog class without Q_OBJECT reports its
    // nearest such base class.
    const QString name = QString::fromLatin1(dialog->metaObject()->className());
    modalShown << name;
    auto it = modal.find(name);
    // A class whose queue has run dry falls through to anyModal, and then to a real exec that
    // blocks until the dialog closes.
    if (it != modal.end() && !it->isEmpty()) {
        auto handler = it->takeFirst();
        return handler(dialog);
    }
    if (anyModal)
        return anyModal(dialog);
    return dialog->exec();
}

ShellRecorder::ShellRecorder()
{
    kv::shell::setOpener([this](const QString &target) {
        opened << target;
        // started is read on each call, so a test may change it between opens.
        return started;
    });
    kv::shell::setSpreadsheetOpener([this](const QString &document) {
        openedInSpreadsheet << document;
        return true;
    });
}

ShellRecorder::~ShellRecorder()
{
    kv::shell::setOpener({});
    kv::shell::setSpreadsheetOpener({});
}

QString ScriptedDialogs::selectDirectory(QWidget *, const QString &) { return directory; }

QString ScriptedDialogs::openFile(QWidget *, const QString &, const QString &) { return openFileName; }

QString ScriptedDialogs::saveFile(QWidget *, const QString &fileName, const QString &defaultExt)
{
    // Each call appends two entries: the proposed name, then the extension.
    saveFileAsked << fileName << defaultExt;
    return saveFileName;
}

bool ScriptedDialogs::inputQuery(QWidget *, const QString &caption, const QString &prompt, QString &value)
{
    // Records the value as it was before any answer replaces it.
    inputAsked.append({caption, prompt, value});
    // An empty queue and a nullopt entry both cancel, and value stays unchanged.
    const std::optional<QString> answer = inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
    if (!answer)
        return false;
    value = *answer;
    return true;
}

bool makeZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries, const QStringList &symlinks)
{
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    for (const auto &entry : entries) {
        // libzip copies the data when the archive is closed: keep it alive until then.
        void *copy = nullptr;
        // An empty entry passes a null buffer of length 0, with nothing for libzip to free.
        if (!entry.second.isEmpty()) {
            copy = malloc(size_t(entry.second.size()));
            memcpy(copy, entry.second.constData(), size_t(entry.second.size()));
        }
        // The last argument tells libzip to free the malloc'd copy itself, but only when there is
        // one.
        zip_source_t *source = zip_source_buffer(archive, copy, zip_uint64_t(entry.second.size()), copy ? 1 : 0);
        const QByteArray name = entry.first.toUtf8();
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        // zip_file_add did not take the source, so it is freed here. Discarding the archive leaves
        // no file behind.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        // The external attributes carry the Unix mode in their top 16 bits; S_IFLNK makes the
        // entry a link whose target is its content.
        if (symlinks.contains(entry.first))
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(S_IFLNK | 0777) << 16);
    }
    // Entry data is written only now, and a failed close makes the result false.
    return zip_close(archive) == 0;
}

QByteArray setupScript(const QString &regKey, const QString &version, const QString &installDir,
                       const QString &subFolder, const QString &logFile, int exitCode)
{
    QByteArray script = "#!/bin/sh\n";
    // Each argument goes on a line of its own, and the "--" line after them separates one run from
    // the next.
    script += "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + logFile.toUtf8() + "'\n";
    script += "echo '--' >> '" + logFile.toUtf8() + "'\n";
    script += "mkdir -p '" + installDir.toUtf8() + "/" + subFolder.toUtf8() + "'\n";
    // The C++ literal's "\\\\" becomes "\\" in the script, which printf turns into one backslash,
    // so the entry matches registerUninstall's. $KV_REGISTRY is read when the script runs.
    script += "printf '[SOFTWARE\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\%s]\\nDisplayVersion=%s\\n"
              "InstallLocation=%s\\n' '"
              + regKey.toUtf8() + "' '" + version.toUtf8() + "' '" + installDir.toUtf8() + "' >> \"$KV_REGISTRY\"\n";
    script += "exit " + QByteArray::number(exitCode) + "\n";
    return script;
}

void registerUninstall(const QString &regKey, const QString &version, const QString &installLocation)
{
    QFile file(qEnvironmentVariable("KV_REGISTRY"));
    // When the file cannot be opened for appending, nothing is written.
    if (!file.open(QIODevice::Append))
        return;
    file.write(QStringLiteral("[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\%1]\nDisplayVersion=%2\n"
                              "InstallLocation=%3\n")
                   .arg(regKey, version, installLocation)
                   .toUtf8());
}

bool headerIconPlaceEmpty(const QImage &header)
{
    // Compares each pixel of columns 5 to 36, between rows 6 and height - 7, with the row-6 pixel
    // of its column. A header under 13 rows high has no rows to check and counts as empty.
    for (int x = 5; x <= 36; ++x)
        for (int y = 6; y < header.height() - 6; ++y)
            if (header.pixelColor(x, y) != header.pixelColor(x, 6))
                return false;
    return true;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readUtf8Text(const QString &path)
{
    QByteArray data = readFile(path);
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    return QString::fromUtf8(data);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // A short write counts as a failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

bool ageFile(const QString &path, int seconds)
{
    QFile file(path);
    // setFileTime works on an open file. For example, seconds 3600 dates the last change an hour
    // back.
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime);
}
