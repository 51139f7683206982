// The sample application of the form display's test on an embedded demo database:
//   kvlibdemo [--rows N] [--screenshot FILE]
// --rows: records in the table STOK (default 60); --screenshot: saves a picture of the main
// window once the list window is shown, and quits. Settings land below the program's folder.
#include "KvFirebird.h"
#include "KvGenelU.h"
#include "KvSampleApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>

namespace {

std::atomic<bool> g_stop{false};
void askToStop(int) { g_stop = true; }

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvlibdemo"));
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("rows"), QStringLiteral("Records in the table STOK."), QStringLiteral("N"),
                       QStringLiteral("60")});
    options.addOption({QStringLiteral("screenshot"), QStringLiteral("Save a picture of the window and quit."),
                       QStringLiteral("FILE")});
    options.process(app);

    kvtest::FirebirdDb db(kvtest::sampleSchema(qBound(6, options.value(QStringLiteral("rows")).toInt(), 5000)));
    if (!db.ok()) {
        std::fprintf(stderr, "kvlibdemo: the demo database could not be made: %s\n", qPrintable(db.error()));
        return 1;
    }
    TSampleAnaForm main(db.connection());
    main.show();
    main.StokListeGoster();

    // The embedded engine takes Ctrl+C and SIGTERM for itself once it runs; the demo ends on
    // them all the same.
    std::signal(SIGINT, askToStop);
    std::signal(SIGTERM, askToStop);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &app, [&main] {
        if (!g_stop)
            return;
        main.Genel->ChildFormClose(&main); // the windows keep their settings
        QApplication::exit(0);
    });
    stopWatch.start(200);
    if (options.isSet(QStringLiteral("screenshot"))) {
        const QString file = options.value(QStringLiteral("screenshot"));
        QTimer::singleShot(1000, &main, [&main, file] {
            const bool saved = main.grab().save(file);
            std::fprintf(saved ? stdout : stderr, saved ? "kvlibdemo: %s\n" : "kvlibdemo: cannot write %s\n",
                         qPrintable(file));
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
