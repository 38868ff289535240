/*
 * Points the report and API server addresses at a loopback HTTP server, installs a recording
 * launcher, and launches the app's services twice through AppDelegate. The first launch must send
 * the config, version and launch-report requests, show one update alert whose answer stores the
 * ignored version, start the config timer and create a user id. The second launch must reuse that
 * id and send no launch report, and the ignored version raises no alert. The usage event log
 * written across both launches is checked last. initTestCase has to run first, because the test
 * reads the settings and application version it writes.
 */
#include "support/AlertAnswerer.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLauncher.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "model/ComUtil.h"
#include "model/ServerConfigManager.h"
#include "model/ServiceSettings.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "shell/AppDelegate.h"

#include <QRegularExpression>

class tst_AppLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    zvtest::LoopbackHttpServer m_server;
    zvtest::RecordingLauncher m_launcher;

    // Method and path of every request so far, in a stable order (they run side by side).
    QStringList requestPaths() const
    {
        QStringList paths;
        for (const zvtest::LoopbackHttpServer::Request &request : m_server.requests())
            paths.append(
                    QString::fromLatin1(request.method + ' ' + request.target.split('?').first()));
        paths.sort();
        return paths;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // The server has to listen before baseUrl() is written into the two address settings
        // below.
        QVERIFY(m_server.listen());
        // One reply serves every request: the report is accepted, and a newer version is offered.
        m_server.setReply(200, R"({"code": 0, "data": {"lastest_version": "9.9"}})");
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ReportServerAddress);
        ZVDefaults::writeValue(m_server.baseUrl(), SettingsKey::ApiServerAddress);
        // Every URL the app asks to open lands in m_launcher.opened, which the test expects to be
        // empty at its end.
        ComUtil::setAppLauncher(&m_launcher);
        // Version 1.0.0 is below the offered "9.9", so the version check finds a newer version and
        // raises its alert.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    }

    void launchRunsEveryServiceOnceAndTheSecondLaunchReusesTheUserId()
    {
        zvtest::UsageEventLog log(m_work.filePath(QStringLiteral("events.jsonl")));
        // Precondition: no user id is stored yet, so the first launch has to create one.
        QVERIFY(!ZVDefaults::readString(SettingsKey::AnalyticsUserId));
        {
            // The answer given with 1 is the one that leads to IgnoreVersion holding "9.9" and to
            // the ignore event in the log below.
            zvtest::AlertAnswerer answerer(1);
            AppDelegate delegate;
            delegate.launchServices();
            QTRY_COMPARE_WITH_TIMEOUT(answerer.texts.size(), 1, 60000);
            QCOMPARE(answerer.texts.first(),
                     QStringLiteral("9.9: ") + qtTrId("CheckUpdate.Msg.NewVersion"));
            // The services run side by side: the alert can come before the others are heard.
            QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 3, 60000);
            QCOMPARE(requestPaths(),
                     QStringList({"GET /convert/native_config.json",
                                  "GET /homepage/version",
                                  "POST /api/app/launch"}));
            // The first-install flag is set asynchronously, so the test polls for it rather than
            // reading it once.
            QTRY_VERIFY_WITH_TIMEOUT(
                    ZVDefaults::readBool(SettingsKey::HasSendFirstInstallGAEvent, false), 60000);
            // The bookmark restore has to finish before the delegate is destroyed at the end of
            // this block.
            delegate.bookmarkRestore().waitForFinished();

            const QTimer *timer = ServerConfigManager::shared().timer();
            QVERIFY(timer && timer->isActive());
            // 86400 * 1000 ms makes the config refresh run every 24 hours.
            QCOMPARE(timer->interval(), 86400 * 1000);
            QCOMPARE(ZVDefaults::readString(SettingsKey::IgnoreVersion), QStringLiteral("9.9"));
        }
        // Read after the delegate is gone: the id has to survive in the stored settings.
        const std::optional<QString> userId = ZVDefaults::readString(SettingsKey::AnalyticsUserId);
        QVERIFY(userId);
        // Lowercase hex in 8-4-4-4-12 groups, the textual UUID form.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}$"))
                        .match(*userId)
                        .hasMatch());

        // Second launch: the same user, no second report, and the ignored version stays quiet.
        m_server.clearRequests();
        {
            zvtest::AlertAnswerer answerer(0);
            AppDelegate delegate;
            delegate.launchServices();
            // Only two requests are expected this time. The 200 ms wait gives a late alert or a
            // stray third request time to show up before their absence is asserted.
            QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 2, 60000);
            QTest::qWait(200);
            QVERIFY(answerer.texts.isEmpty());
            QCOMPARE(requestPaths(),
                     QStringList({"GET /convert/native_config.json", "GET /homepage/version"}));
            // Terminating has to drop the config timer, which was created again by this launch.
            delegate.applicationWillTerminate();
            QVERIFY(!ServerConfigManager::shared().timer());
        }
        QCOMPARE(ZVDefaults::readString(SettingsKey::AnalyticsUserId), userId);

        // Three events in order: the first launch, the answer to its alert, and the second launch.
        // There is only one Upgrade_Action because the second launch showed no alert.
        QCOMPARE(log.summary(),
                 QStringList({"APP_Launch", "Upgrade_Action:action=ignore", "APP_Launch"}));
        for (const QJsonObject &event : log.events()) {
            QCOMPARE(event.value("userId").toString(), *userId);
            // An absent language code is compared as an empty string.
            QCOMPARE(event.value("countryCode").toString(),
                     ComUtil::languageCode().value_or(QString()));
        }
        QVERIFY(m_launcher.opened.isEmpty());
    }
};

ZV_TEST_MAIN(tst_AppLaunch)
#include "tst_AppLaunch.moc"
