/*
 * Exercises the one-time launch report against a local HTTP server and checks the console lines it
 * prints. Before each slot, init clears the acknowledged flag and the stored analytics id, points
 * the report address at the loopback server and resets its reply to a success. sendAndWait
 * triggers one report and waits for the verdict line. The tests then inspect the recorded
 * requests, the form fields, the console and whether the flag was set. Later slots build the
 * report fields and the region-dependent web and mail addresses directly.
 */
#include "support/ConsoleCapture.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestMain.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/DeviceId.h"

#include <QUrlQuery>

using zvtest::LoopbackHttpServer;

namespace {
// Written to the machine-id file. Tests compare its keyed hash with the sent deviceGuid and check
// that the raw text never appears in it.
const QByteArray kMachineId = QByteArrayLiteral("4f1e9c0d2b7a46d3a1c8e5f60b9d2e7c");
// Prefix of every failure line. Some rows expect a reason appended after a colon.
const QString kFailed = QStringLiteral("sendFirstInstallGAEvent Failed");
} // namespace

class tst_FirstLaunchReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    // Records each request it receives and answers with the reply set by setReply.
    LoopbackHttpServer m_server;
    // Made once the test runner's own message handler is in place.
    std::optional<zvtest::ConsoleCapture> m_capture;
    // Valid only after initTestCase has filled m_capture.
    zvtest::ConsoleCapture &console() { return *m_capture; }

    QString machineIdFile() const { return m_work.filePath(QStringLiteral("machine-id")); }

    // One launch's report, up to its console verdict.
    bool sendAndWait()
    {
        // Clearing first means the wait below sees only this launch's lines.
        console().clear();
        ComUtil::sendFirstLaunchReport();
        // Returns false if no line starting with the report's tag appears within 60 seconds. Both
        // the Succeed and the Failed verdicts start with that tag.
        return QTest::qWaitFor(
                [this] {
                    return console().hasLineStartingWith(QStringLiteral("sendFirstInstallGAEvent"));
                },
                60000);
    }

    bool acknowledged() const
    {
        // An unset flag reads as false, which init relies on after clearing it.
        return ZVDefaults::readBool(SettingsKey::HasSendFirstInstallGAEvent, false);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(m_server.listen());
        m_capture.emplace();
        QFile file(machineIdFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file contains a trailing newline, yet the expected deviceGuid is the hash of the id
        // without it.
        file.write(kMachineId + '\n');
    }

    void init()
    {
        // Writing std::nullopt leaves these keys unset, so every slot starts as a first launch
        // with no analytics id.
        ZVDefaults::writeValue(std::nullopt, SettingsKey::HasSendFirstInstallGAEvent);
        ZVDefaults::writeValue(std::nullopt, SettingsKey::AnalyticsUserId);
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ReportServerAddress);
        ComUtil::setDeviceId(DeviceId(machineIdFile()));
        m_server.clearRequests();
        // The default reply is a JSON object with code 0, the only answer the rows below treat as
        // success.
        m_server.setReply(200, R"({"code":0,"msg":"ok"})");
        QLocale::setDefault(QLocale::c());
    }

    void acknowledgedReportIsNeverSentAgain()
    {
        // The version contains +, & and =, which must survive form encoding and come back
        // unchanged.
        QCoreApplication::setApplicationVersion(QStringLiteral("2.1+beta&x=1"));
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Austria));
        QVERIFY(sendAndWait());
        // Reset right after sending so that later slots do not carry this version.
        QCoreApplication::setApplicationVersion(QString());

        QVERIFY(console().lines().contains(QStringLiteral("sendFirstInstallGAEvent Succeed")));
        QVERIFY(acknowledged());
        // Exactly one POST with a form-encoded body reaches the launch endpoint.
        QCOMPARE(m_server.requests().size(), 1);
        const LoopbackHttpServer::Request request = m_server.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/api/app/launch"));
        QCOMPARE(request.headers.value("content-type"),
                 QByteArray("application/x-www-form-urlencoded"));

        const QUrlQuery form(QString::fromUtf8(request.body));
        QStringList names;
        for (const auto &item : form.queryItems())
            names.append(item.first);
        // Sorted so the check fixes the set of field names, not their order.
        names.sort();
        QCOMPARE(names,
                 QStringList({"appName",
                              "appVersion",
                              "countryCode",
                              "deviceGuid",
                              "languageCode",
                              "osVersion",
                              "sku"}));
        auto field = [&form](const char *name) {
            return form.queryItemValue(QString::fromLatin1(name), QUrl::FullyDecoded);
        };
        QCOMPARE(field("appVersion"), QStringLiteral("2.1+beta&x=1"));
        QCOMPARE(field("appName"), QStringLiteral("Zorvane"));
        // The Austrian German locale set above gives the lower-case country code at and the
        // language code de.
        QCOMPARE(field("countryCode"), QStringLiteral("at"));
        QCOMPARE(field("languageCode"), QStringLiteral("de"));
        QCOMPARE(field("osVersion"), QSysInfo::prettyProductName());
        QCOMPARE(field("sku"), QStringLiteral("app.converter.website"));
        // The device id is sent only as its keyed hash.
        QCOMPARE(field("deviceGuid"), DeviceId::keyedHash(kMachineId));
        // The raw id must not appear in the sent value in any letter case.
        QVERIFY(!field("deviceGuid")
                         .contains(QString::fromLatin1(kMachineId), Qt::CaseInsensitive));

        // The next launches send nothing.
        console().clear();
        // With the flag set, a further launch sends no request and prints nothing, which is
        // checked after a short wait.
        ComUtil::sendFirstLaunchReport();
        QTest::qWait(300);
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(console().lines().isEmpty());
    }

    void unacknowledgedReportIsSentAgain_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("consoleLine");
        // Only a JSON object with an integer code of 0 counts as success. A code given as text, a
        // fractional code, a missing code and a non-object all fail without a reason.
        QTest::newRow("code 1") << 200 << QByteArray(R"({"code":1})") << kFailed;
        QTest::newRow("no code") << 200 << QByteArray(R"({"msg":"ok"})") << kFailed;
        QTest::newRow("code as text") << 200 << QByteArray(R"({"code":"0"})") << kFailed;
        QTest::newRow("fractional code") << 200 << QByteArray(R"({"code":0.5})") << kFailed;
        QTest::newRow("not an object") << 200 << QByteArray("[0]") << kFailed;
        // A non-200 status and a body that is not JSON both add a reason after the prefix.
        QTest::newRow("server error") << 500 << QByteArray(R"({"code":0})")
                                      << kFailed + QStringLiteral(": HTTP status 500");
        QTest::newRow("not json") << 200 << QByteArray("<html>")
                                  << kFailed + QStringLiteral(": the reply is not JSON");
    }
    void unacknowledgedReportIsSentAgain()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, consoleLine);
        m_server.setReply(status, body);
        // A failed report leaves the flag unset. Over two launches in a row each one posts again,
        // so the request count equals the launch number.
        for (int launch = 1; launch <= 2; ++launch) {
            QVERIFY(sendAndWait());
            QCOMPARE(m_server.requests().size(), launch);
            QVERIFY2(console().lines().contains(consoleLine),
                     qPrintable(console().lines().join(QLatin1Char('|'))));
            QVERIFY(!acknowledged());
        }
    }

    void unreachableServerIsTriedNextLaunch_data()
    {
        QTest::addColumn<QString>("address");
        // A server that listens and is then destroyed leaves behind a port with no listener, where
        // the connection is expected to be refused.
        quint16 closedPort = 0;
        {
            LoopbackHttpServer closed;
            closed.listen();
            closedPort = closed.port();
        }
        QTest::newRow("refused connection")
                << QStringLiteral("http://127.0.0.1:%1").arg(closedPort);
        QTest::newRow("plain http") << QStringLiteral("http://report.zorvane.example");
    }
    void unreachableServerIsTriedNextLaunch()
    {
        QFETCH(QString, address);
        ZVDefaults::writeValue(address, SettingsKey::ReportServerAddress);
        QVERIFY(sendAndWait());
        // Either failure prints a reason after the prefix and leaves the flag unset.
        QVERIFY(console().hasLineStartingWith(kFailed + QStringLiteral(": ")));
        QVERIFY(!acknowledged());

        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ReportServerAddress);
        QVERIFY(sendAndWait());
        // The retry is the loopback server's first request, since the failed attempt went
        // elsewhere.
        QCOMPARE(m_server.requests().size(), 1);
        QVERIFY(acknowledged());
    }

    void deviceGuidNeverCarriesTheRawMachineId_data()
    {
        QTest::addColumn<bool>("machineIdReadable");
        QTest::addColumn<QString>("analyticsUserId");
        QTest::addColumn<QString>("expected");
        // deviceGuid falls back in order: the keyed machine-id hash, then the stored analytics
        // user id, then an empty value.
        QTest::newRow("keyed machine id") << true << "USER-1" << DeviceId::keyedHash(kMachineId);
        QTest::newRow("analytics user id") << false << "USER-1"
                                           << "USER-1";
        QTest::newRow("neither") << false << QString() << QString();
    }
    void deviceGuidNeverCarriesTheRawMachineId()
    {
        QFETCH(bool, machineIdReadable);
        QFETCH(QString, analyticsUserId);
        QFETCH(QString, expected);
        // Pointing at an absent file makes the machine id unreadable.
        if (!machineIdReadable)
            ComUtil::setDeviceId(DeviceId(m_work.filePath(QStringLiteral("no-such-file"))));
        if (!analyticsUserId.isEmpty())
            ZVDefaults::writeString(analyticsUserId, SettingsKey::AnalyticsUserId);
        QString deviceGuid;
        // If no deviceGuid field is present, deviceGuid stays empty, which would also match the
        // neither row.
        for (const auto &[name, value] : ComUtil::firstLaunchReportFields()) {
            if (name == QLatin1String("deviceGuid"))
                deviceGuid = value;
        }
        QCOMPARE(deviceGuid, expected);
        // The same machine always gives the same id, in UUID form.
        QCOMPARE(DeviceId::keyedHash(kMachineId), DeviceId::keyedHash(kMachineId));
        QVERIFY(!QUuid::fromString(DeviceId::keyedHash(kMachineId)).isNull());
    }

    void addressesFollowTheRegion_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("website");
        // The C locale has no country, so the country is reported as unknown and the language as
        // English.
        QTest::newRow("no region") << QLocale::c() << "unknown"
                                   << "en"
                                   << "https://www.zorvane.example";
        QTest::newRow("austria") << QLocale(QLocale::German, QLocale::Austria) << "at"
                                 << "de"
                                 << "https://www.zorvane.example";
        // Only the China row switches to a different website. The support, contact and help
        // addresses all derive from the website.
        QTest::newRow("china") << QLocale(QLocale::Chinese, QLocale::China) << "cn"
                               << "zh"
                               << "https://cn.zorvane.example";
    }
    void addressesFollowTheRegion()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, region);
        QFETCH(QString, language);
        QFETCH(QString, website);
        QLocale::setDefault(locale);
        const HttpFields fields = ComUtil::firstLaunchReportFields();
        QVERIFY(fields.contains({QStringLiteral("countryCode"), region}));
        QVERIFY(fields.contains({QStringLiteral("languageCode"), language}));
        QCOMPARE(ComUtil::websiteURL(), website);
        // The support address adds /support/ to the website, and the contact and help pages reuse
        // the support address.
        QCOMPARE(ComUtil::supportURL(), website + QStringLiteral("/support/"));
        QCOMPARE(ComUtil::contactPageURL(), ComUtil::supportURL());
        QCOMPARE(ComUtil::helpSiteURL(), ComUtil::supportURL());
    }

    void feedbackMailCarriesTheFixedParts()
    {
        QCOMPARE(ComUtil::supportMailRecipients(), QStringList{"support@zorvane.example"});
        const QString body = ComUtil::feedbackMailBody();
        // The body starts with three newlines, then a rule of 30 dashes, then the version lines.
        QVERIFY(body.startsWith(QStringLiteral("\n\n\n") + QString(30, QLatin1Char('-'))
                                + QStringLiteral("\nApp Version: ")));
        QVERIFY(body.contains(QStringLiteral("\nSystem Version: ") + QSysInfo::prettyProductName()
                              + QStringLiteral("\nRegion: ")));

        // A subject with & and ? checks that mailto query values are encoded and decode back
        // unchanged.
        const QUrl mail = ComUtil::feedbackMailURL(QStringLiteral("Zorvane & you?"));
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), QStringLiteral("support@zorvane.example"));
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Zorvane & you?"));
        // The body carried in the mail link is the same text that feedbackMailBody returns.
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), body);
    }
};

ZV_TEST_MAIN(tst_FirstLaunchReport)
#include "tst_FirstLaunchReport.moc"
