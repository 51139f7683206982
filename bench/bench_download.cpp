// Download and extraction benchmark of the installer's package path.
//
//   bench_download [--dir DATA_DIR] [--runs N] [--keep]
//
// Makes a 512 MiB (and a 64 MiB) package file and a ZIP holding a 200 MiB setup in DATA_DIR
// (kept between runs), serves them from a loopback HTTP server in this process (sendfile, so
// the server is never the bottleneck), and times in one run:
//   - kv::HttpClient downloading into a QFile  vs  `curl -s -o` of the same address;
//   - kv::zip::extractMatching of "*.exe"       vs  `unzip -o` of the same ZIP;
// and reports this process's peak memory (VmHWM) after a 64 MiB and after the 512 MiB
// download, and how many progress updates a download window would make (every documentData
// signal against those a 200 ms throttle lets through).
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

// ---- a minimal loopback file server ----------------------------------------------------

class LoopbackServer
{
public:
    explicit LoopbackServer(QString root) : m_root(std::move(root)) {}
    ~LoopbackServer() { stop(); }

    bool start()
    {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0)
            return false;
        int one = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 16) != 0)
            return false;
        socklen_t len = sizeof addr;
        ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { run(); });
        return true;
    }

    void stop()
    {
        if (m_listen >= 0) {
            m_stopping = true;
            ::shutdown(m_listen, SHUT_RDWR);
            if (m_thread.joinable())
                m_thread.join();
            ::close(m_listen);
            m_listen = -1;
        }
    }

    QString url(const QString &name) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name); }

private:
    void run()
    {
        while (!m_stopping) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                if (m_stopping)
                    return;
                continue;
            }
            std::thread([this, client] { serve(client); }).detach();
        }
    }

    void serve(int client)
    {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, size_t(n));
        }
        std::string name;
        if (request.rfind("GET /", 0) == 0) {
            const size_t end = request.find(' ', 5);
            name = request.substr(5, end == std::string::npos ? std::string::npos : end - 5);
        }
        // "slow-<file>" serves the file at kSlowRate, as a real network would.
        const bool slow = name.rfind("slow-", 0) == 0;
        if (slow)
            name.erase(0, 5);
        int fd = -1;
        struct stat st{};
        if (!name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos) {
            const QByteArray path = QFile::encodeName(m_root + u'/' + QString::fromStdString(name));
            fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0 && ::fstat(fd, &st) != 0) {
                ::close(fd);
                fd = -1;
            }
        }
        if (fd < 0) {
            const char *notFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            ::send(client, notFound, strlen(notFound), MSG_NOSIGNAL);
        } else {
            const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
                                     + std::to_string(st.st_size) + "\r\nConnection: close\r\n\r\n";
            ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
            off_t offset = 0;
            const auto start = std::chrono::steady_clock::now();
            while (offset < st.st_size) {
                const size_t piece = slow ? size_t(std::min<off_t>(MiB, st.st_size - offset)) : size_t(st.st_size - offset);
                const ssize_t n = ::sendfile(client, fd, &offset, piece);
                if (n <= 0)
                    break;
                if (slow)
                    std::this_thread::sleep_until(start + std::chrono::microseconds(offset * 1000000 / kSlowRate));
            }
            ::close(fd);
        }
        ::shutdown(client, SHUT_WR);
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(client);
    }

    QString m_root;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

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

qint64 peakMemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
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

double timeTool(const QString &program, const QStringList &arguments, bool *ok)
{
    QElapsedTimer clock;
    clock.start();
    *ok = runTool(program, arguments) == 0;
    return double(clock.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void printRow(const char *what, double ours, double theirs, const char *tool, double mib)
{
    std::printf("%-28s %8.3f s %7.0f MiB/s   %-6s %8.3f s %7.0f MiB/s   %5.2fx %s\n", what, ours, mib / ours, tool, theirs,
                mib / theirs, ours / theirs, ours / theirs <= 1.2 ? "ok" : "SLOWER than 1.2x");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    QString dataDir = QDir::currentPath() + QStringLiteral("/bench-data");
    int runs = 3;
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

    LoopbackServer server(served);
    if (!server.start()) {
        std::fprintf(stderr, "could not start the loopback server\n");
        return 1;
    }

    const qint64 hwmStart = peakMemoryKiB();
    // Warm-up and the small package: the page cache holds the served files from here on.
    const Download d64 = downloadWithClient(server.url(small), out + QStringLiteral("/client64.bin"));
    const qint64 hwmAfter64 = peakMemoryKiB();
    if (!d64.ok || d64.bytes != 64 * MiB) {
        std::fprintf(stderr, "the 64 MiB download failed\n");
        return 1;
    }

    std::vector<double> clientTimes, curlTimes, extractTimes, unzipTimes;
    Download last;
    qint64 hwmAfter512 = 0;
    for (int r = 0; r < runs; ++r) {
        const QString clientFile = out + QStringLiteral("/client512.bin");
        const QString curlFile = out + QStringLiteral("/curl512.bin");
        last = downloadWithClient(server.url(big), clientFile);
        if (!last.ok || last.bytes != 512 * MiB) {
            std::fprintf(stderr, "the 512 MiB download failed\n");
            return 1;
        }
        clientTimes.push_back(last.seconds);
        hwmAfter512 = peakMemoryKiB();
        QFile::remove(curlFile);
        bool ok = false;
        curlTimes.push_back(timeTool(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-o"), curlFile, server.url(big)}, &ok));
        if (!ok || QFileInfo(curlFile).size() != 512 * MiB) {
            std::fprintf(stderr, "curl failed\n");
            return 1;
        }
        QFile::remove(clientFile);
        QFile::remove(curlFile);

        const QString ourDir = out + QStringLiteral("/extract");
        const QString unzipDir = out + QStringLiteral("/unzip");
        QDir(ourDir).removeRecursively();
        QDir(unzipDir).removeRecursively();
        QDir().mkpath(ourDir);
        QDir().mkpath(unzipDir);
        QElapsedTimer clock;
        clock.start();
        const kv::zip::Result extracted = kv::zip::extractMatching(served + u'/' + zipName, ourDir, {QStringLiteral("*.exe")});
        extractTimes.push_back(double(clock.nsecsElapsed()) / 1e9);
        if (!extracted.ok || QFileInfo(ourDir + QStringLiteral("/setup.exe")).size() != 200 * MiB) {
            std::fprintf(stderr, "extraction failed: %s\n", qPrintable(extracted.error));
            return 1;
        }
        unzipTimes.push_back(timeTool(QStringLiteral("unzip"), {QStringLiteral("-o"), QStringLiteral("-q"), served + u'/' + zipName, QStringLiteral("-d"), unzipDir}, &ok));
        if (!ok || QFileInfo(unzipDir + QStringLiteral("/Paket/setup.exe")).size() != 200 * MiB) {
            std::fprintf(stderr, "unzip failed\n");
            return 1;
        }
        QDir(ourDir).removeRecursively();
        QDir(unzipDir).removeRecursively();
    }
    // The progress display at a network speed where the throttle matters.
    const Download slow = downloadWithClient(server.url(QStringLiteral("slow-") + small), out + QStringLiteral("/client64.bin"));
    if (!slow.ok || slow.bytes != 64 * MiB) {
        std::fprintf(stderr, "the 64 MiB download at 32 MiB/s failed\n");
        return 1;
    }
    QFile::remove(out + QStringLiteral("/client64.bin"));

    const double zipMiB = double(QFileInfo(served + u'/' + zipName).size()) / double(MiB);
    std::printf("\n%d runs, medians (ratio = ours / reference; target <= 1.20x)\n", runs);
    std::printf("%-28s %-27s   %-33s   %s\n", "", "kelpin1", "reference", "ratio");
    printRow("download 512 MiB", median(clientTimes), median(curlTimes), "curl", 512);
    printRow("extract 200 MiB setup", median(extractTimes), median(unzipTimes), "unzip", 200);
    std::printf("  (the ZIP is %.0f MiB; speeds of the extraction are of the 200 MiB written)\n", zipMiB);
    std::printf("  runs, download s: ");
    for (size_t i = 0; i < clientTimes.size(); ++i)
        std::printf("%.3f/%.3f ", clientTimes[i], curlTimes[i]);
    std::printf("  extract s: ");
    for (size_t i = 0; i < extractTimes.size(); ++i)
        std::printf("%.3f/%.3f ", extractTimes[i], unzipTimes[i]);
    std::printf("\n\npeak memory (VmHWM) of this process\n");
    std::printf("  before any download          %8.1f MiB\n", hwmStart / 1024.0);
    std::printf("  after a 64 MiB download      %8.1f MiB\n", hwmAfter64 / 1024.0);
    std::printf("  after the 512 MiB downloads  %8.1f MiB   (growth %+.1f MiB for 8x the size)\n", hwmAfter512 / 1024.0,
                (hwmAfter512 - hwmAfter64) / 1024.0);
    std::printf("\nprogress display of a download window        documentData   updates with     at most\n");
    std::printf("                                                  signals   200 ms throttle  (1 + s/0.2)\n");
    const auto progressRow = [](const char *what, const Download &d) {
        std::printf("  %-28s %7.3f s  %10lld  %10lld  %10lld\n", what, d.seconds, (long long)d.dataSignals,
                    (long long)d.throttledUpdates, (long long)(d.seconds / 0.2) + 1);
    };
    progressRow("512 MiB on loopback", last);
    progressRow("64 MiB at 32 MiB/s", slow);

    if (!keep)
        QDir(out).removeRecursively();
    return 0;
}
