// The installer's start-up with a suite of 1000 programs: from the application object to the
// main window showing every row with its installed and current version, against a bare Qt
// program that makes the same two fetches from the same portal, reads the same registry file
// and the same install folders and shows a row of the same controls per program (target:
// 1.5x). Both sides start their refresh from the same 150 ms one-shot timer the installer
// uses. Each side is a process of its own (see BenchSupport.h).
//
// Then leaving download-only mode with a suite of 5000 programs: from the untick of "Sadece
// Download İşlemi Yap" to the rows shown again (the lists fetched anew, the old rows replaced),
// against the installer's own first load of the same suite (target: 1.2x).
//
//   bench_startup [--runs N] [--programs N] [--leave-programs N] [--dir DATA_DIR]
#include "BenchSupport.h"

#include "AnaFormU.h"
#include "CodePage.h"
#include "Application.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Prefix of every registry section name that prepare writes; the peer looks sections up by this
// prefix plus the program's REGISTRYKEY, with both sides upper-cased.
const QString kUninstall = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");

// The program code: "P" and the number padded with zeros to at least four digits, e.g. code(7) is
// "P0007" and code(12345) is "P12345". It is the KODU of the list and the suffix of the SURUM_ and
// DOWNLOADLINK_ names.
QString code(int i) { return QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0')); }

// True only if the file opens and every byte is written. An existing file is truncated, and an
// empty array counts as written.
bool writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The portal's two lists, the registry file, the install folders and the installer's settings.
bool prepare(const QString &dir, int programs, quint16 port)
{
    // The whole folder is removed first, so a second prepare with another count (the leave run)
    // keeps no rows, install folders or registry sections of the earlier suite.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/app"));
    QDir().mkpath(dir + QStringLiteral("/portal"));
    QString list, versions, registry;
    for (int i = 1; i <= programs; ++i) {
        const QString regKey = QStringLiteral("KORVANTU Program %1_is1").arg(i);
        // One program per "<br>"-ended line of comma-separated NAME=VALUE items; e.g. i=5 gives
        // KODU=P0005, SETUP=setup5.exe and REGISTRYKEY=KORVANTU Program 5_is1.
        list += QStringLiteral("PROGRAM=Tamvik Program %1,KODU=%2,SETUP=setup%1.exe,DIZIN=Dizin,REGISTRYKEY=%3,KPSETUPVAR=1<br>")
                    .arg(i)
                    .arg(code(i), regKey);
        // The portal lists version 7.01.03 for every program, so whether a row is installed and
        // whether it is current depends only on the registry file.
        versions += QStringLiteral("SURUM_%1=7.01.03<br>DOWNLOADLINK_%1=http://127.0.0.1:%2/paket/%1.zip<br>")
                        .arg(code(i))
                        .arg(port);
        // For example, i=1 and i=5 are installed at 7.01.03 (current), i=2 and i=4 at 7.01.01 (an
        // update is due), and i=3 and i=6 are not installed; 1000 programs give 667 installed
        // ones.
        if (i % 3 != 0) { // two thirds are installed, half of them up to date
            const QString location = dir + QStringLiteral("/programs/%1").arg(code(i));
            // The Dizin subfolder must exist: the peer counts a program as installed only if
            // InstallLocation/DIZIN is a directory.
            QDir().mkpath(location + QStringLiteral("/Dizin"));
            registry += QStringLiteral("[%1%2]\nDisplayName=Tamvik Program %3\nDisplayVersion=%4\nInstallLocation=%5\n\n")
                            .arg(kUninstall, regKey)
                            .arg(i)
                            .arg(i % 2 ? QStringLiteral("7.01.03") : QStringLiteral("7.01.01"), location);
        }
    }
    // The settings start with a UTF-8 byte order mark and use CRLF line ends; the portal URL
    // carries the loopback server's port.
    const QByteArray settings = "\xEF\xBB\xBF[Portal]\r\nURL=http://127.0.0.1:" + QByteArray::number(port)
                                + "\r\n\r\n[KvStored]\r\nINSTALLTYPE=1\r\n";
    // The two lists go through encodeAnsi and are read back with decodeAnsi, while the registry
    // file is UTF-8. The && chain stops at the first write that fails.
    return writeFile(dir + QStringLiteral("/portal/programs.txt"), kv::codepage::encodeAnsi(list))
           && writeFile(dir + QStringLiteral("/portal/versions.txt"), kv::codepage::encodeAnsi(versions))
           && writeFile(dir + QStringLiteral("/registry.ini"), registry.toUtf8())
           && writeFile(dir + QStringLiteral("/app/settings.ini"), settings);
}

// ---- the installer --------------------------------------------------------------------------

// With leave, the time is that of leaving download-only mode once the first load is done.
int ours(const QString &dir, int programs, bool leave)
{
    // Set before the window is built, so the installer's program folder is the one holding the
    // settings.ini written by prepare.
    kv::app::setProgramDir(dir + QStringLiteral("/app"));
    QElapsedTimer clock;
    // The clock starts before the window is built, so construction, the 150 ms timer and both
    // fetches are all timed.
    clock.start();
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"));
    TAnaFormF window;
    window.show();
    double ms = -1;
    QEventLoop loop;
    QTimer poll;
    // Every 2 ms the poll looks for both named widgets to be visible. When they are, repaint()
    // paints at once before the time is taken, as the peer does after its rows.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *list = window.findChild<QWidget *>(QStringLiteral("sScrollBox1"));
        auto *type = window.findChild<QWidget *>(QStringLiteral("ButtonInstallType"));
        if (!list || !list->isVisible() || !type || !type->isVisible())
            return;
        window.repaint();
        ms = double(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });
    poll.start(2);
    // If nothing shows within 120 s, the loop quits with ms still at -1, and the process exits
    // with 1.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    loop.exec();
    poll.stop();
    // The leave time is taken only after a first load that finished, and the clock restarts, so
    // the first load is not counted.
    if (leave && ms >= 0) {
        auto *downloadOnly = window.findChild<QCheckBox *>(QStringLiteral("CheckBoxDownload"));
        downloadOnly->click(); // into download-only mode
        // Lets what entering download-only mode posted run before the clock restarts.
        QCoreApplication::processEvents();
        clock.restart();
        downloadOnly->click(); // and out of it: the refresh runs before click() returns
        QCoreApplication::processEvents(); // what it posted (the redraw), as the first load's wait does
        window.repaint();
        ms = double(clock.nsecsElapsed()) / 1e6;
    }
    // Rows are counted by their children named LabelLatest, and the count must equal programs.
    const int rows = int(window.findChildren<QLabel *>(QStringLiteral("LabelLatest")).size());
    bench::reportMs(ms);
    bench::reportValue("rows", rows);
    return ms < 0 || rows != programs ? 1 : 0;
}

// ---- the bare peer ----------------------------------------------------------------------------

QByteArray fetch(QNetworkAccessManager &manager, const QString &url, bool *ok)
{
    // A local event loop runs until the reply finishes. ok must point to a bool; the body is read
    // even when the reply failed, and the reply is deleted by the event loop later.
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(url)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    *ok = reply->error() == QNetworkReply::NoError;
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// For example, "A=1<br>B=2<br>" gives ["A=1", "B=2"]. The split skips empty parts, so a body that
// already uses CRLF gives the same lines.
QStringList listLines(const QByteArray &body)
{
    QString text = kv::codepage::decodeAnsi(body);
    text.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
    return text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

// "NAME=VALUE" items by their upper-cased names; the first occurrence counts.
void addValue(QHash<QString, QString> &values, const QString &item)
{
    // The split is at the first '=', so a value may itself hold '=' (e.g. a URL with a query).
    // Items without '=' are ignored, and only the name is upper-cased.
    const qsizetype eq = item.indexOf(u'=');
    if (eq < 0)
        return;
    const QString name = item.left(eq).toUpper();
    if (!values.contains(name))
        values.insert(name, item.mid(eq + 1));
}

int peer(const QString &dir, int programs)
{
    QElapsedTimer clock;
    clock.start();
    QWidget window;
    // The scroll area stays hidden until the version list arrives, so the rows appear only after
    // the second fetch, as in the installer.
    window.setFixedSize(739, 594);
    auto *layout = new QVBoxLayout(&window);
    auto *area = new QScrollArea(&window);
    auto *contents = new QWidget;
    auto *rows = new QVBoxLayout(contents);
    // The stretch stays last, since each row is inserted just before it, which keeps the rows
    // packed at the top in list order.
    rows->addStretch();
    area->setWidget(contents);
    area->setWidgetResizable(true);
    area->hide();
    layout->addWidget(area);
    window.show();

    // The port comes from the --port argument that main passes to each side.
    const QString portal = QStringLiteral("http://127.0.0.1:%1/").arg(bench::option(QCoreApplication::arguments(), QStringLiteral("--port")));
    double ms = -1;
    int shown = 0;
    QEventLoop done;
    // The whole refresh runs in the same 150 ms one-shot the installer uses. Any early return
    // quits with ms at -1, which makes the side fail.
    QTimer::singleShot(150, [&] {
        QNetworkAccessManager manager;
        bool ok = false;
        const QStringList programLines = listLines(fetch(manager, portal + QStringLiteral("musteri/kobreliainterface/installerprg.php"), &ok));
        if (!ok)
            return done.quit();
        // The registry file, read once.
        QHash<QString, QHash<QString, QString>> registry;
        {
            QFile f(dir + QStringLiteral("/registry.ini"));
            // The result of open is not checked. An unread file gives no sections, and then no
            // program counts as installed.
            f.open(QIODevice::ReadOnly);
            QHash<QString, QString> *section = nullptr;
            for (const QString &line : QString::fromUtf8(f.readAll()).split(u'\n')) {
                // Section names are upper-cased, and clear() makes a repeated section start over.
                // Lines before the first header are skipped while section is null.
                if (line.startsWith(u'[') && line.endsWith(u']')) {
                    section = &registry[line.mid(1, line.size() - 2).toUpper()];
                    section->clear();
                } else if (section) {
                    addValue(*section, line);
                }
            }
        }
        struct Row {
            QString code, installed;
            QLabel *latest = nullptr;
            QCheckBox *check = nullptr;
            QLabel *image = nullptr, *news = nullptr;
        };
        std::vector<Row> list;
        for (const QString &line : programLines) {
            QHash<QString, QString> fields;
            for (const QString &item : line.split(u','))
                addValue(fields, item);
            Row row;
            row.code = fields.value(QStringLiteral("KODU"));
            // Upper-casing the lookup key the same way makes the match ignore letter case, e.g.
            // "...\UNINSTALL\KORVANTU PROGRAM 2_IS1".
            const auto key = registry.constFind((kUninstall + fields.value(QStringLiteral("REGISTRYKEY"))).toUpper());
            // Installed means the section has a DisplayVersion and InstallLocation/DIZIN is an
            // existing folder.
            if (key != registry.constEnd() && key->contains(QStringLiteral("DISPLAYVERSION"))
                && QFileInfo(key->value(QStringLiteral("INSTALLLOCATION")) + u'/' + fields.value(QStringLiteral("DIZIN"))).isDir())
                row.installed = key->value(QStringLiteral("DISPLAYVERSION"));
            // Each row is a 50 px frame whose labels have fixed geometry. The check box, image and
            // news label stay hidden until the row's version is known.
            auto *frame = new QFrame(contents);
            frame->setFixedHeight(50);
            auto *name = new QLabel(fields.value(QStringLiteral("PROGRAM")), frame);
            name->setGeometry(10, 5, 300, 20);
            auto *installed = new QLabel(row.installed.isEmpty() ? QStringLiteral("Yüklü Değil") : row.installed, frame);
            installed->setGeometry(320, 15, 110, 20);
            row.latest = new QLabel(QStringLiteral("..."), frame);
            row.latest->setGeometry(440, 15, 110, 20);
            auto *info = new QLabel(QStringLiteral("Bu program hakkında daha çok bilgi"), frame);
            info->setGeometry(10, 22, 200, 20);
            row.check = new QCheckBox(QStringLiteral("..."), frame);
            row.check->setGeometry(560, 15, 120, 20);
            row.check->hide();
            row.image = new QLabel(frame);
            row.image->setGeometry(670, 13, 24, 24);
            row.image->hide();
            row.news = new QLabel(QStringLiteral("Yapılan güncellemeler"), frame);
            row.news->setGeometry(560, 22, 150, 20);
            row.news->hide();
            rows->insertWidget(rows->count() - 1, frame);
            list.push_back(row);
        }
        const QByteArray versionBody = fetch(manager, portal + QStringLiteral("musteri/kobreliainterface/versiyonkontrol.php?prg=all"), &ok);
        if (!ok)
            return done.quit();
        const QStringList versionLines = listLines(versionBody);
        // The peer also writes the version lines to peer-version.txt, ANSI-encoded and each ended
        // by CRLF.
        writeFile(dir + QStringLiteral("/peer-version.txt"), kv::codepage::encodeAnsi(versionLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        QHash<QString, QString> versions;
        for (const QString &line : versionLines)
            addValue(versions, line);
        area->show();
        for (Row &row : list) {
            // The key is "SURUM_" plus the upper-cased code, e.g. SURUM_P0002, whose value is
            // 7.01.03.
            const QString web = versions.value(QStringLiteral("SURUM_") + row.code.toUpper());
            row.latest->setText(web.isEmpty() ? QStringLiteral("Alınamadı.") : web);
            if (web.isEmpty())
                continue;
            // Versions are compared as strings, character by character. With these equal-width
            // versions, "7.01.03" >= "7.01.03" shows only the image, while "7.01.01" < "7.01.03"
            // shows a ticked "Güncelle".
            if (!row.installed.isEmpty() && row.installed >= web) {
                row.image->show();
            } else if (!row.installed.isEmpty()) {
                row.check->setText(QStringLiteral("Güncelle"));
                row.check->setChecked(true);
                row.check->show();
                row.news->show();
                row.image->show();
            } else {
                row.check->setText(QStringLiteral("Yükle"));
                row.check->show();
            }
            // Only rows with a portal version are counted, so one missing version makes shown
            // differ from programs and the side exit with 1.
            ++shown;
        }
        window.repaint();
        ms = double(clock.nsecsElapsed()) / 1e6;
        done.quit();
    });
    QTimer::singleShot(120000, &done, &QEventLoop::quit);
    done.exec();
    bench::reportMs(ms);
    bench::reportValue("rows", shown);
    return ms < 0 || shown != programs ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The arguments come from argv before any application object exists, because a side must set
    // QT_QPA_PLATFORM before its QApplication is built.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const int programs = std::max(1, bench::option(args, QStringLiteral("--programs"), QStringLiteral("1000")).toInt());
    if (args.contains(QStringLiteral("--side"))) {
        // Offscreen is used only when the caller has not chosen a platform.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        bench::quietOffscreenNotes();
        const QString dir = bench::option(args, QStringLiteral("--dir"));
        const QString side = bench::option(args, QStringLiteral("--side"));
        // "leave" and "ours" run the installer; any other side name runs the peer.
        if (side == QLatin1String("leave"))
            return ours(dir, programs, true);
        return side == QLatin1String("ours") ? ours(dir, programs, false) : peer(dir, programs);
    }
    // The parent process shows no widgets; it only serves the portal and starts the sides.
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, bench::option(args, QStringLiteral("--runs"), QStringLiteral("5")).toInt());
    // The data lives in DATA_DIR/startup, which prepare removes as a whole each time.
    const QString dir = bench::option(args, QStringLiteral("--dir"), QDir::currentPath() + QStringLiteral("/bench-data"))
                        + QStringLiteral("/startup");
    const QString portalDir = dir + QStringLiteral("/portal");
    // Paths are matched by prefix, so the query of versiyonkontrol.php?prg=all is ignored. Any
    // other path gets an empty Target.
    bench::LoopbackServer server([portalDir](const QString &target) {
        if (target.startsWith(QLatin1String("musteri/kobreliainterface/installerprg.php")))
            return bench::LoopbackServer::Target{portalDir + QStringLiteral("/programs.txt")};
        if (target.startsWith(QLatin1String("musteri/kobreliainterface/versiyonkontrol.php")))
            return bench::LoopbackServer::Target{portalDir + QStringLiteral("/versions.txt")};
        return bench::LoopbackServer::Target{};
    });
    // The server starts before prepare, because prepare writes the server's port into the version
    // list and the settings.
    if (!server.start() || !prepare(dir, programs, server.port())) {
        std::fprintf(stderr, "could not prepare the portal in %s\n", qPrintable(dir));
        return 1;
    }
    // Set before any side is started, so sides that inherit this environment read registry.ini
    // from the data folder.
    qputenv("KV_REGISTRY", QFile::encodeName(dir + QStringLiteral("/registry.ini")));
    // Each side gets the data folder, the program count and the server's port as arguments.
    auto side = [&](const char *name, int count) {
        const QStringList arguments{QStringLiteral("--side"), QLatin1String(name), QStringLiteral("--dir"), dir,
                                    QStringLiteral("--programs"), QString::number(count),
                                    QStringLiteral("--port"), QString::number(server.port())};
        return bench::Side{QLatin1String(name), [arguments] { return bench::runProcess(bench::self(), arguments); }};
    };
    const bench::Comparison c = bench::compare(side("ours", programs), side("peer", programs), runs);
    if (!c.ok)
        return 1;
    bench::printComparison(qPrintable(QStringLiteral("installer start-up -> list shown, %1 programs").arg(programs)), c,
                           QStringLiteral("kelpin1 main window"), QStringLiteral("bare Qt program"), 1.5, 0);

    // Leaving download-only mode refreshes the rows: as fast as the first load of the same suite.
    const int leavePrograms =
        std::max(1, bench::option(args, QStringLiteral("--leave-programs"), QStringLiteral("5000")).toInt());
    // The suite is written anew with the leave count; prepare clears the old suite first.
    if (!prepare(dir, leavePrograms, server.port())) {
        std::fprintf(stderr, "could not prepare the portal in %s\n", qPrintable(dir));
        return 1;
    }
    // Both sides load the same suite, so the refresh on leaving download-only mode is measured
    // against the installer's own first load.
    const bench::Comparison l = bench::compare(side("leave", leavePrograms), side("ours", leavePrograms), runs);
    if (!l.ok)
        return 1;
    bench::printComparison(
        qPrintable(QStringLiteral("leaving download-only mode -> list shown again, %1 programs").arg(leavePrograms)), l,
        QStringLiteral("refresh on leaving download-only"), QStringLiteral("first load (start-up)"), 1.2, 0);
    return 0;
}
