/*
 * Serves fixed HTTP/1.1 answers on a loopback port the system picks, looking up each request's
 * target in the test's table of routes. Each connection gets its own receive buffer. Once the
 * blank line that ends the request head arrives, answer() records the target and headers and picks
 * the route, or a 404 when there is none. It then loads the body and may gzip it, writes the
 * status line and headers, and sends the body at once, after a pause, cut short, or not at all.
 * Every answer says Connection: close, and a socket deletes itself on disconnect, which also frees
 * its buffer.
 */
#include "TestHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTimer>
#include <zlib.h>

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::onNewConnection);
    // Port 0 lets the system choose a free port, which port() and url() then read back from the
    // server.
    m_server.listen(QHostAddress::LocalHost, 0);
}

TestHttpServer::~TestHttpServer() = default;

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::setBody(const QString &pathAndQuery, const QByteArray &body, int status)
{
    // The other fields keep their defaults, so the body's own size is announced and the body is
    // sent at once.
    Route route;
    route.status = status;
    route.body = body;
    setRoute(pathAndQuery, route);
}

void TestHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // The buffer lives on the heap because the readyRead lambda outlives this loop; the
        // socket's destroyed signal frees it.
        auto *buffer = new QByteArray;
        connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Only the request head is read. Until "\r\n\r\n" has arrived, this returns and waits
            // for the next readyRead.
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QByteArray request = buffer->left(end);
            // Drops the head and its four terminator bytes, so a later readyRead starts after
            // them.
            buffer->remove(0, end + 4);
            answer(socket, request);
        });
    }
}

QByteArray TestHttpServer::gzip(const QByteArray &data)
{
    z_stream stream{};
    // windowBits 15 + 16 makes zlib write a gzip header and trailer instead of a zlib wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound gives the worst-case output size, so one deflate call with Z_FINISH has room to
    // finish the stream.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    // An empty array is returned when the stream did not reach its end.
    return rc == Z_STREAM_END ? out : QByteArray();
}

static QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        // Any other status gets a generic phrase; clients go by the number.
        return "Status";
    }
}

void TestHttpServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    const QList<QByteArray> lines = request.split('\n');
    // "GET /a?b=1 HTTP/1.1" yields the target "/a?b=1", which must match a route key exactly,
    // query included.
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QString target = QString::fromUtf8(first.value(1));
    m_requests << target;
    m_lastHeaders.clear();
    // Header names are lowercased and values trimmed. Lines with no colon, or a colon first, are
    // skipped, and a repeated name keeps its last value.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            m_lastHeaders.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }

    Route route;
    if (m_routes.contains(target))
        route = m_routes.value(target);
    else
        route.status = 404, route.body = "not found";

    QByteArray body = route.body;
    // A file that cannot be opened leaves route.body in place.
    if (!route.bodyFile.isEmpty()) {
        QFile file(route.bodyFile);
        if (file.open(QIODevice::ReadOnly))
            body = file.readAll();
    }
    // Compression runs before the announced length and the cut are worked out, so both count
    // compressed bytes.
    if (route.encoding == "gzip")
        body = gzip(body);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    head += "Connection: close\r\n";
    if (!route.location.isEmpty())
        head += "Location: " + route.location + "\r\n";
    if (!route.encoding.isEmpty())
        head += "Content-Encoding: " + route.encoding + "\r\n";
    // With -2 the real size is announced, with -1 nothing is, and any other value is sent as
    // given, even when it differs from the body's size.
    const qint64 announced = route.announced == -2 ? body.size() : route.announced;
    if (announced >= 0)
        head += "Content-Length: " + QByteArray::number(announced) + "\r\n";
    head += "\r\n";
    socket->write(head);
    // The socket stays open until the client closes it.
    if (route.stall) {
        socket->flush();
        return; // the connection stays open and silent
    }
    if (route.delayMs > 0) {
        socket->flush();
        // The socket is the timer's context, so the timer is dropped if the socket goes first. The
        // body is captured by value because this function returns before the timer fires.
        QTimer::singleShot(route.delayMs, socket, [socket, body] {
            socket->write(body);
            socket->disconnectFromHost();
        });
        return;
    }
    // For a body of "hello" with cutAfter 3, "hel" is sent and the connection closes, while
    // Content-Length still says 5.
    if (route.cutAfter >= 0) {
        socket->write(body.left(route.cutAfter));
        socket->flush();
        socket->disconnectFromHost();
        return;
    }
    socket->write(body);
    socket->disconnectFromHost();
}
