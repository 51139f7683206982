#pragma once
// The installer's HTTP client: a synchronous GET that waits in a nested event loop (so
// cancel buttons and timers keep working), streams the body into a caller's device and
// reports the document's begin, data, end and redirects as they happen.
//
// Every request asks for the body as it is ("Accept-Encoding: identity"). A server that
// compresses all the same (gzip or deflate) is decoded here, and a body counts as complete only
// when it ended as announced: all the bytes its Content-Length named arrived and, when it came
// compressed, the compressed stream reached its own end. Anything else is a failed request.
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;

namespace kv {

class HttpClient : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString URL READ url WRITE setUrl)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(int StatusCode READ statusCode)
    Q_PROPERTY(qint64 ContentLength READ contentLength)
    Q_PROPERTY(qint64 RcvdCount READ rcvdCount)

public:
    static constexpr const char *kUserAgent = "Mozilla/4.0 (compatible; ICS)";
    static constexpr const char *kAccept = "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*";
    static constexpr int kMaxRedirects = 5;
    // Most body bytes held in memory at a time: the reply stops reading the socket until the
    // receiver has taken what is buffered.
    static constexpr qint64 kReadBufferSize = 256 * 1024;
    static constexpr const char *kAcceptEncoding = "identity";

    explicit HttpClient(QObject *parent = nullptr);
    ~HttpClient() override;

    QString url() const { return m_url; }
    void setUrl(const QString &url) { m_url = url; }
    // The user-abort flag (the property Tag): 0 normally, 1 once a cancel button has aborted the
    // request. cancel(), cancelled() and clearCancel() name its uses.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The user cancels: the flag is set (until clearCancel) and the running request, if any, is
    // aborted (get() then returns false).
    void cancel()
    {
        m_tag = 1;
        abort();
    }
    bool cancelled() const { return m_tag != 0; }
    void clearCancel() { m_tag = 0; }

    // Where the body goes; not owned (guarded: it reads null once the device is gone). Null
    // discards the body.
    void setRcvdStream(QIODevice *device) { m_stream = device; }
    QIODevice *rcvdStream() const { return m_stream; }

    // Seconds without any data before a request counts as failed (0: never).
    void setTransferTimeout(int seconds) { m_timeoutSeconds = seconds; }

    // Sends the GET and returns when the answer is complete, failed or aborted. Returns
    // false when the request failed; statusCode() is 200 only for a complete answer: a body
    // cut short (fewer bytes than announced, or a compressed stream that did not reach its
    // end), one that cannot be decoded or one in an encoding this client does not know is a
    // failure, with statusCode() 0 and errorText() saying why.
    bool get();
    void abort();
    // A request is on its way (an answer that has fully arrived no longer counts, even while
    // get() has not returned yet).
    bool isBusy() const;

    int statusCode() const { return m_statusCode; }
    // The document's length: -1 when not announced, and when the server compressed the body
    // (the announced length is then that of the compressed bytes, checked here).
    qint64 contentLength() const { return m_contentLength; }
    qint64 rcvdCount() const { return m_rcvdCount; } // document bytes received (decoded)
    QString location() const { return m_location; }
    QString errorText() const { return m_errorText; }
    // The request failed because the receiving device did not take the body (a full disk, say):
    // why, never empty then (for a file the system's reason); empty when the body was written.
    QString writeError() const { return m_writeError; }

signals:
    void documentBegin();
    void documentData(qint64 rcvdCount);
    void documentEnd();
    void locationChange(const QString &newUrl);

private:
    void startRequest(const QString &url);
    void onMetaData();
    void onReadyRead();
    void onFinished();
    void fail(const QString &reason);
    bool writeDocument(const char *data, qint64 size);
    class ContentDecoder;

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QEventLoop *m_loop = nullptr;
    QPointer<QIODevice> m_stream;
    QString m_url;
    QString m_location;
    QString m_errorText;
    QString m_writeError;
    int m_tag = 0;
    int m_statusCode = 0;
    int m_redirects = 0;
    int m_timeoutSeconds = 60;
    qint64 m_contentLength = -1;
    qint64 m_rcvdCount = 0;
    qint64 m_announcedLength = -1; // Content-Length of the bytes on the wire
    qint64 m_wireCount = 0;        // body bytes taken from the wire
    std::unique_ptr<ContentDecoder> m_decoder; // set while a compressed body arrives
    bool m_busy = false;
    bool m_failed = false;
    bool m_isRedirect = false;
};

} // namespace kv
