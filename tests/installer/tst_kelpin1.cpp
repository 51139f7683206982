// `cmake --install` of this build, run for real into a temporary prefix: the program in a folder
// of its own with its work folder, the desktop entry that names it, and the icon.
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TestInstallerInstall : public QObject
{
    Q_OBJECT
private slots:
    void installLayout_data();
    void installLayout();
};

void TestInstallerInstall::installLayout_data()
{
    QTest::addColumn<bool>("staged");
    QTest::newRow("into the prefix") << false;
    QTest::newRow("staged with DESTDIR") << true;
}

void TestInstallerInstall::installLayout()
{
    QFETCH(bool, staged);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("prefix"));
    const QString stage = staged ? dir.filePath(QStringLiteral("stage")) : QString();
    QProcess cmake;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DESTDIR"));
    if (staged)
        env.insert(QStringLiteral("DESTDIR"), stage);
    cmake.setProcessEnvironment(env);
    cmake.setProcessChannelMode(QProcess::MergedChannels);
    cmake.start(QStringLiteral(KV_CMAKE_COMMAND),
                {QStringLiteral("--install"), QStringLiteral(KV_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    QVERIFY(cmake.waitForFinished(120000));
    const QByteArray log = cmake.readAll();
    QVERIFY2(cmake.exitStatus() == QProcess::NormalExit && cmake.exitCode() == 0, log.constData());

    // What the desktop starts is the program in the prefix, whatever folder it was staged in.
    const QString root = stage + prefix;
    const QString program = prefix + QStringLiteral("/lib/kelpin1/kelpin1");
    QVERIFY2(QFileInfo(root + program.mid(prefix.size())).isExecutable(), log.constData());
    QVERIFY(QFileInfo(root + QStringLiteral("/lib/kelpin1/Temp")).isDir());
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/lib/kelpin1/settings.ini"))); // the program writes it

    const QImage icon(root + QStringLiteral("/share/icons/hicolor/256x256/apps/kelpin1.png"));
    QCOMPARE(icon.size(), QSize(256, 256));

    const QString desktop = root + QStringLiteral("/share/applications/kelpin1.desktop");
    const QStringList lines = QString::fromUtf8(readFile(desktop)).split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("[Desktop Entry]"));
    for (const QString &line : {QStringLiteral("Type=Application"), QStringLiteral("Name=Tamvik Installer"),
                                QStringLiteral("Exec=\"%1\"").arg(program), QStringLiteral("TryExec=%1").arg(program),
                                QStringLiteral("Icon=kelpin1"), QStringLiteral("Terminal=false")})
        QVERIFY2(lines.contains(line), qPrintable(line));
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validate.isEmpty()) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {desktop});
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAll().constData());
    }
}

QTEST_MAIN(TestInstallerInstall)
#include "tst_kelpin1.moc"
