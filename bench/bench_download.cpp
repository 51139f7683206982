// Download and extraction benchmark of the installer's package path. Each side is a whole
// process (see BenchSupport.h), the sides alternate which runs first, and between two runs the
// files written are removed and flushed, so no side runs while the other's file is still being
// written back.
//
//   bench_download [--dir DATA_DIR] [--runs N] [--keep]
//
// Makes a 512 MiB (and a 64 MiB) package file and a ZIP holding a 200 MiB setup in DATA_DIR
// (kept between runs), serves them from a loopback HTTP server in this process (sendfile, so
// the server is never the bottleneck), and compares:
//   - kv::HttpClient downloading into a QFile (a process of this benchmark) vs `curl -s -o`;
//   - kv::zip::extractMatching of "*.exe" (a process of this benchmark)    vs `unzip -o`;
// with the peak memory of each process (memory must stay flat in the package size: the
// client's peak for 64 MiB against 512 MiB), and how many progress updates a download window
// would make (every documentData signal against those a 200 ms throttle lets through).
#include "BenchSupport.h"

#include "HttpClient.h"
#include "ZipExtract.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <string>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 kSlowRate = 32 * MiB; // bytes per second of the "slow-" addresses

// ---- test data ---------------------------------------------------------------------------

// Fills a buffer with bytes of a small alphabet: deflate gets it to a bit over half its size,
// roughly as with a real setup program, so an extraction has real inflating to do.
void fillRandomish(QByteArray &buffer, quint64 &state)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOP";
    char *p = buffer.data();
    for (qsizetype i = 0; i < buffer.size(); i += 16) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        quint64 x = state;
        for (int k = 0; k < 16 && i + k < buffer.size(); ++k, x >>= 4)
            p[i + k] = alphabet[x & 15];
    }
}

bool makeFile(const QString &path, qint64 size, quint64 seed)
{
    if (QFileInfo(path).size() == size)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(MiB, Qt::Uninitialized);
    quint64 state = seed;
    for (qint64 done = 0; done < size; done += block.size()) {
        fillRandomish(block, state);
        if (file.write(block.constData(), std::min<qint64>(block.size(), size - done)) < 0)
            return false;
    }
    return file.flush();
}

int runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

struct Download {
    double seconds = 0;
    qint64 bytes = 0;
    qint64 dataSignals = 0;
    qint64 throttledUpdates = 0;
    bool ok = false;
};

// Downloads as a download window does: the body into a QFile, the progress display updated on
// the first block and then when more than 200 ms have passed since the last update.
Download downloadWithClient(const QString &url, const QString &target)
{
    Download result;
    QFile::remove(target);
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return result;
    kv::HttpClient client;
    QElapsedTimer clock;
    qint64 lastUpdate = -1;
    QObject::connect(&client, &kv::HttpClient::documentData, [&](qint64) {
        ++result.dataSignals;
        const qint64 now = clock.elapsed();
        if (lastUpdate < 0 || now - lastUpdate > 200) {
            ++result.throttledUpdates;
            lastUpdate = now;
        }
    });
    client.setRcvdStream(&file);
    client.setUrl(url);
    clock.start();
    result.ok = client.get() && client.statusCode() == 200;
    file.close();
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.bytes = client.rcvdCount();
    return result;
}

// ---- the sides as processes -----------------------------------------------------------------

int fetchSide(const QStringList &args)
{
    const Download d = downloadWithClient(bench::option(args, QStringLiteral("--url")), bench::option(args, QStringLiteral("--out")));
    bench::reportValue("bytes", double(d.bytes));
    bench::reportValue("seconds", d.seconds);
    bench::reportValue("signals", double(d.dataSignals));
    bench::reportValue("updates", double(d.throttledUpdates));
    return d.ok ? 0 : 1;
}

int extractSide(const QStringList &args)
{
    const kv::zip::Result r = kv::zip::extractMatching(bench::option(args, QStringLiteral("--zip")),
                                                       bench::option(args, QStringLiteral("--out")), {QStringLiteral("*.exe")});
    if (!r.ok)
        std::fprintf(stderr, "extraction failed: %s\n", qPrintable(r.error));
    return r.ok ? 0 : 1;
}

// Leaves nothing behind in folder and waits until what was written has reached the disk, so
// the next side does not run while the last one's file is still being written back.
void settle(const QString &folder)
{
    QDir d(folder);
    d.removeRecursively();
    QDir().mkpath(folder);
    ::sync();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--side"))) {
        const QString side = bench::option(args, QStringLiteral("--side"));
        return side == QLatin1String("fetch") ? fetchSide(args) : extractSide(args);
    }
    QString dataDir = QDir::currentPath() + QStringLiteral("/bench-data");
    int runs = 5;
    bool keep = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir") && i + 1 < args.size())
            dataDir = args[++i];
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
        else {
            std::fprintf(stderr, "usage: bench_download [--dir DATA_DIR] [--runs N] [--keep]\n");
            return 2;
        }
    }
    const QString served = dataDir + QStringLiteral("/served");
    const QString out = dataDir + QStringLiteral("/out");
    QDir().mkpath(served);
    QDir().mkpath(out);

    std::printf("preparing test files in %s ...\n", qPrintable(dataDir));
    std::fflush(stdout);
    const QString big = QStringLiteral("package512.bin"), small = QStringLiteral("package64.bin");
    const QString zipName = QStringLiteral("setup200.zip");
    const QString setupDir = dataDir + QStringLiteral("/zipsrc/Paket");
    bool prepared = makeFile(served + u'/' + big, 512 * MiB, 0x9E3779B97F4A7C15ull)
                    && makeFile(served + u'/' + small, 64 * MiB, 0xD1B54A32D192ED03ull);
    if (prepared && !QFileInfo::exists(served + u'/' + zipName)) {
        QDir().mkpath(setupDir);
        prepared = makeFile(setupDir + QStringLiteral("/setup.exe"), 200 * MiB, 0x8BB84B93962EACC9ull);
        prepared = prepared
                   && runTool(QStringLiteral("sh"), {QStringLiteral("-c"),
                                                     QStringLiteral("cd \"$0\" && zip -q -r \"$1\" Paket"),
                                                     dataDir + QStringLiteral("/zipsrc"),
                                                     served + u'/' + zipName + QStringLiteral(".tmp")}) == 0
                   && QFile::rename(served + u'/' + zipName + QStringLiteral(".tmp"), served + u'/' + zipName);
        QDir(dataDir + QStringLiteral("/zipsrc")).removeRecursively();
    }
    if (!prepared) {
        std::fprintf(stderr, "could not prepare the test files in %s\n", qPrintable(dataDir));
        return 1;
    }

    bench::LoopbackServer server([served](const QString &target) {
        QString name = target;
        // "slow-<file>" serves the file at kSlowRate, as a real network would.
        const bool slow = name.startsWith(QLatin1String("slow-"));
        if (slow)
            name.remove(0, 5);
        if (name.isEmpty() || name.contains(u'/') || name.contains(QLatin1String("..")))
            return bench::LoopbackServer::Target{};
        return bench::LoopbackServer::Target{served + u'/' + name, slow ? kSlowRate : 0};
    });
    if (!server.start()) {
        std::fprintf(stderr, "could not start the loopback server\n");
        return 1;
    }
    // The page cache holds the served files from here on.
    for (const QString &name : {big, small, zipName}) {
        QFile f(served + u'/' + name);
        if (f.open(QIODevice::ReadOnly))
            while (!f.read(8 * MiB).isEmpty()) {
            }
    }
    settle(out);

    auto client = [&](const QString &url, const QString &file) {
        return bench::runProcess(bench::self(), {QStringLiteral("--side"), QStringLiteral("fetch"), QStringLiteral("--url"), url,
                                                 QStringLiteral("--out"), file});
    };
    const QString clientFile = out + QStringLiteral("/client.bin"), curlFile = out + QStringLiteral("/curl.bin");
    auto checkSize = [](const QString &file, qint64 size) { return QFileInfo(file).size() == size; };

    // Download, 512 MiB.
    bool sizesOk = true;
    const bench::Comparison download = bench::compare(
        {QStringLiteral("kv::HttpClient"), [&] {
             bench::Run r = client(server.url(big), clientFile);
             r.ms = r.wallMs;
             sizesOk = sizesOk && checkSize(clientFile, 512 * MiB);
             return r;
         }},
        {QStringLiteral("curl"), [&] {
             bench::Run r = bench::runProcess(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), curlFile, server.url(big)});
             sizesOk = sizesOk && checkSize(curlFile, 512 * MiB);
             return r;
         }},
        runs, [&] { settle(out); });
    if (!download.ok || !sizesOk) {
        std::fprintf(stderr, "a 512 MiB download failed\n");
        return 1;
    }
    bench::printComparison("download 512 MiB (whole processes)", download, QStringLiteral("kv::HttpClient (kelpin1's client)"),
                           QStringLiteral("curl -s -o"), 1.0, 0);

    // Extraction, 200 MiB.
    const QString ourDir = out + QStringLiteral("/extract"), unzipDir = out + QStringLiteral("/unzip");
    const bench::Comparison extract = bench::compare(
        {QStringLiteral("kv::zip::extractMatching"), [&] {
             QDir().mkpath(ourDir);
             bench::Run r = bench::runProcess(bench::self(), {QStringLiteral("--side"), QStringLiteral("extract"), QStringLiteral("--zip"),
                                                              served + u'/' + zipName, QStringLiteral("--out"), ourDir});
             sizesOk = sizesOk && checkSize(ourDir + QStringLiteral("/setup.exe"), 200 * MiB);
             return r;
         }},
        {QStringLiteral("unzip"), [&] {
             bench::Run r = bench::runProcess(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), served + u'/' + zipName,
                                                                       QStringLiteral("-d"), unzipDir});
             sizesOk = sizesOk && checkSize(unzipDir + QStringLiteral("/Paket/setup.exe"), 200 * MiB);
             return r;
         }},
        runs, [&] { settle(out); });
    if (!extract.ok || !sizesOk) {
        std::fprintf(stderr, "an extraction failed\n");
        return 1;
    }
    bench::printComparison("extract the 200 MiB setup (whole processes)", extract, QStringLiteral("kv::zip::extractMatching"),
                           QStringLiteral("unzip -o"), 1.0, 0);
    std::printf("  (the ZIP is %.0f MiB)\n", double(QFileInfo(served + u'/' + zipName).size()) / double(MiB));

    // Memory in the package size: the client's peak for 64 MiB against 512 MiB.
    std::vector<double> peak64, peak512;
    bench::Run last512, slow;
    for (int r = 0; r < runs; ++r) {
        const bench::Run r64 = client(server.url(small), clientFile);
        settle(out);
        last512 = client(server.url(big), clientFile);
        settle(out);
        if (!r64.ok || !last512.ok) {
            std::fprintf(stderr, "a download failed\n");
            return 1;
        }
        peak64.push_back(r64.peakMiB);
        peak512.push_back(last512.peakMiB);
    }
    const bench::Stats s64 = bench::stats(peak64), s512 = bench::stats(peak512);
    std::printf("\n== client memory in the package size (peak of the whole process, %d runs)\n", runs);
    std::printf("  64 MiB download   %s\n  512 MiB download  %s\n  growth for 8x the size: %+.1f MiB (%s)\n",
                qPrintable(bench::statText(s64, "MiB")), qPrintable(bench::statText(s512, "MiB")), s512.median - s64.median,
                s512.median - s64.median < 8 ? "flat" : "NOT flat");
    slow = client(server.url(QStringLiteral("slow-") + small), clientFile);
    settle(out);
    std::printf("\nprogress display of a download window        documentData   updates with     at most\n");
    std::printf("                                                  signals   200 ms throttle  (1 + s/0.2)\n");
    const auto progressRow = [](const char *what, const bench::Run &run) {
        const double seconds = bench::reported(run, "seconds").value_or(0);
        std::printf("  %-28s %7.3f s  %10.0f  %10.0f  %10lld\n", what, seconds, bench::reported(run, "signals").value_or(0),
                    bench::reported(run, "updates").value_or(0), (long long)(seconds / 0.2) + 1);
    };
    progressRow("512 MiB on loopback", last512);
    progressRow("64 MiB at 32 MiB/s", slow);

    if (!keep)
        QDir(out).removeRecursively();
    return 0;
}
