#include "HttpClient.h"

#include "AtomicFile.h"

#include <QEventLoop>
#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QUrl>
#include <functional>
#include <zlib.h>

namespace kv {

// Inflates a body that a server compressed although it was asked not to: gzip members (one or
// several in a row) or a zlib stream ("deflate"), as the bytes arrive.
class HttpClient::ContentDecoder
{
public:
    using Sink = std::function<bool(const char *data, qint64 size)>;

    ContentDecoder() { m_ready = inflateInit2(&m_stream, 15 + 32) == Z_OK; } // 32: gzip or zlib header
    ~ContentDecoder()
    {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    ContentDecoder(const ContentDecoder &) = delete;
    ContentDecoder &operator=(const ContentDecoder &) = delete;

    // Decodes the next compressed bytes and hands each decoded piece to the sink. False when
    // the data is not a valid stream or the sink refused a piece.
    bool feed(const QByteArray &data, const Sink &sink)
    {
        if (!m_ready)
            return false;
        const char *next = data.constData();
        qint64 left = data.size();
        while (left > 0) {
            const uInt slice = uInt(std::min<qint64>(left, 1 << 30));
            if (!feedSlice(next, slice, sink))
                return false;
            next += slice;
            left -= slice;
        }
        return true;
    }

    // The compressed stream reached its end (and nothing but complete members followed).
    bool complete() const { return m_ready && m_ended; }

private:
    bool feedSlice(const char *data, uInt size, const Sink &sink)
    {
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        m_stream.avail_in = size;
        for (;;) {
            if (m_ended) {
                if (m_stream.avail_in == 0)
                    return true;
                inflateReset(&m_stream); // another gzip member follows
                m_ended = false;
            }
            m_stream.next_out = reinterpret_cast<Bytef *>(m_out);
            m_stream.avail_out = sizeof m_out;
            const int rc = inflate(&m_stream, Z_NO_FLUSH);
            const qint64 produced = qint64(sizeof m_out) - m_stream.avail_out;
            if (produced > 0 && !sink(m_out, produced))
                return false;
            if (rc == Z_STREAM_END) {
                m_ended = true;
                continue;
            }
            if (rc == Z_BUF_ERROR && m_stream.avail_in == 0)
                return true; // everything taken; the stream goes on in the next bytes
            if (rc != Z_OK)
                return false;
            if (m_stream.avail_in == 0 && m_stream.avail_out != 0)
                return true;
        }
    }

    z_stream m_stream{};
    char m_out[64 * 1024];
    bool m_ready = false;
    bool m_ended = false;
};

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
    m_writeError.clear();
    m_contentLength = -1;
    m_rcvdCount = 0;
    m_announcedLength = -1;
    m_wireCount = 0;
    m_decoder.reset();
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
    // Asked for explicitly, so that the network layer neither offers compression on its own nor
    // decodes it out of sight of the length check below.
    request.setRawHeader("Accept-Encoding", kAcceptEncoding);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_timeoutSeconds > 0)
        request.setTransferTimeout(m_timeoutSeconds * 1000);
    m_isRedirect = false;
    m_contentLength = -1;
    m_rcvdCount = 0;
    m_announcedLength = -1;
    m_wireCount = 0;
    m_decoder.reset();
    m_reply = m_manager->get(request);
    // Without a limit the network thread reads as fast as the socket delivers and the reply
    // buffers whatever the receiver has not yet taken: a fast connection then holds most of
    // a large package in memory. With a bounded buffer the body streams to the device.
    m_reply->setReadBufferSize(kReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpClient::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpClient::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &HttpClient::onFinished);
}

// The codings a body may arrive in, outermost last; "identity" means none.
static QList<QByteArray> contentCodings(const QByteArray &header)
{
    QList<QByteArray> codings;
    for (const QByteArray &part : header.split(',')) {
        const QByteArray coding = part.trimmed().toLower();
        if (!coding.isEmpty() && coding != "identity")
            codings << coding;
    }
    return codings;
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
    m_announcedLength = (length.isValid() && ok && announced >= 0) ? announced : -1;
    m_contentLength = m_announcedLength;
    m_rcvdCount = 0;
    m_wireCount = 0;
    m_decoder.reset();
    bool readable = true;
    if (m_statusCode == 200) {
        const QList<QByteArray> codings = contentCodings(reply->rawHeader("Content-Encoding"));
        if (codings.size() == 1 && (codings[0] == "gzip" || codings[0] == "x-gzip" || codings[0] == "deflate")) {
            m_decoder = std::make_unique<ContentDecoder>();
            m_contentLength = -1; // the announced length counts the compressed bytes
        } else if (!codings.isEmpty()) {
            fail(tr("The body came in an encoding that cannot be read: %1")
                     .arg(QString::fromLatin1(reply->rawHeader("Content-Encoding"))));
            readable = false;
        }
    }
    emit documentBegin();
    if (!readable && m_reply)
        m_reply->abort();
}

bool HttpClient::writeDocument(const char *data, qint64 size)
{
    if (!m_stream) {
        m_rcvdCount += size;
        return true;
    }
    QString reason;
    auto *file = qobject_cast<QFileDevice *>(m_stream.data());
    const bool written = file ? writeAll(*file, data, size, &reason) : m_stream->write(data, size) == size;
    if (!written) {
        if (!file)
            reason = m_stream->errorString();
        if (!m_failed)
            m_writeError = reason;
        fail(tr("The received data could not be written: %1").arg(reason));
        return false;
    }
    m_rcvdCount += size;
    return true;
}

void HttpClient::onReadyRead()
{
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    const QByteArray chunk = reply->readAll();
    if (m_statusCode != 200 || chunk.isEmpty() || m_failed)
        return; // only a successful answer's body is the document
    m_wireCount += chunk.size();
    bool written = true;
    if (m_decoder) {
        const bool decoded = m_decoder->feed(chunk, [this, &written](const char *data, qint64 size) {
            written = writeDocument(data, size);
            return written;
        });
        if (!decoded && written)
            fail(tr("The compressed body is damaged."));
        written = decoded;
    } else {
        written = writeDocument(chunk.constData(), chunk.size());
    }
    if (!written) {
        reply->abort();
        return;
    }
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
        else if (m_announcedLength >= 0 && m_wireCount != m_announcedLength)
            fail(tr("The connection ended after %1 of %2 bytes.").arg(m_wireCount).arg(m_announcedLength));
        else if (m_decoder && !m_decoder->complete())
            fail(tr("The compressed body ended before its end."));
        else
            emit documentEnd();
    }
    if (m_loop)
        m_loop->quit();
}

} // namespace kv
