// The settings store: values by name, the file section "KvStored", encoded values.
#include "IniFile.h"
#include "KvAbort.h"
#include "KvStorage.h"
#include "TestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestStorage : public QObject
{
    Q_OBJECT
private slots:
    void defaultsAndFirstSave();
    void readsKeysWithoutCase();
    void writesVariantsAsText();
    void encodedValues_data();
    void encodedValues();
    void keepsTheFileAndOtherSections_data();
    void keepsTheFileAndOtherSections();
    void sameFileNameIsNotReread();
    void emptyValueIsNotTheDefault();
    void brokenFileGivesDefaults();
    void failedSaveRaisesAndKeepsMemory();
};

static void declareInstallerItems(TKvStorage &store)
{
    store.AddStoredValue(QStringLiteral("INSTALLTYPE"), QStringLiteral("-1"));
    store.AddStoredValue(QStringLiteral("KPGUNCELLEMEPORT"), QStringLiteral("3056"));
    store.AddStoredValue(QStringLiteral("KPIP"), QStringLiteral("192.168.0.1"));
    store.Loaded();
}

// The temporary folder starts empty, so every value comes from the defaults that
// declareInstallerItems gave; SaveValues then creates the file from nothing.
void TestStorage::defaultsAndFirstSave()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("-1"));
    // The lowercase "kpip" finds the item declared as KPIP, so lookups by name ignore case.
    QCOMPARE(store.Values(QStringLiteral("kpip")).toString(), QStringLiteral("192.168.0.1"));
    // An undeclared name gives an empty string rather than raising.
    QCOMPARE(store.Values(QStringLiteral("NOSUCH")).toString(), QString());
    // The expected bytes show the format of a first save: a UTF-8 byte order mark, the section
    // header, the items in the order they were declared, CRLF line ends, and one blank line
    // closing the section.
    store.SaveValues();
    QCOMPARE(readFile(path), QByteArray("\xEF\xBB\xBF[KvStored]\r\nINSTALLTYPE=-1\r\nKPGUNCELLEMEPORT=3056\r\n"
                                        "KPIP=192.168.0.1\r\n\r\n"));
}

void TestStorage::readsKeysWithoutCase()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The section and key are written in lower case next to an unrelated [Portal] section, so
    // reading must match "KvStored" and INSTALLTYPE without regard to case, and saving must leave
    // [Portal] in place.
    writeFile(path, "[Portal]\r\nURL=http://x\r\n[kvstored]\r\ninstalltype=2\r\n");
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("2"));
    // An int goes in as a QVariant, and the read-back below expects it to be written as the text
    // "3".
    store.SetValues(QStringLiteral("INSTALLTYPE"), 3);
    store.SaveValues();
    // Reading the saved file through a separate IniFile checks the bytes on disk rather than the
    // store's memory.
    const kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    QCOMPARE(ini.readString(QStringLiteral("Portal"), QStringLiteral("URL")), QStringLiteral("http://x"));
    QCOMPARE(ini.readString(QStringLiteral("KvStored"), QStringLiteral("INSTALLTYPE")), QStringLiteral("3"));
}

void TestStorage::writesVariantsAsText()
{
    // No file name and no declared items: SetValues on unknown names still creates the items, as
    // Items(0) being "A" shows.
    TKvStorage store;
    store.SetValues(QStringLiteral("A"), 3);
    store.SetValues(QStringLiteral("B"), 3056.0);
    store.SetValues(QStringLiteral("C"), 2.5);
    QCOMPARE(store.Values(QStringLiteral("A")).toString(), QStringLiteral("3"));
    // A whole double is written without a fractional part, so 3056.0 becomes "3056" while 2.5
    // keeps its ".5".
    QCOMPARE(store.Values(QStringLiteral("B")).toString(), QStringLiteral("3056"));
    QCOMPARE(store.Values(QStringLiteral("C")).toString(), QStringLiteral("2.5"));
    QCOMPARE(store.StoredValues().Items(0).GetDisplayName(), QStringLiteral("A"));
    // Add appends a fourth item, at index 3, whose default display name carries its index.
    store.StoredValues().Add();
    QCOMPARE(store.StoredValues().Items(3).GetDisplayName(), QStringLiteral("Item 3"));
}

void TestStorage::encodedValues_data()
{
    QTest::addColumn<QString>("plain");
    QTest::newRow("ascii") << QStringLiteral("abc");
    QTest::newRow("turkish") << QStringLiteral("şifre İĞÜ");
    // Complements that a UTF-8 ini line cannot carry as they are.
    QTest::newRow("complement is a line break") << QString(QChar(ushort(~ushort('\n'))));
    // The complements of 0x2700 and 0x27FF are 0xD8FF and 0xD800, both high surrogates, so neither
    // is followed by the low surrogate it needs.
    QTest::newRow("complement is a lone surrogate") << QString(QChar(0x2700)) + QChar(0x27FF);
    QTest::newRow("complement is a blank at the end") << QStringLiteral("x") + QChar(ushort(~ushort(' ')));
    // The empty row checks that an empty encoded value round-trips and does not fall back to the
    // "unset" default of the second store.
    QTest::newRow("empty") << QString();
}

void TestStorage::encodedValues()
{
    QFETCH(QString, plain);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    {
        // This store lives only inside the braces, so it is gone before the second store reads the
        // file and cannot feed it from memory.
        TKvStorage store;
        // The third argument marks PASSWORD as an encoded item.
        store.AddStoredValue(QStringLiteral("PASSWORD"), QString(), true);
        store.SetFileName(path);
        store.SetValues(QStringLiteral("PASSWORD"), plain);
        // In memory the item holds the encoded form, while Values below hands back the plain text.
        QCOMPARE(store.StoredValues().Items(0).Value, TStoredValue::EnDeCrypt(plain));
        QCOMPARE(store.Values(QStringLiteral("PASSWORD")).toString(), plain);
        store.SaveValues();
    }
    TKvStorage again;
    // A default different from every row's value proves that what comes back was read from the
    // file.
    again.AddStoredValue(QStringLiteral("PASSWORD"), QStringLiteral("unset"), true);
    again.SetFileName(path);
    QCOMPARE(again.Values(QStringLiteral("PASSWORD")).toString(), plain);
}

// Saving writes the store's section only: the file keeps its encoding and the sections others
// wrote keep their bytes; a value the code page cannot hold makes the file UTF-8 with its mark;
// blanks at a value's ends survive.
void TestStorage::keepsTheFileAndOtherSections_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    const QByteArray bom("\xEF\xBB\xBF");
    // [Portal] AD is "İş" in Windows-1254.
    QTest::newRow("1254 file")
        << QByteArray("[Portal]\r\nAD=\xDD\xFE\r\n[KvStored]\r\nKPIP=1\r\n") << QStringLiteral("ş")
        << QByteArray("[Portal]\r\nAD=\xDD\xFE\r\n[KvStored]\r\nKPIP=\xFE\r\n\r\n");
    // The file carries the UTF-8 mark but [Portal] holds Windows-1254 bytes; only [KvStored] is
    // rewritten, in UTF-8, and the [Portal] bytes stay exactly as they were.
    QTest::newRow("1254 section in a UTF-8 file")
        << bom + "[KvStored]\r\nKPIP=1\r\n[Portal]\r\nAD=\xDD\xFE\r\n" << QStringLiteral("İ")
        << bom + "[KvStored]\r\nKPIP=\xC4\xB0\r\n\r\n[Portal]\r\nAD=\xDD\xFE\r\n";
    // The file has no [KvStored] section, so it is appended at the end; Ж has no Windows-1254
    // byte, so the whole file becomes UTF-8 with its mark and [Portal]'s value is re-encoded too.
    QTest::newRow("1254 file, value beyond the code page")
        << QByteArray("[Portal]\r\nAD=\xDD\xFE\r\n") << QStringLiteral("Ж")
        << bom + "[Portal]\r\nAD=\xC4\xB0\xC5\x9F\r\n\r\n[KvStored]\r\nKPIP=\xD0\x96\r\n\r\n";
    // Blanks at both ends would be lost on reading, so the expected line puts the value in double
    // quotes.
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
    // QVERIFY stops the row if the starting file could not be written, before the store ever sees
    // it.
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
    // An empty default means a matching value can only have come from the saved file.
    again.AddStoredValue(QStringLiteral("KPIP"), QString());
    again.SetFileName(path);
    QCOMPARE(again.Values(QStringLiteral("KPIP")).toString(), value);
    const kv::IniFile ini(path, kv::IniFile::Encoding::Utf8);
    // Every row expects AD to read as starting with İ, including the rows where AD is still stored
    // as Windows-1254 bytes.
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
    writeFile(path, "[KvStored]\r\nKPIP=\r\n");
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    // A key present with an empty value stays empty, while the key missing from the file,
    // KPGUNCELLEMEPORT, gets its declared default.
    QCOMPARE(store.Values(QStringLiteral("KPIP")).toString(), QString());
    QCOMPARE(store.Values(QStringLiteral("KPGUNCELLEMEPORT")).toString(), QStringLiteral("3056"));
}

void TestStorage::brokenFileGivesDefaults()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    // The length 16 is passed explicitly because the data begins with a NUL byte, where a plain C
    // string would end; the header is also left unclosed.
    QByteArray garbage("\x00\xFF\xFE[KvStored\r\n=", 16);
    // 1 MiB of 0xC3, a UTF-8 lead byte, none of them followed by a continuation byte.
    garbage += QByteArray(1 << 20, '\xC3');
    writeFile(path, garbage);
    TKvStorage store;
    declareInstallerItems(store);
    store.SetFileName(path);
    // The broken file raises nothing here; the declared default comes back.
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
    // A save that cannot write the file raises EKvFileError.
    QVERIFY_THROWS_EXCEPTION(EKvFileError, store.SaveValues());
    // After the failed save, memory still holds the value set before it.
    QCOMPARE(store.Values(QStringLiteral("INSTALLTYPE")).toString(), QStringLiteral("1"));
}

QTEST_MAIN(TestStorage)
#include "tst_storage.moc"
