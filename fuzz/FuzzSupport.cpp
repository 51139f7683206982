/*
 * Gives fuzz targets one offscreen QApplication, a temporary folder kept until exit, and a failure
 * path that prints the broken property and aborts.
 */
#include "FuzzSupport.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace kvfuzz {

namespace {
QTemporaryDir *scratch()
{
    // Deliberately leaked: it lives until exit, and its destructor removes the folder then.
    static QTemporaryDir *dir = [] {
        auto *d = new QTemporaryDir;
        // The exit handler calls scratch() again, which returns the same static pointer, so the
        // folder is deleted once at exit.
        std::atexit([] { delete scratch(); });
        return d;
    }();
    return dir;
}
} // namespace

void ensureApplication()
{
    // Returns early when any application object already exists; argc and argv are static because
    // the QApplication keeps referring to them.
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kvfuzz";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    (void)app;
    QCoreApplication::setApplicationName(QStringLiteral("kvfuzz"));
}

QString scratchFolder()
{
    return scratch()->path();
}

void propertyFailed(const char *what, const QString &expected, const QString &actual)
{
    std::fprintf(stderr, "property broken: %s\n  expected: %s\n  actual:   %s\n", what,
                 qUtf8Printable(expected), qUtf8Printable(actual));
    // Aborting, rather than returning, makes libFuzzer treat the input as a crash and keep it.
    std::abort();
}

} // namespace kvfuzz
