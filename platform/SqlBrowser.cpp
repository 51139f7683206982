/*
 * Sends UDP datagrams to the SQL Server Browser port and waits for answers while a local event
 * loop runs. The redirect address and port and the receive timeout are shared by every Client, and
 * a non-null redirect address replaces every destination. Each Client owns one socket, bound on
 * its first send to a system-chosen port of the destination's address family. Answers come back to
 * that port, so receive only hears something after a send.
 */
#include "SqlBrowser.h"

#include <QEventLoop>
#include <QTimer>
#include <QUdpSocket>

namespace kv::sqlbrowser {

namespace {
QHostAddress g_redirectAddress;
quint16 g_redirectPort = 0;
// Zero means unset: receiveTimeout falls back to 5000 for zero or any negative value.
int g_receiveTimeout = 0;
} // namespace

quint16 browserPort() { return 1434; }

int receiveTimeout() { return g_receiveTimeout > 0 ? g_receiveTimeout : 5000; }

void setReceiveTimeout(int ms) { g_receiveTimeout = ms; }

void setRedirect(const QHostAddress &address, quint16 port)
{
    g_redirectAddress = address;
    g_redirectPort = port;
}

Client::Client() : m_socket(new QUdpSocket) {}

Client::~Client() { delete m_socket; }

void Client::send(const QString &host, const QByteArray &datagram)
{
    // QHostAddress only parses literal addresses; a host name gives a null address, which throws
    // below unless a redirect is set.
    QHostAddress address(host);
    quint16 port = browserPort();
    if (!g_redirectAddress.isNull()) {
        address = g_redirectAddress;
        port = g_redirectPort;
    }
    if (address.isNull())
        throw SocketError(QStringLiteral("Host not found: %1").arg(host).toStdString());
    // Binding only while unconnected keeps one local port across sends, so later answers reach the
    // same socket.
    if (m_socket->state() == QAbstractSocket::UnconnectedState
        && !m_socket->bind(QHostAddress(address.protocol() == QAbstractSocket::IPv6Protocol ? QHostAddress::AnyIPv6
                                                                                             : QHostAddress::AnyIPv4),
                           0))
        throw SocketError(m_socket->errorString().toStdString());
    if (m_socket->writeDatagram(datagram, address, port) != datagram.size())
        throw SocketError(m_socket->errorString().toStdString());
}

QByteArray Client::receive(int timeoutMs)
{
    // A datagram already queued is returned without waiting.
    if (!m_socket->hasPendingDatagrams()) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(m_socket, &QUdpSocket::readyRead, &loop, &QEventLoop::quit);
        // A negative timeout is treated as zero.
        timer.start(qMax(0, timeoutMs));
        loop.exec();
    }
    if (!m_socket->hasPendingDatagrams())
        return QByteArray();
    // pendingDatagramSize is -1 when nothing is pending; it is clamped to 0.
    QByteArray data(int(qMax<qint64>(0, m_socket->pendingDatagramSize())), Qt::Uninitialized);
    const qint64 read = m_socket->readDatagram(data.data(), data.size());
    // A failed read returns empty, the same as no answer.
    return read > 0 ? data.left(int(read)) : QByteArray();
}

} // namespace kv::sqlbrowser
