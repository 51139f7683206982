#include "HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QUrl>

namespace kv {

HttpClient::HttpClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    if (m_loop)
        m_loop->quit();
}

static bool isHttpUrl(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool HttpClient::get()
{
    if (m_busy)
        return false;
    m_statusCode = 0;
    m_redirects = 0;
    m_failed = false;
    m_errorText.clear();
    m_contentLength = -1;
    m_rcvdCount = 0;
    m_location = m_url;

    if (!isHttpUrl(QUrl(m_url))) {
        m_errorText = tr("Only http and https addresses can be fetched: %1").arg(m_url);
        return false;
    }

    m_busy = true;
    QEventLoop loop;
    m_loop = &loop;
    auto done = qScopeGuard([this] {
        m_loop = nullptr;
        m_busy = false;
    });
    startRequest(m_url);
    if (m_reply)
        loop.exec();
    // The loop also ends when the whole application is quitting: never leave a request
    // running behind a caller that has moved on.
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        fail(tr("The request was interrupted."));
    }
    if (m_failed)
        m_statusCode = 0;
    return !m_failed && m_statusCode != 0;
}

bool HttpClient::isBusy() const { return m_busy && !m_reply.isNull(); }

void HttpClient::abort()
{
    if (!m_busy || !m_reply)
        return;
    fail(tr("The request was aborted."));
    m_reply->abort();
}

void HttpClient::fail(const QString &reason)
{
    if (!m_failed) {
        m_failed = true;
        m_errorText = reason;
    }
}

void HttpClient::startRequest(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("User-Agent", kUserAgent);
    request.setRawHeader("Accept", kAccept);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_timeoutSeconds > 0)
        request.setTransferTimeout(m_timeoutSeconds * 1000);
    m_isRedirect = false;
    m_contentLength = -1;
    m_rcvdCount = 0;
    m_reply = m_manager->get(request);
    // Without a limit the network thread reads as fast as the socket delivers and the reply
    // buffers whatever the receiver has not yet taken: a fast connection then holds most of
    // a large package in memory. With a bounded buffer the body streams to the device.
    m_reply->setReadBufferSize(kReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
}

void HttpClient::onMetaData()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    m_statusCode = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_isRedirect = m_statusCode >= 300 && m_statusCode < 400
                   && reply->hasRawHeader("Location");
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    bool ok = false;
    const qint64 announced = length.toLongLong(&ok);
    m_contentLength = (length.isValid() && ok) ? announced : -1;
    m_rcvdCount = 0;
    emit documentBegin();
}

void HttpClient::onReadyRead()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    const QByteArray chunk = reply->readAll();
    if (m_statusCode != 200 || chunk.isEmpty())
        return; // only a successful answer's body is the document
    if (m_stream) {
        if (m_stream->write(chunk) != chunk.size()) {
            fail(tr("The received data could not be written: %1").arg(m_stream->errorString()));
            reply->abort();
            return;
        }
    }
    m_rcvdCount += chunk.size();
    emit documentData(m_rcvdCount);
}

void HttpClient::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    if (reply->bytesAvailable() > 0)
        onReadyRead();
    m_reply = nullptr;
    reply->deleteLater();

    if (!m_failed && m_isRedirect && reply->error() == QNetworkReply::NoError) {
        const QUrl target = reply->url().resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        if (++m_redirects > kMaxRedirects) {
            fail(tr("Too many redirects."));
        } else if (!isHttpUrl(target)) {
            fail(tr("Redirect to an unsupported address: %1").arg(target.toString()));
        } else {
            m_location = target.toString();
            emit locationChange(m_location);
            if (m_busy && !m_failed) {
                startRequest(m_location);
                return;
            }
        }
    } else if (!m_failed) {
        const QNetworkReply::NetworkError error = reply->error();
        const bool httpError = error >= QNetworkReply::ContentAccessDenied && m_statusCode >= 400;
        if (error != QNetworkReply::NoError && !httpError)
            fail(reply->errorString());
        else if (m_statusCode != 200)
            m_errorText = tr("HTTP status %1").arg(m_statusCode);
        else if (m_contentLength >= 0 && m_rcvdCount != m_contentLength)
            fail(tr("The connection ended after %1 of %2 bytes.").arg(m_rcvdCount).arg(m_contentLength));
        else
            emit documentEnd();
    }
    if (m_loop)
        m_loop->quit();
}

} // namespace kv
