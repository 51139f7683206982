#pragma once
// What the benchmarks share: each side of a comparison runs as a whole process of its own
// (this benchmark started again with a side's arguments, or a separate tool), the two sides
// alternate which runs first, and every run gives the time the side reports (or the whole
// process's time) and the process's peak resident memory from the kernel (wait4). Results
// are printed as medians with their spread (lowest to highest) and the ratio of the medians.
//
// A side that runs inside a benchmark process reports its own work time on standard output as
//   result ms <milliseconds>
// so that the start-up of the process (libraries, database attach) stays out of the figure
// where the peer's would stay out too; peak memory is always the whole process's.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>

#include <ibase.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bench {

// One run of a process.
struct Run {
    bool ok = false;
    double ms = 0;       // the side's own work time when it reported one, else the process's
    double wallMs = 0;   // the whole process, start to end
    double peakMiB = 0;  // peak resident memory of the process (ru_maxrss)
    QByteArray output;   // what it wrote to standard output
};

// Runs program with arguments to its end. Standard output is collected, standard error passes
// through. A side that printed "result ms N" gets N as its time.
inline Run runProcess(const QString &program, const QStringList &arguments)
{
    Run run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    std::vector<QByteArray> args{QFile::encodeName(program)};
    for (const QString &a : arguments)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execvp(argv[0], argv.data());
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(out[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            run.output.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.wallMs = double(clock.nsecsElapsed()) / 1e6;
    run.ms = run.wallMs;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    for (const QByteArray &line : run.output.split('\n'))
        if (line.startsWith("result ms "))
            run.ms = line.mid(10).trimmed().toDouble();
    return run;
}

// A value reported by a side as "result NAME VALUE"; nothing when it reported none.
inline std::optional<double> reported(const Run &run, const char *name)
{
    const QByteArray prefix = QByteArray("result ") + name + ' ';
    for (const QByteArray &line : run.output.split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().toDouble();
    return std::nullopt;
}

// Prints a side's time for its parent ("result ms N").
inline void reportMs(double ms)
{
    std::printf("result ms %.3f\n", ms);
    std::fflush(stdout);
}

inline void reportValue(const char *name, double value)
{
    std::printf("result %s %.3f\n", name, value);
    std::fflush(stdout);
}

struct Stats {
    double median = 0, low = 0, high = 0;
};

inline Stats stats(std::vector<double> values)
{
    Stats s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.low = values.front();
    s.high = values.back();
    return s;
}

// A side of a comparison: a label and how to run it once.
struct Side {
    QString label;
    std::function<Run()> run;
};

struct Comparison {
    bool ok = false;
    std::vector<Run> ours, peer;
};

// Runs both sides `runs` times, ours first in even runs and the peer first in odd ones;
// between two runs `between` is called (to drop files a side wrote, for instance).
inline Comparison compare(const Side &ours, const Side &peer, int runs,
                          const std::function<void()> &between = {})
{
    Comparison c;
    for (int r = 0; r < runs; ++r) {
        const bool oursFirst = r % 2 == 0;
        for (int k = 0; k < 2; ++k) {
            const bool isOurs = (k == 0) == oursFirst;
            const Run run = (isOurs ? ours : peer).run();
            if (!run.ok) {
                std::fprintf(stderr, "%s failed in run %d\n", qPrintable((isOurs ? ours : peer).label), r + 1);
                return c;
            }
            (isOurs ? c.ours : c.peer).push_back(run);
            if (between)
                between();
        }
    }
    c.ok = true;
    return c;
}

inline std::vector<double> times(const std::vector<Run> &runs)
{
    std::vector<double> v;
    for (const Run &r : runs)
        v.push_back(r.ms);
    return v;
}

inline std::vector<double> memories(const std::vector<Run> &runs)
{
    std::vector<double> v;
    for (const Run &r : runs)
        v.push_back(r.peakMiB);
    return v;
}

// "1234.5 ms (1200.0-1300.0)"
inline QString statText(const Stats &s, const char *unit)
{
    const int decimals = s.median < 10 ? 2 : (s.median < 100 ? 1 : 0);
    return QStringLiteral("%1 %4 (%2-%3)")
        .arg(s.median, 0, 'f', decimals)
        .arg(s.low, 0, 'f', decimals)
        .arg(s.high, 0, 'f', decimals)
        .arg(QLatin1String(unit));
}

// Prints one comparison: both sides' medians and spreads, time and memory, and the ratios
// against the targets (0: no target).
inline void printComparison(const char *what, const Comparison &c, const QString &oursLabel,
                            const QString &peerLabel, double timeTarget, double memoryTarget)
{
    const Stats ot = stats(times(c.ours)), pt = stats(times(c.peer));
    const Stats om = stats(memories(c.ours)), pm = stats(memories(c.peer));
    const double timeRatio = pt.median > 0 ? ot.median / pt.median : 0;
    const double memRatio = pm.median > 0 ? om.median / pm.median : 0;
    std::printf("\n== %s (%zu runs each, alternating which side runs first)\n", what, c.ours.size());
    std::printf("  %-34s time %-30s peak memory %s\n", qPrintable(oursLabel), qPrintable(statText(ot, "ms")),
                qPrintable(statText(om, "MiB")));
    std::printf("  %-34s time %-30s peak memory %s\n", qPrintable(peerLabel), qPrintable(statText(pt, "ms")),
                qPrintable(statText(pm, "MiB")));
    std::printf("  ratio: time %.2fx", timeRatio);
    if (timeTarget > 0)
        std::printf(" (target <= %.2fx: %s)", timeTarget, timeRatio <= timeTarget ? "met" : "MISSED");
    std::printf(", memory %.2fx", memRatio);
    if (memoryTarget > 0)
        std::printf(" (target <= %.2fx: %s)", memoryTarget, memRatio <= memoryTarget ? "met" : "MISSED");
    std::printf("\n");
    // Each run's two sides ran one after the other: their ratio tells how far load that came
    // and went between runs moved the figure.
    std::vector<double> perRun;
    for (size_t i = 0; i < c.ours.size() && i < c.peer.size(); ++i)
        if (c.peer[i].ms > 0)
            perRun.push_back(c.ours[i].ms / c.peer[i].ms);
    if (!perRun.empty()) {
        const Stats r = stats(perRun);
        std::printf("  time ratio run by run: median %.2fx (%.2fx-%.2fx)\n", r.median, r.low, r.high);
    }
    std::fflush(stdout);
}

// This benchmark's own executable, to start a side of it as a process.
inline QString self() { return QCoreApplication::applicationFilePath(); }

// The offscreen platform warns, for every window it shows, that it cannot pass size hints on:
// no finding of a benchmark, and it would bury the results between them. Every other message
// goes where it went. Call once in a side's process, after its application object is made.
inline void quietOffscreenNotes()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        if (previous)
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
}

// ---- Firebird -------------------------------------------------------------------------------

// Gives the embedded engine a lock folder of its own below dir (inherited by the sides).
inline void prepareFirebird(const QString &dir)
{
    QDir().mkpath(dir + QStringLiteral("/lock"));
    qputenv("FIREBIRD_LOCK", QFile::encodeName(dir + QStringLiteral("/lock")));
}

// Creates an empty UTF-8 database file through the embedded engine.
inline bool createFirebirdDatabase(const QString &path)
{
    ISC_STATUS_ARRAY status;
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray sql = "CREATE DATABASE '" + QFile::encodeName(path)
                           + "' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), 3, nullptr)) {
        isc_print_status(status);
        return false;
    }
    isc_detach_database(status, &db);
    return true;
}

// The value of "--name VALUE" among the arguments; empty when absent.
inline QString option(const QStringList &args, const QString &name, const QString &def = QString())
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : def;
}

// ---- a loopback file server -------------------------------------------------------------------

// Serves files over HTTP on 127.0.0.1, one thread per connection and sendfile for the body, so
// the server is never what a benchmark measures. The route turns a request's target (path and
// query, without the leading "/") into a file and a rate in bytes per second (0: unlimited);
// an empty file name answers 404.
class LoopbackServer
{
public:
    struct Target {
        QString file;
        qint64 rate = 0;
    };
    using Route = std::function<Target(const QString &target)>;

    explicit LoopbackServer(Route route) : m_route(std::move(route)) {}
    ~LoopbackServer() { stop(); }
    LoopbackServer(const LoopbackServer &) = delete;
    LoopbackServer &operator=(const LoopbackServer &) = delete;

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
        if (::bind(m_listen, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0 || ::listen(m_listen, 64) != 0)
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

    quint16 port() const { return m_port; }
    QString url(const QString &target) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(target); }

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
        Target target;
        if (request.rfind("GET /", 0) == 0) {
            const size_t end = request.find(' ', 5);
            target = m_route(QString::fromStdString(request.substr(5, end == std::string::npos ? std::string::npos : end - 5)));
        }
        int fd = -1;
        struct stat st{};
        if (!target.file.isEmpty()) {
            fd = ::open(QFile::encodeName(target.file).constData(), O_RDONLY | O_CLOEXEC);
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
            const qint64 piece = 1024 * 1024;
            while (offset < st.st_size) {
                const size_t n = size_t(target.rate > 0 ? std::min<off_t>(piece, st.st_size - offset) : st.st_size - offset);
                const ssize_t sent = ::sendfile(client, fd, &offset, n);
                if (sent <= 0)
                    break;
                if (target.rate > 0)
                    std::this_thread::sleep_until(start + std::chrono::microseconds(offset * 1000000 / target.rate));
            }
            ::close(fd);
        }
        ::shutdown(client, SHUT_WR);
        while (::recv(client, buffer, sizeof buffer, 0) > 0) {
        }
        ::close(client);
    }

    Route m_route;
    int m_listen = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace bench
