// ZIP extraction on real archives: base names only, damaged and cut archives, entry sizes
// within bounds, a disk without room for an entry, and a full disk.
#include "TestSupport.h"
#include "WriteBlock.h"
#include "ZipExtract.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

class TestZipExtract : public QObject
{
    Q_OBJECT
private slots:
    void zipExtractsBaseNamesOnly();
    void zipRefusesBrokenArchive();
    void zipBoundsEntrySizes_data();
    void zipBoundsEntrySizes();
    void zipOnAFullDiskSaysSo_data();
    void zipOnAFullDiskSaysSo();
};

void TestZipExtract::zipExtractsBaseNamesOnly()
{
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("p.zip"));
    const QString out = dir.filePath(QStringLiteral("Temp/setup"));
    QDir().mkpath(out);
    QVERIFY(makeZip(zip,
                    {{"sub/folder/Setup.EXE", "setup"},
                     {"..\\..\\evil.exe", "evil"},
                     {"../../../escape.exe", "escape"},
                     {"readme.txt", "text"},
                     {"dir/", ""},
                     {"link.exe", "/etc/passwd"},
                     {"second/Setup.EXE", "duplicate"}},
                    {"link.exe"}));
    const kv::zip::Result result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")});
    QVERIFY2(result.ok, qPrintable(result.error));
    QStringList names = QDir(out).entryList(QDir::Files | QDir::System | QDir::Hidden);
    names.sort();
    QCOMPARE(names, (QStringList{"Setup.EXE", "escape.exe", "evil.exe"}));
    QCOMPARE(readFile(out + QStringLiteral("/Setup.EXE")), QByteArray("setup"));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("evil.exe"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Temp/escape.exe"))));
}

void TestZipExtract::zipRefusesBrokenArchive()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString garbage = dir.filePath(QStringLiteral("garbage.zip"));
    writeFile(garbage, QByteArray(4096, 'x'));
    kv::zip::Result result = kv::zip::extractMatching(garbage, out, {QStringLiteral("*.exe")});
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());

    // A package cut short in transit.
    const QString good = dir.filePath(QStringLiteral("good.zip"));
    QByteArray payload;
    for (int i = 0; i < 20000; ++i)
        payload += QByteArray::number(i * 7919);
    QVERIFY(makeZip(good, {{"setup.exe", payload}}));
    const QByteArray bytes = readFile(good);
    const QString cut = dir.filePath(QStringLiteral("cut.zip"));
    writeFile(cut, bytes.left(bytes.size() / 2));
    result = kv::zip::extractMatching(cut, out, {QStringLiteral("*.exe")});
    QVERIFY(!result.ok);
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/setup.exe")));

    // A disk that refuses the entry's bytes (few enough to reach it only when the file is
    // closed) fails the extraction and leaves no short file.
    const QString small = dir.filePath(QStringLiteral("small.zip"));
    QVERIFY(makeZip(small, {{"setup.exe", "MZ small"}}));
    {
        const NoFileGrowth refused;
        QVERIFY(refused.active);
        result = kv::zip::extractMatching(small, out, {QStringLiteral("*.exe")});
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.extracted.isEmpty());
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/setup.exe")));
}

void TestZipExtract::zipOnAFullDiskSaysSo_data() { fullDiskRows(); }

// A disk that refuses an entry's bytes fails the extraction as the folder's failure (not the
// package's), with the system's reason, and leaves no short file.
void TestZipExtract::zipOnAFullDiskSaysSo()
{
    QFETCH(qint64, allowed);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString zip = dir.filePath(QStringLiteral("setup.zip"));
    QByteArray payload;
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
    QVERIFY(result.writeFailed);
    QCOMPARE(result.error, qt_error_string(EFBIG));
    QCOMPARE(result.roomNeeded, qint64(-1)); // there was room: the disk refused the bytes
    QVERIFY(result.roomEntry.isEmpty());
    QVERIFY(result.extracted.isEmpty());
    QVERIFY(QDir(out).isEmpty());

    // A damaged package is the package's failure.
    writeFile(zip, QByteArray(4096, 'x'));
    result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")});
    QVERIFY(!result.ok);
    QVERIFY(!result.writeFailed);
}

// The archive's one entry with its uncompressed size, in the local header and in the central
// directory, replaced by another.
static QByteArray withDeclaredSize(QByteArray zip, quint32 size)
{
    const auto put = [&zip, size](qsizetype at) {
        for (int b = 0; b < 4; ++b)
            zip[at + b] = char((size >> (8 * b)) & 0xFF);
    };
    put(22); // local header at the start
    const qsizetype central = zip.indexOf("PK\x01\x02");
    if (central > 0)
        put(central + 24);
    return zip;
}

void TestZipExtract::zipBoundsEntrySizes_data()
{
    QTest::addColumn<qint64>("declared"); // -1: as written
    QTest::addColumn<qint64>("maximum");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("smallDisk"); // extracted onto a file system of 64 MiB: no room above the reserve
    const qint64 real = 1 << 20;
    QTest::newRow("as declared, at the maximum") << qint64(-1) << real << true << false;
    QTest::newRow("declares more than the maximum") << qint64(-1) << real - 1 << false << false;
    QTest::newRow("holds more than declared") << qint64(4096) << kv::zip::kMaxEntrySize << false << false;
    QTest::newRow("holds less than declared") << real + 1 << kv::zip::kMaxEntrySize << false << false;
    QTest::newRow("more than the disk has room for") << qint64(-1) << kv::zip::kMaxEntrySize << false << true;
}

// A tiny archive whose entry expands to 1 MiB of zeros.
void TestZipExtract::zipBoundsEntrySizes()
{
    QFETCH(qint64, declared);
    QFETCH(qint64, maximum);
    QFETCH(bool, ok);
    QFETCH(bool, smallDisk);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    bool mounted = false;
    auto unmount = qScopeGuard([&] {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), {out});
    });
    if (smallDisk) {
        mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                              QStringLiteral("size=64m"), QStringLiteral("tmpfs"), out})
                  == 0;
        if (!mounted)
            QSKIP("a small file system cannot be mounted here (needs root)");
    }
    const QString zip = dir.filePath(QStringLiteral("bomb.zip"));
    QVERIFY(makeZip(zip, {{"setup.exe", QByteArray(1 << 20, '\0')}}));
    QVERIFY(QFileInfo(zip).size() < 8192);
    if (declared >= 0)
        writeFile(zip, withDeclaredSize(readFile(zip), quint32(declared)));
    const kv::zip::Result result = kv::zip::extractMatching(zip, out, {QStringLiteral("*.exe")}, maximum);
    QCOMPARE(result.ok, ok);
    QCOMPARE(result.error.isEmpty(), ok);
    QCOMPARE(QFileInfo(out + QStringLiteral("/setup.exe")).size(), ok ? qint64(1 << 20) : qint64(0));
    QCOMPARE(result.extracted.size(), ok ? 1 : 0);
    // The room's figures are given for an entry refused for want of room, and only then.
    QCOMPARE(result.writeFailed, smallDisk);
    QCOMPARE(result.roomEntry, smallDisk ? QStringLiteral("setup.exe") : QString());
    QCOMPARE(result.roomNeeded, smallDisk ? qint64(1 << 20) : qint64(-1));
    QCOMPARE(result.roomAvailable, smallDisk ? QStorageInfo(out).bytesAvailable() : qint64(-1));
}

QTEST_MAIN(TestZipExtract)
#include "tst_ZipExtract.moc"
