// The platform layer: ini files, the registry stand-in, atomic files, message boxes, command
// lines, ZIP extraction and the HTTP client against a real server on 127.0.0.1.
#include "AtomicFile.h"
#include "CodePage.h"
#include "Dialogs.h"
#include "FileLock.h"
#include "HttpClient.h"
#include "IniFile.h"
#include "Registry.h"
#include "Shell.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "WriteBlock.h"
#include "ZipExtract.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>

// Qt Test fixture: QTEST_MAIN runs each private slot in the order declared. A slot ending in _data
// fills a table of rows, and the slot of the same name then runs once per row, reading its columns
// with QFETCH.
class TestPlatform : public QObject
{
    Q_OBJECT
private slots:
    // Section and key names match without regard to case, yet the file keeps the spelling it
    // already had.
    void iniKeepsOtherSectionsAndIgnoresCase();
    void iniKeepsTheLinesBeforeTheFirstSection_data();
    void iniKeepsTheLinesBeforeTheFirstSection();
    // The _data slots here build their rows with QTest::newRow; the row name is what a failure
    // report shows.
    void utf8LosesOneMarkOnly_data();
    void utf8LosesOneMarkOnly();
    // FileLock tests rely on the lock file being the settings path with ".lock" appended.
    void fileLockWaitsForItsHolder();
    void fileLockOfAGoneProcessIsTakenOver();
    void fileLockWithoutAFolder();
    void iniEncodings_data();
    void iniEncodings();
    void textFileReadsBackAsWritten_data();
    void textFileReadsBackAsWritten();
    void iniQuotedValues_data();
    void iniQuotedValues();
    void iniFailedWriteKeepsOldFile();
    void iniWriteFailingAtTheDiskKeepsOldFile();
    void iniUnreadableFileIsNeverOverwritten();
    void registryLaterSectionWins();
    void registryFileIsUtf8_data();
    void registryFileIsUtf8();
    void registrySnapshotSeesChangedFiles();
    // Shares its rows with zipOnAFullDiskSaysSo through fullDiskRows, so both refuse data at the
    // same two points.
    void atomicWritesFailingAtTheDiskKeepOldFile_data();
    void atomicWritesFailingAtTheDiskKeepOldFile();
    void pendingFileReplacesOnlyWhenComplete();
    void messageBoxFitsItsCaption();
    void splitCommandLine_data();
    void splitCommandLine();
    void executeAndWaitKeepsEventLoopRunning();
    void spreadsheetCommand_data();
    void spreadsheetCommand();
    void openSpreadsheetStartsItOrFallsBack();
    void zipExtractsBaseNamesOnly();
    void zipRefusesBrokenArchive();
    void zipBoundsEntrySizes_data();
    void zipBoundsEntrySizes();
    void zipOnAFullDiskSaysSo_data();
    void zipOnAFullDiskSaysSo();
    void http_data();
    void http();
    void httpAbortWhileStalled();
    void httpRefusesOtherSchemes();
};

// The section [KvStored] and key installtype are stored in one case and looked up and written in
// another. The test expects the existing spelling to stay and a new section to be appended after
// it.
void TestPlatform::iniKeepsOtherSectionsAndIgnoresCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    // CRLF line ends and a comment line, which must survive the rewrite untouched.
    writeFile(path, "[Other]\r\nKeep=1\r\n; a comment\r\n[KvStored]\r\ninstalltype=2\r\n");
    kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    // Upper-case names still find the lower- and mixed-case entry.
    QCOMPARE(ini.readString(QStringLiteral("KVSTORED"), QStringLiteral("INSTALLTYPE")), QStringLiteral("2"));
    // Writing with yet another spelling updates the existing key instead of adding a second one.
    ini.writeString(QStringLiteral("kvstored"), QStringLiteral("InstallType"), QStringLiteral("3"));
    // The value holds an '=' of its own, so it reads back whole only if the line is split at its
    // first '='.
    ini.writeString(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v=w"));
    // Nothing reaches the disk before updateFile.
    QVERIFY(ini.updateFile());
    const QByteArray bytes = readFile(path);
    // A UTF-8 mark is put in front, and the section nobody changed comes first with its comment,
    // byte for byte.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF[Other]\r\nKeep=1\r\n; a comment\r\n"));
    // The header and the key keep the file's spelling, not the spelling passed to writeString.
    QVERIFY(bytes.contains("[KvStored]\r\ninstalltype=3\r\n"));
    kv::IniFile again(path, kv::IniFile::Encoding::Utf8);
    QCOMPARE(again.readString(QStringLiteral("new"), QStringLiteral("k")), QStringLiteral("v=w"));
    // Sections are listed in file order with their stored spelling; the new one comes last.
    QCOMPARE(again.sections(), (QStringList{QStringLiteral("Other"), QStringLiteral("KvStored"), QStringLiteral("New")}));
}

// Declared ahead of its definition because the _data slots above it build UTF-16 rows with it.
static QByteArray utf16(const QString &text, bool bigEndian);

// Lets the Encoding enum travel through QVariant, which QTest::addColumn and QFETCH need for a
// custom type.
Q_DECLARE_METATYPE(kv::IniFile::Encoding)

// Comments and other lines at the top of a file, before its first section, are written back
// where they stood: byte for byte while the file keeps its encoding, as text when the file is
// written anew in another one. No value is read from them.
void TestPlatform::iniKeepsTheLinesBeforeTheFirstSection_data()
{
    using E = kv::IniFile::Encoding;
    // Bytes on disk before the file is opened.
    QTest::addColumn<QByteArray>("before");
    // The encoding handed to the IniFile constructor.
    QTest::addColumn<E>("wanted");
    // Written under [Mine] K; a null string means nothing is written.
    QTest::addColumn<QString>("value");
    // What leadingLines() must return, both right after opening and after the file is read again.
    QTest::addColumn<QStringList>("leading");
    // Exact bytes expected on disk after updateFile.
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom("\xEF\xBB\xBF");
    // Same encoding: the top lines come back as they were, and the new section follows with a
    // trailing blank line.
    QTest::newRow("comment and blank line")
        << QByteArray("; settings of the installer\r\n\r\n[KvStored]\r\nKPIP=1\r\n") << E::Utf8 << QStringLiteral("2")
        << QStringList{"; settings of the installer", ""}
        << bom + "; settings of the installer\r\n\r\n[KvStored]\r\nKPIP=1\r\n[Mine]\r\nK=2\r\n\r\n";
    // The old part keeps its bare LF line ends, while the appended section uses CRLF.
    QTest::newRow("1254 lines kept byte for byte")
        << QByteArray("; G\xFCncel\nA=not a value\n[S]\nB=1\n") << E::Ansi << QStringLiteral("x")
        << QStringList{"; Güncel", "A=not a value"} << QByteArray("; G\xFCncel\nA=not a value\n[S]\nB=1\n[Mine]\r\nK=x\r\n\r\n");
    // The new value cannot be held in the code page, so the whole file becomes UTF-8 with its
    // mark, the old 8-bit byte is re-encoded, and a blank line now separates the old section from
    // the new one.
    QTest::newRow("text beyond the code page: the lines as UTF-8 text")
        << QByteArray("; G\xFCncel\r\n[S]\r\nB=1\r\n") << E::Ansi << QStringLiteral("Ж") << QStringList{"; Güncel"}
        << bom + "; G\xC3\xBC" "ncel\r\n[S]\r\nB=1\r\n\r\n[Mine]\r\nK=\xD0\x96\r\n\r\n";
    // A UTF-16 file keeps UTF-16, whichever encoding was asked for.
    QTest::newRow("UTF-16")
        << utf16(QStringLiteral("; İş\r\n[S]\r\nB=1\r\n"), false) << E::Ansi << QStringLiteral("x")
        << QStringList{"; İş"} << utf16(QStringLiteral("; İş\r\n[S]\r\nB=1\r\n\r\n[Mine]\r\nK=x\r\n\r\n"), false);
    // A file with only a leading line and no line end: the line gets its CRLF before the new
    // section starts.
    QTest::newRow("no section at all, no line end")
        << QByteArray("; only a comment") << E::Utf8 << QStringLiteral("x") << QStringList{"; only a comment"}
        << bom + "; only a comment\r\n[Mine]\r\nK=x\r\n\r\n";
    // Even with nothing written, updateFile writes the file, and the last line, which had no end,
    // gets a CRLF.
    QTest::newRow("nothing written") << bom + "; top\r\n[S]\r\nB=1" << E::Utf8 << QString() << QStringList{"; top"}
                                     << bom + "; top\r\n[S]\r\nB=1\r\n";
}

// Opens each row's file, checks the leading lines, optionally writes a value, saves, and checks
// the bytes. It then reads the file again, and finally checks that clear() empties the lines too.
void TestPlatform::iniKeepsTheLinesBeforeTheFirstSection()
{
    using E = kv::IniFile::Encoding;
    QFETCH(QByteArray, before);
    QFETCH(E, wanted);
    QFETCH(QString, value);
    QFETCH(QStringList, leading);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    QVERIFY(writeFile(path, before));
    kv::IniFile ini(path, wanted);
    QCOMPARE(ini.leadingLines(), leading);
    // "A=not a value" sits before any section, so it is not readable as a value, not even under an
    // empty section name.
    QVERIFY(!ini.valueExists(QString(), QStringLiteral("A")));
    if (!value.isNull())
        ini.writeString(QStringLiteral("Mine"), QStringLiteral("K"), value);
    QVERIFY(ini.updateFile());
    QCOMPARE(readFile(path), after);
    // Read again from disk, the leading lines decode to the same text.
    const kv::IniFile again(path, wanted);
    QCOMPARE(again.leadingLines(), leading);
    // toText joins the leading lines with CRLF even when the file itself used bare LF, as in the
    // 1254 row.
    QVERIFY(ini.toText().startsWith(leading.join(QLatin1String("\r\n")) + QLatin1String("\r\n")));
    // clear() drops the leading lines along with the sections, leaving no text at all.
    ini.clear();
    QVERIFY(ini.leadingLines().isEmpty());
    QVERIFY(ini.toText().isEmpty());
}

// A UTF-8 text loses its one byte-order mark; a U+FEFF after it is the text's first character.
void TestPlatform::utf8LosesOneMarkOnly_data()
{
    // Raw bytes to decode.
    QTest::addColumn<QByteArray>("bytes");
    // Text expected from decodeUtf8.
    QTest::addColumn<QString>("text");
    const QByteArray bom("\xEF\xBB\xBF");
    // A single mark is dropped.
    QTest::newRow("mark") << bom + "KFormStok" << QStringLiteral("KFormStok");
    // Only the first of two marks is dropped; the second becomes U+FEFF at the start of the text.
    QTest::newRow("mark and U+FEFF") << bom + bom + "KFormStok" << QStringLiteral("\uFEFFKFormStok");
    QTest::newRow("no mark") << QByteArray("K\xC4\xB0") << QStringLiteral("Kİ");
    // A lone mark decodes to empty text; QString compares null and empty as equal.
    QTest::newRow("mark only") << bom << QString();
    QTest::newRow("two marks only") << bom + bom << QStringLiteral("\uFEFF");
}

void TestPlatform::utf8LosesOneMarkOnly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Compares the decoded bytes against the row's text.
    QCOMPARE(kv::codepage::decodeUtf8(bytes), text);
}

// A second holder waits for the first and gets the lock once it is let go; the lock file is
// gone when nobody holds it.
void TestPlatform::fileLockWaitsForItsHolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The lock is tied to the settings path; the lock file beside it is that path plus ".lock".
    kv::FileLock first(path);
    // A zero timeout means a single try with no waiting.
    QCOMPARE(first.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".lock")));
    // Asking again while holding the lock reports Locked, not Busy.
    QCOMPARE(first.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked); // held already
    // A second FileLock object on the same path competes with the first even within one process.
    kv::FileLock second(path);
    QElapsedTimer waited;
    waited.start();
    // The holder keeps the lock, so the second object waits out its whole 100 ms and then gives
    // up.
    QCOMPARE(second.lock(std::chrono::milliseconds(100)), kv::FileLock::Result::Busy);
    // The elapsed time shows Busy came only after the full wait, not at the first refusal.
    QVERIFY(waited.elapsed() >= 100);
    QVERIFY(!second.isLocked());
    first.unlock();
    // Once the first lets go, a single try succeeds.
    QCOMPARE(second.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
    second.unlock();
    // The last unlock removes the lock file.
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".lock")));
}

// The lock of a program that ended without letting it go (killed, say) is taken at once.
void TestPlatform::fileLockOfAGoneProcessIsTakenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // Takes the lock-file name from FileLock itself, so the test writes the very file the class
    // will look at.
    const QString lockFile = kv::FileLock::lockFileName(path);
    QByteArray lock;
    {
        // QLockFile writes a lock file of its own format. It is released and removed when this
        // block ends, so only the saved bytes remain.
        QLockFile own(lockFile);
        QVERIFY(own.tryLock(0));
        // Read while the lock is held, because the file is gone once `own` is destroyed.
        lock = readFile(lockFile);
    }
    // A short-lived child process yields a process id that is known to have ended by the time the
    // lock names it.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    QVERIFY(gone.waitForStarted());
    const qint64 pid = gone.processId();
    QVERIFY(gone.waitForFinished());
    // Everything before the first newline is replaced with the ended process's id, and the rest is
    // kept.
    QVERIFY(writeFile(lockFile, QByteArray::number(pid) + lock.mid(lock.indexOf('\n'))));
    kv::FileLock taker(path);
    // With a zero timeout, the lock is taken on the first try rather than after a wait.
    QCOMPARE(taker.lock(std::chrono::milliseconds(0)), kv::FileLock::Result::Locked);
}

void TestPlatform::fileLockWithoutAFolder()
{
    QTemporaryDir dir;
    // The folder of the settings file does not exist, so no lock file can be created there.
    kv::FileLock lock(dir.filePath(QStringLiteral("missing/settings.ini")));
    // Reports NoLockFile, not Busy, so callers can tell a missing folder from a lock someone
    // holds.
    QCOMPARE(lock.lock(std::chrono::milliseconds(100)), kv::FileLock::Result::NoLockFile);
    QVERIFY(!lock.isLocked());
}

// Builds UTF-16 bytes with a byte-order mark from text, two bytes per code unit in the chosen
// order. For example, 'İ' (U+0130) gives 0x30 0x01 little-endian or 0x01 0x30 big-endian.
static QByteArray utf16(const QString &text, bool bigEndian)
{
    // The mark comes first: FE FF for big-endian, FF FE for little-endian.
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // Iterating a QString yields UTF-16 code units, so a character outside the BMP would come out
    // as two surrogate units.
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        // Appends the two halves in the order the byte order asks for.
        bytes.append(bigEndian ? hi : lo).append(bigEndian ? lo : hi);
    }
    return bytes;
}

// A file keeps the encoding it was read in, a section nobody changed keeps its bytes, and text
// the code page cannot hold makes the file UTF-8 with its mark. The file is opened as "wanted"
// names, checked for "section"/"key" = "expected", given "value" under [Mine] K (when not null)
// and written; the bytes must be "after", and reading them again gives the same values.
void TestPlatform::iniEncodings_data()
{
    using E = kv::IniFile::Encoding;
    // Bytes on disk before opening; empty for a file that starts out empty.
    QTest::addColumn<QByteArray>("before");
    // The encoding asked for when opening.
    QTest::addColumn<E>("wanted");
    // The encoding encoding() must report, which can differ from what was asked.
    QTest::addColumn<E>("found");
    // Value for [Mine] K; null means nothing is written.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    // What readString(section, key) must return, before and after the rewrite.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom("\xEF\xBB\xBF");
    // A null string, so these rows skip the write.
    const QString none; // nothing written: the file comes back byte for byte
    // "Güncel" and "İşlem" in Windows-1254.
    QTest::newRow("1254 kept byte for byte")
        << QByteArray("[S]\r\nA=G\xFCncel\r\nB=\xDD\xFElem\r\n\r\n\r\n; note\r\nC = x") << E::Ansi << E::Ansi << none
        << "S" << "B" << "İşlem" << QByteArray("[S]\r\nA=G\xFCncel\r\nB=\xDD\xFElem\r\n\r\n\r\n; note\r\nC = x\r\n");
    // "şİ" fits the code page, so the file stays 8-bit and gets no mark.
    QTest::newRow("1254 stays 1254")
        << QByteArray("[S]\r\nA=G\xFCncel\r\n") << E::Ansi << E::Ansi << QStringLiteral("şİ") << "S" << "A"
        << "Güncel" << QByteArray("[S]\r\nA=G\xFCncel\r\n[Mine]\r\nK=\xFE\xDD\r\n\r\n");
    // A file starting with a UTF-8 mark is read as UTF-8 even though Ansi was asked for.
    QTest::newRow("UTF-8 mark read with the code page keeps its mark")
        << bom + "[S]\r\nA=\xC4\xB0\r\n" << E::Ansi << E::Utf8 << QStringLiteral("ş") << "S" << "A" << "İ"
        << bom + "[S]\r\nA=\xC4\xB0\r\n[Mine]\r\nK=\xC5\x9F\r\n\r\n";
    // The old section is re-encoded from code-page bytes to UTF-8, and a blank line is placed
    // before the new section.
    QTest::newRow("text beyond the code page makes UTF-8 with its mark")
        << QByteArray("[S]\r\nA=G\xFCncel\r\n") << E::Ansi << E::Ansi << QStringLiteral("Ж☃") << "S" << "A"
        << "Güncel" << bom + "[S]\r\nA=G\xC3\xBC" "ncel\r\n\r\n[Mine]\r\nK=\xD0\x96\xE2\x98\x83\r\n\r\n";
    // Bytes that are not valid UTF-8 make the file read as the code page despite the request. The
    // existing [Mine] is updated in place and gains a trailing blank line.
    QTest::newRow("1254 file named UTF-8 stays 1254")
        << QByteArray("[Other]\r\nA=\xDD\xFE\r\n[Mine]\r\nK=1\r\n") << E::Utf8 << E::Ansi << QStringLiteral("2")
        << "Other" << "A" << "İş" << QByteArray("[Other]\r\nA=\xDD\xFE\r\n[Mine]\r\nK=2\r\n\r\n");
    // Only the changed section is written as UTF-8. The untouched [Other] keeps its code-page
    // bytes inside the UTF-8 file, yet still reads as "İş".
    QTest::newRow("1254 section in a UTF-8 file keeps its bytes")
        << bom + "[Mine]\r\nK=\xC4\xB0\r\n[Other]\r\nA=\xDD\xFE\r\n" << E::Utf8 << E::Utf8 << QStringLiteral("ş")
        << "Other" << "A" << "İş" << bom + "[Mine]\r\nK=\xC5\x9F\r\n\r\n[Other]\r\nA=\xDD\xFE\r\n";
    // The mark is added in front; the old lines keep bare LF, and the new section uses CRLF.
    QTest::newRow("UTF-8 without mark gets its mark")
        << QByteArray("[S]\nA=\xC4\xB0\n") << E::Utf8 << E::Utf8 << QStringLiteral("x") << "S" << "A" << "İ"
        << bom + "[S]\nA=\xC4\xB0\n[Mine]\r\nK=x\r\n\r\n";
    // A UTF-16 mark decides the encoding whatever was asked, and a blank line is placed before the
    // new section.
    QTest::newRow("UTF-16 LE")
        << utf16(QStringLiteral("[S]\r\nA=İş\r\n"), false) << E::Ansi << E::Utf16LE << QStringLiteral("Ж") << "S"
        << "A" << "İş" << utf16(QStringLiteral("[S]\r\nA=İş\r\n\r\n[Mine]\r\nK=Ж\r\n\r\n"), false);
    // In UTF-16 the whole text is written out again with CRLF line ends, replacing the file's bare
    // LF.
    QTest::newRow("UTF-16 BE")
        << utf16(QStringLiteral("[S]\nA=İş\n"), true) << E::Utf8 << E::Utf16BE << QStringLiteral("Ж") << "S" << "A"
        << "İş" << utf16(QStringLiteral("[S]\r\nA=İş\r\n\r\n[Mine]\r\nK=Ж\r\n\r\n"), true);
    // Bare CR separates lines here as it does in 8-bit files, and every CR comes back as CRLF.
    QTest::newRow("UTF-16 with lone CRs ends lines where 8-bit text does")
        << utf16(QStringLiteral("[S]\rA=1\r;x\r"), false) << E::Ansi << E::Utf16LE << QString() << "S" << "A" << "1"
        << utf16(QStringLiteral("[S]\r\nA=1\r\n;x\r\n\r\n"), false);
    // The explicit length of 22 is needed because the bytes hold zero bytes, at which a plain C
    // string would stop.
    QTest::newRow("UTF-16 surrogate without its partner reads as U+FFFD")
        << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0A\0=\0\x0A\xDC\r\0\n\0", 22) << E::Ansi << E::Utf16LE << QString()
        << "S" << "A" << QString(QChar::ReplacementCharacter)
        << utf16(QStringLiteral("[S]\r\nA=\uFFFD\r\n\r\n"), false);
    // The mark inside the file makes its line not start with '[', so "[T]" is no section header
    // and A=1 still belongs to [S].
    QTest::newRow("UTF-8 mark inside a file is a character, as in UTF-16")
        << bom + "[S]\r\n" + bom + "[T]\r\nA=1\r\n" << E::Utf8 << E::Utf8 << QString() << "S" << "A" << "1"
        << bom + "[S]\r\n" + bom + "[T]\r\nA=1\r\n";
    // An empty file opened for the code page gets no mark when a value that fits is written.
    QTest::newRow("new file in the code page")
        << QByteArray() << E::Ansi << E::Ansi << QStringLiteral("ğ") << "S" << "A" << QString()
        << QByteArray("[Mine]\r\nK=\xF0\r\n\r\n");
}

// Opens each row's file, checks the detected encoding and a value, writes, compares bytes, and
// reads again. It also checks that the plain text reader and parseIniText find as many sections as
// IniFile.
void TestPlatform::iniEncodings()
{
    using E = kv::IniFile::Encoding;
    QFETCH(QByteArray, before);
    QFETCH(E, wanted);
    QFETCH(E, found);
    QFETCH(QString, value);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    QVERIFY(writeFile(path, before));
    kv::IniFile ini(path, wanted);
    // The detected encoding, not the requested one, is what encoding() reports.
    QCOMPARE(ini.encoding(), found);
    QCOMPARE(ini.readString(section, key), expected);
    if (!value.isNull())
        ini.writeString(QStringLiteral("Mine"), QStringLiteral("K"), value);
    QVERIFY(ini.updateFile());
    QCOMPARE(readFile(path), after);
    // A fresh reader on the written bytes must give the same values.
    const kv::IniFile again(path, wanted);
    QCOMPARE(again.readString(section, key), expected);
    if (!value.isNull())
        QCOMPARE(again.readString(QStringLiteral("Mine"), QStringLiteral("K")), value);
    // The plain text reader finds the same encoding.
    E textFound = E::Ansi;
    // readTextFile takes the requested encoding and reports the one it found through its last
    // argument.
    const QString text = kv::readTextFile(path, wanted, nullptr, &textFound);
    // parseIniText returns one entry per section, so the counts must agree.
    QCOMPARE(kv::parseIniText(text).size(), again.sections().size());
    if (!value.isNull())
        QVERIFY(text.contains(QStringLiteral("K=") + value));
}

// A text written for the code page reads back as written, also when its code-page bytes
// would begin like a byte-order mark.
void TestPlatform::textFileReadsBackAsWritten_data()
{
    // Text to write with the code page requested.
    QTest::addColumn<QString>("text");
    // Bytes the file must begin with.
    QTest::addColumn<QByteArray>("start");
    // Fits the code page with no ambiguity, so it is written as code-page bytes.
    QTest::newRow("plain 1254") << QStringLiteral("İş\r\n") << QByteArray("\xDD\xFE");
    // The text's code-page bytes would begin like a UTF-16 LE mark, so the writer uses UTF-8 with
    // its mark instead, and the reader cannot mistake the start.
    QTest::newRow("like a UTF-16 LE mark") << QStringLiteral("ÿşX=1") << QByteArray("\xEF\xBB\xBF");
    QTest::newRow("like a UTF-16 BE mark") << QStringLiteral("şÿ\r\nX=1") << QByteArray("\xEF\xBB\xBF");
    // Even text whose code-page bytes would look like a UTF-8 mark is written as real UTF-8 with a
    // mark.
    QTest::newRow("like a UTF-8 mark") << QStringLiteral("ï»¿[S]") << QByteArray("\xEF\xBB\xBF");
}

void TestPlatform::textFileReadsBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    // Writes through the atomic path, asking for the code page.
    QVERIFY(kv::writeTextFileAtomic(path, text, kv::IniFile::Encoding::Ansi));
    QVERIFY(readFile(path).startsWith(start));
    // Reading with the code page requested must give back exactly the text that was written.
    QCOMPARE(kv::readTextFile(path, kv::IniFile::Encoding::Ansi), text);
}

// A value with blanks at its ends, or one that is quoted itself, goes between double quotes
// and reads back exactly, as the platform's reader strips one pair of quotes.
void TestPlatform::iniQuotedValues_data()
{
    // Value handed to writeString.
    QTest::addColumn<QString>("value");
    // Bytes that must appear in the file.
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("padded") << QStringLiteral("  padded  ") << QByteArray("K=\"  padded  \"");
    QTest::newRow("tab at the start") << QStringLiteral("\tx") << QByteArray("K=\"\tx\"");
    // An already quoted value gets a second pair around it, so the reader strips only the outer
    // pair.
    QTest::newRow("quoted") << QStringLiteral("\"q\"") << QByteArray("K=\"\"q\"\"");
    QTest::newRow("two quotes") << QStringLiteral("\"\"") << QByteArray("K=\"\"\"\"");
    // A single quote is not wrapped; the line ends right after it.
    QTest::newRow("one quote") << QStringLiteral("\"") << QByteArray("K=\"\r\n");
    // Quotes inside a value, not at both ends, are written as they are.
    QTest::newRow("quotes inside") << QStringLiteral("a \"b\" c") << QByteArray("K=a \"b\" c\r\n");
    QTest::newRow("blank only") << QStringLiteral(" ") << QByteArray("K=\" \"");
    // A null value is written as an empty value, with the line ending at once.
    QTest::newRow("empty") << QString() << QByteArray("K=\r\n");
}

void TestPlatform::iniQuotedValues()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, line);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    ini.writeString(QStringLiteral("S"), QStringLiteral("K"), value);
    QVERIFY(ini.updateFile());
    // On failure, prints the file's bytes.
    QVERIFY2(readFile(path).contains(line), readFile(path).constData());
    // A fresh reader on the file returns the exact value, blanks and quotes included.
    QCOMPARE(kv::IniFile(path, kv::IniFile::Encoding::Utf8).readString(QStringLiteral("S"), QStringLiteral("K")),
             value);
    // The text form parsed on its own gives the same value as the file reader.
    QCOMPARE(kv::parseIniText(ini.toText()).first().entries.first().value, value);
}

void TestPlatform::iniFailedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString sub = dir.filePath(QStringLiteral("ro"));
    // A sub-folder whose permissions can be dropped without touching the temporary folder itself.
    QDir().mkpath(sub);
    const QString path = sub + QStringLiteral("/a.ini");
    writeFile(path, "[S]\r\nA=1\r\n");
    // The folder can no longer take new entries, though a.ini itself is still writable. Failure
    // here therefore shows that updateFile does not write the file in place.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    kv::IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
    QString error;
    const bool written = ini.updateFile(&error);
    // Write permission goes back before any check can return, so QTemporaryDir can still delete
    // the folder.
    QFile::setPermissions(sub, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A process that may write anywhere succeeds here, so the test has nothing to prove.
    if (written)
        QSKIP("running with permissions that ignore read-only folders (root)");
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("[S]\r\nA=1\r\n"));
}

// A write refused only when it reaches the disk (a full disk; here the process's file-size
// limit, which holds for root too) leaves the old file as it was and is reported.
void TestPlatform::iniWriteFailingAtTheDiskKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    writeFile(path, "[S]\r\nA=1\r\n");
    kv::IniFile ini(path);
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
    QString error;
    bool written = true;
    {
        // The file-size limit holds only inside this block, so the checks below can read the file
        // again.
        const NoFileGrowth refused;
        // Without an active limit the write could succeed and the test would prove nothing.
        QVERIFY(refused.active);
        written = ini.updateFile(&error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QByteArray("[S]\r\nA=1\r\n"));
    // Only a.ini is left; any file written on the way was removed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.ini"}); // no work file left
}

void TestPlatform::iniUnreadableFileIsNeverOverwritten()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("new.ini"));
    // A file that does not exist is not a failed read; it starts out empty and may be created.
    kv::IniFile fresh(missing);
    QVERIFY(!fresh.readFailed());
    fresh.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1"));
    QVERIFY(fresh.updateFile());

    // Something that exists under the name but cannot be read as a file (here a folder, which
    // no permission lets anyone read as one): its contents are unknown, not empty.
    const QString unreadable = dir.filePath(QStringLiteral("folder.ini"));
    // A folder with something inside, under an .ini name.
    QVERIFY(QDir().mkpath(unreadable + QStringLiteral("/inside")));
    kv::IniFile ini(unreadable);
    // The constructor records that reading failed instead of treating the name as a new, empty
    // file.
    QVERIFY(ini.readFailed());
    ini.writeString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("2"));
    QString error;
    // updateFile refuses, so unknown contents are not replaced by the one value written.
    QVERIFY(!ini.updateFile(&error));
    // The error message names the path.
    QVERIFY(error.contains(unreadable));
    QVERIFY(QFileInfo(unreadable + QStringLiteral("/inside")).isDir());
}

void TestPlatform::registryLaterSectionWins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    // KV_REGISTRY picks the file that RegistryKey reads; it stays set after the test, and later
    // tests set it again.
    qputenv("KV_REGISTRY", path.toUtf8());
    // Two sections name the same key in different case; the later one's values are the ones read.
    writeFile(path, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prog_is1]\nDisplayVersion=1.0\n"
                    "[software\\microsoft\\windows\\currentversion\\uninstall\\PROG_IS1]\ndisplayversion=2.0\n"
                    "InstallLocation=/x\n");
    kv::RegistryKey key;
    QVERIFY(key.open(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prog_is1")));
    // The later section wins: 2.0, not 1.0.
    QCOMPARE(key.readString(QStringLiteral("DisplayVersion")), QStringLiteral("2.0"));
    // Value names match without regard to case.
    QVERIFY(key.valueExists(QStringLiteral("INSTALLLOCATION")));
    QVERIFY(!key.open(QStringLiteral("SOFTWARE\\Missing")));
    // Pointing at a file that does not exist makes every open fail.
    qputenv("KV_REGISTRY", dir.filePath(QStringLiteral("none.ini")).toUtf8());
    QVERIFY(!key.open(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prog_is1")));
}

// The registry file is UTF-8 whatever it starts with, so an entry a setup appends is read.
void TestPlatform::registryFileIsUtf8_data()
{
    // Bytes at the file's start, before its first line break.
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("bytes like a UTF-16 LE mark") << QByteArray("\xFF\xFE\x1B junk");
    QTest::newRow("bytes like a UTF-16 BE mark") << QByteArray("\xFE\xFF;");
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF; registry");
    // Code-page bytes on the first line do not change how the rest of the file is decoded.
    QTest::newRow("code-page line") << QByteArray("; \xDD\xFE");
}

void TestPlatform::registryFileIsUtf8()
{
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    qputenv("KV_REGISTRY", path.toUtf8());
    // The entry is appended after a line break, with a UTF-8 'İ' in its value.
    writeFile(path, start + "\n[SOFTWARE\\Prog_is1]\nDisplayVersion=1.0 \xC4\xB0\n");
    kv::RegistryKey key;
    QVERIFY(key.open(QStringLiteral("SOFTWARE\\Prog_is1")));
    // The value decodes as UTF-8 whatever the first bytes looked like.
    QCOMPARE(key.readString(QStringLiteral("DisplayVersion")), QStringLiteral("1.0 İ"));
}

void TestPlatform::registrySnapshotSeesChangedFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    qputenv("KV_REGISTRY", path.toUtf8());
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    // The key appears twice in different case. In the later section DisplayVersion is given twice,
    // and 1.1 is expected: the later section wins, but within it the first value counts.
    writeFile(path, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A_is1]\nDisplayVersion=1.0\n"
                    "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\a_IS1]\nDisplayVersion=1.1\n"
                    "DisplayVersion=9.9\n");
    kv::RegistryKey reg;
    {
        // Two snapshots alive at once, one nested in the other.
        const kv::RegistrySnapshot snapshot;
        const kv::RegistrySnapshot nested;
        QVERIFY(reg.open(key + QStringLiteral("A_is1")));
        QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("1.1"));
        // B_is1 is not in the file yet.
        QVERIFY(!reg.open(key + QStringLiteral("B_is1")));
        // A setup that registers itself meanwhile is seen at the next open.
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\B_is1]\nDisplayVersion=2.0\n");
        f.close();
        // The appended section is found at the next open even though the snapshots are still
        // alive.
        QVERIFY(reg.open(key + QStringLiteral("B_is1")));
        QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("2.0"));
        // Another registry file, and one that is missing.
        const QString other = dir.filePath(QStringLiteral("other.ini"));
        writeFile(other, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A_is1]\nDisplayVersion=3.0\n");
        // Switching files inside the snapshot reads the new file.
        qputenv("KV_REGISTRY", other.toUtf8());
        QVERIFY(reg.open(key + QStringLiteral("A_is1")));
        QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("3.0"));
        qputenv("KV_REGISTRY", dir.filePath(QStringLiteral("none.ini")).toUtf8());
        // A missing file fails the open inside a snapshot too.
        QVERIFY(!reg.open(key + QStringLiteral("A_is1")));
        // A failed open leaves the key closed rather than still open on the earlier key.
        QVERIFY(!reg.isOpen());
        // Put back before the block ends, so the reads that follow use the first file.
        qputenv("KV_REGISTRY", path.toUtf8());
    }
    // Without a snapshot every open reads the file as it is.
    writeFile(path, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A_is1]\nDisplayVersion=4.0\n");
    // With the snapshots gone, the rewritten file gives 4.0, and B_is1 has disappeared with the
    // rewrite.
    QVERIFY(reg.open(key + QStringLiteral("A_is1")));
    QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("4.0"));
    QVERIFY(!reg.open(key + QStringLiteral("B_is1")));
}

// A disk that refuses data, as a full disk does: every byte at once, or the rest of a write it
// took part of (Qt then gives no reason of its own; the system's is read all the same).
static void fullDiskRows()
{
    // Passed to NoFileGrowth.
    QTest::addColumn<qint64>("allowed"); // bytes the disk still takes
    QTest::newRow("refused at once") << qint64(0);
    // 4096 bytes are accepted first, so the write fails partway through.
    QTest::newRow("cut short") << qint64(4096);
}

// Same rows as zipOnAFullDiskSaysSo.
void TestPlatform::atomicWritesFailingAtTheDiskKeepOldFile_data() { fullDiskRows(); }

// Both ways of replacing a file in one step: a write refused at the disk leaves the old file
// and no work file, and gives the system's reason.
void TestPlatform::atomicWritesFailingAtTheDiskKeepOldFile()
{
    // Bytes the disk takes before refusing.
    QFETCH(qint64, allowed);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.bin"));
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    // 100000 bytes, well over the 4096 the second row lets through, so that write is cut short.
    const QByteArray contents(100000, 'n');
    writeFile(target, "old");
    writeFile(source, contents);

    QString error;
    // Both calls first succeed without a limit, showing the failures below come from the limit
    // alone.
    QVERIFY(kv::writeFileAtomic(target, "new", &error));
    QCOMPARE(readFile(target), QByteArray("new"));
    QVERIFY(kv::copyFileAtomic(source, target, &error));
    QCOMPARE(readFile(target).size(), 100000);
    // Put back so the failing calls have an old file to keep.
    writeFile(target, "old");

    QString writeError, copyError;
    bool written = true, copied = true;
    {
        // The limit ends with this block, before the files are read back.
        const NoFileGrowth refused(allowed);
        QVERIFY(refused.active);
        written = kv::writeFileAtomic(target, contents, &writeError);
        copied = kv::copyFileAtomic(source, target, &copyError);
    }
    QVERIFY(!written);
    QVERIFY(!copied);
    // Going past the process's file-size limit gives EFBIG, and the error text is the system's
    // text for it.
    QCOMPARE(writeError, qt_error_string(EFBIG));
    QCOMPARE(copyError, qt_error_string(EFBIG));
    QCOMPARE(readFile(target), QByteArray("old"));
    // The listing shows that no work file from either call is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"source.bin", "target.bin"}));

    // A missing source fails the copy and leaves the target alone.
    QVERIFY(!kv::copyFileAtomic(dir.filePath(QStringLiteral("missing.bin")), target, &error));
    QCOMPARE(readFile(target), QByteArray("old"));

    // The library's message names the file and gives the reason.
    QCOMPARE(kv::fileNotWrittenText(target, writeError),
             QStringLiteral("The file \"%1\" could not be written: %2").arg(target, qt_error_string(EFBIG)));
    // reasonFileNotWritten takes the message and the target and returns the reason alone, the
    // reverse of fileNotWrittenText.
    QCOMPARE(kv::reasonFileNotWritten(kv::fileNotWrittenText(target, writeError), target), writeError);
}

// A file written piece by piece replaces its target only when complete: until then, and when
// the disk refuses it, an earlier file there stays; no work file is left either way.
void TestPlatform::pendingFileReplacesOnlyWhenComplete()
{
    QTemporaryDir dir;
    // A name with blanks and several dots.
    const QString target = dir.filePath(QStringLiteral("Prog A 7.01.03.zip"));
    writeFile(target, "earlier");
    const QByteArray body(100000, 'b');
    // Hidden and system entries are listed too, so a dot-named work file would show up.
    const auto files = [&] { return QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden); };

    {
        // Opened and written but never committed: when it goes out of scope the target keeps
        // "earlier" and the work file disappears.
        kv::PendingFile dropped(target);
        QVERIFY(dropped.open());
        QVERIFY(dropped.device()->write(body) == body.size());
        // Data written so far has not reached the target.
        QCOMPARE(readFile(target), QByteArray("earlier"));
    }
    QCOMPARE(files(), QStringList{"Prog A 7.01.03.zip"});

    // The same two limits as fullDiskRows.
    for (const qint64 allowed : {qint64(0), qint64(4096)}) {
        kv::PendingFile refused(target);
        QVERIFY(refused.open());
        QString error;
        {
            const NoFileGrowth full(allowed);
            QVERIFY(full.active);
            // The write's result is not checked; the failure is expected to surface at commit.
            refused.device()->write(body);
            // Commit is called while the limit still holds.
            QVERIFY(!refused.commit(&error));
        }
        // The reason is the system's, as with writeFileAtomic.
        QCOMPARE(error, qt_error_string(EFBIG));
        QCOMPARE(readFile(target), QByteArray("earlier"));
        QCOMPARE(files(), QStringList{"Prog A 7.01.03.zip"});
    }

    kv::PendingFile complete(target);
    QVERIFY(complete.open());
    complete.device()->write(body);
    // Without a limit, commit puts the whole body in place.
    QVERIFY(complete.commit());
    QCOMPARE(readFile(target), body);
    QCOMPARE(files(), QStringList{"Prog A 7.01.03.zip"});

    // A link at the target is replaced, never written through.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.txt"));
    writeFile(elsewhere, "keep");
    QFile::remove(target);
    // The target is now a link to another file.
    QVERIFY(QFile::link(elsewhere, target));
    kv::PendingFile overLink(target);
    QVERIFY(overLink.open());
    overLink.device()->write("new");
    QVERIFY(overLink.commit());
    // The link itself is replaced by a plain file, and the file it pointed to keeps "keep".
    QVERIFY(!QFileInfo(target).isSymLink());
    QCOMPARE(readFile(target), QByteArray("new"));
    QCOMPARE(readFile(elsewhere), QByteArray("keep"));

    // A folder at the target: the move fails, the folder stays and the work file goes.
    const QString folder = dir.filePath(QStringLiteral("folder.zip"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/inside")));
    // A folder sits where the file should go.
    kv::PendingFile overFolder(folder);
    QVERIFY(overFolder.open());
    overFolder.device()->write("x");
    QString error;
    QVERIFY(!overFolder.commit(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(QFileInfo(folder + QStringLiteral("/inside")).isDir());
    // Only the two real files remain; the work file is gone, and the folder is not listed.
    QCOMPARE(files(), (QStringList{"elsewhere.txt", "Prog A 7.01.03.zip"}));

    // A folder that cannot take a new file: nothing to write to, and the reason.
    kv::PendingFile nowhere(dir.filePath(QStringLiteral("missing/a.zip")));
    // The folder does not exist, so open fails and reports ENOENT through its error text.
    QVERIFY(!nowhere.open(&error));
    QCOMPARE(error, qt_error_string(ENOENT));
    // A failed open leaves no device to write to.
    QVERIFY(!nowhere.device());
}

// A message box is wide enough for its whole caption in a title bar beside the window's icon
// and buttons, so that a window manager does not cut it short.
void TestPlatform::messageBoxFitsItsCaption()
{
    // A long caption, so a box sized only for its short text would be narrower than its title.
    const QString caption = QStringLiteral("KORVANTU Tamvik Installer s1.02.01f - Bilgi");
    int width = 0;
    // messageBox blocks in its own modal loop, so this zero-delay timer fires inside that loop,
    // once the box is shown.
    QTimer::singleShot(0, [&] {
        // The open message box is the active modal widget.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        width = box->width();
        // Clicking OK ends the modal loop and lets messageBox return.
        box->button(QMessageBox::Ok)->click();
    });
    // Returns IDOK for the OK button.
    QCOMPARE(kv::dialogs::messageBox(nullptr, QStringLiteral("Kısa."), caption,
                                     kv::dialogs::MB_OK | kv::dialogs::MB_ICONINFORMATION),
             int(kv::dialogs::IDOK));
    // The font Qt uses for sub-window title bars, made bold, estimates how wide a title bar's text
    // is.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    // The caption's width plus 150 pixels for the icon and the title bar's buttons.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(caption) + 150;
    QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
}

void TestPlatform::splitCommandLine_data()
{
    // Line to split.
    QTest::addColumn<QString>("line");
    // Arguments expected.
    QTest::addColumn<QStringList>("args");
    // Quotes around part of an argument are removed, and the argument stays whole.
    QTest::newRow("setup switches") << QStringLiteral("/NOCANCEL /SILENT /TASKS=\"!fbserver\"")
                                    << QStringList{"/NOCANCEL", "/SILENT", "/TASKS=!fbserver"};
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("quoted blank") << QStringLiteral("\"a b\"  c") << QStringList{"a b", "c"};
    // A backslash before a quote gives a literal quote and does not start a quoted part.
    QTest::newRow("escaped quote") << QStringLiteral("a\\\"b") << QStringList{"a\"b"};
    // Two backslashes before a quote give one backslash, and the quote then closes the quoted
    // part.
    QTest::newRow("backslashes before quote") << QStringLiteral("\"c:\\\\\" x") << QStringList{"c:\\", "x"};
    // Backslashes not followed by a quote are kept as they are.
    QTest::newRow("plain backslashes") << QStringLiteral("c:\\a\\b") << QStringList{"c:\\a\\b"};
    // An empty pair of quotes gives an empty argument.
    QTest::newRow("empty quotes") << QStringLiteral("\"\" a") << QStringList{"", "a"};
    // A doubled quote inside quotes gives one literal quote.
    QTest::newRow("doubled quote inside") << QStringLiteral("\"a\"\"b\"") << QStringList{"a\"b"};
}

void TestPlatform::splitCommandLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, args);
    // Compares the split arguments against the row's list.
    QCOMPARE(kv::shell::splitCommandLine(line), args);
}

void TestPlatform::executeAndWaitKeepsEventLoopRunning()
{
    QTemporaryDir dir;
    // A shell script with an .exe name, showing that the name decides nothing about how it is
    // started.
    const QString script = dir.filePath(QStringLiteral("setup.exe"));
    const QString log = dir.filePath(QStringLiteral("args.txt"));
    // The script sleeps 0.3 s, then writes each argument it got on a line of its own into the log.
    writeFile(script, "#!/bin/sh\nsleep 0.3\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n");
    // The file needs its execute bit before it can be started.
    QVERIFY(kv::shell::makeExecutable(script));
    bool timerRan = false;
    // Due well before the script ends, so it runs only if executeAndWait keeps the event loop
    // going while it waits.
    QTimer::singleShot(50, [&] { timerRan = true; });
    int exitCode = -1;
    QVERIFY(kv::shell::executeAndWait(script, QStringLiteral("/NOCANCEL /SILENT /TASKS=\"!fbserver\""), &exitCode));
    QVERIFY(timerRan);
    QCOMPARE(exitCode, 0);
    // The arguments arrive split as splitCommandLine splits them, with the quotes removed.
    QCOMPARE(readFile(log), QByteArray("/NOCANCEL\n/SILENT\n/TASKS=!fbserver\n"));
    // A program that does not exist makes executeAndWait return false.
    QVERIFY(!kv::shell::executeAndWait(dir.filePath(QStringLiteral("missing.exe")), QString()));
}

namespace {

// A desktop of its own below a temporary folder: the XDG folders point into it for the
// lifetime of the object (and back afterwards), with programs in bin/.
class FakeDesktop
{
public:
    // Saves each variable first, then points them all below the temporary folder.
    FakeDesktop()
    {
        // Saves whether each variable was set and what it held, so the destructor can restore it.
        for (const char *name : kNames) {
            m_saved << qgetenv(name);
            m_wasSet << qEnvironmentVariableIsSet(name);
        }
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("etc")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_DATA_DIRS", m_dir.filePath(QStringLiteral("share")).toUtf8());
        // A desktop name of its own, so a desktop-specific list is looked for as kv-mimeapps.list.
        qputenv("XDG_CURRENT_DESKTOP", "KV");
        // Creates the folders that desktop entries, association lists and programs are written
        // into.
        for (const char *folder : {"config", "etc", "data/applications", "share/applications", "bin"})
            QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
    }
    // Puts each variable back as it was: set to its old value, or unset.
    ~FakeDesktop()
    {
        for (int i = 0; i < int(std::size(kNames)); ++i) {
            if (m_wasSet.at(i))
                qputenv(kNames[i], m_saved.at(i));
            else
                qunsetenv(kNames[i]);
        }
    }
    // A copy would restore the environment twice and share the folder.
    FakeDesktop(const FakeDesktop &) = delete;
    FakeDesktop &operator=(const FakeDesktop &) = delete;

    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // A failing QVERIFY here returns only from this helper, but the failure is still recorded for
    // the test.
    void write(const QString &relative, const QByteArray &text) const { QVERIFY(writeFile(path(relative), text)); }
    // A program in bin/ that writes its arguments, one a line, to log.
    QString program(const QString &name, const QString &log = QStringLiteral("/dev/null")) const
    {
        const QString file = path(QStringLiteral("bin/") + name);
        write(QStringLiteral("bin/") + name,
              "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + log.toUtf8() + "'\n");
        // Its result is not checked; a file that cannot run would show up in the test's own
        // checks.
        kv::shell::makeExecutable(file);
        return file;
    }
    // Writes a desktop entry into data/applications, below XDG_DATA_HOME, where the entries are
    // looked up.
    void entry(const QString &id, const QString &categories, const QString &exec) const
    {
        write(QStringLiteral("data/applications/") + id,
              ("[Desktop Entry]\nType=Application\nName=" + id + "\nCategories=" + categories + "\nExec=" + exec + "\n")
                  .toUtf8());
    }

private:
    // The order of these names matches the indexes of m_saved and m_wasSet.
    static constexpr const char *kNames[] = {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS",
                                             "XDG_CURRENT_DESKTOP"};
    // Built before the constructor body runs and destroyed after the destructor body, so the
    // environment is restored before the folder goes.
    QTemporaryDir m_dir;
    QList<QByteArray> m_saved;
    // qgetenv returns empty both for an unset variable and an empty one; this flag tells the two
    // apart.
    QList<bool> m_wasSet;
};

} // namespace

void TestPlatform::spreadsheetCommand_data()
{
    // Path and text separated by '|', written below the fake desktop.
    QTest::addColumn<QString>("associations"); // a file below the fake desktop, then its text
    QTest::addColumn<QString>("calcExec"); // Exec of the spreadsheet entry; BIN stands for its bin/
    QTest::addColumn<QStringList>("command"); // DOC stands for the document
    // edit.desktop is named first but is a text editor, so the spreadsheet entry after it is
    // chosen.
    const QString defaults = QStringLiteral("config/mimeapps.list|[Default Applications]\n"
                                            "application/vnd.oasis.opendocument.spreadsheet=edit.desktop;calc.desktop;\n");
    QTest::newRow("default, a text editor passed over")
        << defaults << "BIN/calc --new-window %U" << QStringList{"BIN/calc", "--new-window", "DOC"};
    // The list named after XDG_CURRENT_DESKTOP ("KV") is read for the Excel type.
    QTest::newRow("desktop's own list") << QStringLiteral("config/kv-mimeapps.list|[Default Applications]\n"
                                                          "application/vnd.ms-excel=calc.desktop\n")
                                        << "BIN/calc %f" << QStringList{"BIN/calc", "DOC"};
    // An added association in the system data folder.
    QTest::newRow("added association") << QStringLiteral("share/applications/mimeapps.list|[Added Associations]\n"
                                                         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet=calc.desktop;\n")
                                       << "BIN/calc %F" << QStringList{"BIN/calc", "DOC"};
    // Only the cache claims the type; the spreadsheet entry is still picked over the editor.
    QTest::newRow("claimed in the cache") << QStringLiteral("share/applications/mimeinfo.cache|[MIME Cache]\n"
                                                            "application/vnd.ms-excel=edit.desktop;calc.desktop;\n")
                                          << "BIN/calc" << QStringList{"BIN/calc", "DOC"};
    // Quotes and escaped quotes are removed, "%%" becomes "%", and "%i" drops out since the entry
    // has no Icon. "%u" becomes the document.
    QTest::newRow("quotes and field codes") << defaults << "\"BIN/calc\" --title \"A \\\"B\\\"\" 100%% %i %u"
                                            << QStringList{"BIN/calc", "--title", "A \"B\"", "100%", "DOC"};
    // A LibreOffice program gets the text import filter in front of its own arguments.
    QTest::newRow("LibreOffice imports the text")
        << defaults << "BIN/libreoffice --calc %U"
        << QStringList{"BIN/libreoffice", "--infilter=Text - txt - csv (StarCalc)", "--calc", "DOC"};
    // An Exec program that does not exist gives no command.
    QTest::newRow("program not installed") << defaults << "/no/such/calc %U" << QStringList{};
    // An empty list with no association gives no command.
    QTest::newRow("no association") << QStringLiteral("config/other.list|") << "BIN/calc %U" << QStringList{};
}

// Builds the fake desktop with three programs, an editor entry, a spreadsheet entry and one
// association file. It then compares the command against the row, with BIN and DOC filled in.
void TestPlatform::spreadsheetCommand()
{
    QFETCH(QString, associations);
    QFETCH(QString, calcExec);
    QFETCH(QStringList, command);
    FakeDesktop desktop;
    // The programs exist so that Exec lines pointing into bin/ find them installed.
    desktop.program(QStringLiteral("calc"));
    desktop.program(QStringLiteral("libreoffice"));
    desktop.program(QStringLiteral("edit"));
    const QString bin = desktop.path(QStringLiteral("bin"));
    desktop.entry(QStringLiteral("edit.desktop"), QStringLiteral("Utility;TextEditor;"), bin + QStringLiteral("/edit %F"));
    // The row's Exec with BIN replaced by the real bin/ path; QString(...) copies it so calcExec
    // stays as fetched.
    desktop.entry(QStringLiteral("calc.desktop"), QStringLiteral("Office;Spreadsheet;"), QString(calcExec).replace(QStringLiteral("BIN"), bin));
    // Text before '|' is the file's path; text after it is the file's contents.
    desktop.write(associations.section(u'|', 0, 0), associations.section(u'|', 1).toUtf8());
    const QString document = desktop.path(QStringLiteral("Temp1.txt"));
    // The same BIN and DOC placeholders are filled in within the expected command.
    for (QString &word : command)
        word.replace(QStringLiteral("BIN"), bin).replace(QStringLiteral("DOC"), document);
    QCOMPARE(kv::shell::spreadsheetCommand(document), command);
}

void TestPlatform::openSpreadsheetStartsItOrFallsBack()
{
    // Records what is handed to the desktop's handler in place of a real one.
    ShellRecorder recorder; // the desktop's own handler, recorded
    // An empty opener makes openSpreadsheet look up the spreadsheet program for real.
    kv::shell::setSpreadsheetOpener({}); // the spreadsheet program looked up for real
    FakeDesktop desktop;
    const QString document = desktop.path(QStringLiteral("Temp1.txt"));
    desktop.write(QStringLiteral("Temp1.txt"), "A\tB\r\n");

    // No spreadsheet program: the desktop's handler takes the document.
    QVERIFY(kv::shell::openSpreadsheet(document));
    QCOMPARE(recorder.opened, QStringList{document});
    // A document that does not exist is not opened.
    QVERIFY(!kv::shell::openSpreadsheet(desktop.path(QStringLiteral("missing.txt"))));

    // One installed: it is started with the document.
    const QString log = desktop.path(QStringLiteral("args.txt"));
    // The program logs its arguments to args.txt.
    desktop.program(QStringLiteral("calc"), log);
    desktop.entry(QStringLiteral("calc.desktop"), QStringLiteral("Office;Spreadsheet;"),
                  desktop.path(QStringLiteral("bin/calc")) + QStringLiteral(" %f"));
    desktop.write(QStringLiteral("config/mimeapps.list"),
                  "[Default Applications]\napplication/vnd.oasis.opendocument.spreadsheet=calc.desktop\n");
    // The program starts in the background, so its log is written some time after this call
    // returns.
    QVERIFY(kv::shell::openSpreadsheet(document));
    // QTRY_COMPARE polls until the log holds the document's path or its timeout runs out.
    QTRY_COMPARE(readFile(log), document.toUtf8() + '\n');
    // The handler's list is unchanged, so the second open did not go through it.
    QCOMPARE(recorder.opened, QStringList{document});
    QVERIFY(recorder.openedInSpreadsheet.isEmpty());
}

void TestPlatform::zipExtractsBaseNamesOnly()
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    const QString out = dir.filePath(QStringLiteral("Temp/setup"));
    QDir().mkpath(out);
    // link.exe, also named in the last list, matches the pattern but is not expected among the
    // extracted files.
    QVERIFY(makeZip(zip,
                    {{"sub/folder/Setup.EXE", "setup"},
                     {"..\\..\\evil.exe", "evil"},
                     {"../../../escape.exe", "escape"},
                     {"readme.txt", "text"},
                     {"dir/", ""},
                     {"link.exe", "/etc/passwd"},
                     {"second/Setup.EXE", "duplicate"}},
                    {"link.exe"}));
    // Extracts only entries matching "*.exe", each under its base name in out.
    const kv::zip::Result result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")});
    QVERIFY2(result.ok, qPrintable(result.error));
    QStringList names = QDir(out).entryList(QDir::Files | QDir::System | QDir::Hidden);
    names.sort();
    // Paths inside the archive, including "..", are dropped. Only the first of the two Setup.EXE
    // entries is kept, the pattern matches without regard to case, and the folder entry,
    // readme.txt and link.exe are absent.
    QCOMPARE(names, (QStringList{"Setup.EXE", "escape.exe", "evil.exe"}));
    // The Setup.EXE kept is the first, with "setup" as its contents.
    QCOMPARE(readFile(out + QStringLiteral("/Setup.EXE")), QByteArray("setup"));
    // Nothing was written above out by the ".." entries.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("evil.exe"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Temp/escape.exe"))));
}

void TestPlatform::zipRefusesBrokenArchive()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString garbage = dir.filePath(QStringLiteral("garbage.zip"));
    // 4096 bytes that are no ZIP at all.
    writeFile(garbage, QByteArray(4096, 'x'));
    kv::zip::Result result = kv::zip::extractMatching(garbage, out, {QStringLiteral("*.exe")});
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());

    // A package cut short in transit.
    const QString good = dir.filePath(QStringLiteral("good.zip"));
    QByteArray payload;
    // Numbers that do not repeat, so the compressed entry stays large enough to cut.
    for (int i = 0; i < 20000; ++i)
        payload += QByteArray::number(i * 7919);
    QVERIFY(makeZip(good, {{"setup.exe", payload}}));
    const QByteArray bytes = readFile(good);
    const QString cut = dir.filePath(QStringLiteral("cut.zip"));
    // Only the first half is written, losing the end of the entry and the central directory.
    writeFile(cut, bytes.left(bytes.size() / 2));
    result = kv::zip::extractMatching(cut, out, {QStringLiteral("*.exe")});
    QVERIFY(!result.ok);
    // No partial file is left in out.
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/setup.exe")));

    // A disk that refuses the entry's bytes (few enough to reach it only when the file is
    // closed) fails the extraction and leaves no short file.
    const QString small = dir.filePath(QStringLiteral("small.zip"));
    // An entry of a few bytes, which a disk accepting nothing still refuses.
    QVERIFY(makeZip(small, {{"setup.exe", "MZ small"}}));
    {
        const NoFileGrowth refused;
        QVERIFY(refused.active);
        result = kv::zip::extractMatching(small, out, {QStringLiteral("*.exe")});
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    // No file is reported extracted.
    QVERIFY(result.extracted.isEmpty());
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/setup.exe")));
}

void TestPlatform::zipOnAFullDiskSaysSo_data() { fullDiskRows(); }

// A disk that refuses an entry's bytes fails the extraction as the folder's failure (not the
// package's), with the system's reason, and leaves no short file.
void TestPlatform::zipOnAFullDiskSaysSo()
{
    QFETCH(qint64, allowed);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString zip = dir.filePath(QStringLiteral("setup.zip"));
    QByteArray payload;
    // Larger than in zipRefusesBrokenArchive, so the output is well past the 4096 bytes the second
    // row allows.
    for (int i = 0; i < 40000; ++i)
        payload += QByteArray::number(i * 7919);
    QVERIFY(makeZip(zip, {{"setup.exe", payload}}));
    kv::zip::Result result;
    {
        const NoFileGrowth full(allowed);
        QVERIFY(full.active);
        result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")});
    }
    QVERIFY(!result.ok);
    // writeFailed tells a refused write apart from a damaged archive.
    QVERIFY(result.writeFailed);
    QCOMPARE(result.error, qt_error_string(EFBIG));
    QVERIFY(result.extracted.isEmpty());
    // Not even a short file remains in out.
    QVERIFY(QDir(out).isEmpty());

    // A damaged package is the package's failure.
    writeFile(zip, QByteArray(4096, 'x'));
    result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")});
    QVERIFY(!result.ok);
    // Garbage input fails the extraction without writeFailed being set.
    QVERIFY(!result.writeFailed);
}

// The archive's one entry with its uncompressed size, in the local header and in the central
// directory, replaced by another.
static QByteArray withDeclaredSize(QByteArray zip, quint32 size)
{
    // Writes size as four little-endian bytes at the given offset; 4096 gives 00 10 00 00.
    const auto put = [&zip, size](qsizetype at) {
        for (int b = 0; b < 4; ++b)
            zip[at + b] = char((size >> (8 * b)) & 0xFF);
    };
    // The archive starts with its one entry's local header, whose uncompressed size is at offset
    // 22.
    put(22); // local header at the start
    // The central directory header starts with the ZIP signature PK\x01\x02; its uncompressed size
    // is 24 bytes further in.
    const qsizetype central = zip.indexOf("PK\x01\x02");
    // Only patched when a central directory header is found after the start.
    if (central > 0)
        put(central + 24);
    return zip;
}

void TestPlatform::zipBoundsEntrySizes_data()
{
    // Uncompressed size to put in the headers.
    QTest::addColumn<qint64>("declared"); // -1: as written
    // Largest entry size passed to extractMatching.
    QTest::addColumn<qint64>("maximum");
    // Whether extraction must succeed.
    QTest::addColumn<bool>("ok");
    // The entry really holds 1 MiB.
    const qint64 real = 1 << 20;
    // A maximum equal to the size is allowed, so the bound includes its value.
    QTest::newRow("as declared, at the maximum") << qint64(-1) << real << true;
    // One byte under the declared size is refused.
    QTest::newRow("declares more than the maximum") << qint64(-1) << real - 1 << false;
    // Declares 4096 bytes but holds 1 MiB; refused although far below kMaxEntrySize, so the output
    // is held to the declared size.
    QTest::newRow("holds more than declared") << qint64(4096) << kv::zip::kMaxEntrySize << false;
    // Declares one byte more than it holds; refused as well.
    QTest::newRow("holds less than declared") << real + 1 << kv::zip::kMaxEntrySize << false;
}

// A tiny archive whose entry expands to 1 MiB of zeros.
void TestPlatform::zipBoundsEntrySizes()
{
    QFETCH(qint64, declared);
    QFETCH(qint64, maximum);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString zip = dir.filePath(QStringLiteral("bomb.zip"));
    // 1 MiB of zeros compresses to a few kilobytes.
    QVERIFY(makeZip(zip, {{"setup.exe", QByteArray(1 << 20, '\0')}}));
    // The archive stays below 8 KiB.
    QVERIFY(QFileInfo(zip).size() < 8192);
    if (declared >= 0)
        writeFile(zip, withDeclaredSize(readFile(zip), quint32(declared)));
    const kv::zip::Result result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")}, maximum);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.error.isEmpty(), ok);
    // QFileInfo gives 0 for a missing file, so a failed row must leave nothing in out.
    QCOMPARE(QFileInfo(out + QStringLiteral("/setup.exe")).size(), ok ? qint64(1 << 20) : qint64(0));
    QCOMPARE(result.extracted.size(), ok ? 1 : 0);
}

void TestPlatform::http_data()
{
    // Path requested first.
    QTest::addColumn<QString>("path");
    // What the server does at that path.
    QTest::addColumn<TestHttpServer::Route>("route");
    // Expected statusCode(); 0 means the transfer failed.
    QTest::addColumn<int>("status");
    // Expected body; checked only for status 200.
    QTest::addColumn<QByteArray>("body");
    // Redirects the server sends; the client follows at most kMaxRedirects.
    QTest::addColumn<int>("redirects");

    TestHttpServer::Route ok;
    ok.body = "hello";
    QTest::newRow("ok") << "/a" << ok << 200 << QByteArray("hello") << 0;
    TestHttpServer::Route notFound;
    notFound.status = 404;
    notFound.body = "nothing here";
    // A 404 is reported with its code, and documentEnd is not sent.
    QTest::newRow("404") << "/a" << notFound << 404 << QByteArray() << 0;
    TestHttpServer::Route cut;
    cut.body = QByteArray(100000, 'z');
    cut.cutAfter = 5000;
    // The connection drops after 5000 of 100000 announced bytes, so the transfer fails.
    QTest::newRow("cut connection") << "/a" << cut << 0 << QByteArray() << 0;
    TestHttpServer::Route unannouncedCut = cut;
    // Without an announced length, the end of the connection ends the body, and the 5000 bytes
    // count as complete.
    unannouncedCut.announced = -1;
    QTest::newRow("no length, ends early") << "/a" << unannouncedCut << 200 << QByteArray(5000, 'z') << 0;
    TestHttpServer::Route shortBody;
    shortBody.body = "abc";
    // Ten bytes announced but three sent: a failure.
    shortBody.announced = 10;
    QTest::newRow("shorter than announced") << "/a" << shortBody << 0 << QByteArray() << 0;
    // A server that compresses although the client asked for the body as it is: decoded when
    // whole, a failure when the compressed stream or the announced length is cut short.
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i * 7919) + ',';
    TestHttpServer::Route gzip;
    gzip.body = text;
    gzip.encoding = "gzip";
    // Large enough that cutting it at 2000 bytes truncates the compressed stream.
    QVERIFY(TestHttpServer::gzip(text).size() > 4000);
    QTest::newRow("gzip") << "/a" << gzip << 200 << text << 0;
    TestHttpServer::Route gzipCut = gzip;
    gzipCut.announced = -1;
    gzipCut.cutAfter = 2000;
    QTest::newRow("gzip, no length, cut") << "/a" << gzipCut << 0 << QByteArray() << 0;
    gzipCut.announced = -2;
    QTest::newRow("gzip, length, cut") << "/a" << gzipCut << 0 << QByteArray() << 0;
    TestHttpServer::Route damaged;
    damaged.body = "not compressed at all";
    damaged.encoding = "deflate";
    // The body is not deflate data, so decoding fails.
    QTest::newRow("damaged deflate") << "/a" << damaged << 0 << QByteArray() << 0;
    TestHttpServer::Route unknownCoding;
    unknownCoding.body = "hello";
    unknownCoding.encoding = "br";
    // A coding the client does not decode fails the transfer.
    QTest::newRow("unknown encoding") << "/a" << unknownCoding << 0 << QByteArray() << 0;
    TestHttpServer::Route redirect;
    redirect.status = 302;
    redirect.location = "/b";
    redirect.body = "moved";
    // One hop to /b, whose body is "target".
    QTest::newRow("redirect") << "/r1" << redirect << 200 << QByteArray("target") << 1;
    TestHttpServer::Route loop;
    loop.status = 302;
    loop.location = "/loop";
    // Redirects to itself; the client stops after kMaxRedirects hops and reports a failure.
    QTest::newRow("redirect loop") << "/loop" << loop << 0 << QByteArray() << 6;
}

// Serves the row's route from a local server, fetches it, and checks status, body, events,
// redirect count, request count and the request headers.
void TestPlatform::http()
{
    QFETCH(QString, path);
    QFETCH(TestHttpServer::Route, route);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, redirects);

    TestHttpServer server;
    server.setRoute(path, route);
    // The redirect target.
    server.setBody(QStringLiteral("/b"), "target");
    kv::HttpClient client;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The body is written into the buffer.
    client.setRcvdStream(&buffer);
    client.setUrl(server.url(path));
    int begins = 0, ends = 0;
    QStringList locations;
    // Each redirect hop begins a new document, so the buffer is emptied and only the last
    // document's body stays.
    connect(&client, &kv::HttpClient::documentBegin, [&] {
        ++begins;
        buffer.buffer().clear();
        buffer.seek(0);
    });
    connect(&client, &kv::HttpClient::documentEnd, [&] { ++ends; });
    connect(&client, &kv::HttpClient::locationChange, [&](const QString &u) { locations << u; });
    // get() blocks until the transfer ends.
    client.get();
    QCOMPARE(client.statusCode(), status);
    if (status == 200) {
        QCOMPARE(buffer.data(), body);
        QCOMPARE(ends, 1);
    } else {
        QCOMPARE(ends, 0);
    }
    // One locationChange per redirect followed, up to the limit.
    QCOMPARE(locations.size(), std::min(redirects, kv::HttpClient::kMaxRedirects));
    // One request per hop followed, plus the first.
    QCOMPARE(server.requests().size(), std::min(redirects, kv::HttpClient::kMaxRedirects) + 1);
    QCOMPARE(server.lastHeaders().value("user-agent"), QByteArray("Mozilla/4.0 (compatible; ICS)"));
    QCOMPARE(server.lastHeaders().value("accept"), QByteArray("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
    // "identity" asks for an uncompressed body, which the gzip and deflate rows then ignore.
    QCOMPARE(server.lastHeaders().value("accept-encoding"), QByteArray("identity"));
    if (status == 0)
        QVERIFY(!client.errorText().isEmpty());
    // documentBegin comes at least once even on failure.
    QVERIFY(begins >= 1);
    // Nothing is left running once get() has returned.
    QVERIFY(!client.isBusy());
}

void TestPlatform::httpAbortWhileStalled()
{
    TestHttpServer server;
    TestHttpServer::Route stall;
    stall.body = QByteArray(1000, 'a');
    // The server sends nothing more, so only abort or a timeout can end the transfer.
    stall.stall = true;
    server.setRoute(QStringLiteral("/stall"), stall);
    kv::HttpClient client;
    client.setUrl(server.url(QStringLiteral("/stall")));
    // Fires inside get()'s wait, while the transfer is still running.
    QTimer::singleShot(200, [&] {
        QVERIFY(client.isBusy());
        // The tag set here must survive the abort.
        client.setTag(1);
        client.abort();
    });
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!client.get());
    // Ends soon after the abort, not after a timeout.
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(client.statusCode(), 0);
    QCOMPARE(client.tag(), 1);

    // Without a cancel, a silent connection ends by the transfer timeout.
    client.setTransferTimeout(1);
    QVERIFY(!client.get());
    QCOMPARE(client.statusCode(), 0);
}

void TestPlatform::httpRefusesOtherSchemes()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("f.txt")), "local");
    kv::HttpClient client;
    // A local file, another scheme and text that is no URL.
    for (const QString &url : {QStringLiteral("file://") + dir.filePath(QStringLiteral("f.txt")),
                               QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("not a url")}) {
        client.setUrl(url);
        // Each is refused before anything is fetched, with status 0 and an error text.
        QVERIFY(!client.get());
        QCOMPARE(client.statusCode(), 0);
        QVERIFY(!client.errorText().isEmpty());
    }
}

// With QApplication included, QTEST_MAIN makes a QApplication, which the message box test needs.
QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
