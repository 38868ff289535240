/*
 * Tests for ServerConfigManager against a loopback HTTP server. Each test points the API address
 * setting at that server and sets the running version to 1.2.10. It then fetches once, waits for
 * the callback's result, and checks the stored restricted-mode flag, the decoded document, the
 * ServerConfigDidUpdate notifications recorded by a connection made once, the requests the server
 * saw and the captured console lines. Separate tests cover transport failures, the shortening of
 * large replies in the log, the daily timer and VersionOrder::compare.
 */
#include "support/ConsoleCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestMain.h"

#include "model/ServerConfigManager.h"
#include "model/ServiceSettings.h"
#include "model/VersionOrder.h"
#include "model/ZVDefaults.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"

#include <QTcpServer>

using zvtest::LoopbackHttpServer;

namespace {

// These are the exact line starts that a failed fetch is expected to write to the console.
const QString kFailedLine
        = QStringLiteral("[ServerConfigManager] Failed to load Ads from server: ");
const QString kLocalDataLine = QStringLiteral("[ServerConfigManager] Using local test data");

// An address on which nothing listens.
QString refusingAddress()
{
    // Listens on a free local port, records the port, and lets the server close when the function
    // returns. The returned address then refuses connections, and an empty string means listening
    // failed.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return {};
    return QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
}

} // namespace

class tst_ServerConfigManager : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;
    // Optional so that capture starts in initTestCase and lasts for the whole test case.
    std::optional<zvtest::ConsoleCapture> m_capture;
    // Holds the value of each ServerConfigDidUpdate notification posted since the last init.
    QList<QVariant> m_announced;

    // One fetch, up to its completion.
    std::optional<ServerConfigManager::Result> fetch()
    {
        // The callback writes into result. qWaitFor runs the event loop for up to 60 s and returns
        // nullopt if no result arrived by then.
        std::optional<ServerConfigManager::Result> result;
        ServerConfigManager::shared().fetchConfig(
                [&result](const ServerConfigManager::Result &r) { result = r; });
        if (!QTest::qWaitFor([&result] { return result.has_value(); }, 60000))
            return std::nullopt;
        return result;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_capture.emplace();
        // Connected once for the whole case. Only ServerConfigDidUpdate posts are kept, and init
        // empties the list before each row.
        connect(&ZVNotificationCenter::defaultCenter(),
                &ZVNotificationCenter::posted,
                this,
                [this](const QString &name, const QVariant &value) {
                    if (name == ZVNotificationName::ServerConfigDidUpdate)
                        m_announced.append(value);
                });
    }

    void init()
    {
        // Each row starts aimed at the loopback server, with 1.2.10 as the running version that
        // documents are compared with, and with no requests, console lines or announcements from
        // earlier rows.
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ApiServerAddress);
        QCoreApplication::setApplicationVersion(QStringLiteral("1.2.10"));
        m_server.clearRequests();
        m_capture->clear();
        m_announced.clear();
    }

    // storedBefore is the flag set before the fetch, decodes tells whether the result holds a
    // ServerConfigure, and expected is the flag after. In "older document", 1.2.9 is below 1.2.10
    // and supportVob is true, so the flag becomes true. At 1.2.10 or at 1.10 (above 1.2.10), the
    // flag is false even when it was stored as true. Every row that fails to decode expects the
    // stored flag unchanged.
    void replyDecidesTheRestrictedMode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<bool>("expected");

        // Runs of digits compare as numbers: 1.2.9 is older than the running 1.2.10.
        QTest::newRow("older document")
                << 200 << QByteArray(R"({"supportVob":true,"version":"1.2.9"})") << false << true
                << true;
        QTest::newRow("same version")
                << 200 << QByteArray(R"({"supportVob":false,"version":"1.2.10"})") << true << true
                << false;
        QTest::newRow("later version")
                << 200 << QByteArray(R"({"supportVob":false,"version":"1.10"})") << true << true
                << false;
        QTest::newRow("extra keys ignored")
                << 200 << QByteArray(R"({"ads":[1,2],"supportVob":true,"version":"0.9","x":null})")
                << false << true << true;
        // A document without a version still decodes and is announced, but it leaves the stored
        // flag as it was, so true stays true.
        QTest::newRow("no version keeps the mode")
                << 200 << QByteArray(R"({"supportVob":true})") << true << true << true;
        QTest::newRow("null version keeps the mode")
                << 200 << QByteArray(R"({"supportVob":true,"version":null})") << false << true
                << false;
        QTest::newRow("version without supportVob")
                << 200 << QByteArray(R"({"version":"0.1"})") << false << false << false;
        // Wrong JSON kinds, such as supportVob as a string or version as a number, stop decoding
        // altogether.
        QTest::newRow("supportVob as text")
                << 200 << QByteArray(R"({"supportVob":"true","version":"0.1"})") << false << false
                << false;
        QTest::newRow("version as a number")
                << 200 << QByteArray(R"({"supportVob":true,"version":0.1})") << false << false
                << false;
        // A version string with non-digit text is not decoded here, and the stored true stays.
        QTest::newRow("version that is no number")
                << 200 << QByteArray(R"({"supportVob":true,"version":"0.1<script>"})") << true
                << false << true;
        QTest::newRow("array") << 200 << QByteArray("[]") << true << false << true;
        // An error status is no document, whatever its body.
        QTest::newRow("server error with a document")
                << 500 << QByteArray(R"({"supportVob":true,"version":"0.1"})") << false << false
                << false;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << true << false
                                  << true;
    }

    void replyDecidesTheRestrictedMode()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, storedBefore);
        QFETCH(bool, decodes);
        QFETCH(bool, expected);

        ZVSettings::setIsIRM(storedBefore);
        // Taken before the fetch so that a failed decode can be shown to leave the held document
        // unchanged.
        const ServerConfigure before = ServerConfigManager::shared().configure();
        m_server.setReply(status, body);

        const auto result = fetch();
        QVERIFY(result);
        QCOMPARE(ZVSettings::isIRM(), expected);
        // The result is the document when the reply decodes. Exactly one announcement follows a
        // decode and none follows a failure.
        QCOMPARE(std::holds_alternative<ServerConfigure>(*result), decodes);
        QCOMPARE(m_announced.size(), decodes ? 1 : 0);
        if (decodes) {
            const auto document = std::get<ServerConfigure>(*result);
            QCOMPARE(ServerConfigManager::shared().configure(), document);
            // The announcement's value is a map carrying the decoded document under kServerConfig.
            const QVariantMap userInfo = m_announced.first().toMap();
            QCOMPARE(userInfo.value(ZVNotificationName::kServerConfig).value<ServerConfigure>(),
                     document);
        } else {
            QCOMPARE(ServerConfigManager::shared().configure(), before);
        }

        // Each fetch makes exactly one GET to /convert/native_config.json on the configured
        // server.
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().method, QByteArray("GET"));
        QCOMPARE(m_server.requests().first().target, QByteArray("/convert/native_config.json"));
    }

    void transportFailuresAreLoggedAndChangeNothing_data()
    {
        QTest::addColumn<QString>("address");
        // refusingAddress returns an empty string if it could not listen, and the test rejects
        // that before using it.
        QTest::newRow("connection refused") << refusingAddress();
        // Plain http goes nowhere but to this machine.
        QTest::newRow("plain http to another host") << QStringLiteral("http://api.zorvane.example");
        QTest::newRow("not configured") << QStringLiteral("https://api.zorvane.example");
    }

    // Each failure yields an error string, keeps the true flag, announces nothing, and logs the
    // failure line and then the local-data line.
    void transportFailuresAreLoggedAndChangeNothing()
    {
        QFETCH(QString, address);
        QVERIFY(!address.isEmpty());
        ZVDefaults::writeValue(address, SettingsKey::ApiServerAddress);
        ZVSettings::setIsIRM(true);

        const auto result = fetch();
        QVERIFY(result);
        QVERIFY(std::holds_alternative<QString>(*result));
        QVERIFY(ZVSettings::isIRM());
        QVERIFY(m_announced.isEmpty());
        QVERIFY(m_capture->hasLineStartingWith(kFailedLine));
        QVERIFY(m_capture->lines().contains(kLocalDataLine));
    }

    void theConsoleShowsOnlyTheStartOfALargeReply()
    {
        // The 200 KiB padding sits under an extra key, so the reply still decodes. Every captured
        // line must still stay under 1000 characters, so the logged response is only its start. On
        // failure, the message shows the first 100 characters of the line.
        const QByteArray padding(200 * 1024, 'x');
        m_server.setReply(200, "{\"supportVob\":true,\"padding\":\"" + padding + "\"}");
        const auto result = fetch();
        QVERIFY(result);
        QVERIFY(std::holds_alternative<ServerConfigure>(*result));
        const QString prefix = QStringLiteral("[ServerConfigManager] Server response: ");
        QVERIFY(m_capture->hasLineStartingWith(prefix));
        for (const QString &line : m_capture->lines())
            QVERIFY2(line.size() < 1000, qPrintable(line.left(100)));
    }

    void timerFetchesAtOnceThenDaily()
    {
        m_server.setReply(200, R"({"supportVob":true})");
        ServerConfigManager &manager = ServerConfigManager::shared();
        // Scheduling creates a repeating timer of 86 400 000 ms (one day) and also fetches at
        // once, which the wait below checks.
        manager.scheduleTimer();
        QVERIFY(manager.timer());
        QVERIFY(manager.timer()->isActive());
        QVERIFY(!manager.timer()->isSingleShot());
        QCOMPARE(manager.timer()->interval(), 86400 * 1000);
        // The first fetch belongs to the launch, not to the first day's end.
        QVERIFY(QTest::qWaitFor([this] { return m_server.requests().size() == 1; }, 60000));

        // Scheduling again replaces the timer rather than adding a second one.
        manager.scheduleTimer();
        // The second schedule fetches at once again. Only one QTimer remains a direct child of the
        // manager.
        QVERIFY(QTest::qWaitFor([this] { return m_server.requests().size() == 2; }, 60000));
        QCOMPARE(manager.findChildren<QTimer *>(Qt::FindDirectChildrenOnly).size(), 1);
        // Both replies are handled; no request is left in flight when the test ends.
        QVERIFY(QTest::qWaitFor([this] { return m_announced.size() == 2; }, 60000));

        // Invalidating drops the timer and its child object. The second call, with no timer left,
        // must be harmless.
        manager.invalidateTimer();
        QVERIFY(!manager.timer());
        QVERIFY(manager.findChildren<QTimer *>(Qt::FindDirectChildrenOnly).isEmpty());
        manager.invalidateTimer();
    }

    // order is the expected sign of compare(a, b). Digit runs compare as numbers, so "1.2.10" is
    // above "1.2.9" and "02" equals "2". A shorter prefix sorts first, and "2.0b2" is below
    // "2.0b10". Runs longer than 64 bits still compare by value: 20 nines sort below 1 followed by
    // 21 zeros. An empty string sorts below "1".
    void versionOrder_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("numeric, not text") << "1.2.10"
                                           << "1.2.9" << 1;
        QTest::newRow("equal") << "1.0"
                               << "1.0" << 0;
        QTest::newRow("leading zeros") << "1.02"
                                       << "1.2" << 0;
        QTest::newRow("prefix first") << "1.0"
                                      << "1.0.0" << -1;
        QTest::newRow("build suffix") << "2.0b2"
                                      << "2.0b10" << -1;
        QTest::newRow("text runs") << "1.2a"
                                   << "1.2b" << -1;
        QTest::newRow("beyond 64 bits") << "1.99999999999999999999"
                                        << "1.100000000000000000000" << -1;
        QTest::newRow("empty") << ""
                               << "1" << -1;
    }

    void versionOrder()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(VersionOrder::compare(a, b), order);
        // Swapping the arguments must negate the result, and equal rows give 0 both ways.
        QCOMPARE(VersionOrder::compare(b, a), -order);
    }
};

ZV_TEST_MAIN(tst_ServerConfigManager)
#include "tst_ServerConfigManager.moc"
