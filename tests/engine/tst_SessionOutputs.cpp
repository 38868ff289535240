#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/ProcessTree.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVOutputCheck.h"
#include "model/ZVTask.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>

using zvtest::ConsoleCapture;
using zvtest::SessionRecorder;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The process id of the running ffmpeg of this test whose command line names the path.
qint64 ffmpegWriting(const QString &path)
{
    for (const QString &child : zvtest::childrenOf(QCoreApplication::applicationPid())) {
        const QList<QByteArray> arguments
                = zvtest::fileContents(QStringLiteral("/proc/%1/cmdline").arg(child)).split('\0');
        if (!arguments.isEmpty() && arguments.first().endsWith("ffmpeg")
            && arguments.contains(QFile::encodeName(path)))
            return child.toLongLong();
    }
    return 0;
}

// A source whose length ffprobe misjudges, or whose sound ends before its picture; made once in
// the folder. Empty when ffmpeg failed.
QString makeSource(const QString &folder, const QString &kind)
{
    // Silence costs few bits: a file that starts with it and states no length is guessed long.
    const QStringList silenceThenSound{"-f",
                                       "lavfi",
                                       "-i",
                                       "anullsrc=r=44100:cl=stereo:d=2",
                                       "-f",
                                       "lavfi",
                                       "-i",
                                       "anoisesrc=d=2:a=0.5",
                                       "-filter_complex",
                                       "[0][1]concat=n=2:v=0:a=1"};
    QStringList arguments{"-v", "error", "-y"};
    QString name;
    if (kind == QLatin1String("vbr mp3")) {
        name = "no frame count.mp3";
        arguments << silenceThenSound << "-c:a"
                  << "libmp3lame"
                  << "-q:a"
                  << "2"
                  << "-write_xing"
                  << "0";
    } else if (kind == QLatin1String("raw aac")) {
        name = "raw.aac";
        arguments << silenceThenSound << "-c:a"
                  << "aac";
    } else if (kind == QLatin1String("silent start wav")) {
        name = "silent start.wav";
        arguments << silenceThenSound;
    } else {
        name = "short sound.mp4";
        arguments << "-f"
                  << "lavfi"
                  << "-i"
                  << "testsrc=size=160x120:rate=25:duration=3"
                  << "-f"
                  << "lavfi"
                  << "-i"
                  << "sine=duration=1"
                  << "-c:v"
                  << "mpeg4"
                  << "-c:a"
                  << "aac";
    }
    const QString path = QDir(folder).filePath(name);
    if (QFileInfo::exists(path))
        return path;
    return zvtest::runTool("ffmpeg", arguments << path).ok() ? path : QString();
}

// A full-HD clip with a large cover picture, as downloads often carry: ffmpeg decodes the picture
// while it opens the source, which makes its start-up long. Empty when ffmpeg failed.
QString makeSlowToOpenClip(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("street 1080p.mp4"));
    // The picture is noise, which does not compress: several megabytes to decode.
    QStringList arguments
            = QStringLiteral(
                      "-v error -y -f lavfi -i testsrc2=size=1920x1080:rate=30:duration=8 "
                      "-f lavfi -i sine=duration=8 -f lavfi -i "
                      "testsrc2=size=1920x1080:duration=0.04,noise=alls=60:allf=t "
                      "-map 0 -map 1 -map 2 -c:v:0 libx264 -preset ultrafast -crf 30 "
                      "-pix_fmt:v:0 yuv420p -c:v:1 png -disposition:v:1 attached_pic -c:a aac")
                      .split(QLatin1Char(' '));
    arguments << path;
    return zvtest::runTool("ffmpeg", arguments).ok() ? path : QString();
}

std::optional<ZVTargetFormat> preset(const ZVFormatGroups &groups, const QString &key)
{
    for (const QList<ZVTargetFormat> &presets : groups) {
        for (const ZVTargetFormat &format : presets) {
            if (format.presetKey() == key)
                return format;
        }
    }
    return std::nullopt;
}

} // namespace

// What a session leaves at its output's name: a whole, readable file after a success, nothing
// after a failure or a cancel, and a file that was there before untouched in every case.
class tst_SessionOutputs : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_engine = std::make_unique<ZVConverterManager>(QStringLiteral(":/no-catalogue"));
        m_runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(m_runner);
    }

    void cancelRightAfterTheStartLeavesNothing()
    {
        // A cancel that lands before ffmpeg has opened its output must not let the file appear
        // once the file has been cleared away: the clean-up waits for the process to end.
        for (int round = 0; round < 8; ++round) {
            const QString out = m_dir.filePath(QStringLiteral("cancelled %1.mkv").arg(round));
            SessionRecorder delegate;
            const qint64 id
                    = m_engine->startSession(zvtest::testPatternInputs(20, true, true) << out,
                                             false,
                                             &delegate,
                                             false,
                                             20,
                                             expected(out));
            m_runner->cancel(id);
            QVERIFY(m_runner->waitUntilIdle(30000));
            QVERIFY2(!QFileInfo::exists(out), qPrintable(out));
        }
    }

    void aCancelAtAnyMomentOfTheStartLeavesNothing_data()
    {
        QTest::addColumn<int>("delayMs");
        // Dense over ffmpeg's start-up, where it opens the source and then makes its output.
        for (int delayMs = 0; delayMs <= 400; delayMs += delayMs < 250 ? 5 : 25)
            QTest::addRow("%d ms", delayMs) << delayMs;
    }

    void aCancelAtAnyMomentOfTheStartLeavesNothing()
    {
        // A conversion of a full-HD clip cancelled a moment after its start: ffmpeg may be
        // loading, opening the source, or making its output when the cancel comes. Told to stop
        // while it opens the source, ffmpeg still makes its output before it ends.
        QFETCH(int, delayMs);
        if (!m_streetEngine) {
            const QString source = makeSlowToOpenClip(m_dir.path());
            QVERIFY(!source.isEmpty());
            m_streetEngine = std::make_unique<ZVConverterManager>(
                    ZVConverterManager::defaultCatalogPath());
            m_streetEngine->convertVideoTasks = {
                    ZVTask(QUrl::fromLocalFile(source), ZVTaskType::ConvertVideo, *m_streetEngine)};
        }
        ZVConverterManager &engine = *m_streetEngine;
        engine.setFFmpegRunner(m_runner);
        const ZVMedia media = engine.convertVideoTasks.first().media;
        QVERIFY(media.video);
        // A small target keeps the runs that have begun to write short to end.
        const std::optional<ZVTargetFormat> format = engine.findFormat("MP4", "6");
        QVERIFY(format);
        QTemporaryDir out;
        SessionRecorder delegate;
        QElapsedTimer clock;
        clock.start();
        const qint64 id = engine.convertVideo(
                out.path(), 0, media, *format, false, ZVTaskType::ConvertVideo, &delegate);
        QTest::qWait(int(qMax<qint64>(0, delayMs - clock.elapsed())));
        QVERIFY(m_runner->cancel(id));
        QVERIFY(m_runner->waitUntilIdle(60000));
        const QStringList left = QDir(out.path())
                                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                    | QDir::NoDotAndDotDot);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral(", "))));
    }

    void endedRunsLeaveNoPartialOutput_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancelled while writing") << "cancel";
        QTest::newRow("killed while writing") << "kill";
        QTest::newRow("encoder refuses the picture") << "refused";
        QTest::newRow("filter cannot be set up") << "filter";
    }

    void endedRunsLeaveNoPartialOutput()
    {
        QFETCH(QString, how);
        const QString out = m_dir.filePath(how + QStringLiteral(".mkv"));
        SessionRecorder delegate;
        QStringList arguments;
        if (how == QLatin1String("filter")) {
            // ffmpeg sets up its filters with the first picture, after it has made its output.
            arguments << "-f"
                      << "lavfi"
                      << "-i"
                      << "testsrc=size=160x120:duration=1"
                      << "-vf"
                      << "crop=320:240" << out;
        } else if (how == QLatin1String("refused")) {
            // Matroska writes its header before libx264 refuses the odd width.
            arguments << "-f"
                      << "lavfi"
                      << "-i"
                      << "testsrc=size=161x120:duration=1"
                      << "-c:v"
                      << "libx264"
                      << "-pix_fmt"
                      << "yuv420p" << out;
        } else {
            arguments << zvtest::testPatternInputs(60, true, true) << out;
        }
        const qint64 id
                = m_engine->startSession(arguments, false, &delegate, false, 60, expected(out));
        if (how == QLatin1String("cancel") || how == QLatin1String("kill")) {
            QTRY_VERIFY_WITH_TIMEOUT(delegate.progressReports().size() > 1, 30000);
            QVERIFY(QFileInfo::exists(out));
            if (how == QLatin1String("cancel")) {
                m_runner->cancel(id);
            } else {
                const qint64 pid = ffmpegWriting(out);
                QVERIFY(pid > 0);
                QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
            }
        }
        QVERIFY(m_runner->waitUntilIdle(30000));
        QVERIFY(!QFileInfo::exists(out));
        if (how != QLatin1String("cancel"))
            QCOMPARE(delegate.events().last(), QStringLiteral("fail %1").arg(id));
    }

    void fileThatWasThereIsNeverDeleted()
    {
        // Someone else's file took the name after it was chosen: ffmpeg refuses to overwrite it,
        // and neither that failure nor a cancel may take it away.
        for (const bool cancel : {false, true}) {
            const QString out = m_dir.filePath(QStringLiteral("theirs %1.mkv").arg(cancel));
            QVERIFY(writeFile(out, "not ours"));
            SessionRecorder delegate;
            const qint64 id = startClip(out, delegate);
            if (cancel)
                m_runner->cancel(id);
            QVERIFY(m_runner->waitUntilIdle(30000));
            QCOMPARE(zvtest::fileContents(out), QByteArray("not ours"));
        }
    }

    void aFileThatComesBeforeFFmpegOpensItsOutputIsNeverDeleted_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QByteArray>("first"); // what the other program wrote at once
        for (const QByteArray &first : {QByteArray("not ours"), QByteArray()}) {
            const char *const file = first.isEmpty() ? ", an empty file" : ", a written file";
            QTest::addRow("cancelled while the source opens%s", file) << "cancel" << first;
            QTest::addRow("quit while the source opens%s", file) << "quit" << first;
            QTest::addRow("ffmpeg comes to the name and refuses it%s", file) << "refused" << first;
        }
    }

    void aFileThatComesBeforeFFmpegOpensItsOutputIsNeverDeleted()
    {
        // The name was free at the start; another program takes it while ffmpeg still opens a
        // slow source (the stand-in holds ffmpeg back until the gate opens), and keeps writing
        // into it after the session has ended.
        QFETCH(QString, end);
        QFETCH(QByteArray, first);
        const QString gate = m_dir.filePath(QStringLiteral("source opened"));
        QFile::remove(gate);
        QFile::remove(gate + QStringLiteral(".waiting"));
        const QString program
                = zvtest::writeStandIn(m_dir.path(),
                                       QStringLiteral("ffmpeg-slow-source"),
                                       zvtest::waitForFile(gate) + "exec ffmpeg \"$@\"\n");
        QVERIFY(!program.isEmpty());
        m_runner->setFFmpegPath(program);
        const QString out = m_dir.filePath(QStringLiteral("taken %1 %2.mkv")
                                                   .arg(end)
                                                   .arg(first.isEmpty() ? "empty" : "written"));
        SessionRecorder delegate;
        const qint64 id = startClip(out, delegate);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gate + QStringLiteral(".waiting")), 30000);
        QFile theirs(out);
        QVERIFY(theirs.open(QIODevice::WriteOnly));
        QCOMPARE(theirs.write(first), first.size());
        QVERIFY(theirs.flush());
        if (end == QLatin1String("cancel"))
            QVERIFY(m_runner->cancel(id));
        else if (end == QLatin1String("quit"))
            m_runner->cancelAll();
        else
            QVERIFY(writeFile(gate, {}));
        QVERIFY(m_runner->waitUntilIdle(30000));
        const QByteArray later(1024 * 1024, 'x');
        QCOMPARE(theirs.write(later), later.size());
        theirs.close();
        QCOMPARE(zvtest::fileContents(out), first + later);
        if (end == QLatin1String("refused"))
            QCOMPARE(delegate.events().last(), QStringLiteral("fail %1").arg(id));
    }

    void aWrapperThatDoesNotExecEndsWithItsSession()
    {
        // Some packagings run ffmpeg from a script that waits for it: the cancel must reach
        // ffmpeg, not the script alone, and ffmpeg's partial output still goes.
        const QString program = zvtest::writeStandIn(
                m_dir.path(), QStringLiteral("ffmpeg-wrapper"), "ffmpeg \"$@\"\n");
        QVERIFY(!program.isEmpty());
        m_runner->setFFmpegPath(program);
        const QString out = m_dir.filePath(QStringLiteral("wrapped.mkv"));
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession(zvtest::testPatternInputs(60, true, true) << out,
                                                 false,
                                                 &delegate,
                                                 false,
                                                 60,
                                                 expected(out));
        QTRY_VERIFY_WITH_TIMEOUT(delegate.progressReports().size() > 1, 30000);
        QStringList ffmpegs;
        for (const QString &pid : zvtest::descendantsOf(QCoreApplication::applicationPid())) {
            if (zvtest::commandOf(pid) == QLatin1String("ffmpeg"))
                ffmpegs << pid;
        }
        QCOMPARE(ffmpegs.size(), 1);
        QVERIFY(m_runner->cancel(id));
        QVERIFY(m_runner->waitUntilIdle(30000));
        QTRY_VERIFY_WITH_TIMEOUT(!zvtest::isRunning(ffmpegs.first()), 30000);
        QVERIFY(!QFileInfo::exists(out));
    }

    void aNameHeldByAnotherSessionIsNeverOwned()
    {
        // Two sessions told to write one name, before either process has made the file: only
        // the first holds the name, so the second's failure leaves the first one's file alone.
        auto driven = std::make_shared<zvtest::DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        const QString out = m_dir.filePath("shared.mkv");
        const qint64 first
                = m_engine->startSession({out}, false, nullptr, false, 1, expected(out, 1));
        const qint64 second
                = m_engine->startSession({out}, false, nullptr, false, 1, expected(out, 1));
        QVERIFY(writeFile(out, "first's"));
        driven->statistics(first, 500);
        driven->finish(second, FFmpegOutcome::Error);
        QCOMPARE(zvtest::fileContents(out), QByteArray("first's"));
        driven->finish(first, FFmpegOutcome::Cancelled);
        QVERIFY(!QFileInfo::exists(out));
    }

    void successNeedsAWholeReadableFile_data()
    {
        QTest::addColumn<QString>("spoil");
        QTest::addColumn<QString>("console");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("none") << QString() << QString() << "mp4";
        QTest::newRow("trailer not written")
                << R"(echo "[error] Error writing trailer of $out: No space left on device" >&2)"
                << "Output not written whole: "
                << "mp4";
        QTest::newRow("file cut short") << R"(truncate -s 3000 "$out")"
                                        << "Output not usable: "
                                        << "mp4";
        // Raw AAC states no length; ffprobe's guess from the bit rate must not hide the cut.
        QTest::newRow("raw audio cut short") << R"(truncate -s 8000 "$out")"
                                             << "Output not usable: "
                                             << "aac";
        QTest::newRow("raw audio whole") << QString() << QString() << "aac";
    }

    void successNeedsAWholeReadableFile()
    {
        QFETCH(QString, spoil);
        QFETCH(QString, console);
        QFETCH(QString, suffix);
        const QString program = zvtest::writeSpoilingFFmpeg(m_dir.path(), spoil);
        QVERIFY(!program.isEmpty());
        m_runner->setFFmpegPath(program);

        const bool video = suffix != QLatin1String("aac");
        const QString out = m_dir.filePath(
                QStringLiteral("spoilt %1.%2").arg(QTest::currentDataTag(), suffix));
        QStringList arguments;
        if (video) {
            arguments << zvtest::testPatternInputs(2, false, true) << "-c:v"
                      << "mpeg4";
        } else {
            const QString source = makeSource(m_dir.path(), "silent start wav");
            QVERIFY(!source.isEmpty());
            arguments << "-i" << source;
        }
        ConsoleCapture lines;
        SessionRecorder delegate;
        const qint64 id = m_engine->startSession(
                arguments << out, false, &delegate, false, 2, expected(out, video));
        QVERIFY(m_runner->waitUntilIdle(60000));
        if (spoil.isEmpty()) {
            QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
            QVERIFY(QFileInfo(out).size() > 0);
            return;
        }
        QCOMPARE(delegate.events().last(), QStringLiteral("fail %1").arg(id));
        QVERIFY(!QFileInfo::exists(out));
        QVERIFY(lines.hasLineStartingWith(console + out));
    }

    void aReadBackWithoutAnAnswerKeepsTheOutput_data()
    {
        QTest::addColumn<QByteArray>("ffprobe"); // the stand-in's body; empty: no ffprobe at all
        QTest::addColumn<QByteArray>("readThrough"); // how ffmpeg reads the file through
        QTest::addColumn<bool>("kept");
        const QByteArray real = "exec ffmpeg \"$@\"\n";
        QTest::newRow("ffprobe missing") << QByteArray() << real << true;
        QTest::newRow("ffprobe killed") << QByteArray("kill -KILL $$\n") << real << true;
        QTest::newRow("ffprobe refuses the file") << QByteArray("exit 1\n") << real << false;
        QTest::newRow("read-through killed")
                << zvtest::probeStatingWrongLengths() << QByteArray("kill -KILL $$\n") << true;
        QTest::newRow("read-through measures the length")
                << zvtest::probeStatingWrongLengths() << real << true;
    }

    void aReadBackWithoutAnAnswerKeepsTheOutput()
    {
        // Only the read-back uses ffprobe and reads the file through here.
        QFETCH(QByteArray, ffprobe);
        QFETCH(QByteArray, readThrough);
        QFETCH(bool, kept);
        const QString program
                = ffprobe.isEmpty()
                          ? m_dir.filePath(QStringLiteral("no such ffprobe"))
                          : zvtest::writeStandIn(m_dir.path(), QStringLiteral("ffprobe"), ffprobe);
        QVERIFY(!program.isEmpty());
        m_runner->setFFprobePath(program);
        const QString ffmpeg = zvtest::writeStandIn(m_dir.path(),
                                                    QStringLiteral("ffmpeg-reading-through"),
                                                    "[ \"${@: -1}\" = - ] || exec ffmpeg \"$@\"\n"
                                                            + readThrough);
        QVERIFY(!ffmpeg.isEmpty());
        m_runner->setFFmpegPath(ffmpeg);
        const QString out = m_dir.filePath(QStringLiteral("%1.mkv").arg(QTest::currentDataTag()));
        SessionRecorder delegate;
        const qint64 id = startClip(out, delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(),
                 QStringLiteral("%1 %2").arg(kept ? "finish" : "fail").arg(id));
        QCOMPARE(QFileInfo(out).size() > 0, kept);
        if (kept)
            QVERIFY(!zvtest::probe(out).isEmpty());
    }

    // Real files that read back with another length than the source states, or with a length
    // ffprobe only guesses: each output is whole and must be kept.
    void validOutputsAreKept_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("preset");
        QTest::newRow("vbr mp3 without frame count to M4A-0") << "vbr mp3"
                                                              << "M4A-0";
        QTest::newRow("vbr mp3 without frame count to WAV-0") << "vbr mp3"
                                                              << "WAV-0";
        QTest::newRow("raw aac to MP3-0") << "raw aac"
                                          << "MP3-0";
        QTest::newRow("wav with a silent start to AAC-0") << "silent start wav"
                                                          << "AAC-0";
        QTest::newRow("wav with a silent start to AAC-5") << "silent start wav"
                                                          << "AAC-5";
        QTest::newRow("sound shorter than the video to MP3-0") << "short sound video"
                                                               << "MP3-0";
        QTest::newRow("sound shorter than the video to AAC-0") << "short sound video"
                                                               << "AAC-0";
    }

    void validOutputsAreKept()
    {
        QFETCH(QString, source);
        QFETCH(QString, preset);
        const QString path = makeSource(m_dir.path(), source);
        QVERIFY(!path.isEmpty());
        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        engine.setFFmpegRunner(m_runner);
        const std::optional<ZVTargetFormat> format = ::preset(engine.defaultFormat().audio, preset);
        QVERIFY(format);
        const bool fromVideo = source == QLatin1String("short sound video");
        const ZVTaskType type = fromVideo ? ZVTaskType::ConvertVideo : ZVTaskType::ConvertAudio;
        engine.tasks(type) << ZVTask(QUrl::fromLocalFile(path), type, engine);
        const ZVMedia media = engine.tasks(type).first().media;
        QVERIFY(media.duration > 0);

        QTemporaryDir out;
        SessionRecorder delegate;
        ConsoleCapture lines;
        const qint64 id = fromVideo ? engine.convertVideo(
                                  out.path(), 0, media, *format, false, type, &delegate)
                                    : engine.convertAudio(out.path(), 0, media, *format, &delegate);
        QVERIFY(id > 0);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QVERIFY2(delegate.events().last() == QStringLiteral("finish %1").arg(id),
                 qPrintable(lines.lines().join('\n')));
        const QString written = engine.tasks(type).first().targetUrl->toLocalFile();
        QVERIFY(QFileInfo(written).size() > 0);
    }

    void readBackWantsTheExpectedStreamsAndLength_data()
    {
        QTest::addColumn<bool>("audio");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("usable");
        // The file holds 2 s of video without sound.
        QTest::newRow("as expected") << false << 2.0 << true;
        QTest::newRow("length unknown") << false << 0.0 << true;
        QTest::newRow("a few frames off") << false << 2.6 << true;
        QTest::newRow("far too short") << false << 10.0 << false;
        QTest::newRow("far too long") << false << 0.5 << false;
        QTest::newRow("sound missing") << true << 2.0 << false;
    }

    void readBackWantsTheExpectedStreamsAndLength()
    {
        QFETCH(bool, audio);
        QFETCH(double, duration);
        QFETCH(bool, usable);
        const QString clip = m_dir.filePath(QStringLiteral("silent.mkv"));
        if (!QFileInfo::exists(clip))
            QVERIFY(!zvtest::makeVideo(clip, 2, {160, 120}, {"-an"}).isEmpty());
        const std::optional<QString> problem
                = ZVOutputCheck::problem(*m_runner, ZVExpectedOutput{clip, true, audio, duration});
        QVERIFY2(problem.has_value() != usable, qPrintable(problem.value_or(QString())));
    }

private:
    static ZVExpectedOutput expected(const QString &path, bool video = true)
    {
        return ZVExpectedOutput{path, video, true};
    }

    // A second of picture and sound written to out.
    qint64 startClip(const QString &out, SessionRecorder &delegate)
    {
        return m_engine->startSession(zvtest::testPatternInputs(1, false, true) << out,
                                      false,
                                      &delegate,
                                      false,
                                      1,
                                      expected(out));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ZVConverterManager> m_engine;
    std::shared_ptr<ProcessFFmpegRunner> m_runner;
    // The engine of the cancels at the start, with its slow source probed once.
    std::unique_ptr<ZVConverterManager> m_streetEngine;
};

ZV_TEST_MAIN(tst_SessionOutputs)
#include "tst_SessionOutputs.moc"
