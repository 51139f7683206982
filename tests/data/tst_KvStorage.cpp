// The settings store: values by name, the file section "KvStored", encoded values, and two
// programs saving one file (the test starts itself again as the second program, see main).
#include "FileLock.h"
#include "IniFile.h"
#include "KvAbort.h"
#include "KvFilterSortFile.h"
#include "KvSettingsFile.h"
#include "KvStorage.h"
#include "SaveLockSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>

// Each slot runs in the main process. The tests on two programs start this same executable again
// with "--save" or "--hold", which main sends to runAsSecondProgram before any test runs.
class TestStorage : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndFirstSave();
    void readsKeysWithoutCase();
    void writesVariantsAsText();
    void writesNumbersInTheLibrarysText_data();
    void writesNumbersInTheLibrarysText();
    void encodedValues_data();
    void encodedValues();
    void keepsTheFileAndOtherSections_data();
    void keepsTheFileAndOtherSections();
    void sameFileNameIsNotReread();
    void emptyValueIsNotTheDefault();
    void brokenFileGivesDefaults();
    void failedSaveRaisesAndKeepsMemory();
    void twoProgramsSavingOneFileLoseNothing_data();
    void twoProgramsSavingOneFileLoseNothing();
    void aFileAnotherProgramSavesIsLeftAlone_data();
    void aFileAnotherProgramSavesIsLeftAlone();
    void theLockOfAKilledProgramIsTakenOver();
    void anEmptyLockOrAFolderAtTheLock();
};

// Declares three items with their default texts and then calls Loaded. Tests call this before
// SetFileName, so the defaults are in place before the file is read.
static void declareInstallerItems(TKvStorage &store)
{
    store.AddStoredValue(QStringLiteral("INSTALLTYPE"), QStringLiteral("-1"));
    store.AddStoredValue(QStringLiteral("KPGUNCELLEMEPORT"), QStringLiteral("3056"));
    store.AddStoredValue(QStringLiteral("KPIP"), QStringLiteral("192.168.0.1"));
    store.Loaded();
}

// With no file yet, the declared defaults are what Values returns, and the first save writes them
// all.
void TestStorage::defaultsAndFirstSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("-1"));
    // The lookup ignores case: "kpip" finds the item declared as "KPIP".
    QCOMPARE(store.Values(QStringLiteral("kpip")).toString(), QStringLiteral("192.168.0.1"));
    // A name that was never declared reads as an empty string, not as an error.
    QCOMPARE(store.Values(QStringLiteral("NOSUCH")).toString(), QString());
    store.SaveValues();
    // The expected bytes are the mark, then the section, then one CRLF line per item in declared
    // order, then an empty line that ends the section.
    QCOMPARE(readFile(path), QByteArray("\xEF\xBB\xBF[KvStored]\r\nINSTALLTYPE=-1\r\nKPGUNCELLEMEPORT=3056\r\n"
                                        "KPIP=192.168.0.1\r\n\r\n"));
}

void TestStorage::readsKeysWithoutCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The file's section and key names are in lower case, and another section comes first. Both
    // must survive the read and the save.
    writeFile(path, "[Portal]\r\nURL=http://x\r\n[kvstored]\r\ninstalltype=2\r\n");
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("2"));
    // An integer given here is kept as the text "3", which the ini read below then checks.
    store.SetValues(QStringLiteral("INSTALLTYPE"), 3);
    store.SaveValues();
    const kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    QCOMPARE(ini.readString(QStringLiteral("Portal"), QStringLiteral("URL")), QStringLiteral("http://x"));
    QCOMPARE(ini.readString(QStringLiteral("KvStored"), QStringLiteral("INSTALLTYPE")), QStringLiteral("3"));
}

// No file name is set, so this only checks how values are turned into text in memory.
void TestStorage::writesVariantsAsText()
{
    TKvStorage store;
    store.SetValues(QStringLiteral("A"), 3);
    store.SetValues(QStringLiteral("B"), 3056.0);
    store.SetValues(QStringLiteral("C"), 2.5);
    QCOMPARE(store.Values(QStringLiteral("A")).toString(), QStringLiteral("3"));
    // A whole double such as 3056.0 becomes "3056", with no ".0" and no exponent.
    QCOMPARE(store.Values(QStringLiteral("B")).toString(), QStringLiteral("3056"));
    QCOMPARE(store.Values(QStringLiteral("C")).toString(), QStringLiteral("2.5"));
    // An item created by SetValues shows its key as its display name. A, B and C take indices 0 to
    // 2, so the item Add appends sits at index 3 and gets the name "Item 3".
    QCOMPARE(store.StoredValues().Items(0).GetDisplayName(), QStringLiteral("A"));
    store.StoredValues().Add();
    QCOMPARE(store.StoredValues().Items(3).GetDisplayName(), QStringLiteral("Item 3"));
}

// Numbers are written as the library writes numbers, so a reader of integers takes them.
void TestStorage::writesNumbersInTheLibrarysText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("integer") << QVariant(3) << QStringLiteral("3");
    // 9007199254740993 is 2^53 + 1, which a double cannot hold (it would round to ...992). This
    // row fails if the 64-bit integer is passed through a double.
    QTest::newRow("64-bit integer") << QVariant(qlonglong(9007199254740993)) << QStringLiteral("9007199254740993");
    QTest::newRow("whole float") << QVariant(3056.0) << QStringLiteral("3056");
    QTest::newRow("float") << QVariant(2.5) << QStringLiteral("2.5");
    QTest::newRow("100000.0") << QVariant(100000.0) << QStringLiteral("100000");
    // With Qt's default six significant digits, QString::number would give "1e+06" here. The
    // expected text rules out the exponent form.
    QTest::newRow("1000000.0") << QVariant(1000000.0) << QStringLiteral("1000000");
    QTest::newRow("15 digits") << QVariant(123456789012345.0) << QStringLiteral("123456789012345");
    QTest::newRow("negative") << QVariant(-250000.0) << QStringLiteral("-250000");
    QTest::newRow("small") << QVariant(0.125) << QStringLiteral("0.125");
}

void TestStorage::writesNumbersInTheLibrarysText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    TKvStorage store;
    store.SetFileName(path);
    store.SetValues(QStringLiteral("PORT"), value);
    // The text is checked twice: here in memory, and below after saving, read back through
    // IniFile.
    QCOMPARE(store.Values(QStringLiteral("PORT")).toString(), text);
    store.SaveValues();
    QCOMPARE(kv::IniFile(path, kv::IniFile::Encoding::Utf8).readString(QStringLiteral("KvStored"), QStringLiteral("PORT")),
             text);
}

void TestStorage::encodedValues_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("ascii") << QStringLiteral("abc");
    QTest::newRow("turkish") << QStringLiteral("şifre İĞÜ");
    // Complements that a UTF-8 ini line cannot carry as they are.
    QTest::newRow("complement is a line break") << QString(QChar(ushort(~ushort('\n'))));
    // ~0x2700 is 0xD8FF and ~0x27FF is 0xD800. Both complements are high surrogates with no low
    // surrogate after them.
    QTest::newRow("complement is a lone surrogate") << QString(QChar(0x2700)) + QChar(0x27FF);
    QTest::newRow("complement is a blank at the end") << QStringLiteral("x") + QChar(ushort(~ushort(' ')));
    QTest::newRow("empty") << QString();
}

void TestStorage::encodedValues()
{
    QFETCH(QString, plain);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        TKvStorage store;
        // The third argument marks the item as encoded. The test data's row labels name that
        // encoding as a complement.
        store.AddStoredValue(QStringLiteral("PASSWORD"), QString(), true);
        store.SetFileName(path);
        store.SetValues(QStringLiteral("PASSWORD"), plain);
        // The item's Value keeps the encoded text, while Values gives back the plain text.
        QCOMPARE(store.StoredValues().Items(0).Value, TStoredValue::EnDeCrypt(plain));
        QCOMPARE(store.Values(QStringLiteral("PASSWORD")).toString(), plain);
        store.SaveValues();
    }
    TKvStorage again;
    // The default "unset" differs from every plain value, so a value that was not read from the
    // file shows up as a failure.
    again.AddStoredValue(QStringLiteral("PASSWORD"), QStringLiteral("unset"), true);
    again.SetFileName(path);
    QCOMPARE(again.Values(QStringLiteral("PASSWORD")).toString(), plain);
}

// Saving writes the store's section only: the file is UTF-8 with its mark, and the sections
// others wrote keep their bytes, so they read as before (a line in the code page included);
// blanks at a value's ends survive.
void TestStorage::keepsTheFileAndOtherSections_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // These are the bytes each expected file must start with: the store writes its file as UTF-8
    // with this mark.
    const QByteArray bom("\xEF\xBB\xBF");
    // [Portal] AD is "İş" in Windows-1254.
    // In the code page "İ’" would be DD 92, which is valid UTF-8 and would read as "ݒ".
    QTest::newRow("1254 file")
        << QByteArray("[Portal]\r\nAD=\xDD\xFE\r\n[KvStored]\r\nKPIP=1\r\n") << QStringLiteral("KAYSERİ’DE")
        << bom + "[Portal]\r\nAD=\xDD\xFE\r\n[KvStored]\r\nKPIP=KAYSER\xC4\xB0\xE2\x80\x99" "DE\r\n\r\n";
    QTest::newRow("1254 section in a UTF-8 file")
        << bom + "[KvStored]\r\nKPIP=1\r\n[Portal]\r\nAD=\xDD\xFE\r\n" << QStringLiteral("İ")
        << bom + "[KvStored]\r\nKPIP=\xC4\xB0\r\n\r\n[Portal]\r\nAD=\xDD\xFE\r\n";
    QTest::newRow("1254 file, value beyond the code page")
        << QByteArray("[Portal]\r\nAD=\xDD\xFE\r\n") << QStringLiteral("Ж")
        << bom + "[Portal]\r\nAD=\xDD\xFE\r\n[KvStored]\r\nKPIP=\xD0\x96\r\n\r\n";
    QTest::newRow("padded value")
        << bom + "[Portal]\r\nAD=\xC4\xB0\r\n" << QStringLiteral("  padded  ")
        << bom + "[Portal]\r\nAD=\xC4\xB0\r\n[KvStored]\r\nKPIP=\"  padded  \"\r\n\r\n";
}

void TestStorage::keepsTheFileAndOtherSections()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The starting bytes go to disk first. The exact bytes after the save are then compared.
    QVERIFY(writeFile(path, before));
    {
        TKvStorage store;
        store.AddStoredValue(QStringLiteral("KPIP"), QStringLiteral("192.168.0.1"));
        store.SetFileName(path);
        store.SetValues(QStringLiteral("KPIP"), value);
        store.SaveValues();
    }
    QCOMPARE(readFile(path), after);
    TKvStorage again;
    // An empty default makes the check below depend on the value the first store saved.
    again.AddStoredValue(QStringLiteral("KPIP"), QString());
    again.SetFileName(path);
    QCOMPARE(again.Values(QStringLiteral("KPIP")).toString(), value);
    const kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    // The Portal AD value must still read as text beginning with "İ". The rows hold it either as
    // the code page bytes DD FE or as the UTF-8 bytes C4 B0.
    QVERIFY(ini.readString(QStringLiteral("Portal"), QStringLiteral("AD")).startsWith(QStringLiteral("İ")));
}

void TestStorage::sameFileNameIsNotReread()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    writeFile(path, "[KvStored]\r\nKPIP=10.0.0.1\r\n");
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    store.SetValues(QStringLiteral("KPIP"), QStringLiteral("10.0.0.2"));
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("KPIP")).toString(), QStringLiteral("10.0.0.2"));
}

void TestStorage::emptyValueIsNotTheDefault()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // KPIP is present but empty, so it reads as empty rather than as its default. KPGUNCELLEMEPORT
    // is absent, so it keeps its default.
    writeFile(path, "[KvStored]\r\nKPIP=\r\n");
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("KPIP")).toString(), QString());
    QCOMPARE(store.Values(QStringLiteral("KPGUNCELLEMEPORT")).toString(), QStringLiteral("3056"));
}

void TestStorage::brokenFileGivesDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The explicit length carries the bytes past the leading zero byte, which would otherwise end
    // the text at once. The 16 bytes include the literal's closing zero.
    QByteArray garbage("\x00\xFF\xFE[KvStored\r\n=", 16);
    // A megabyte (1 << 20 bytes) of one repeated byte follows, so the read has to get through a
    // large file that is not valid text.
    garbage += QByteArray(1 << 20, '\xC3');
    writeFile(path, garbage);
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("-1"));
}

void TestStorage::failedSaveRaisesAndKeepsMemory()
{
    QTemporaryDir dir;
    // The file's folder is a plain file: nothing can be written there, whoever runs the test.
    writeFile(dir.filePath(QStringLiteral("blocked")), "x");
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(dir.filePath(QStringLiteral("blocked/settings.ini")));
    store.SetValues(QStringLiteral("INSTALLTYPE"), 1);
    // Saving under a path whose folder is a plain file must throw EKvFileError. The value 1 set in
    // memory must still be there afterwards.
    QVERIFY_THROWS_EXCEPTION(EKvFileError, store.SaveValues());
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("1"));
}

// ---- two programs, one file --------------------------------------------------------------------

namespace {

// Each of the two programs makes this many saves, each writing its own key.
constexpr int Saves = 200;

// For example, program "A" and i = 7 give the key "A_7".
QString savedKey(const QString &program, int i) { return QStringLiteral("%1_%2").arg(program).arg(i); }

// The second program: this test started again with "--save <kind> <file> <program> <count>",
// saving count values of its own one by one as separate saves would (a new store, or a record
// of the sort file, each time); or with "--hold <file>", holding the file's lock until killed.
int runAsSecondProgram(const QStringList &args)
{
    // Argument 0 is the executable and argument 1 the mode. value() returns an empty string for a
    // missing argument, so an absent count becomes 0 and no save runs.
    kv::settings::setSaveLockWait(std::chrono::seconds(60)); // losing nothing is the point here, not the wait
    try {
        if (args.value(1) == QLatin1String("--hold")) {
            // The lock lives until the end of this scope. "locked" is flushed at once so the
            // parent's waitForReadyRead sees it while the lock is held. The sleep then keeps it
            // held until the parent kills this process.
            const kv::settings::SaveLock lock(args.value(2));
            std::puts("locked");
            std::fflush(stdout);
            QThread::sleep(60);
            return 0;
        }
        const QString kind = args.value(2), file = args.value(3), program = args.value(4);
        const int count = args.value(5).toInt();
        for (int i = 1; i <= count; ++i) {
            if (kind == QLatin1String("storage")) {
                TKvStorage store;
                store.SetFileName(file);
                store.SetValues(savedKey(program, i), i);
                // LAST_ ends at the highest i saved. If a later save is lost, it stays below Saves
                // and the parent reports it.
                store.SetValues(QStringLiteral("LAST_") + program, i);
                store.SaveValues();
            } else {
                kv::sortfile::SortRecord record;
                record.key = savedKey(program, i);
                record.fields[0] = QString::number(i);
                kv::sortfile::saveRecord(file, record);
            }
            QThread::usleep(200); // a program does some work between two saves
        }
        return 0;
    } catch (const EKvError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
}

} // namespace

void TestStorage::twoProgramsSavingOneFileLoseNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("settings store") << QStringLiteral("storage");
    QTest::newRow("sort file") << QStringLiteral("sort");
}

// Two programs save the same file Saves times each, every save a value of its own: every value
// of both is in the file at the end.
void TestStorage::twoProgramsSavingOneFileLoseNothing()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    // The settings store and the sort file each get their own file name, passed to both children.
    const QString path = dir.filePath(kind == QLatin1String("storage") ? QStringLiteral("settings.ini")
                                                                       : QStringLiteral("FilterSort.Ini"));
    QProcess a, b;
    for (QProcess *p : {&a, &b}) {
        // The children's stderr goes straight into this test's output, so a child's error message
        // shows up beside the failure.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The letters "A" and "B" keep the two children's keys apart, so any missing key points to
        // a lost save.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--save"), kind, path, p == &a ? QStringLiteral("A") : QStringLiteral("B"),
                  QString::number(Saves)});
    }
    for (QProcess *p : {&a, &b}) {
        // Four minutes covers both children, each of which may wait up to the 60-second lock wait
        // set in runAsSecondProgram.
        QVERIFY(p->waitForFinished(240000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
    }
    QStringList lost;
    if (kind == QLatin1String("storage")) {
        const kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
        for (const QString &program : {QStringLiteral("A"), QStringLiteral("B")}) {
            for (int i = 1; i <= Saves; ++i)
                if (ini.readString(QStringLiteral("KvStored"), savedKey(program, i)) != QString::number(i))
                    lost << savedKey(program, i);
            // Beyond every numbered key, LAST_ must equal Saves, which shows the final save of
            // each program survived.
            if (ini.readString(QStringLiteral("KvStored"), QStringLiteral("LAST_") + program) != QString::number(Saves))
                lost << QStringLiteral("LAST_") + program;
        }
    } else {
        for (const QString &program : {QStringLiteral("A"), QStringLiteral("B")})
            for (int i = 1; i <= Saves; ++i)
                if (!kv::sortfile::findRecord(path, savedKey(program, i)))
                    lost << savedKey(program, i);
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QStringLiteral("lost: ") + lost.join(u' ')));
    // After both programs finish, no lock file may be left beside the saved file.
    QVERIFY(!QFileInfo::exists(kv::FileLock::lockFileName(path)));
}

void TestStorage::aFileAnotherProgramSavesIsLeftAlone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("settings store") << QStringLiteral("storage");
    QTest::newRow("sort file") << QStringLiteral("sort");
}

// While another program holds the file's lock past the wait, a save changes nothing and says
// so, naming the file; the values in memory stay. Once the lock is free, the save goes through.
void TestStorage::aFileAnotherProgramSavesIsLeftAlone()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray before("[KvStored]\r\nKPIP=1\r\n");
    QVERIFY(writeFile(path, before));
    TKvStorage store;
    store.SetFileName(path);
    store.SetValues(QStringLiteral("KPIP"), QStringLiteral("2"));
    kv::sortfile::SortRecord record;
    record.key = QStringLiteral("KFormStok");
    const auto save = [&] {
        if (kind == QLatin1String("storage"))
            store.SaveValues();
        else
            kv::sortfile::saveRecord(path, record);
    };
    // QTest macros that fail inside the helper return only from the helper, so the test has to
    // check for failure itself and stop here.
    kvtest::expectSaveRefusedWhileLocked(path, save);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(store.Values(QStringLiteral("KPIP")).toString(), QStringLiteral("2"));
    // With the lock released, the same save must now go through and change the file's bytes.
    save();
    QVERIFY(readFile(path) != before);
}

// A program killed while it held the lock leaves its lock file behind; the next save takes it
// over at once and writes the file.
void TestStorage::theLockOfAKilledProgramIsTakenOver()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    QProcess holder;
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), path});
    // The test waits until the child prints that it holds the lock, so the kill below hits a held
    // lock.
    QVERIFY(holder.waitForReadyRead(60000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    // A kill gives the child no chance to clean up, so its lock file stays behind, as the next
    // check confirms.
    holder.kill();
    QVERIFY(holder.waitForFinished());
    QVERIFY(QFileInfo::exists(kv::FileLock::lockFileName(path)));
    TKvStorage store;
    store.SetFileName(path);
    store.SetValues(QStringLiteral("KPIP"), QStringLiteral("10.0.0.9"));
    QElapsedTimer took;
    took.start();
    store.SaveValues();
    // Under two seconds shows the stale lock was taken over rather than waited out.
    QVERIFY(took.elapsed() < 2000);
    QCOMPARE(kv::IniFile(path, kv::IniFile::Encoding::Utf8).readString(QStringLiteral("KvStored"), QStringLiteral("KPIP")),
             QStringLiteral("10.0.0.9"));
}

// A lock file left empty by a saver killed before it wrote its name does not hold up the next
// save; a folder at the lock's name refuses the save at once and says what stands there.
void TestStorage::anEmptyLockOrAFolderAtTheLock()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QString lockFile = kv::FileLock::lockFileName(path);
    // This empty lock file stands for a saver that was killed after creating the file but before
    // writing its name into it.
    QVERIFY(writeFile(lockFile, QByteArray()));
    TKvStorage store;
    store.AddStoredValue(QStringLiteral("KPIP"), QStringLiteral("1"));
    store.SetFileName(path);
    store.SetValues(QStringLiteral("KPIP"), QStringLiteral("2"));
    QElapsedTimer took;
    took.start();
    store.SaveValues();
    // The save must finish before the full lock wait could run out.
    QVERIFY(took.elapsed() < kv::settings::saveLockWait().count());
    QCOMPARE(kv::IniFile(path, kv::IniFile::Encoding::Utf8).readString(QStringLiteral("KvStored"), QStringLiteral("KPIP")),
             QStringLiteral("2"));

    // A folder now stands where the lock file goes.
    QVERIFY(QDir().mkpath(lockFile));
    store.SetValues(QStringLiteral("KPIP"), QStringLiteral("3"));
    const QByteArray before = readFile(path);
    took.restart();
    try {
        store.SaveValues();
        QFAIL("saved past a folder at the lock's name");
    } catch (const EKvFileError &e) {
        // The message must name both the settings file and the lock path, and must not use the
        // "another program" wording.
        QVERIFY2(e.Message().contains(path) && e.Message().contains(lockFile) && !e.Message().contains(QStringLiteral("another program")),
                 qPrintable(e.Message()));
    }
    QVERIFY(took.elapsed() < kv::settings::saveLockWait().count());
    // The refused save leaves the file's bytes as they were.
    QCOMPARE(readFile(path), before);
}

int main(int argc, char *argv[])
{
    // argv[1] is checked before any application object exists, so a child never builds the test's
    // QApplication.
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--save" || mode == "--hold") {
        // Children get a QCoreApplication, which is enough for QProcess arguments and file work
        // without a GUI.
        QCoreApplication app(argc, argv);
        return runAsSecondProgram(QCoreApplication::arguments());
    }
    QApplication app(argc, argv);
    TestStorage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KvStorage.moc"
