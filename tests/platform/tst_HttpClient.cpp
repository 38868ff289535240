/*
 * Tests the HTTP client's rules and failure handling against in-process servers. These cover which
 * URLs may be contacted, what counts as success, redirect, timeout and size limits, refusing a
 * self-signed certificate, unconfigured placeholder addresses, and how query and form fields are
 * encoded. Most slots start a `LoopbackHttpServer` with a scripted reply, send one request through
 * `roundTrip`, and inspect the resulting `HttpReply` and the requests the server recorded.
 * Completions are delivered asynchronously, so every check waits on the event loop rather than on
 * the call returning.
 */
#include "support/ConsoleCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestMain.h"

#include "platform/HttpClient.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUrlQuery>

using zvtest::LoopbackHttpServer;

class tst_HttpClient : public QObject
{
    Q_OBJECT

    // Sends one request and waits for its completion.
    template<typename Send>
    HttpReply roundTrip(Send send)
    {
        // Filled by the completion callback. An empty optional means the reply has not arrived
        // yet.
        std::optional<HttpReply> result;
        send([&result](const HttpReply &reply) { result = reply; });
        // Spins the event loop for up to 60 s. On timeout it returns a default `HttpReply`, which
        // the caller's checks then reject.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 60000))
            return {};
        return *result;
    }

private slots:
    void onlyHttpsOrLoopbackIsAllowed_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        // Any HTTPS host is allowed. Plain HTTP is allowed only for loopback targets.
        QTest::newRow("https") << "https://report.zorvane.example/api" << true;
        QTest::newRow("loopback http") << "http://127.0.0.1:8080/x" << true;
        // The whole 127.x.x.x range counts as loopback, not just 127.0.0.1.
        QTest::newRow("loopback range") << "http://127.5.6.7/x" << true;
        QTest::newRow("localhost") << "http://localhost:9/x" << true;
        QTest::newRow("ipv6 loopback") << "http://[::1]:9/x" << true;
        QTest::newRow("plain http") << "http://report.zorvane.example/api" << false;
        // A host name that merely begins with a loopback address is not an IP address and so is
        // refused for HTTP.
        QTest::newRow("loopback-looking name") << "http://127.0.0.1.zorvane.example/" << false;
        // Schemes other than HTTP and HTTPS are refused even on loopback.
        QTest::newRow("ftp") << "ftp://127.0.0.1/x" << false;
        QTest::newRow("file") << "file:///etc/hostname" << false;
        // HTTPS without a host is refused.
        QTest::newRow("no host") << "https:///path" << false;
    }
    void onlyHttpsOrLoopbackIsAllowed()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(HttpClient::isAllowedUrl(QUrl(url)), allowed);
    }

    void refusedAddressFailsLaterWithoutContactingAnyone()
    {
        HttpClient client;
        bool called = false;
        HttpReply reply;
        // Plain HTTP to a non-loopback host is refused before any connection is made.
        client.get(QUrl(QStringLiteral("http://report.zorvane.example/x")),
                   this,
                   [&](const HttpReply &r) {
                       called = true;
                       reply = r;
                   });
        // Even an immediate refusal must be reported later through the event loop, never
        // synchronously.
        QVERIFY2(!called, "the completion must not run inside the call");
        QTRY_VERIFY_WITH_TIMEOUT(called, 60000);
        QVERIFY(!reply.ok);
        // The error text mentions https, pointing at the rule that was broken.
        QVERIFY(reply.errorText.contains(QLatin1String("https")));
    }

    void onlyTwoHundredsCount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        // Any 2xx status succeeds, including 204 with an empty body.
        QTest::newRow("200 json") << 200 << QByteArray(R"({"code":0})") << true;
        QTest::newRow("204 empty") << 204 << QByteArray() << true;
        // Non-2xx statuses fail even when the body looks like a success.
        QTest::newRow("404 json") << 404 << QByteArray(R"({"code":0})") << false;
        QTest::newRow("500 json") << 500 << QByteArray(R"({"code":0})") << false;
    }
    void onlyTwoHundredsCount()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setReply(status, body);
        HttpClient client;
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(server.baseUrl() + QStringLiteral("/x")), this, done);
        });
        // The status code and body are reported on failure too, and error text is present exactly
        // when the reply is not ok.
        QCOMPARE(reply.statusCode, status);
        QCOMPARE(reply.ok, ok);
        QCOMPARE(reply.errorText.isEmpty(), ok);
        QCOMPARE(reply.body, body);
    }

    void redirectMayNotLeaveHttps()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // The redirect points to plain HTTP on a non-loopback host, which the URL rule forbids.
        server.setReply(302, {}, "text/plain", "Location: http://report.zorvane.example/x\r\n");
        HttpClient client;
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(server.baseUrl() + QStringLiteral("/x")), this, done);
        });
        QVERIFY(!reply.ok);
        QVERIFY2(reply.errorText.contains(QLatin1String("redirect")), qPrintable(reply.errorText));
        // Only the first request reached the server, so the client did not follow the redirect
        // anywhere.
        QCOMPARE(server.requests().size(), 1);
    }

    void refusedConnectionIsAFailure()
    {
        // The port is taken from a server that is destroyed at the end of the block, so nothing is
        // expected to listen on it afterwards.
        quint16 closedPort = 0;
        {
            LoopbackHttpServer server;
            QVERIFY(server.listen());
            closedPort = server.port();
        }
        HttpClient client;
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)), this, done);
        });
        QVERIFY(!reply.ok);
        // With no HTTP response there is no status, so the code stays 0.
        QCOMPARE(reply.statusCode, 0);
        QVERIFY(!reply.errorText.isEmpty());
    }

    void silentServerTimesOut()
    {
        // Takes the connection and never answers.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        QList<QTcpSocket *> held;
        // Accepted sockets are kept so the connection stays open and silent instead of being
        // closed.
        connect(&silent, &QTcpServer::newConnection, this, [&] {
            held << silent.nextPendingConnection();
        });
        HttpClient client;
        // A 300 ms inactivity limit. The elapsed-time check below confirms the request ended well
        // before the 60 s wait in `roundTrip`.
        client.setTransferTimeoutMs(300);
        QElapsedTimer clock;
        clock.start();
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(silent.serverPort())),
                       this,
                       done);
        });
        QVERIFY(!reply.ok);
        QCOMPARE(reply.statusCode, 0);
        QVERIFY(!reply.errorText.isEmpty());
        QVERIFY(clock.elapsed() < 10000);
    }

    void aDrippingServerIsStoppedAtTheRequestLimit()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // A body of 1002 bytes sent slowly, so the reply is never silent long enough to hit the
        // transfer timeout.
        server.setReply(200, QByteArray(1000, ' ') + "{}");
        server.setDripIntervalMs(100); // never silent long enough for the transfer limit
        HttpClient client;
        client.setTransferTimeoutMs(1000);
        // The overall request limit of 1500 ms is what has to end this request, with an error
        // mentioning "longer".
        client.setRequestTimeoutMs(1500);
        QElapsedTimer clock;
        clock.start();
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(server.baseUrl() + QStringLiteral("/x")), this, done);
        });
        QVERIFY2(!reply.ok, "a reply dripping for 100 s must not be waited for");
        QVERIFY2(reply.errorText.contains(QLatin1String("longer")), qPrintable(reply.errorText));
        QVERIFY(clock.elapsed() < 10000);
    }

    void anOversizedReplyIsRefused_data()
    {
        QTest::addColumn<bool>("sendsLength");
        QTest::newRow("declared length") << true;
        QTest::newRow("no length") << false;
    }
    void anOversizedReplyIsRefused()
    {
        QFETCH(bool, sendsLength);
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        // A JSON body with a string of over 3 MiB, which the client must refuse as larger than its
        // limit.
        const QByteArray huge = "{\"code\":0,\"data\":{\"lastest_version\":\""
                                + QByteArray(3 * 1024 * 1024, '9') + "\"}}";
        server.setReply(200, huge);
        // Covers both a refusal that can start from the declared Content-Length and one that must
        // count bytes as they arrive.
        server.setSendsLength(sendsLength);
        HttpClient client;
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(server.baseUrl() + QStringLiteral("/x")), this, done);
        });
        QVERIFY(!reply.ok);
        QVERIFY2(reply.errorText.contains(QLatin1String("larger")), qPrintable(reply.errorText));
        // Whatever was read is capped at `kMaxReplyBytes`, and the oversized body is not parsed as
        // JSON.
        QVERIFY(reply.body.size() <= HttpClient::kMaxReplyBytes);
        QVERIFY(!reply.json);
    }

    void theReservedDomainMeansNotConfigured()
    {
        zvtest::ConsoleCapture console;
        HttpClient client;
        // Both the bare reserved domain and a subdomain of it mean that no server address is set,
        // so no request is made.
        for (const char *address :
             {"https://api.zorvane.example/homepage/version", "https://zorvane.example/x"}) {
            const HttpReply reply = roundTrip(
                    [&](auto done) { client.get(QUrl(QString::fromLatin1(address)), this, done); });
            QVERIFY(!reply.ok);
            QCOMPARE(reply.statusCode, 0);
            QVERIFY2(reply.errorText.contains(QLatin1String("configured")),
                     qPrintable(reply.errorText));
        }
        // No name look-up: a real attempt would fail with a host-not-found error instead.
        const QStringList lines = console.lines();
        // The "not configured" notice is printed once in total, not once per request.
        QCOMPARE(lines.filter(QStringLiteral("no server address is configured")).size(), 1);
        // Look-alike hosts, whether the same name under another suffix or a longer name ending in
        // the same text, are not treated as the reserved domain.
        QVERIFY(!HttpClient::isUnconfiguredUrl(
                QUrl(QStringLiteral("https://zorvane.example.org/"))));
        QVERIFY(!HttpClient::isUnconfiguredUrl(
                QUrl(QStringLiteral("https://notzorvane.example/"))));
    }

    void untrustedCertificateIsRefused()
    {
        QTemporaryDir work;
        const QString keyPath = work.filePath(QStringLiteral("key.pem"));
        const QString certPath = work.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req",
                       "-x509",
                       "-newkey",
                       "rsa:2048",
                       "-nodes",
                       "-days",
                       "1",
                       "-subj",
                       "/CN=127.0.0.1",
                       "-addext",
                       "subjectAltName=IP:127.0.0.1",
                       "-keyout",
                       keyPath,
                       "-out",
                       certPath});
        // The test is skipped, not failed, when the `openssl` tool cannot be started.
        if (!openssl.waitForStarted())
            QSKIP("openssl is not installed");
        QVERIFY(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
        QFile keyFile(keyPath);
        QFile certFile(certPath);
        QVERIFY(keyFile.open(QIODevice::ReadOnly) && certFile.open(QIODevice::ReadOnly));

        // A server that would answer 200 to anyone who accepts its self-signed certificate.
        QSslServer server;
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certFile.readAll()));
        configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        server.setSslConfiguration(configuration);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        // Each accepted connection gets a fixed 200 reply, so any failure must come from refusing
        // the certificate.
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&server] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\n{}");
                socket->disconnectFromHost();
            });
        });

        HttpClient client;
        // Uses the HTTPS URL so that certificate checks apply, and the certificate's IP entry
        // matches the host being contacted.
        const HttpReply reply = roundTrip([&](auto done) {
            client.get(QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort())),
                       this,
                       done);
        });
        QVERIFY(!reply.ok);
        QCOMPARE(reply.statusCode, 0);
        // No status and no body means the request stopped before any HTTP data was accepted.
        QVERIFY(reply.body.isEmpty());
    }

    void queryValuesArePercentEncoded()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setReply(200, "{}");
        HttpClient client;
        // Values packed with reserved characters (`+`, space, `&`, `=`, `/`, `?`, `#`) and a
        // non-ASCII letter.
        const HttpFields query{{QStringLiteral("version"), QStringLiteral("1.2+beta 3")},
                               {QStringLiteral("appid"), QStringLiteral("a&b=c")},
                               {QStringLiteral("name"), QStringLiteral("é/?#")}};
        QVERIFY(roundTrip([&](auto done) {
                    client.get(QUrl(server.baseUrl() + QStringLiteral("/homepage/version?lang=en")),
                               query,
                               this,
                               done);
                }).ok);
        QCOMPARE(server.requests().size(), 1);
        // The existing `lang=en` is kept and the fields are appended in the given order. Each
        // reserved character is percent-encoded, space becomes `%20` rather than `+`, and `é`
        // becomes its UTF-8 bytes `%C3%A9`.
        QCOMPARE(server.requests().first().target,
                 QByteArray("/homepage/version?lang=en&version=1.2%2Bbeta%203&appid=a%26b%3Dc"
                            "&name=%C3%A9%2F%3F%23"));
    }

    void formPostCarriesEncodedFields()
    {
        LoopbackHttpServer server;
        QVERIFY(server.listen());
        server.setReply(200, "{}");
        HttpClient client;
        const HttpFields fields{{QStringLiteral("appName"), QStringLiteral("A&B+C=D")},
                                {QStringLiteral("osVersion"), QStringLiteral("Debian 12 (x)")}};
        QVERIFY(roundTrip([&](auto done) {
                    client.postForm(QUrl(server.baseUrl() + QStringLiteral("/api/app/launch")),
                                    fields,
                                    this,
                                    done);
                }).ok);
        const LoopbackHttpServer::Request request = server.requests().value(0);
        QCOMPARE(request.method, QByteArray("POST"));
        // Header names are looked up in lower case in the recorded request.
        QCOMPARE(request.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));
        // Form fields use the same encoding: `&`, `+`, `=`, space and parentheses are all
        // percent-encoded.
        QCOMPARE(request.body, QByteArray("appName=A%26B%2BC%3DD&osVersion=Debian%2012%20%28x%29"));
    }

    void jsonRepliesAndIntegralCodes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<std::optional<qint64>>("integral");
        // Any single JSON value parses, scalars included. An integral code is reported only for
        // numbers with no fractional part.
        QTest::newRow("zero") << QByteArray("0") << true << std::optional<qint64>(0);
        QTest::newRow("zero point zero") << QByteArray("0.0") << true << std::optional<qint64>(0);
        QTest::newRow("negative") << QByteArray("-3") << true << std::optional<qint64>(-3);
        QTest::newRow("fraction") << QByteArray("0.5") << true << std::optional<qint64>();
        // A string "0" or a boolean is not a number, so no code is reported.
        QTest::newRow("text zero") << QByteArray(R"("0")") << true << std::optional<qint64>();
        QTest::newRow("boolean") << QByteArray("false") << true << std::optional<qint64>();
        // 1e300 is a whole number but cannot fit in qint64, so no code is reported.
        QTest::newRow("huge") << QByteArray("1e300") << true << std::optional<qint64>();
        // Trailing data after the first value makes the whole body invalid.
        QTest::newRow("two values") << QByteArray("[1] [2]") << false << std::optional<qint64>();
        // Text that would only form valid JSON if wrapped in brackets is rejected.
        QTest::newRow("bracket trick") << QByteArray("1],[2") << false << std::optional<qint64>();
        QTest::newRow("empty") << QByteArray() << false << std::optional<qint64>();
        QTest::newRow("html") << QByteArray("<html>") << false << std::optional<qint64>();
    }
    void jsonRepliesAndIntegralCodes()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, parses);
        QFETCH(std::optional<qint64>, integral);
        const std::optional<QJsonValue> json = HttpClient::parseJson(body);
        QCOMPARE(json.has_value(), parses);
        // `integralNumber` is checked only for bodies that parsed.
        if (json)
            QCOMPARE(HttpClient::integralNumber(*json), integral);
    }
};

ZV_TEST_MAIN(tst_HttpClient)
#include "tst_HttpClient.moc"
