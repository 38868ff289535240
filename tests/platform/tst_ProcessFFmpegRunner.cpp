/*
 * Runs ProcessFFmpegRunner against real ffmpeg and ffprobe programs on generated test patterns.
 * Sessions started with executeAsync report through the callbacks a Recorder hands out, and
 * waitUntilIdle waits until the runner is idle. The tests check ids, results, statistics and
 * cancellation, and that ffmpeg is stopped when the runner is destroyed. They also check errors
 * for an existing output or a missing program. The synchronous executeToFile and probe calls are
 * checked for what they count as success, for removing empty or partial outputs, and for the time
 * limit set with setSynchronousTimeLimit.
 */
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/TestMain.h"

#include "platform/ProcessFFmpegRunner.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QThread>
#include <QtConcurrent>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Collects what the callbacks report; they arrive on the runner's thread.
struct Recorder
{
    // Guards the three lists, because the callbacks run on the runner's thread while the test
    // thread reads them.
    QMutex mutex;
    QList<FFmpegSessionResult> results;
    QList<FFmpegLogEntry> log;
    QList<FFmpegStatistics> statistics;
    // Stays true only while every result callback runs on a thread other than the one that asked
    // for the callbacks.
    bool onRunnerThread = true;

    FFmpegCallbacks callbacks()
    {
        // Captured when the callbacks are made, so the result callback can compare the thread it
        // runs on against this one.
        QThread *const caller = QThread::currentThread();
        return {[this, caller](const FFmpegSessionResult &result) {
                    const QMutexLocker lock(&mutex);
                    // Once a result arrives on the caller's thread, this stays false for good.
                    onRunnerThread = onRunnerThread && QThread::currentThread() != caller;
                    results << result;
                },
                [this](const FFmpegLogEntry &entry) {
                    const QMutexLocker lock(&mutex);
                    log << entry;
                },
                [this](const FFmpegStatistics &entry) {
                    const QMutexLocker lock(&mutex);
                    statistics << entry;
                }};
    }
    // A locked read, for polling from QTRY loops while sessions are still reporting.
    qsizetype statisticsCount()
    {
        const QMutexLocker lock(&mutex);
        return statistics.size();
    }
};

QStringList testPattern(double seconds, bool realTime = false)
{
    // The input arguments for a generated pattern of the given length; each test appends its own
    // output options.
    return zvtest::testPatternInputs(seconds, realTime);
}

// A reader blocked on the pipe gets the end of file, so a run that was never stopped ends.
void releaseReaders(const QString &pipe)
{
    // With O_NONBLOCK the open fails at once when nobody is reading. When a reader is there,
    // opening and closing the write end gives it end of file.
    const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0)
        ::close(fd);
}

} // namespace

class tst_ProcessFFmpegRunner : public QObject
{
    Q_OBJECT
private slots:
    // m_dir lives as long as the test object, so every test function shares one temporary folder
    // and uses its own file names in it.
    void init() { QVERIFY(m_dir.isValid()); }

    void sessionSucceedsAndProgressReachesTheDuration()
    {
        ProcessFFmpegRunner runner;
        Recorder recorder;
        const QString out = m_dir.filePath("progress out.mp4");
        const qint64 first = runner.executeAsync(testPattern(2) << "-c:v"
                                                                << "mpeg4" << out,
                                                 recorder.callbacks());
        // Session ids of a new runner start at 1.
        QCOMPARE(first, 1);
        QVERIFY(runner.waitUntilIdle(60000));
        // The lists are read without the mutex once waitUntilIdle has returned.
        QCOMPARE(recorder.results.size(), 1);
        QCOMPARE(recorder.results.first().sessionId, first);
        QVERIFY(recorder.results.first().isSuccess());
        QCOMPARE(recorder.results.first().exitCode, 0);
        QVERIFY(recorder.onRunnerThread);
        QVERIFY(!recorder.statistics.isEmpty());
        QCOMPARE(recorder.statistics.last().sessionId, first);
        // The last progress report must lie within 100 ms of the 2 s input; e.g. 1960 passes and
        // 2150 fails.
        QVERIFY2(qAbs(recorder.statistics.last().timeMs - 2000) <= 100,
                 qPrintable(QString::number(recorder.statistics.last().timeMs)));
        QVERIFY(QFileInfo(out).size() > 0);
        QVERIFY(runner.liveSessionIds().isEmpty());

        // Ids keep counting, whatever happened to the sessions before.
        const qint64 second = runner.executeAsync({"-bogus-option"}, recorder.callbacks());
        QCOMPARE(second, first + 1);
        QVERIFY(runner.waitUntilIdle(60000));
        QVERIFY(recorder.results.last().isError());
    }

    void cancelledSessionIsNeverAnError()
    {
        ProcessFFmpegRunner runner;
        Recorder running;
        const qint64 id = runner.executeAsync(testPattern(60, true) << "-f"
                                                                    << "null"
                                                                    << "-",
                                              running.callbacks());
        // Waits for a statistics report, so the process is surely running before it is cancelled.
        QTRY_VERIFY_WITH_TIMEOUT(running.statisticsCount() > 0, 60000);
        QCOMPARE(runner.liveSessionIds(), QList<qint64>{id});
        QElapsedTimer clock;
        clock.start();
        runner.cancel(id);
        QVERIFY(runner.waitUntilIdle(60000));
        // The cancel must finish within the 5000 ms of FFmpegProcessSessionGraceMs, showing the
        // process was stopped at once.
        QVERIFY(clock.elapsed() < FFmpegProcessSessionGraceMs());
        QCOMPARE(running.results.size(), 1);
        QVERIFY(running.results.first().isCancel());

        // A cancel that arrives before the process has even started still wins.
        Recorder early;
        const QString out = m_dir.filePath("early.mp4");
        // The cancel goes in with the very id executeAsync returns, before the process can have
        // started.
        runner.cancel(runner.executeAsync(testPattern(30) << out, early.callbacks()));
        QVERIFY(runner.waitUntilIdle(60000));
        QCOMPARE(early.results.size(), 1);
        QVERIFY(early.results.first().isCancel());

        runner.cancel(9999); // unknown ids are ignored
    }

    void cancelAllStopsEverySession()
    {
        ProcessFFmpegRunner runner;
        Recorder recorder;
        for (int i = 0; i < 3; ++i)
            runner.executeAsync(testPattern(60, true) << "-f"
                                                      << "null"
                                                      << "-",
                                recorder.callbacks());
        // Each of the three real-time runs would take 60 s, so all are still live here.
        QCOMPARE(runner.liveSessionIds().size(), 3);
        runner.cancelAll();
        QVERIFY(runner.waitUntilIdle(60000));
        QCOMPARE(recorder.results.size(), 3);
        for (const FFmpegSessionResult &result : recorder.results)
            QVERIFY(result.isCancel());
    }

    void aRunnerThatGoesAwayLeavesNoFFmpegRunning()
    {
        // Some packagings run ffmpeg from a script that waits for it. A runner destroyed while
        // such a run goes on (the application quitting) must end ffmpeg too, not the script alone:
        // nothing is left to end the script's children after it.
        const QString wrapper = zvtest::writeStandIn(m_dir.path(),
                                                     QStringLiteral("ffmpeg-wrapper"),
                                                     "ffmpeg \"$@\"\necho \"ffmpeg ended\" >&2\n");
        QVERIFY(!wrapper.isEmpty());
        // Set to ffmpeg's pid once it is found among this process's descendants.
        QString ffmpeg;
        // A failed check must not leave it running either.
        const auto endLeftover = qScopeGuard([&ffmpeg] {
            // Before the SIGKILL the guard checks that the pid still belongs to ffmpeg, so a
            // reused pid is left alone.
            if (zvtest::commandOf(ffmpeg) == QLatin1String("ffmpeg"))
                ::kill(pid_t(ffmpeg.toLongLong()), SIGKILL);
        });
        Recorder recorder;
        {
            // The runner lives only inside this block; leaving the block destroys it while the 600
            // s run is still going.
            ProcessFFmpegRunner runner;
            runner.setFFmpegPath(wrapper);
            runner.executeAsync(testPattern(600, true) << "-f"
                                                       << "null"
                                                       << "-",
                                recorder.callbacks());
            QTRY_VERIFY_WITH_TIMEOUT(recorder.statisticsCount() > 0, 60000);
            // Looks for ffmpeg itself, below the wrapper script, among all descendants of this
            // process.
            for (const QString &pid : zvtest::descendantsOf(QCoreApplication::applicationPid())) {
                if (zvtest::commandOf(pid) == QLatin1String("ffmpeg"))
                    ffmpeg = pid;
            }
            QVERIFY(!ffmpeg.isEmpty());
        }
        QTRY_VERIFY_WITH_TIMEOUT(!zvtest::isRunning(ffmpeg), 10000);
        // A runner that was destroyed reports no result at all.
        QVERIFY(recorder.results.isEmpty());
    }

    void existingOutputIsAnErrorNotAWait()
    {
        const QString out = m_dir.filePath("taken.mp4");
        // makeVideo leaves a real file at out, so the run's output already exists.
        QVERIFY(!zvtest::makeVideo(out).isEmpty());
        const qint64 sizeBefore = QFileInfo(out).size();

        ProcessFFmpegRunner runner;
        Recorder recorder;
        runner.executeAsync(testPattern(1) << out, recorder.callbacks());
        QVERIFY(runner.waitUntilIdle(60000));
        QCOMPARE(recorder.results.size(), 1);
        QVERIFY(recorder.results.first().isError());
        // An unchanged size shows the existing file was not overwritten.
        QCOMPARE(QFileInfo(out).size(), sizeBefore);
        const bool explained = std::any_of(
                recorder.log.cbegin(), recorder.log.cend(), [](const FFmpegLogEntry &entry) {
                    // ffmpeg log levels of 16 (error) or below are the errors and anything more
                    // serious.
                    return entry.level <= 16 && entry.message.contains("already exists");
                });
        QVERIFY(explained);

        // The synchronous run fails the same way and leaves the file that was there alone.
        QVERIFY(!runner.executeToFile(testPattern(1) << out, out));
        QCOMPARE(QFileInfo(out).size(), sizeBefore);
    }

    void missingProgramFailsEveryKindOfRun()
    {
        ProcessFFmpegRunner runner;
        runner.setFFmpegPath(m_dir.filePath("no-such-ffmpeg"));
        runner.setFFprobePath(m_dir.filePath("no-such-ffprobe"));
        Recorder recorder;
        const qint64 id = runner.executeAsync(testPattern(1) << m_dir.filePath("x.mp4"),
                                              recorder.callbacks());
        QCOMPARE(id, 1);
        QVERIFY(runner.waitUntilIdle(60000));
        QCOMPARE(recorder.results.size(), 1);
        QCOMPARE(recorder.results.first().sessionId, id);
        QVERIFY(recorder.results.first().isError());
        // No exit code, because the program never started.
        QVERIFY(!recorder.results.first().exitCode);

        const QString out = m_dir.filePath("sync.jpg");
        QVERIFY(!runner.executeToFile(testPattern(1) << out, out));
        // probe uses the missing ffprobe path set above, so it fails too.
        QVERIFY(!runner.probe({"-print_format", "json", "-show_format", "-i", out}));
    }

    void synchronousRunNeedsExitZeroAndOutput()
    {
        ProcessFFmpegRunner runner;
        const QString good = m_dir.filePath("frame.jpg");
        QVERIFY(runner.executeToFile(testPattern(1) << "-frames:v"
                                                    << "1"
                                                    << "-f"
                                                    << "mjpeg" << good,
                                     good));
        QVERIFY(QFileInfo(good).size() > 0);

        // Exit 0 with an empty output: seeking past the end encodes nothing.
        const QString empty = m_dir.filePath("empty.jpg");
        // -ss 5 before a 1 s input seeks past its end: ffmpeg exits 0 but writes no frame, and
        // executeToFile must count that as a failure and leave no file.
        QVERIFY(!runner.executeToFile(QStringList{"-ss", "5"} + testPattern(1)
                                              + QStringList{"-frames:v", "1", "-f", "mjpeg", empty},
                                      empty));
        QVERIFY(!QFileInfo::exists(empty));

        // A run that fails after opening its output leaves no partial file behind.
        const QString partial = m_dir.filePath("partial.mkv");
        // An unknown encoder fails the run after the output is opened; no file may remain.
        QVERIFY(!runner.executeToFile(testPattern(1) << "-c:v"
                                                     << "no_such_encoder" << partial,
                                      partial));
        QVERIFY(!QFileInfo::exists(partial));
    }

    void hardwareEncoderCommandsRunHere()
    {
        ProcessFFmpegRunner runner;
        Recorder recorder;
        const QString out = m_dir.filePath("hw.mp4");
        // The test expects this run to succeed and to write an h264 stream.
        runner.executeAsync(testPattern(1) << "-c:v"
                                           << "h264_videotoolbox"
                                           << "-allow_sw"
                                           << "1" << out,
                            recorder.callbacks());
        QVERIFY(runner.waitUntilIdle(60000));
        QVERIFY(recorder.results.first().isSuccess());
        QCOMPARE(zvtest::probe(out)["streams"][0]["codec_name"].toString(), QString("h264"));
    }

    void probeReturnsJsonOrNothing()
    {
        ProcessFFmpegRunner runner;
        const QString clip = zvtest::makeVideo(m_dir.filePath("clip.mkv"));
        QVERIFY(!clip.isEmpty());
        const QStringList probeArgs{
                "-v", "quiet", "-print_format", "json", "-show_format", "-show_streams", "-i"};
        // probe gives a parsed MediaInformation only when ffprobe can read the input.
        const std::optional<MediaInformation> info = runner.probe(probeArgs + QStringList{clip});
        QVERIFY(info);
        QVERIFY(info->duration());
        // makeVideo's clip has two streams, the first a video 160 pixels wide.
        QCOMPARE(info->streams().size(), 2);
        QCOMPARE(info->streams().first().codecType(), QString("video"));
        QCOMPARE(info->streams().first().width(), 160);

        QFile text(m_dir.filePath("notes.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a movie\n");
        text.close();
        // A text file with a movie's extension gives no value.
        QVERIFY(!runner.probe(probeArgs + QStringList{text.fileName()}));
    }

    void aRunThatNeverEndsIsStoppedAtItsTimeLimit_data()
    {
        QTest::addColumn<bool>("probe");
        QTest::newRow("probe") << true;
        QTest::newRow("stream copy") << false;
    }
    void aRunThatNeverEndsIsStoppedAtItsTimeLimit()
    {
        QFETCH(bool, probe);
        // A named pipe that looks like a movie: opening it waits for a writer that never comes.
        const QString pipe = m_dir.filePath(probe ? "stalled.mp4" : "stalled-copy.mp4");
        // Nobody ever writes to this FIFO, so any run that opens it as input blocks at the open.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QString copy = m_dir.filePath("copy.mp4");
        ProcessFFmpegRunner runner;
        // {1000, 0} means a 1 s limit that does not grow with the size of the input.
        runner.setSynchronousTimeLimit({1000, 0});
        // Runs on a pool thread, so the test thread can wait with a deadline and free the pipe if
        // the limit never fires.
        QFuture<bool> run = QtConcurrent::run([&runner, probe, pipe, copy] {
            if (probe)
                return runner.probe({"-v", "quiet", "-print_format", "json", "-i", pipe})
                        .has_value();
            return runner.executeToFile({"-i", pipe, "-c", "copy", copy}, copy);
        });
        // 60 s is far above the 1 s limit, so only a limit that never fires lets this time out.
        const bool ended = QTest::qWaitFor([&run] { return run.isFinished(); }, 60000);
        if (!ended)
            releaseReaders(pipe);
        QVERIFY2(ended, "the run waited past its time limit");
        QVERIFY(!run.result());
        // A stream copy that was stopped leaves no output file.
        QVERIFY(!QFileInfo::exists(copy));
    }

    void theTimeLimitGrowsWithTheInput()
    {
        ProcessFFmpegRunner runner;
        runner.setSynchronousTimeLimit({2000, 10});
        QFile large(m_dir.filePath("large.mkv"));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(qint64(3) * 1024 * 1024 * 1024)); // sparse: nothing is written
        large.close();
        // The limit is the base plus the per-MiB value times the MiB of the -i input: 3 GiB is
        // 3072 MiB, so 2000 + 3072 × 10 = 32720 ms.
        QCOMPARE(runner.synchronousTimeLimitMs({"-v", "quiet", "-i", large.fileName()}),
                 2000 + 3 * 1024 * 10);
        // A missing input adds nothing to the base.
        QCOMPARE(runner.synchronousTimeLimitMs({"-i", m_dir.filePath("absent.mkv")}), 2000);
        // Nor does a command with no -i.
        QCOMPARE(runner.synchronousTimeLimitMs({"-encoders"}), 2000);
    }

private:
    // The grace time the cancel test measures against.
    static qint64 FFmpegProcessSessionGraceMs() { return 5000; }
    QTemporaryDir m_dir;
};

ZV_TEST_MAIN(tst_ProcessFFmpegRunner)
#include "tst_ProcessFFmpegRunner.moc"
