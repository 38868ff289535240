/*
 * Checks how ZVConverterManager runs conversion sessions and reports them to a SessionRecorder
 * delegate and to the console. The first group installs a DrivenRunner and a fake clock that reads
 * m_now, so each test hands the engine statistics, log lines and outcomes by hand and checks exact
 * progress figures. init rebuilds the runner, the engine and the clock before every test function
 * and every data row. The second group swaps in ProcessFFmpegRunner with a real ffmpeg and waits
 * for it to go idle before reading what the delegate recorded. A recorded progress event reads
 * "progress id progress duration time remaining", beside "start", "finish id", "fail id" and the
 * join variants.
 */
#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVSessionReporter.h"
#include "model/ZVSettings.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QTemporaryDir>

using zvtest::ConsoleCapture;
using zvtest::DrivenRunner;
using zvtest::SessionRecorder;

namespace {

// Fixes the third argument of zvtest::testPatternInputs to true; callers append the output options
// and file themselves.
QStringList testPattern(double seconds, bool realTime = false)
{
    return zvtest::testPatternInputs(seconds, realTime, true);
}

} // namespace

class tst_Sessions : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, so every case starts at
    // session id 1, with an empty command list and the same clock instant. The clock lambda reads
    // m_now only when called, so assigning m_now after installing it still takes effect, and tests
    // move time by adding to m_now.
    void init()
    {
        m_runner = std::make_shared<DrivenRunner>();
        m_engine = std::make_unique<ZVConverterManager>(QStringLiteral(":/no-catalogue"));
        m_engine->setFFmpegRunner(m_runner);
        m_engine->setSessionClock([this] { return m_now; });
        m_now = 1'700'000'000.0;
        // progressFigures overrides this per row; the other tests keep 30 s.
        ZVSettings::setDefaultPreviewDuration(30);
    }

    // Each row gives how far the clock moves before the statistics report (elapsed, in seconds),
    // the processed time (timeMs) and the figures of the second report. They follow progress =
    // time / length, where length is the source duration or, for a preview, the preview setting,
    // and remaining = elapsed × (1 − progress) / progress. Example: 30 s of 120 s is 0.25, and 10
    // × 0.75 / 0.25 leaves 30 s.
    void progressFigures_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("previewSetting");
        QTest::addColumn<qint64>("timeMs");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("remaining");

        QTest::newRow("quarter done")
                << 120.f << false << 30 << 30000LL << 10.0 << 0.25 << 30.0 << 30.0;
        // A preview is measured against the 30 s setting, not the 600 s source: 15 / 30 = 0.5, so
        // 5 × 0.5 / 0.5 leaves 5 s.
        QTest::newRow("preview against its own length")
                << 600.f << true << 30 << 15000LL << 5.0 << 0.5 << 15.0 << 5.0;
        // With a 60 s setting the same 15 s is 0.25 done, leaving 5 × 0.75 / 0.25 = 15 s.
        QTest::newRow("preview with a longer setting")
                << 600.f << true << 60 << 15000LL << 5.0 << 0.25 << 15.0 << 15.0;
        // With zero progress, remaining is reported as 0, not as an unbounded figure.
        QTest::newRow("nothing processed yet")
                << 120.f << false << 30 << 0LL << 10.0 << 0.0 << 0.0 << 0.0;
        // Progress is not clamped: 90 s of 60 s is 1.5, and 30 × (1 − 1.5) / 1.5 gives a remaining
        // of −10 s.
        QTest::newRow("past the end is passed on")
                << 60.f << false << 30 << 90000LL << 30.0 << 1.5 << 90.0 << -10.0;
        // With duration 0, progress and remaining stay 0 while time still follows the statistics.
        QTest::newRow("unknown duration")
                << 0.f << false << 30 << 5000LL << 3.0 << 0.0 << 5.0 << 0.0;
        // A preview does not fall back on its setting when the duration is unknown: progress stays
        // 0 rather than 5 / 30.
        QTest::newRow("unknown duration of a preview")
                << 0.f << true << 30 << 5000LL << 3.0 << 0.0 << 5.0 << 0.0;
        // A stored length of 0 reads as the shortest allowed, 10 s.
        QTest::newRow("preview length 0 reads as 10")
                << 600.f << true << 0 << 5000LL << 3.0 << 0.5 << 5.0 << 3.0;
        // 32-bit figures: 1/3 of 3 s is not exactly a third.
        QTest::newRow("single precision")
                << 3.f << false << 30 << 1000LL << 1.0 << double(1.f / 3.f) << 1.0
                << double((1 - 1.f / 3.f) * (1.f / (1.f / 3.f)));
    }

    // Starts one session, moves the clock by elapsed, feeds a single statistics report and checks
    // both progress reports the delegate received.
    void progressFigures()
    {
        QFETCH(float, duration);
        QFETCH(bool, preview);
        QFETCH(int, previewSetting);
        QFETCH(qint64, timeMs);
        QFETCH(double, elapsed);
        QFETCH(double, progress);
        QFETCH(double, time);
        QFETCH(double, remaining);

        // Overrides the 30 s that init set, for this row only.
        ZVSettings::setDefaultPreviewDuration(previewSetting);
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession(
                {"-i", "in.mp4", "out.mp4"}, preview, &delegate, false, duration);
        // Id 1 holds only because init builds a fresh engine for each row.
        QCOMPARE(id, 1);
        QCOMPARE(m_runner->commands, QList<QStringList>({{"-i", "in.mp4", "out.mp4"}}));

        // Elapsed is measured on the session clock from the start, so the clock has to move before
        // the statistics arrive.
        m_now += elapsed;
        m_runner->statistics(id, timeMs);

        const QList<SessionRecorder::Progress> reports = delegate.progressReports();
        // One report comes from the start and one from the statistics.
        QCOMPARE(reports.size(), 2);
        // The first report comes with the start, before anything was processed.
        QCOMPARE(reports[0].sessionId, id);
        QCOMPARE(reports[0].progress, 0.0);
        // The reported duration is the source's even for a preview; only the progress figure uses
        // the preview length.
        QCOMPARE(reports[0].duration, double(duration));
        QCOMPARE(reports[0].time, 0.0);
        QCOMPARE(reports[0].remaining, 0.0);

        QCOMPARE(reports[1].sessionId, id);
        QCOMPARE(reports[1].progress, progress);
        QCOMPARE(reports[1].duration, double(duration));
        QCOMPARE(reports[1].time, time);
        QCOMPARE(reports[1].remaining, remaining);
    }

    // Each row lists the delegate events expected after a 6 s clock advance, a 6000 ms statistics
    // report and the given outcome. With the 12 s duration that report reads 0.5 done, 6 s in and
    // 6 s left. Join rows pass merge = true with duration 0: their statistics produce no report,
    // and they end in mergeFinish or mergeFail instead of finish or fail.
    void outcomes_data()
    {
        QTest::addColumn<bool>("withDelegate");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<FFmpegOutcome>("outcome");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("consoleLine");

        const QString started = "start";
        const QString firstReport = "progress 1 0 12 0 0";
        const QString joinReport = "progress 1 0 0 0 0";
        QTest::newRow("success") << true << false << FFmpegOutcome::Success
                                 << QStringList{started,
                                                firstReport,
                                                "progress 1 0.5 12 6 6",
                                                "finish 1"}
                                 << "Convert Succeed";
        QTest::newRow("error") << true << false << FFmpegOutcome::Error
                               << QStringList{started,
                                              firstReport,
                                              "progress 1 0.5 12 6 6",
                                              "fail 1"}
                               << "Convert Failed";
        // A cancelled session sends the delegate no final event; only the console line marks its
        // end.
        QTest::newRow("cancelled: the row has told its screen")
                << true << false << FFmpegOutcome::Cancelled
                << QStringList{started, firstReport, "progress 1 0.5 12 6 6"} << "Convert Canceled";
        QTest::newRow("join succeeds, no statistics")
                << true << true << FFmpegOutcome::Success
                << QStringList{started, joinReport, "mergeFinish"} << "Convert Succeed";
        QTest::newRow("join fails")
                << true << true << FFmpegOutcome::Error
                << QStringList{started, joinReport, "mergeFail"} << "Convert Failed";
        QTest::newRow("join cancelled") << true << true << FFmpegOutcome::Cancelled
                                        << QStringList{started, joinReport} << "Convert Canceled";
        // Without a delegate nothing is recorded, yet the console line still appears.
        QTest::newRow("no delegate")
                << false << false << FFmpegOutcome::Success << QStringList{} << "Convert Succeed";
    }

    // Every row uses the same concat command; only the delegate, merge and duration vary.
    void outcomes()
    {
        QFETCH(bool, withDelegate);
        QFETCH(bool, merge);
        QFETCH(FFmpegOutcome, outcome);
        QFETCH(QStringList, events);
        QFETCH(QString, consoleLine);

        ConsoleCapture console;
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession({"-f", "concat", "-i", "list.txt", "out.mp4"},
                                                 false,
                                                 withDelegate ? &delegate : nullptr,
                                                 merge,
                                                 merge ? 0 : 12);
        m_now += 6;
        m_runner->statistics(id, 6000);
        // The outcome comes after the statistics, so it is the last event recorded.
        m_runner->finish(id, outcome);

        QCOMPARE(delegate.events(), events);
        // The failure message carries the whole capture, so a mismatch shows what was printed.
        QVERIFY2(console.lines().contains(consoleLine), qPrintable(console.lines().join('\n')));
    }

    // When the runner hands back id 0, startSession returns −1, yet the delegate has already
    // received the start reports, and they carry −1 as their id.
    void noSessionFromTheRunner()
    {
        m_runner->forcedId = 0;
        SessionRecorder delegate;
        QCOMPARE(m_engine->startSession({"out.mp4"}, false, &delegate, false, 5), -1);
        QCOMPARE(delegate.events(), QStringList({"start", "progress -1 0 5 0 0"}));
    }

    // Of the five levels 0, 8, 16, 24 and 32, only the messages at the first three are printed.
    void onlyErrorsOfTheLogReachTheConsole()
    {
        ConsoleCapture console;
        const qint64 id = m_engine->startSession({"out.mp4"}, false, nullptr, false, 5);
        m_runner->log(id, 0, "panic line");
        m_runner->log(id, 8, "fatal line");
        m_runner->log(id, 16, "error line");
        m_runner->log(id, 24, "warning line");
        m_runner->log(id, 32, "info line");
        // An empty message at an error level is still printed, as an empty line; filter(" line")
        // keeps it out of the first comparison.
        m_runner->log(id, 16, QString());

        const QStringList lines = console.lines();
        QCOMPARE(lines.filter(" line"), QStringList({"panic line", "fatal line", "error line"}));
        QVERIFY(lines.contains(QString()));
    }

    // --- The real ffmpeg -------------------------------------------------------------------

    void encodeReportsStartProgressAndFinish()
    {
        // The output goes into a directory that is removed when the test ends.
        QTemporaryDir dir;
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(runner);
        // A real process needs real time, because the fake clock from init would never move.
        m_engine->setSessionClock(&ZVSessionReporter::systemClock);
        SessionRecorder delegate;
        const QString out = dir.filePath("two seconds.mp4");
        const qint64 id = m_engine->startSession(testPattern(2) << "-c:v"
                                                                << "mpeg4" << out,
                                                 false,
                                                 &delegate,
                                                 false,
                                                 2);
        QVERIFY(id > 0);
        // Waits up to 60 s for ffmpeg and its reports; the events are read only after this
        // returns.
        QVERIFY(runner->waitUntilIdle(60000));

        const QStringList events = delegate.events();
        QCOMPARE(events.first(), "start");
        // The second event is the start report, with zero progress and the declared 2 s duration.
        QCOMPARE(events.at(1), QStringLiteral("progress %1 0 2 0 0").arg(id));
        QCOMPARE(events.last(), QStringLiteral("finish %1").arg(id));
        // Everything after the start reports came on the runner's thread.
        QCOMPARE(delegate.eventsFromOtherThreads(), events.mid(2));

        const QList<SessionRecorder::Progress> reports = delegate.progressReports();
        // At least the start report and two reports from the run; the event list is printed on
        // failure.
        QVERIFY2(reports.size() >= 3, qPrintable(events.join('\n')));
        for (const SessionRecorder::Progress &report : reports) {
            QCOMPARE(report.sessionId, id);
            QCOMPARE(report.duration, 2.0);
        }
        // The last report lands near the end, within 0.05 of done and within 0.1 s of 2 s, and the
        // file must hold nearly the full 2 s.
        QVERIFY(qAbs(reports.last().progress - 1.0) < 0.05);
        QVERIFY(qAbs(reports.last().time - 2.0) < 0.1);
        QVERIFY(zvtest::probeDuration(out) > 1.9);
    }

    void badCommandFails()
    {
        QTemporaryDir dir;
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(runner);
        ConsoleCapture console;
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession(
                {"-i", dir.filePath("missing.mp4"), dir.filePath("out.mp4")},
                false,
                &delegate,
                false,
                3);
        QVERIFY(runner->waitUntilIdle(60000));
        // A missing input yields the two start events and then fail, with no statistics report
        // between them.
        QCOMPARE(delegate.events(),
                 QStringList({"start",
                              QStringLiteral("progress %1 0 3 0 0").arg(id),
                              QStringLiteral("fail %1").arg(id)}));
        // FFmpeg's own reason is on the console.
        QVERIFY(!console.lines().filter("missing.mp4").isEmpty());
        // The failed run leaves no output file behind.
        QVERIFY(!QFileInfo::exists(dir.filePath("out.mp4")));
    }

    // Real-time input keeps ffmpeg running long enough to cancel it mid-run, and the null muxer
    // writes no file.
    void cancelledSessionTellsTheDelegateNothing()
    {
        QTemporaryDir dir;
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(runner);
        ConsoleCapture console;
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession(testPattern(60, true) << "-f"
                                                                       << "null"
                                                                       << "-",
                                                 false,
                                                 &delegate,
                                                 false,
                                                 60);
        // More than one report means at least one came from the running process, not only the
        // start report.
        QTRY_VERIFY_WITH_TIMEOUT(delegate.progressReports().size() > 1, 60000);
        runner->cancel(id);
        QVERIFY(runner->waitUntilIdle(60000));

        const QStringList events = delegate.events();
        // Every event but start is a progress report, so cancelling sends neither finish nor fail.
        QCOMPARE(events.filter("progress").size(), events.size() - 1);
        QCOMPARE(events.first(), "start");
        QVERIFY(console.lines().contains("Convert Canceled"));
    }

    // A program path that does not exist still yields positive, consecutive ids, and each session
    // then fails through the delegate.
    void missingProgramStillGivesFreshIdsThatFail()
    {
        QTemporaryDir dir;
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        runner->setFFmpegPath(dir.filePath("no-such-ffmpeg"));
        m_engine->setFFmpegRunner(runner);
        SessionRecorder delegate;
        const qint64 first = m_engine->startSession(
                testPattern(1) << dir.filePath("a.mp4"), false, &delegate, false, 1);
        const qint64 second = m_engine->startSession(
                testPattern(1) << dir.filePath("b.mp4"), false, &delegate, false, 1);
        QVERIFY(first > 0);
        QCOMPARE(second, first + 1);
        QVERIFY(runner->waitUntilIdle(60000));

        // Each session's own start reports come before its failure.
        const QStringList events = delegate.events();
        // Three events per session: start, its start report and fail.
        QCOMPARE(events.size(), 6);
        // The two sessions' events may interleave, so only the order within each session is
        // checked.
        for (const qint64 id : {first, second}) {
            const QString report = QStringLiteral("progress %1 0 1 0 0").arg(id);
            QVERIFY(events.contains(report));
            QVERIFY(events.indexOf(report) < events.indexOf(QStringLiteral("fail %1").arg(id)));
        }
    }

private:
    // Shared with the engine after setFFmpegRunner, so the test can drive the same runner the
    // engine uses.
    std::shared_ptr<DrivenRunner> m_runner;
    // Rebuilt by init for every case, which restarts session ids at 1.
    std::unique_ptr<ZVConverterManager> m_engine;
    // Seconds on the fake session clock; init sets a fixed starting instant.
    double m_now = 0;
};

ZV_TEST_MAIN(tst_Sessions)
#include "tst_Sessions.moc"
