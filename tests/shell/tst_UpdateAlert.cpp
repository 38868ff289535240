/*
 * Tests how UpdateAlert turns an update check result into an alert, an opened download page and
 * usage events. A RecordingLauncher installed through ComUtil records the URLs that would be
 * opened, an AlertAnswerer clicks a chosen alert button, and a UsageEventLog made on a file in a
 * temporary directory gives the events of each test. init clears the recorded URLs, the ignored
 * version and the event log before every test, so each test starts with nothing ignored, opened or
 * logged. initTestCase sets the website address and the application version once; the expected
 * download page and the version comparison depend on them.
 */
#include "support/AlertAnswerer.h"
#include "support/RecordingLauncher.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "platform/UsageRecorder.h"
#include "shell/UpdateAlert.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTimer>

namespace {

// The "newer" row reports 1.2.10 against this running version and expects an alert, so versions
// compare number by number: compared as text, 1.2.10 would sort before 1.2.9.
const QString kRunning = QStringLiteral("1.2.9");

} // namespace

class tst_UpdateAlert : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    zvtest::RecordingLauncher m_launcher;
    // Optional so that init can make a fresh log for each test and cleanup can destroy it between
    // tests.
    std::optional<zvtest::UsageEventLog> m_events;

    // Built from the website address written in initTestCase, with a fixed path added to it.
    QUrl downloadPage() const
    {
        return QUrl(QStringLiteral(
                "https://www.example.org/homePageServiceResource/download/Zorvane.dmg"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        // Installed before any test runs, so the opened pages are only recorded.
        ComUtil::setAppLauncher(&m_launcher);
        ZVDefaults::writeValue(QStringLiteral("https://www.example.org"),
                               SettingsKey::WebsiteAddress);
        // UpdateAlert compares the reported version against this value.
        QCoreApplication::setApplicationVersion(kRunning);
    }

    void init()
    {
        m_launcher.opened.clear();
        // Clears the key, so a version ignored by an earlier test does not hide the alert in the
        // next one.
        ZVDefaults::writeValue(std::nullopt, SettingsKey::IgnoreVersion);
        m_events.emplace(m_work.filePath(QStringLiteral("events.jsonl")));
    }

    void cleanup() { m_events.reset(); }

    void launchOffersOnlyANewerVersionNotIgnored_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("reported"); // empty: no version reported
        QTest::addColumn<QString>("ignored");  // empty: none ignored
        QTest::addColumn<bool>("alert");
        // In the "ignored" row the reported version equals the ignored one, so no alert is shown.
        // In the "failed check" row, 1.3 is newer but success is false, so again no alert.
        QTest::newRow("newer") << true << "1.2.10"
                               << "" << true;
        QTest::newRow("newer, another one ignored") << true << "1.2.10"
                                                    << "1.2.1" << true;
        QTest::newRow("ignored") << true << "1.2.10"
                                 << "1.2.10" << false;
        QTest::newRow("equal") << true << kRunning << "" << false;
        QTest::newRow("older") << true << "1.2.8"
                               << "" << false;
        QTest::newRow("no version") << true << ""
                                    << "" << false;
        QTest::newRow("failed check") << false << "1.3"
                                      << "" << false;
    }

    void launchOffersOnlyANewerVersionNotIgnored()
    {
        QFETCH(bool, success);
        QFETCH(QString, reported);
        QFETCH(QString, ignored);
        QFETCH(bool, alert);
        if (!ignored.isEmpty())
            ZVDefaults::writeValue(ignored, SettingsKey::IgnoreVersion);

        // Button 0 is OK. texts gains one entry for each alert that is shown.
        zvtest::AlertAnswerer answerer(0);
        UpdateAlert::handleUpdateCheckResult(
                success, reported.isEmpty() ? std::nullopt : std::optional(reported));
        QCOMPARE(answerer.texts.size(), alert ? 1 : 0);
        if (!alert)
            return;
        QCOMPARE(answerer.texts.first(),
                 reported + QStringLiteral(": ") + qtTrId("CheckUpdate.Msg.NewVersion"));
        QCOMPARE(answerer.buttonTitles.first(),
                 QStringList({QStringLiteral("OK"), qtTrId("CheckUpdate.Msg.IgnoreCurrent")}));
        QCOMPARE(answerer.icons.first(), QMessageBox::Information);
    }

    // The three rounds share the launcher, the stored setting and the log. OK opens the page and
    // logs "upgrade". Ignore, button 1, stores 2.0 and logs "ignore". The third launch, with 2.0
    // now ignored, shows nothing, so exactly two events are logged.
    void launchAlertAnswers()
    {
        {
            // "OK": the download page, and the ignored version stays as it was.
            zvtest::AlertAnswerer answerer(0);
            UpdateAlert::handleUpdateCheckResult(true, QStringLiteral("2.0"));
            QCOMPARE(m_launcher.opened, QList<QUrl>{downloadPage()});
            QCOMPARE(ZVDefaults::readString(SettingsKey::IgnoreVersion), std::nullopt);
        }
        {
            zvtest::AlertAnswerer answerer(1);
            UpdateAlert::handleUpdateCheckResult(true, QStringLiteral("2.0"));
            // The count is still 1, so answering Ignore opened no page.
            QCOMPARE(m_launcher.opened.size(), 1);
            QCOMPARE(ZVDefaults::readString(SettingsKey::IgnoreVersion), QStringLiteral("2.0"));
        }
        {
            zvtest::AlertAnswerer answerer(0);
            UpdateAlert::handleUpdateCheckResult(true, QStringLiteral("2.0"));
            QVERIFY(answerer.texts.isEmpty());
        }
        const QList<QJsonObject> events = m_events->events();
        QCOMPARE(events.size(), 2);
        for (const QJsonObject &event : events)
            QCOMPARE(event.value("event").toString(), QStringLiteral("Upgrade_Action"));
        QCOMPARE(events.at(0).value("properties").toObject().value("action").toString(),
                 QStringLiteral("upgrade"));
        QCOMPARE(events.at(1).value("properties").toObject().value("action").toString(),
                 QStringLiteral("ignore"));
    }

    void closingTheLaunchAlertMeansNotNow_data()
    {
        QTest::addColumn<bool>("escape"); // else the window's close button
        QTest::newRow("Escape") << true;
        QTest::newRow("close button") << false;
    }

    void closingTheLaunchAlertMeansNotNow()
    {
        QFETCH(bool, escape);
        // Counts the alerts this timer closed.
        int shown = 0;
        QTimer closer;
        connect(&closer, &QTimer::timeout, &closer, [&shown, escape] {
            // The timer keeps firing while the alert's modal loop runs. Ticks that find no visible
            // message box do nothing.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            ++shown;
            if (escape)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        closer.start(10);
        UpdateAlert::handleUpdateCheckResult(true, QStringLiteral("2.0"));
        QCOMPARE(shown, 1);
        QCOMPARE(ZVDefaults::readString(SettingsKey::IgnoreVersion), std::nullopt);
        QVERIFY(m_launcher.opened.isEmpty());
        // Closing the alert counts as neither answer: no version is stored, no page is opened and
        // no event is logged.
        QVERIFY(m_events->events().isEmpty());

        // The next launch offers the version again.
        UpdateAlert::handleUpdateCheckResult(true, QStringLiteral("2.0"));
        QCOMPARE(shown, 2);
    }

    // A manual check opens the page at once on success, even for an ignored version. On failure it
    // shows the given text, or "Error" when there is none, with OK as the only button.
    void menuCheckResult()
    {
        {
            // Success opens the page at once, with or without a version, ignored or not.
            ZVDefaults::writeValue(QStringLiteral("3.0"), SettingsKey::IgnoreVersion);
            zvtest::AlertAnswerer answerer(0);
            UpdateAlert::showManualUpdateResult(true, QStringLiteral("3.0"));
            UpdateAlert::showManualUpdateResult(true, std::nullopt);
            QVERIFY(answerer.texts.isEmpty());
            QCOMPARE(m_launcher.opened, QList<QUrl>({downloadPage(), downloadPage()}));
        }
        {
            zvtest::AlertAnswerer answerer(0);
            UpdateAlert::showManualUpdateResult(false, qtTrId("CheckUpdate.Msg.AlreadyLatest"));
            UpdateAlert::showManualUpdateResult(false, std::nullopt);
            QCOMPARE(answerer.texts,
                     QStringList(
                             {qtTrId("CheckUpdate.Msg.AlreadyLatest"), QStringLiteral("Error")}));
            QCOMPARE(answerer.buttonTitles.first(), QStringList{QStringLiteral("OK")});
            QCOMPARE(answerer.icons.first(), QMessageBox::Information);
            // The count is still 2 from the first block, so failures open no page.
            QCOMPARE(m_launcher.opened.size(), 2);
        }
    }

    // An address that cannot be used makes openDownloadPage return false. The address is then
    // written back, because initTestCase sets it only once for all tests.
    void unusableDownloadAddressOpensNothing()
    {
        ZVDefaults::writeValue(QStringLiteral("not an address"), SettingsKey::WebsiteAddress);
        QVERIFY(!UpdateAlert::openDownloadPage());
        QVERIFY(m_launcher.opened.isEmpty());
        ZVDefaults::writeValue(QStringLiteral("https://www.example.org"),
                               SettingsKey::WebsiteAddress);
    }
};

ZV_TEST_MAIN(tst_UpdateAlert)
#include "tst_UpdateAlert.moc"
