#pragma once
// A small real HTTP/1.1 server on 127.0.0.1 for tests: fixed answers per path, plus
// redirects, error statuses, stalls and cut connections.
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

class TestHttpServer : public QObject
{
    Q_OBJECT
public:
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray location;     // redirect target
        qint64 announced = -2;   // Content-Length to announce: -2 the body's size, -1 none
        qint64 cutAfter = -1;    // close the connection after this many body bytes
        bool stall = false;      // send the headers, then nothing more
        int delayMs = 0;         // send the headers, then the body after this pause
        QString bodyFile;        // serve this file's contents instead of body
        QByteArray encoding;     // "gzip": sent gzip-compressed whatever the request asked
                                 // (announced and cutAfter then count compressed bytes)
    };

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path = QString()) const;

    void setRoute(const QString &pathAndQuery, const Route &route) { m_routes.insert(pathAndQuery, route); }
    void setBody(const QString &pathAndQuery, const QByteArray &body, int status = 200);
    void removeRoute(const QString &pathAndQuery) { m_routes.remove(pathAndQuery); }

    // Requests seen, as "path?query", and the headers of the last one.
    QStringList requests() const { return m_requests; }
    QMap<QByteArray, QByteArray> lastHeaders() const { return m_lastHeaders; }

    // The data as one gzip member.
    static QByteArray gzip(const QByteArray &data);

private:
    void onNewConnection();
    void answer(QTcpSocket *socket, const QByteArray &request);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
    QMap<QByteArray, QByteArray> m_lastHeaders;
};
