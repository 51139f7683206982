// The HTTP client against a real server on 127.0.0.1: bodies and status codes, connections
// cut short, content encodings, redirects, a cancel while the server stalls, other schemes.
#include "HttpClient.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestHttpClient : public QObject
{
    Q_OBJECT
private slots:
    void http_data();
    void http();
    void httpAbortWhileStalled();
    void httpRefusesOtherSchemes();
};

void TestHttpClient::http_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<TestHttpServer::Route>("route");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("redirects");

    TestHttpServer::Route ok;
    ok.body = "hello";
    QTest::newRow("ok") << "/a" << ok << 200 << QByteArray("hello") << 0;
    TestHttpServer::Route notFound;
    notFound.status = 404;
    notFound.body = "nothing here";
    QTest::newRow("404") << "/a" << notFound << 404 << QByteArray() << 0;
    TestHttpServer::Route cut;
    cut.body = QByteArray(100000, 'z');
    cut.cutAfter = 5000;
    QTest::newRow("cut connection") << "/a" << cut << 0 << QByteArray() << 0;
    TestHttpServer::Route unannouncedCut = cut;
    unannouncedCut.announced = -1;
    QTest::newRow("no length, ends early") << "/a" << unannouncedCut << 200 << QByteArray(5000, 'z') << 0;
    TestHttpServer::Route shortBody;
    shortBody.body = "abc";
    shortBody.announced = 10;
    QTest::newRow("shorter than announced") << "/a" << shortBody << 0 << QByteArray() << 0;
    // A server that compresses although the client asked for the body as it is: decoded when
    // whole, a failure when the compressed stream or the announced length is cut short.
    QByteArray text;
    for (int i = 0; i < 20000; ++i)
        text += QByteArray::number(i * 7919) + ',';
    TestHttpServer::Route gzip;
    gzip.body = text;
    gzip.encoding = "gzip";
    QVERIFY(TestHttpServer::gzip(text).size() > 4000);
    QTest::newRow("gzip") << "/a" << gzip << 200 << text << 0;
    TestHttpServer::Route gzipCut = gzip;
    gzipCut.announced = -1;
    gzipCut.cutAfter = 2000;
    QTest::newRow("gzip, no length, cut") << "/a" << gzipCut << 0 << QByteArray() << 0;
    gzipCut.announced = -2;
    QTest::newRow("gzip, length, cut") << "/a" << gzipCut << 0 << QByteArray() << 0;
    TestHttpServer::Route damaged;
    damaged.body = "not compressed at all";
    damaged.encoding = "deflate";
    QTest::newRow("damaged deflate") << "/a" << damaged << 0 << QByteArray() << 0;
    TestHttpServer::Route unknownCoding;
    unknownCoding.body = "hello";
    unknownCoding.encoding = "br";
    QTest::newRow("unknown encoding") << "/a" << unknownCoding << 0 << QByteArray() << 0;
    TestHttpServer::Route redirect;
    redirect.status = 302;
    redirect.location = "/b";
    redirect.body = "moved";
    QTest::newRow("redirect") << "/r1" << redirect << 200 << QByteArray("target") << 1;
    TestHttpServer::Route loop;
    loop.status = 302;
    loop.location = "/loop";
    QTest::newRow("redirect loop") << "/loop" << loop << 0 << QByteArray() << 6;
}

void TestHttpClient::http()
{
    QFETCH(QString, path);
    QFETCH(TestHttpServer::Route, route);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, redirects);

    TestHttpServer server;
    server.setRoute(path, route);
    server.setBody(QStringLiteral("/b"), "target");
    kv::HttpClient client;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    client.setRcvdStream(&buffer);
    client.setUrl(server.url(path));
    int begins = 0, ends = 0;
    QStringList locations;
    connect(&client, &kv::HttpClient::documentBegin, [&] {
        ++begins;
        buffer.buffer().clear();
        buffer.seek(0);
    });
    connect(&client, &kv::HttpClient::documentEnd, [&] { ++ends; });
    connect(&client, &kv::HttpClient::locationChange, [&](const QString &u) { locations << u; });
    client.get();
    QCOMPARE(client.statusCode(), status);
    if (status == 200) {
        QCOMPARE(buffer.data(), body);
        QCOMPARE(ends, 1);
    } else {
        QCOMPARE(ends, 0);
    }
    QCOMPARE(locations.size(), std::min(redirects, kv::HttpClient::kMaxRedirects));
    // Each hop of the chain is asked for once. When only the server's close ends the answer,
    // Qt's HTTP layer may ask once more if the close reaches it at an awkward moment (seen under
    // load); the second answer is the same.
    const qsizetype hops = std::min(redirects, kv::HttpClient::kMaxRedirects) + 1;
    if (route.announced == -1)
        QVERIFY2(server.requests().size() == hops || server.requests().size() == hops + 1,
                 qPrintable(server.requests().join(u' ')));
    else
        QCOMPARE(server.requests().size(), hops);
    QCOMPARE(server.lastHeaders().value("user-agent"), QByteArray("Mozilla/4.0 (compatible; ICS)"));
    QCOMPARE(server.lastHeaders().value("accept"), QByteArray("image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*"));
    QCOMPARE(server.lastHeaders().value("accept-encoding"), QByteArray("identity"));
    if (status == 0)
        QVERIFY(!client.errorText().isEmpty());
    QVERIFY(begins >= 1);
    QVERIFY(!client.isBusy());
}

void TestHttpClient::httpAbortWhileStalled()
{
    TestHttpServer server;
    TestHttpServer::Route stall;
    stall.body = QByteArray(1000, 'a');
    stall.stall = true;
    server.setRoute(QStringLiteral("/stall"), stall);
    kv::HttpClient client;
    client.setUrl(server.url(QStringLiteral("/stall")));
    QTimer::singleShot(200, [&] {
        QVERIFY(client.isBusy());
        client.cancel();
    });
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!client.get());
    QVERIFY(timer.elapsed() < 5000);
    QCOMPARE(client.statusCode(), 0);
    QVERIFY(client.cancelled());
    QCOMPARE(client.tag(), 1); // the cancel is the client's Tag, as its users read it
    client.clearCancel();
    QCOMPARE(client.tag(), 0);

    // Without a cancel, a silent connection ends by the transfer timeout.
    client.setTransferTimeout(1);
    QVERIFY(!client.get());
    QCOMPARE(client.statusCode(), 0);
}

void TestHttpClient::httpRefusesOtherSchemes()
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("f.txt")), "local");
    kv::HttpClient client;
    for (const QString &url : {QStringLiteral("file://") + dir.filePath(QStringLiteral("f.txt")),
                               QStringLiteral("ftp://127.0.0.1/x"), QStringLiteral("not a url")}) {
        client.setUrl(url);
        QVERIFY(!client.get());
        QCOMPARE(client.statusCode(), 0);
        QVERIFY(!client.errorText().isEmpty());
    }
}

QTEST_MAIN(TestHttpClient)
#include "tst_HttpClient.moc"
