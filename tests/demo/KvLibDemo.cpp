// The sample application of the form display's test on an embedded demo database:
//   kvlibdemo [--rows N] [--screenshot FILE]
// --rows: records in the table STOK (default 60); --screenshot: saves a picture of the main
// window once the list window is shown, and quits. Settings land below the program's folder.
#include "KVRXDBGrid.h"
#include "KvAdQuery.h"
#include "KvField.h"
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

// The list shows its values whole: prices with two decimals, as its price filters show them,
// and every column as wide as its title and the values of the rows it shows (dates with their
// time), kept when the list is filtered anew.
void showValuesWhole(TSampleAnaForm &main)
{
    auto *list = qobject_cast<TStokListeF *>(main.StokListeF.data());
    if (!list)
        return;
    list->QueryListe->AfterOpen = [previous = list->QueryListe->AfterOpen](TKvDataSet *dataSet) {
        if (previous)
            previous(dataSet);
        if (TKvField *price = dataSet->FindField(QStringLiteral("FIYAT")))
            price->SetDisplayFormat(QStringLiteral("#,##0.00"));
    };
    list->Filtrele();
    list->Grid1->resizeColumnsToContents();
    list->Grid1->SetColumns(list->Grid1->CurrentColumns());
}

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
    showValuesWhole(main);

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
