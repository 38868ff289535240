/*
 * Drives ComUtil::postLocalNotification against a fake desktop notification service on a private
 * D-Bus session bus. initTestCase starts dbus-daemon, points DBUS_SESSION_BUS_ADDRESS at it so the
 * application's session bus goes there, and opens a second connection that will own the service
 * name. Each test publishes the fake through publishService when it needs one, init resets what
 * the fake recorded and advertises, and cleanup withdraws it, so tests start from the same state.
 * The tests check the logged line, that delivery happens later rather than during the call, markup
 * escaping by capability, posting from a worker thread, and that a missing or refusing service
 * opens no window.
 */
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

#include "model/ComUtil.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QProcess>
#include <QtConcurrent>

namespace {
// Well-known bus name and object path that clients of the notification specification call.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

// Stands in for the desktop's notification service and remembers what it was asked to show.
class FakeNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Summary and body of one accepted Notify call.
    struct Shown
    {
        QString title;
        QString body;
    };
    // Returned by GetCapabilities; dropping "body-markup" tells the client the body is shown as
    // plain text.
    QStringList capabilities;
    // When set, Notify answers with a D-Bus error instead of recording the notification.
    bool refuse = false;
    QList<Shown> shown;

public slots:
    QStringList GetCapabilities() { return capabilities; }
    // Only summary and body are kept. The returned id is the count shown so far, so the first
    // notification gets 1 and a successful call never returns 0.
    uint Notify(const QString &appName,
                uint replacesId,
                const QString &appIcon,
                const QString &summary,
                const QString &body,
                const QStringList &actions,
                const QVariantMap &hints,
                int expireTimeout)
    {
        if (refuse) {
            sendErrorReply(QDBusError::AccessDenied, QStringLiteral("notifications are off"));
            // After sendErrorReply the caller receives the error, so this return value is
            // discarded.
            return 0;
        }
        shown.append({summary, body});
        return uint(shown.size());
    }
};

class tst_LocalNotification : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    // Exported for the whole test case; only its registration changes between tests.
    FakeNotificationService m_service;
    // Empty until initTestCase knows the private bus address, since the connection can only be
    // opened then.
    std::optional<QDBusConnection> m_serviceConnection;

    // The object is registered before the name so a client that sees the name already finds the
    // path, and withdrawal runs in reverse order. A failed QVERIFY here returns only from this
    // helper, not from the calling test.
    void publishService(bool on)
    {
        if (on) {
            QVERIFY(m_serviceConnection->registerObject(
                    kPath, &m_service, QDBusConnection::ExportAllSlots));
            QVERIFY(m_serviceConnection->registerService(kService));
        } else {
            m_serviceConnection->unregisterService(kService);
            m_serviceConnection->unregisterObject(kPath);
        }
    }

private slots:
    void initTestCase()
    {
        // A private session bus, so that nothing reaches the real desktop.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"),
                     QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        QVERIFY2(m_bus.waitForStarted(), "dbus-daemon is missing");
        // With --print-address=1 the daemon writes its address as one line on stdout; wait up to
        // 30 s for it.
        QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine(), 30000);
        const QByteArray address = m_bus.readLine().trimmed();
        // Set before the sessionBus() call below so the application's default connection uses the
        // private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // A separately named connection makes the fake a distinct peer from the application's
        // session-bus connection.
        m_serviceConnection = QDBusConnection::connectToBus(QString::fromUtf8(address),
                                                            QStringLiteral("fake-service"));
        QVERIFY(m_serviceConnection->isConnected());
    }

    void cleanupTestCase()
    {
        // Waiting for exit keeps the daemon from outliving the test process.
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    void init()
    {
        m_service.shown.clear();
        m_service.refuse = false;
        // By default the fake advertises markup support, so the client must escape the body.
        m_service.capabilities = {QStringLiteral("body"), QStringLiteral("body-markup")};
    }

    // Withdrawing after every test leaves noServiceNoNotification, which never publishes, with no
    // service on the bus.
    void cleanup() { publishService(false); }

    // With body-markup advertised, <, >, & and " in the body arrive as entities; without it the
    // body arrives unchanged.
    void titleAndBodyArriveAsPlainText_data()
    {
        QTest::addColumn<bool>("bodyMarkup");
        QTest::addColumn<QString>("expectedBody");
        QTest::newRow("service reads markup")
                << true << "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &quot;1&quot;.mp4";
        QTest::newRow("service shows plain text") << false << "<b>Tom & Jerry</b> \"1\".mp4";
    }
    void titleAndBodyArriveAsPlainText()
    {
        QFETCH(bool, bodyMarkup);
        QFETCH(QString, expectedBody);
        if (!bodyMarkup)
            m_service.capabilities = {QStringLiteral("body")};
        ZV_STEP(publishService(true));
        zvtest::ConsoleCapture console;
        const QString title = qtTrId("Notification.ConvertVideo.Succeed");
        const QString body = QStringLiteral("<b>Tom & Jerry</b> \"1\".mp4");

        ComUtil::postLocalNotification(title, body);

        // The log holds the raw title and body even when the body sent over D-Bus is escaped.
        QVERIFY(console.lines().contains(QStringLiteral("send notification: ") + title
                                         + QStringLiteral(": ") + body));
        // The service is not called during postLocalNotification, so nothing has arrived yet; the
        // poll below waits up to 30 s.
        QVERIFY2(m_service.shown.isEmpty(), "the notification is shown a second later");
        QTRY_COMPARE_WITH_TIMEOUT(m_service.shown.size(), 1, 30000);
        QCOMPARE(m_service.shown.first().title, title);
        QCOMPARE(m_service.shown.first().body, expectedBody);
    }

    void postedFromAWorkerThread()
    {
        ZV_STEP(publishService(true));
        // The worker has returned before the poll starts, yet the notification still arrives
        // later.
        QtConcurrent::run([] {
            ComUtil::postLocalNotification(QStringLiteral("Done"), QStringLiteral("a.mp4"));
        }).waitForFinished();
        QTRY_COMPARE_WITH_TIMEOUT(m_service.shown.size(), 1, 30000);
        QCOMPARE(m_service.shown.first().body, QStringLiteral("a.mp4"));
    }

    void noServiceNoNotification()
    {
        zvtest::ConsoleCapture console;
        ComUtil::postLocalNotification(QStringLiteral("Done"), QStringLiteral("a.mp4"));
        // Waiting 1.5 s lets any delayed delivery attempt happen before the checks.
        QTest::qWait(1500);
        // No log line, nothing recorded and no top-level widget: a missing service produces no
        // fallback window.
        QVERIFY(!console.hasLineStartingWith(QStringLiteral("send notification")));
        QVERIFY(m_service.shown.isEmpty());
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void refusedNotificationIsOnlyLogged()
    {
        ZV_STEP(publishService(true));
        m_service.refuse = true;
        zvtest::ConsoleCapture console;
        ComUtil::postLocalNotification(QStringLiteral("Done"), QStringLiteral("a.mp4"));
        // The refusal appears only as an error log line carrying the service's error text; no
        // window is opened.
        QTRY_VERIFY_WITH_TIMEOUT(
                console.hasLineStartingWith(QStringLiteral("send notification error: ")), 30000);
        QVERIFY(console.anyLineContains(QStringLiteral("notifications are off")));
        QVERIFY(QApplication::topLevelWidgets().isEmpty());
    }
};

ZV_TEST_MAIN(tst_LocalNotification)
#include "tst_LocalNotification.moc"
