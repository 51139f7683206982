#pragma once
// A client of the SQL Server Browser service (UDP): one request datagram out, the answers in.
// Waits keep the event loop running.
#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <stdexcept>

class QUdpSocket;

namespace kv::sqlbrowser {

// A socket failure (the message is the socket's own text).
class SocketError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The service's port, 1434. Tests point the client at a responder of their own: every
// datagram then goes to the given address and port instead (a null address restores the real
// destinations and port).
quint16 browserPort();
void setRedirect(const QHostAddress &address, quint16 port);
// How long a receive waits for an answer: 5000 ms; tests may shorten it (0 restores it).
int receiveTimeout();
void setReceiveTimeout(int ms);

class Client
{
public:
    Client();
    ~Client();
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

    // Sends one datagram to host (a broadcast address included: Qt's UDP sockets may
    // broadcast); throws SocketError when it cannot be sent.
    void send(const QString &host, const QByteArray &datagram);
    // The next answer, waiting up to timeoutMs for it; empty when none came.
    QByteArray receive(int timeoutMs);

private:
    QUdpSocket *m_socket;
};

} // namespace kv::sqlbrowser
