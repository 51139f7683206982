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
    QTest::addColumn<QString>("prefixName");
    QTest::newRow("into the prefix") << false << QStringLiteral("prefix");
    QTest::newRow("staged with DESTDIR") << true << QStringLiteral("prefix");
    // Characters that a desktop entry's Exec must escape, or that start a field code.
    QTest::newRow("a prefix with $, %, quotes and blanks")
        << false << QStringLiteral("pre $HOME fix %f `x` \"q\" 'a'");
}

namespace {

// A value of the desktop entry's string type as a reader takes it: the escapes \s, \n, \t, \r
// and \\ undone.
QString desktopString(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        out += next == u's' ? QChar(u' ') : next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t')
             : next == u'r' ? QChar(u'\r') : next;
    }
    return out;
}

// The arguments of an Exec value (already read as a string), as a launcher splits them:
// blanks separate arguments, a double-quoted argument takes '"', '`', '$' and a backslash after
// a backslash, and "%%" is a '%'. Empty when the quoting is broken, a reserved character
// stands outside quotes or a lone '%' would start a field code.
QStringList execArguments(const QString &exec)
{
    QStringList args;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == u'"') {
            inArgument = true;
            for (++i; i < exec.size() && exec[i] != u'"'; ++i) {
                if (exec[i] == u'\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1]))
                    ++i;
                else if (QStringLiteral("\"`$\\").contains(exec[i]))
                    return {};
                else if (exec[i] == u'%' && (i + 1 == exec.size() || exec[++i] != u'%'))
                    return {};
                current += exec[i];
            }
            if (i == exec.size())
                return {};
        } else if (c == u' ') {
            if (inArgument)
                args << current;
            current.clear();
            inArgument = false;
        } else if (QStringLiteral("\t\n'\\><~|&;$*?#()`").contains(c)) {
            return {};
        } else {
            if (c == u'%' && (i + 1 == exec.size() || exec[++i] != u'%'))
                return {};
            current += exec[i];
            inArgument = true;
        }
    }
    if (inArgument)
        args << current;
    return args;
}

} // namespace

void TestInstallerInstall::installLayout()
{
    QFETCH(bool, staged);
    QFETCH(QString, prefixName);
    QTemporaryDir dir;
    const QString prefix = dir.filePath(prefixName);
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
                                QStringLiteral("Icon=kelpin1"), QStringLiteral("Terminal=false")})
        QVERIFY2(lines.contains(line), qPrintable(line));
    auto value = [&lines](const QString &key) {
        for (const QString &line : lines)
            if (line.startsWith(key + u'='))
                return line.mid(key.size() + 1);
        return QString();
    };
    // The launcher starts the program itself, as one argument, whatever the prefix holds.
    QCOMPARE(execArguments(desktopString(value(QStringLiteral("Exec")))), QStringList{program});
    QCOMPARE(desktopString(value(QStringLiteral("TryExec"))), program);
    // desktop-file-validate comes with desktop-file-utils (scripts/setup installs it).
    const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    QVERIFY2(!validate.isEmpty(), "desktop-file-validate is missing: run scripts/setup");
    {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {desktop});
        QVERIFY(check.waitForFinished(30000));
        QVERIFY2(check.exitCode() == 0, check.readAll().constData());
    }
}

QTEST_MAIN(TestInstallerInstall)
#include "tst_kelpin1.moc"
