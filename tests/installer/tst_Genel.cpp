// The installer's plain functions: sizes as text, the rounding rule, its temporary folder and
// the uninstall entries of the registry.
#include "Application.h"
#include "Genel.h"
#include "TestSupport.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

// Every slot uses the one temporary folder in m_dir, which initTestCase sets up once, so
// tempDirIsCreated and uninstallVersion share a program folder and a registry file.
class TestGenel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizeToText_data();
    void sizeToText();
    void roundValue_data();
    void roundValue();
    void tempDirIsCreated();
    void uninstallVersion();

private:
    QTemporaryDir m_dir;
};

void TestGenel::initTestCase()
{
    // A fixed English (United States) locale makes the expected texts hold on any machine: a comma
    // groups thousands and a point marks decimals, as in "1,024.00 KB".
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    kv::app::setProgramDir(m_dir.path());
    // KV_REGISTRY names registry.ini inside the same temporary folder, and the uninstall entries
    // are written there.
    qputenv("KV_REGISTRY", m_dir.filePath(QStringLiteral("registry.ini")).toUtf8());
}

void TestGenel::sizeToText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Zero and negative sizes both expect an empty text, not "0 Byte".
    QTest::newRow("0") << qint64(0) << QString();
    QTest::newRow("negative") << qint64(-1) << QString();
    QTest::newRow("1") << qint64(1) << QStringLiteral("1 Byte");
    QTest::newRow("1023") << qint64(1023) << QStringLiteral("1023 Byte");
    // From 1024 bytes the size is divided by 1024 and shown with two decimals: 1536 / 1024 = 1.5
    // gives "1.50 KB".
    QTest::newRow("1024") << qint64(1024) << QStringLiteral("1.00 KB");
    QTest::newRow("1536") << qint64(1536) << QStringLiteral("1.50 KB");
    // One byte short of a MiB stays in KB: 1048575 / 1024 = 1023.999, which rounds to "1,024.00
    // KB" and does not move to MB.
    QTest::newRow("1048575") << qint64(1048575) << QStringLiteral("1,024.00 KB");
    QTest::newRow("1048576") << qint64(1048576) << QStringLiteral("1.00 MB");
    QTest::newRow("1073741824") << qint64(1073741824) << QStringLiteral("1.000 GB");
    QTest::newRow("1610612736") << qint64(1610612736) << QStringLiteral("1.500 GB");
    QTest::newRow("3 GiB, beyond 32 bits") << qint64(3) * 1073741824 << QStringLiteral("3.000 GB");
    // GB is the largest unit, so 5 TiB = 5 × 1024 GB gives "5,120.000 GB".
    QTest::newRow("5 TiB") << qint64(5) * 1099511627776LL << QStringLiteral("5,120.000 GB");
    // Lengths a server may announce: sizes near and beyond 2^63 / 10000 bytes, up to the largest.
    QTest::newRow("9.2e14") << qint64(920000000000000) << QStringLiteral("856,816.770 GB");
    // 2^63 / 10000 is about 922337203685477.58, so this size times 10000 still fits in qint64 and
    // the next row's does not. Both expect 2^33 / 10000 = 858993.4592 GB as "858,993.460", with
    // the third decimal zero as in every GB row here.
    QTest::newRow("last without scaling overflow") << qint64(922337203685477) << QStringLiteral("858,993.460 GB");
    QTest::newRow("first with scaling overflow") << qint64(922337203685478) << QStringLiteral("858,993.460 GB");
    QTest::newRow("largest qint64") << std::numeric_limits<qint64>::max() << QStringLiteral("8,589,934,592.000 GB");
}

void TestGenel::sizeToText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(SizeToText(bytes), text);
}

void TestGenel::roundValue_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<qint64>("expected");
    // The values carry four decimals (23450 is the 2.345 of the row name), and every expected
    // result is a multiple of 100. Nearest rounds half away from zero, so -23450 gives -23500.
    QTest::newRow("nearest 2.345") << 0 << qint64(23450) << qint64(23500);
    QTest::newRow("nearest -2.345") << 0 << qint64(-23450) << qint64(-23500);
    QTest::newRow("nearest 2.344") << 0 << qint64(23440) << qint64(23400);
    QTest::newRow("toward zero 2.349") << 1 << qint64(23490) << qint64(23400);
    QTest::newRow("up 2.341") << 2 << qint64(23410) << qint64(23500);
    // Mode 2 rounds toward positive infinity, not away from zero: 23410 gives 23500 but -23410
    // gives -23400.
    QTest::newRow("up -2.341") << 2 << qint64(-23410) << qint64(-23400);
    // A mode below zero is expected to act as mode 0.
    QTest::newRow("negative mode is 0") << -3 << qint64(23450) << qint64(23500);
    QTest::newRow("zero") << 0 << qint64(0) << qint64(0);
}

void TestGenel::roundValue()
{
    QFETCH(int, mode);
    QFETCH(qint64, value);
    QFETCH(qint64, expected);
    QCOMPARE(RoundValue(mode, value, 2 * CurrencyScale), expected);
}

void TestGenel::tempDirIsCreated()
{
    // Removing the folder first makes the check prove that TempDir creates it, rather than finding
    // one left by an earlier run.
    QDir(m_dir.filePath(QStringLiteral("Temp"))).removeRecursively();
    QCOMPARE(TempDir(), m_dir.path() + QStringLiteral("/Temp/"));
    QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("Temp"))).isDir());
}

void TestGenel::uninstallVersion()
{
    const QString fbDir = m_dir.filePath(QStringLiteral("fb"));
    // The entry is written while its folder does not exist yet.
    registerUninstall(QStringLiteral("FBDBServer_2_1_is1"), QStringLiteral("2.1.3"), fbDir);
    QVERIFY(!FirebirdServerInstalled()); // its folder is gone
    QDir().mkpath(fbDir);
    QVERIFY(FirebirdServerInstalled());
    // The key is read back in a different letter case than it was written in and still yields its
    // version.
    QCOMPARE(GetUninstallVersion(QStringLiteral("fbdbserver_2_1_IS1")), QStringLiteral("2.1.3"));
    // A quick setup leaves an installed Firebird 2.1 server alone.
    QCOMPARE(QuickSetupParameters(false), QStringLiteral("/NOCANCEL /SILENT"));
    QCOMPARE(QuickSetupParameters(FirebirdServerInstalled()), QStringLiteral("/NOCANCEL /SILENT /TASKS=\"!fbserver\""));
    QCOMPARE(GetUninstallVersion(QStringLiteral("Missing")), QString());
}

QTEST_MAIN(TestGenel)
#include "tst_Genel.moc"
