// The registry stand-in, a file of sections: the later of two sections of one key, UTF-8
// whatever the file starts with, and snapshots that still see a file changed meanwhile.
#include "Registry.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test writes its own file in a temporary folder and sets KV_REGISTRY to it before opening a
// key. The checks at the end of registryLaterSectionWins and inside the snapshot test show that a
// key reads whatever file the variable names at the moment it is opened.
class TestRegistry : public QObject
{
    Q_OBJECT
private slots:
    void registryLaterSectionWins();
    void registryFileIsUtf8_data();
    void registryFileIsUtf8();
    void registrySnapshotSeesChangedFiles();
};

void TestRegistry::registryLaterSectionWins()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    qputenv("KV_REGISTRY", path.toUtf8());
    // Both headers name one key, in different case. The later section wins, so DisplayVersion
    // reads 2.0, and InstallLocation, written only in the later section, is found under an
    // upper-case name.
    writeFile(path, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prog_is1]\nDisplayVersion=1.0\n"
                    "[software\\microsoft\\windows\\currentversion\\uninstall\\PROG_IS1]\ndisplayversion=2.0\n"
                    "InstallLocation=/x\n");
    kv::RegistryKey key;
    QVERIFY(key.open(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prog_is1")));
    QCOMPARE(key.readString(QStringLiteral("DisplayVersion")), QStringLiteral("2.0"));
    QVERIFY(key.valueExists(QStringLiteral("INSTALLLOCATION")));
    // A path that no section has fails to open, even though the file itself is read.
    QVERIFY(!key.open(QStringLiteral("SOFTWARE\\Missing")));
    // The known key now fails to open, because the variable points to a file that does not exist.
    // So open reads the variable anew each time instead of keeping the first file.
    qputenv("KV_REGISTRY", dir.filePath(QStringLiteral("none.ini")).toUtf8());
    QVERIFY(!key.open(QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Prog_is1")));
}

// The registry file is UTF-8 whatever it starts with, so an entry a setup appends is read.
void TestRegistry::registryFileIsUtf8_data()
{
    QTest::addColumn<QByteArray>("start");
    // These bytes look like a UTF-16 byte order mark. The value still reads as UTF-8, so the
    // file's start decides nothing about its encoding.
    QTest::newRow("bytes like a UTF-16 LE mark") << QByteArray("\xFF\xFE\x1B junk");
    QTest::newRow("bytes like a UTF-16 BE mark") << QByteArray("\xFE\xFF;");
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF; registry");
    QTest::newRow("code-page line") << QByteArray("; \xDD\xFE");
}

void TestRegistry::registryFileIsUtf8()
{
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    qputenv("KV_REGISTRY", path.toUtf8());
    // The newline keeps the start on a line of its own before the section. The value ends in the
    // two UTF-8 bytes the expected "İ" is made of.
    writeFile(path, start + "\n[SOFTWARE\\Prog_is1]\nDisplayVersion=1.0 \xC4\xB0\n");
    kv::RegistryKey key;
    QVERIFY(key.open(QStringLiteral("SOFTWARE\\Prog_is1")));
    QCOMPARE(key.readString(QStringLiteral("DisplayVersion")), QStringLiteral("1.0 İ"));
}

void TestRegistry::registrySnapshotSeesChangedFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.ini"));
    qputenv("KV_REGISTRY", path.toUtf8());
    const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
    // The two headers are one key. The later section has DisplayVersion twice, and 1.1 is
    // expected: across sections the later one wins, but within a section the first of a repeated
    // name counts.
    writeFile(path, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A_is1]\nDisplayVersion=1.0\n"
                    "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\a_IS1]\nDisplayVersion=1.1\n"
                    "DisplayVersion=9.9\n");
    kv::RegistryKey reg;
    {
        const kv::RegistrySnapshot snapshot;
        // Two snapshots are alive at once and both end at the closing brace. Opens made under them
        // must still see the file as it changes.
        const kv::RegistrySnapshot nested;
        QVERIFY(reg.open(key + QStringLiteral("A_is1")));
        QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("1.1"));
        // B_is1 is missing here but is found after the append below. Under a snapshot, an open
        // made after the file changed reads the new contents.
        QVERIFY(!reg.open(key + QStringLiteral("B_is1")));
        // A setup that registers itself meanwhile is seen at the next open.
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write("\n[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\B_is1]\nDisplayVersion=2.0\n");
        f.close();
        QVERIFY(reg.open(key + QStringLiteral("B_is1")));
        QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("2.0"));
        // Another registry file, and one that is missing.
        const QString other = dir.filePath(QStringLiteral("other.ini"));
        writeFile(other, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A_is1]\nDisplayVersion=3.0\n");
        // A switch of file under a snapshot takes effect at the next open, just as without one.
        qputenv("KV_REGISTRY", other.toUtf8());
        QVERIFY(reg.open(key + QStringLiteral("A_is1")));
        QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("3.0"));
        qputenv("KV_REGISTRY", dir.filePath(QStringLiteral("none.ini")).toUtf8());
        QVERIFY(!reg.open(key + QStringLiteral("A_is1")));
        // A failed open leaves the key closed rather than still holding A_is1 from other.ini.
        QVERIFY(!reg.isOpen());
        // Restored before the block ends, so the checks after it read the first file again.
        qputenv("KV_REGISTRY", path.toUtf8());
    }
    // Without a snapshot every open reads the file as it is.
    writeFile(path, "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\A_is1]\nDisplayVersion=4.0\n");
    QVERIFY(reg.open(key + QStringLiteral("A_is1")));
    QCOMPARE(reg.readString(QStringLiteral("DisplayVersion")), QStringLiteral("4.0"));
    // B_is1 was dropped when the file was rewritten, and a fresh read no longer finds it.
    QVERIFY(!reg.open(key + QStringLiteral("B_is1")));
}

QTEST_MAIN(TestRegistry)
#include "tst_Registry.moc"
