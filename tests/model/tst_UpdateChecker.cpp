/*
 * Drives UpdateChecker::shared() against a LoopbackHttpServer on the local host, pointing the API
 * address at it before each test and capturing console output for the logged failures. check()
 * starts one version request and waits for its callback. Each test then inspects how many times
 * the callback ran, its success flag and text, and the request the server saw. The rows cover how
 * the version query is encoded, how each reply body and status maps to a result, an unreachable
 * server, and the stored download page and ignored version.
 */
#include "support/ConsoleCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestMain.h"

#include "model/ServiceSettings.h"
#include "model/UpdateChecker.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"

#include <QTcpServer>
#include <QUrlQuery>

using zvtest::LoopbackHttpServer;

namespace {

// What the callback delivered and how many times it ran; each test that calls check expects
// exactly one call.
struct Answer
{
    int calls = 0;
    bool success = false;
    std::optional<QString> text;
};

} // namespace

class tst_UpdateChecker : public QObject
{
    Q_OBJECT

    LoopbackHttpServer m_server;
    // Optional so the capture starts only after the server listens in initTestCase, then lasts for
    // every later test.
    std::optional<zvtest::ConsoleCapture> m_capture;

    // One check, up to its completion, and a little beyond to catch a second call.
    Answer check()
    {
        Answer answer;
        UpdateChecker::shared().requestLatestVersion(
                [&answer](bool success, const std::optional<QString> &text) {
                    ++answer.calls;
                    answer.success = success;
                    answer.text = text;
                });
        // Waits up to 60000 ms for the first callback.
        QTest::qWaitFor([&answer] { return answer.calls > 0; }, 60000);
        QTest::qWait(20);
        return answer;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_capture.emplace();
    }

    void init()
    {
        // Each test starts with the API pointed at the loopback server, no app store id, no
        // application version, and empty request and console logs.
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ApiServerAddress);
        ZVDefaults::writeValue(std::nullopt, SettingsKey::AppStoreId);
        QCoreApplication::setApplicationVersion(QString());
        m_server.clearRequests();
        m_capture->clear();
    }

    void requestCarriesAppIdAndVersion_data()
    {
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QByteArray>("expectedVersion");
        // With no application version set, the request sends 1.0.
        QTest::newRow("no version of the build") << QString() << QByteArray("1.0");
        // A "+" left raw would reach the server as a space.
        QTest::newRow("plus and ampersand")
                << QStringLiteral("2.1+beta&x=1") << QByteArray("2.1%2Bbeta%26x%3D1");
    }

    void requestCarriesAppIdAndVersion()
    {
        QFETCH(QString, appVersion);
        QFETCH(QByteArray, expectedVersion);
        QCoreApplication::setApplicationVersion(appVersion);
        // App store id 4242 must appear as the appid parameter.
        ZVDefaults::writeValue(QStringLiteral("4242"), SettingsKey::AppStoreId);
        m_server.setReply(200, R"({"code":1})");

        QCOMPARE(check().calls, 1);
        QCOMPARE(m_server.requests().size(), 1);
        const auto &request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        // The query puts appid first, then the percent-encoded version.
        QCOMPARE(request.target,
                 QByteArray("/homepage/version?appid=4242&version=") + expectedVersion);
    }

    void replyGivesOneResult_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("text"); // a version, a message key, or empty for none

        // A code of 0 with a string version succeeds with that version; code 0 without a usable
        // version still succeeds, with no text.
        QTest::newRow("newer version")
                << 200 << QByteArray(R"({"code":0,"data":{"lastest_version":"1.2.10"}})") << true
                << "1.2.10";
        QTest::newRow("code 0 without data") << 200 << QByteArray(R"({"code":0})") << true << "";
        QTest::newRow("version as a number")
                << 200 << QByteArray(R"({"code":0,"data":{"lastest_version":3}})") << true << "";
        // Only a short dotted number is a version; anything else would be shown and stored.
        QTest::newRow("version with text")
                << 200 << QByteArray(R"({"code":0,"data":{"lastest_version":"2.0 <b>now</b>"}})")
                << true << "";
        // Fifty "1." pairs and a final 1 make a 101-character version, refused for length although
        // each part is short.
        QTest::newRow("version too long") << 200
                                          << "{\"code\":0,\"data\":{\"lastest_version\":\""
                                                     + QByteArray("1.").repeated(50) + "1\"}}"
                                          << true << "";
        // An 11-digit part is refused even though the whole string is short.
        QTest::newRow("version of huge numbers")
                << 200 << QByteArray(R"({"code":0,"data":{"lastest_version":"1.12345678901"}})")
                << true << "";
        // Four numeric parts are still accepted.
        QTest::newRow("four parts")
                << 200 << QByteArray(R"({"code":0,"data":{"lastest_version":"10.0.3.1024"}})")
                << true << "10.0.3.1024";
        // Code 1 fails with the already-latest message, whatever data follows.
        QTest::newRow("code 1") << 200 << QByteArray(R"({"code":1,"data":{"lastest_version":"9"}})")
                                << false << "CheckUpdate.Msg.AlreadyLatest";
        // The code must be a whole JSON number; text, a fraction, a missing code, a top-level
        // array or a non-JSON body all give the network message.
        QTest::newRow("code as text")
                << 200 << QByteArray(R"({"code":"0"})") << false << "CheckUpdate.Msg.NetworkError";
        QTest::newRow("code not whole")
                << 200 << QByteArray(R"({"code":0.5})") << false << "CheckUpdate.Msg.NetworkError";
        QTest::newRow("no code") << 200 << QByteArray("{}") << false
                                 << "CheckUpdate.Msg.NetworkError";
        QTest::newRow("array") << 200 << QByteArray("[0]") << false
                               << "CheckUpdate.Msg.NetworkError";
        QTest::newRow("not JSON") << 200 << QByteArray("<html/>") << false
                                  << "CheckUpdate.Msg.NetworkError";
        // A 500 status outweighs a body that would otherwise succeed.
        QTest::newRow("server error")
                << 500 << QByteArray(R"({"code":0,"data":{"lastest_version":"9"}})") << false
                << "CheckUpdate.Msg.NetworkError";
    }

    void replyGivesOneResult()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, text);
        m_server.setReply(status, body);

        const Answer answer = check();
        QCOMPARE(answer.calls, 1);
        QCOMPARE(answer.success, success);
        // Failure text arrives translated, so it is compared with qtTrId of the key; success text
        // is the raw version.
        if (text.isEmpty())
            QCOMPARE(answer.text, std::nullopt);
        else if (success)
            QCOMPARE(answer.text, text);
        else
            QCOMPARE(answer.text, qtTrId(text.toUtf8().constData()));
        // Only the array row checks the log, which names it as empty data.
        if (body == "[0]")
            QVERIFY(m_capture->lines().contains(
                    QStringLiteral("Failed to check update: empty data")));
    }

    void unreachableServerGivesTheNetworkMessage()
    {
        // Listening and then closing at once gives a local port that nothing serves, so the
        // request cannot connect.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        ZVDefaults::writeValue(QStringLiteral("http://127.0.0.1:%1").arg(port),
                               SettingsKey::ApiServerAddress);

        const Answer answer = check();
        QCOMPARE(answer.calls, 1);
        QVERIFY(!answer.success);
        QCOMPARE(answer.text, qtTrId("CheckUpdate.Msg.NetworkError"));
        // The logged line begins with this prefix; the error text follows.
        QVERIFY(m_capture->hasLineStartingWith(QStringLiteral("Failed to check update: ")));
    }

    void downloadPageAndIgnoredVersion()
    {
        ZVDefaults::writeValue(QStringLiteral("https://www.example.org/"),
                               SettingsKey::WebsiteAddress);
        // The trailing slash of the website address does not double up before the download path.
        QCOMPARE(UpdateChecker::downloadPageURL(),
                 QStringLiteral(
                         "https://www.example.org/homePageServiceResource/download/Zorvane.dmg"));

        ZVDefaults::writeValue(std::nullopt, SettingsKey::IgnoreVersion);
        QCOMPARE(UpdateChecker::ignoreVersion(), std::nullopt);
        UpdateChecker::setIgnoreVersion(QStringLiteral("2.0"));
        QCOMPARE(UpdateChecker::ignoreVersion(), QStringLiteral("2.0"));
        // Passing nullopt leaves the stored 2.0 in place, as the last check expects.
        UpdateChecker::setIgnoreVersion(std::nullopt);
        QCOMPARE(UpdateChecker::ignoreVersion(), QStringLiteral("2.0"));
    }
};

ZV_TEST_MAIN(tst_UpdateChecker)
#include "tst_UpdateChecker.moc"
