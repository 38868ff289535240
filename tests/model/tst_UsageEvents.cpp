/*
 * Tests UsageRecorder together with the ComUtil hook that forwards trackEvent to it. Events are
 * appended to a file as one JSON object per line, carrying the event name, properties, user id,
 * country code and time. readEvents parses that file back, and each test checks the line count and
 * contents. The tests also show that names on the disabled list are dropped, nothing is written
 * before start accepts the secret, the secret reaches neither file nor console, and lines from
 * several threads stay whole.
 */
#include "support/ConsoleCapture.h"
#include "support/TestMain.h"

#include "model/ComUtil.h"
#include "model/ServiceSettings.h"
#include "platform/UsageRecorder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtConcurrent>

namespace {

// A missing file reads as no events.
QList<QJsonObject> readEvents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QJsonObject> events;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        // A line that is not a JSON object still counts, as an empty object, so a torn or merged
        // line shows up in the count and field checks.
        events.append(document.isObject() ? document.object() : QJsonObject());
    }
    return events;
}

} // namespace

class tst_UsageEvents : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;

private slots:
    // The recorder hook and the disabled list are shared across tests, so both are reset after
    // each one.
    void cleanup()
    {
        ComUtil::setUsageRecorder(nullptr);
        ComUtil::disabledAnalyticsEvents().clear();
    }

    void eventsAreAppendedAsJsonLines()
    {
        UsageRecorder recorder;
        QVERIFY(recorder.filePath().startsWith(
                QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + '/'));
        // The default path lies under AppDataLocation and may hold lines from earlier runs, so it
        // is removed before counting.
        QFile::remove(recorder.filePath());
        ComUtil::setUsageRecorder(&recorder);
        recorder.setUserId(QStringLiteral("USER-1"));
        recorder.setCountryCode(QStringLiteral("de"));
        zvtest::ConsoleCapture console;
        const QString secret = ServiceSettings::analyticsAppSecret();
        // Start must accept the secret before any event is written.
        QVERIFY(recorder.start(secret));

        ComUtil::trackEvent(QStringLiteral("APP_Launch"));
        // The quotes and newline inside the property must be escaped so the event stays on one
        // line and reads back intact.
        ComUtil::trackEvent(QStringLiteral("Convert_Action"),
                            {{QStringLiteral("action"), QStringLiteral("convert \"video\"\n")}});

        const QList<QJsonObject> events = readEvents(recorder.filePath());
        QCOMPARE(events.size(), 2);
        QCOMPARE(events[0].value("event").toString(), QStringLiteral("APP_Launch"));
        QVERIFY(events[0].value("properties").toObject().isEmpty());
        QCOMPARE(events[1].value("event").toString(), QStringLiteral("Convert_Action"));
        QCOMPARE(events[1].value("properties").toObject().value("action").toString(),
                 QStringLiteral("convert \"video\"\n"));
        QCOMPARE(events[1].value("userId").toString(), QStringLiteral("USER-1"));
        QCOMPARE(events[1].value("countryCode").toString(), QStringLiteral("de"));
        QVERIFY(!events[1].value("time").toString().isEmpty());

        QFile file(recorder.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The secret is checked against both the file and the console.
        QVERIFY(!file.readAll().contains(secret.toUtf8()));
        QVERIFY(!console.anyLineContains(secret));
    }

    void disabledEventsAreNotRecorded()
    {
        UsageRecorder recorder(m_work.filePath(QStringLiteral("disabled.jsonl")));
        QVERIFY(recorder.start(ServiceSettings::analyticsAppSecret()));
        ComUtil::setUsageRecorder(&recorder);
        // Disabling blocks only the event of that exact name.
        ComUtil::disabledAnalyticsEvents().append(QStringLiteral("Play_Player_Not_Install"));

        ComUtil::trackEvent(QStringLiteral("Play_Player_Not_Install"));
        ComUtil::trackEvent(QStringLiteral("Preview_Player_Not_Install"));

        const QList<QJsonObject> events = readEvents(recorder.filePath());
        QCOMPARE(events.size(), 1);
        QCOMPARE(events[0].value("event").toString(), QStringLiteral("Preview_Player_Not_Install"));
    }

    void nothingIsRecordedBeforeAValidStart()
    {
        const QString path = m_work.filePath(QStringLiteral("unstarted.jsonl"));
        UsageRecorder recorder(path);
        // Before start, trackEvent reports false.
        QVERIFY(!recorder.trackEvent(QStringLiteral("APP_Launch")));

        zvtest::ConsoleCapture console;
        const QString badSecret = QStringLiteral("my-secret-but-not-a-uuid");
        // A secret that is not a UUID is refused, no file is created, and the log reports the
        // failure without the secret.
        QVERIFY(!recorder.start(badSecret));
        QVERIFY(!recorder.trackEvent(QStringLiteral("APP_Launch")));
        QVERIFY(!QFile::exists(path));
        QVERIFY(console.hasLineStartingWith(QStringLiteral("Usage recorder not started")));
        QVERIFY(!console.anyLineContains(badSecret));
    }

    void eventsFromSeveralThreadsStayWhole()
    {
        UsageRecorder recorder(m_work.filePath(QStringLiteral("threads.jsonl")));
        QVERIFY(recorder.start(ServiceSettings::analyticsAppSecret()));
        QList<QFuture<void>> writers;
        for (int t = 0; t < 4; ++t) {
            // Four writers add 100 events each; 400 parsed objects, each with a Thread_ name, show
            // that no line was split or lost.
            writers.append(QtConcurrent::run([&recorder, t] {
                for (int i = 0; i < 100; ++i)
                    recorder.trackEvent(QStringLiteral("Thread_%1").arg(t),
                                        {{QStringLiteral("i"), QString::number(i)}});
            }));
        }
        for (QFuture<void> &writer : writers)
            writer.waitForFinished();
        const QList<QJsonObject> events = readEvents(recorder.filePath());
        QCOMPARE(events.size(), 400);
        for (const QJsonObject &event : events)
            QVERIFY(event.value("event").toString().startsWith(QLatin1String("Thread_")));
    }
};

ZV_TEST_MAIN(tst_UsageEvents)
#include "tst_UsageEvents.moc"
