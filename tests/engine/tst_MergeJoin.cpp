/*
 * Tests the joining of merge parts. With a DrivenRunner that records commands, they check the
 * concat list file, the early failures of mergeVideos and the exact join command. With
 * ProcessFFmpegRunner, sources are first transcoded as MergeVideo tasks by convertVideo and then
 * joined, and the result is checked for duration, audio/video alignment, sample rate, channels and
 * frame size. Before each call to mergeVideos a test fills mergeTargetFolderURL,
 * mergeConvertedVideoURLList and mergeVideoTasks. init makes a fresh engine for each test and
 * deletes any earlier videoList.txt, so list existence reflects only the current test.
 */
#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVMergeJoin.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QJsonArray>
#include <QTemporaryDir>

using zvtest::ConsoleCapture;
using zvtest::DrivenRunner;
using zvtest::SessionRecorder;

namespace {

// A task with a fresh unique id and only a title set; in the tests below the first task's title
// names the merged file as "<title>_Merged.<ext>".
ZVTask titled(const QString &title)
{
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.media.title = title;
    return task;
}

QJsonObject firstStream(const QJsonObject &info, const QString &type)
{
    return zvtest::streamsOfType(info, type).value(0);
}

double streamSeconds(const QJsonObject &stream)
{
    // ffprobe gives durations as strings; an absent field reads as 0.
    return stream.value("duration").toString().toDouble();
}

} // namespace

class tst_MergeJoin : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every test function, so engine, driven runner and merge state
    // start empty each time.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_engine = std::make_unique<ZVConverterManager>(ZVConverterManager::defaultCatalogPath());
        m_driven = std::make_shared<DrivenRunner>();
        m_engine->setFFmpegRunner(m_driven);
        // The list always lives at this one path in the merged-video folder; removing it makes the
        // existence checks depend on the current test alone.
        m_listPath = QDir(m_engine->mergedVideoFolder().value()).filePath("videoList.txt");
        QFile::remove(m_listPath);
    }

    // --- The concat list -------------------------------------------------------------------

    void listHasOneQuotedLinePerPart()
    {
        const QList<QUrl> parts{QUrl::fromLocalFile("/tmp/MergedVideo/a.mp4"),
                                QUrl::fromLocalFile("/tmp/MergedVideo/Bob's.mp4"),
                                QUrl::fromLocalFile("/tmp/with blanks/[x] 'q'.mp4")};
        const std::optional<QUrl> list = m_engine->writeMergeList(parts);
        QVERIFY(list);
        QCOMPARE(list->toLocalFile(), m_listPath);
        // Each path sits in single quotes; an inner quote becomes '\'' (close, escaped quote,
        // reopen), blanks and brackets stay as they are, and no line feed follows the last line.
        QCOMPARE(zvtest::fileContents(m_listPath),
                 "file '/tmp/MergedVideo/a.mp4'\n"
                 "file '/tmp/MergedVideo/Bob'\\''s.mp4'\n"
                 "file '/tmp/with blanks/[x] '\\''q'\\''.mp4'");

        // An earlier list is replaced, not added to.
        QVERIFY(m_engine->writeMergeList({QUrl::fromLocalFile("/tmp/MergedVideo/b.mov")}));
        QCOMPARE(zvtest::fileContents(m_listPath), "file '/tmp/MergedVideo/b.mov'");
    }

    void listRefusesPartsThatWouldBreakIt_data()
    {
        QTest::addColumn<QUrl>("part");
        // A line feed inside a name would start a second "file" line in the list.
        QTest::newRow("line feed") << QUrl::fromLocalFile("/tmp/a\nfile '/etc/passwd'.mp4");
        QTest::newRow("carriage return") << QUrl::fromLocalFile("/tmp/a\r.mp4");
        // A URL without a local path has nothing to write into a "file" line.
        QTest::newRow("not a local file") << QUrl("https://example.org/a.mp4");
    }

    void listRefusesPartsThatWouldBreakIt()
    {
        QFETCH(QUrl, part);
        ConsoleCapture console;
        // One bad part refuses the whole list even beside a good part: a log line and no list
        // file.
        QVERIFY(!m_engine->writeMergeList({QUrl::fromLocalFile("/tmp/ok.mp4"), part}));
        QVERIFY(console.hasLineStartingWith("Failed to create merge video list file "));
        QVERIFY(!QFileInfo::exists(m_listPath));
    }

    // --- Starting the join -----------------------------------------------------------------

    void nothingToJoinFailsAtOnce_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<QList<QUrl>>("parts");
        QTest::addColumn<bool>("tasks");
        // Only the "no merge tasks" row expects the list on disk, so for that row the list is
        // written before the missing tasks cause the failure.
        QTest::addColumn<bool>("listWritten");

        const QList<QUrl> parts{QUrl::fromLocalFile("/tmp/a.mp4")};
        QTest::newRow("no output folder") << false << parts << true << false;
        QTest::newRow("no parts") << true << QList<QUrl>() << true << false;
        QTest::newRow("no merge tasks") << true << parts << false << true;
        QTest::newRow("a part the list cannot hold")
                << true << QList<QUrl>{QUrl::fromLocalFile("/tmp/a\n.mp4")} << true << false;
    }

    void nothingToJoinFailsAtOnce()
    {
        QFETCH(bool, folder);
        QFETCH(QList<QUrl>, parts);
        QFETCH(bool, tasks);
        QFETCH(bool, listWritten);

        if (folder)
            m_engine->mergeTargetFolderURL = QUrl::fromLocalFile(m_dir.path());
        m_engine->mergeConvertedVideoURLList = parts;
        if (tasks)
            m_engine->mergeVideoTasks = {titled("Holiday")};
        const QUrl earlier = QUrl::fromLocalFile("/earlier/result.mp4");
        // A failure must not overwrite an earlier result URL.
        m_engine->mergedTargetURL = earlier;

        SessionRecorder delegate;
        m_engine->mergeVideos(&delegate);
        QCOMPARE(delegate.events(), QStringList{"mergeFail"});
        QVERIFY(m_driven->commands.isEmpty());
        QCOMPARE(m_engine->mergedTargetURL, earlier);
        QCOMPARE(QFileInfo::exists(m_listPath), listWritten);
        // A null delegate must be accepted without a call back.
        m_engine->mergeVideos(nullptr); // without a delegate the failure is silent
    }

    void joinCopiesIntoAFreeName()
    {
        const QString folder = m_dir.filePath("merged");
        QDir().mkpath(folder);
        // The free name is taken, so the "(1)" suffix is expected; the title comes from the first
        // task and ".mov" from the first part.
        QFile taken(folder + "/Holiday_Merged.mov");
        QVERIFY(taken.open(QIODevice::WriteOnly));
        taken.close();
        m_engine->mergeTargetFolderURL = QUrl::fromLocalFile(folder);
        m_engine->mergeConvertedVideoURLList
                = {QUrl::fromLocalFile("/tmp/p1.mov"), QUrl::fromLocalFile("/tmp/p2.mp4")};
        m_engine->mergeVideoTasks = {titled("Holiday"), titled("Other")};
        // The driven join writes nothing: its success is taken as it comes.
        m_engine->setOutputVerifier([](const ZVExpectedOutput &) { return std::nullopt; });

        ConsoleCapture console;
        SessionRecorder delegate;
        m_engine->mergeVideos(&delegate);
        const QString target = folder + "/Holiday_Merged(1).mov";
        QCOMPARE(m_engine->mergedTargetURL, QUrl::fromLocalFile(target));
        const QStringList join{
                "-f", "concat", "-safe", "0", "-i", m_listPath, "-c", "copy", target};
        QCOMPARE(m_driven->commands, QList<QStringList>{join});
        QVERIFY(console.lines().contains("FFmpeg Command: "
                                         + m_driven->commands.first().join(' ')));
        QCOMPARE(delegate.events().first(), "start");
        QCOMPARE(delegate.progressReports().size(), 1);
        // A single progress report with duration 0 is expected at the start.
        QCOMPARE(delegate.progressReports().first().duration, 0.0);

        // Only the driven session ending with success produces mergeFinish; until then the join
        // stays open.
        m_driven->finish(1, FFmpegOutcome::Success);
        QCOMPARE(delegate.events().last(), "mergeFinish");
    }

    // --- The real ffmpeg -------------------------------------------------------------------

    void longTitlesAreCutToTheNameLimit_data()
    {
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("keptCharacters");
        // 81 characters and the mark fill 254 bytes; the accented letter would need 3 more.
        QTest::newRow("free name") << false << 81;
        // With "(1)" the name would pass the limit: the title gives up a character instead.
        QTest::newRow("taken name") << true << 80;
    }

    // 82 three-byte characters and a letter with a combining accent: 249 bytes of title.
    void longTitlesAreCutToTheNameLimit()
    {
        QFETCH(bool, taken);
        QFETCH(int, keptCharacters);
        useRealFFmpeg();
        const QString part = zvtest::makeVideo(m_dir.filePath("part.mp4"), 1);
        QVERIFY(!part.isEmpty());
        // Worked sizes: each ideograph is 3 bytes in UTF-8, so 81 of them make 243 bytes, and
        // "_Merged.mp4" adds 11, which gives 254; an 82nd would give 257.
        const QString title = QString(82, QChar(0x65E5)) + QStringLiteral("e\u0301");
        const QString target = m_dir.filePath(taken ? "taken" : "free");
        QDir().mkpath(target);
        if (taken) {
            // The taken row blocks the 81-character name: 243 + 3 bytes of "(1)" + 11 gives 257,
            // so 80 characters (240 + 11 = 251) is expected, a name that is free.
            QFile existing(target + "/" + QString(81, QChar(0x65E5)) + "_Merged.mp4");
            QVERIFY(existing.open(QIODevice::WriteOnly));
        }
        m_engine->mergeTargetFolderURL = QUrl::fromLocalFile(target);
        m_engine->mergeConvertedVideoURLList = {QUrl::fromLocalFile(part)};
        m_engine->mergeVideoTasks = {titled(title)};

        const QString merged = join();
        QVERIFY(!merged.isEmpty());
        QCOMPARE(QFileInfo(merged).fileName(),
                 QString(keptCharacters, QChar(0x65E5)) + "_Merged.mp4");
        // The 1 s part must survive the copy join within 0.2 s.
        QVERIFY(qAbs(zvtest::probeDuration(merged) - 1) < 0.2);
    }

    // Three sources of different shapes, transcoded as merge parts, then joined by copying.
    void partsJoinInStep()
    {
        const QString plain = zvtest::makeVideo(m_dir.filePath("plain.mp4"), 1, {160, 120});
        const QString vertical = m_dir.filePath("two's [vertical].mov");
        // Stream copy with rotate=90, so only the metadata makes this part vertical.
        QVERIFY(zvtest::runTool("ffmpeg",
                                {"-v",
                                 "error",
                                 "-i",
                                 plain,
                                 "-c",
                                 "copy",
                                 "-metadata:s:v:0",
                                 "rotate=90",
                                 vertical})
                        .ok());
        const QString first = zvtest::makeVideo(m_dir.filePath("Bob's [cut] one.mp4"), 1);
        const QString lowRate = zvtest::makeVideo(
                m_dir.filePath("three [22k].mkv"), 1.5, {160, 120}, {"-ar", "22050", "-ac", "1"});
        QVERIFY(!first.isEmpty() && !lowRate.isEmpty());

        ZVTargetFormat format;
        format.type = ZVFormatType::VideoFormat;
        format.videoFormat = "mp4";
        format.videoRealEncoder = format.videoSelectedRealEncoder = "libx264";
        format.audioRealEncoder = "aac";
        // An empty resolution still has to yield 160x120 for every part, since the join only
        // copies.
        format.videoResolution = "";
        QVERIFY(transcodeParts({first, vertical, lowRate}, format));
        QVERIFY(m_engine->mergeVideoTasks[1].media.video->isVertical);

        // The parts under names that need the list's quoting.
        const QString partsFolder = m_dir.filePath("parts 'n' [x]");
        QDir().mkpath(partsFolder);
        double partsSeconds = 0;
        for (int i = 0; i < 3; ++i) {
            const QString part = partsFolder + QStringLiteral("/part '%1' [%1].mp4").arg(i);
            // Moving the parts under names with quotes and brackets exercises the list's quoting
            // on the real ffmpeg; their probed durations give the expected total.
            QVERIFY(QFile::rename(m_engine->mergeVideoTasks[i].targetUrl->toLocalFile(), part));
            m_engine->mergeConvertedVideoURLList << QUrl::fromLocalFile(part);
            partsSeconds += zvtest::probeDuration(part);
        }
        const QString target = m_dir.filePath("it's [merged]");
        QDir().mkpath(target);
        m_engine->mergeTargetFolderURL = QUrl::fromLocalFile(target);

        const QString merged = join();
        // The merged name comes from the first task and the extension from the mp4 format.
        QCOMPARE(merged, target + "/Bob's [cut] one_Merged.mp4");
        const QJsonObject info = zvtest::probe(merged);
        const double seconds = zvtest::probeDuration(merged);
        QVERIFY2(qAbs(seconds - partsSeconds) < 0.2,
                 qPrintable(QStringLiteral("%1 against %2").arg(seconds).arg(partsSeconds)));
        QVERIFY(qAbs(seconds - 3.5) < 0.2);
        const QJsonObject video = firstStream(info, "video");
        const QJsonObject audio = firstStream(info, "audio");
        QCOMPARE(video.value("width").toInt(), 160);
        QCOMPARE(video.value("height").toInt(), 120);
        // 44100 Hz is expected although one part was recorded at 22050 Hz.
        QCOMPARE(audio.value("sample_rate").toString(), "44100");
        // Audio and video must end within 0.1 s of each other.
        QVERIFY2(qAbs(streamSeconds(audio) - streamSeconds(video)) < 0.1,
                 qPrintable(QStringLiteral("audio %1, video %2")
                                    .arg(streamSeconds(audio))
                                    .arg(streamSeconds(video))));
    }

    // Parts that differ where a join by copying cannot bring them into step: each preset from the
    // catalogue, each part 1 s long.
    void partsOfDifferentShapesJoinInStep_data()
    {
        // Each entry holds extra makeVideo arguments for one part; the preset is picked by group
        // and id.
        QTest::addColumn<QList<QStringList>>("parts"); // how each part's source is made
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("presetId");
        QTest::addColumn<QString>("sampleRate");
        QTest::addColumn<int>("channels");

        const QStringList plain;
        QTest::newRow("25 and 30 frames per second")
                << QList<QStringList>{plain, {"-r", "30"}} << "MP4"
                << "0"
                << "44100" << 1;
        // The second part's sound sets the rate of the first part's silence.
        QTest::newRow("silent first part") << QList<QStringList>{{"-an"}, {"-ar", "22050"}} << "MP4"
                                           << "0"
                                           << "22050" << 1;
        // AC-3 takes 32, 44.1 and 48 kHz only.
        QTest::newRow("22050 Hz first part, AC-3")
                << QList<QStringList>{{"-ar", "22050"}, plain} << "MKV"
                << "7"
                << "32000" << 1;
        // Combines a silent 30 fps first part with a 22050 Hz part and a plain one; AC-3 in TS
        // leads to the expected 32000 Hz.
        QTest::newRow("all at once, AC-3 in TS")
                << QList<QStringList>{{"-an", "-r", "30"}, {"-ar", "22050"}, plain} << "TS"
                << "5"
                << "32000" << 1;
        // A 5.1 first part: MP3 and WMA take two channels at most, AC-3 six.
        const QStringList surround{"-ac", "6"};
        QTest::newRow("5.1 first part, MP3 in AVI")
                << QList<QStringList>{surround, plain} << "AVI"
                << "0"
                << "44100" << 2;
        QTest::newRow("5.1 first part, WMA in WMV")
                << QList<QStringList>{surround, plain} << "WMV"
                << "0"
                << "44100" << 2;
        QTest::newRow("5.1 first part, AC-3 in MKV")
                << QList<QStringList>{surround, plain} << "MKV"
                << "7"
                << "44100" << 6;
    }

    void partsOfDifferentShapesJoinInStep()
    {
        QFETCH(QList<QStringList>, parts);
        QFETCH(QString, group);
        QFETCH(QString, presetId);
        QFETCH(QString, sampleRate);
        QFETCH(int, channels);

        QStringList sources;
        double sum = 0;
        for (const QStringList &making : std::as_const(parts)) {
            // Sources are named part0.mkv, part1.mkv and so on by their position in the list.
            sources << zvtest::makeVideo(
                    m_dir.filePath(QStringLiteral("part%1.mkv").arg(sources.size())),
                    1,
                    {160, 120},
                    making);
            QVERIFY(!sources.last().isEmpty());
            sum += zvtest::probeDuration(sources.last());
        }
        const std::optional<ZVTargetFormat> preset = m_engine->findFormat(group, presetId);
        QVERIFY(preset);
        QVERIFY(transcodeParts(sources, *preset));
        for (const ZVTask &part : std::as_const(m_engine->mergeVideoTasks))
            m_engine->mergeConvertedVideoURLList << *part.targetUrl;
        m_engine->mergeTargetFolderURL = QUrl::fromLocalFile(m_dir.path());

        const QString merged = join();
        QVERIFY(!merged.isEmpty());
        const double video = zvtest::probeStreamSeconds(merged, "v");
        const double audio = zvtest::probeStreamSeconds(merged, "a");
        const QString times = QStringLiteral("video %1 s, audio %2 s, parts %3 s")
                                      .arg(video)
                                      .arg(audio)
                                      .arg(sum);
        // Each stream must match the parts' total within 0.2 s, and the two streams each other
        // within 0.15 s.
        QVERIFY2(qAbs(video - sum) < 0.2 && qAbs(audio - sum) < 0.2, qPrintable(times));
        QVERIFY2(qAbs(video - audio) < 0.15, qPrintable(times));
        const QJsonObject sound = firstStream(zvtest::probe(merged), "audio");
        QCOMPARE(sound.value("sample_rate").toString(), sampleRate);
        QCOMPARE(sound.value("channels").toInt(), channels);
    }

    // Parts of an odd size where the format keeps the first part's: each part and the join
    // finish, at a size both the padding and the encoder take.
    void oddSizedPartsJoin_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("WEBM-0") << "WEBM";
        QTest::newRow("AVI-0") << "AVI";
        QTest::newRow("MPG-0") << "MPG";
    }

    void oddSizedPartsJoin()
    {
        QFETCH(QString, group);
        const QString source = m_dir.filePath("odd.mkv");
        // The odd source is made once and kept for the following rows, since the temporary folder
        // outlives each test function.
        if (!QFileInfo::exists(source))
            QVERIFY(!zvtest::makeVideo(
                             source, 0.4, {321, 241}, {"-c:v", "ffv1", "-pix_fmt", "yuv420p"})
                             .isEmpty());
        const std::optional<ZVTargetFormat> preset = m_engine->findFormat(group, "0");
        QVERIFY(preset);
        QVERIFY(transcodeParts({source, source}, *preset));
        for (const ZVTask &part : std::as_const(m_engine->mergeVideoTasks))
            m_engine->mergeConvertedVideoURLList << *part.targetUrl;
        m_engine->mergeTargetFolderURL = QUrl::fromLocalFile(m_dir.path());

        const QString merged = join();
        QVERIFY(!merged.isEmpty());
        const QJsonObject video = firstStream(zvtest::probe(merged), "video");
        // From a 321x241 source, both parts and the join are expected at 320x240.
        QCOMPARE(QSize(video.value("width").toInt(), video.value("height").toInt()),
                 QSize(320, 240));
    }

private:
    // Each source a part of the merge list, transcoded with the format on the real ffmpeg. False
    // when a part failed.
    bool transcodeParts(const QStringList &sources, const ZVTargetFormat &format)
    {
        useRealFFmpeg();
        // Tasks are appended, so index i matches its task only when mergeVideoTasks starts empty,
        // as it does after init.
        for (const QString &source : sources)
            m_engine->mergeVideoTasks
                    << ZVTask(QUrl::fromLocalFile(source), ZVTaskType::MergeVideo, *m_engine);
        SessionRecorder delegate;
        for (int i = 0; i < sources.size(); ++i) {
            m_engine->convertVideo(QString(),
                                   i,
                                   m_engine->mergeVideoTasks[i].media,
                                   format,
                                   false,
                                   ZVTaskType::MergeVideo,
                                   &delegate);
        }
        // Waits up to 120 s for the real runner, then requires one "finish" event per source.
        return m_runner->waitUntilIdle(120000)
               && delegate.events().filter("finish").size() == sources.size();
    }

    void useRealFFmpeg()
    {
        // Replaces the DrivenRunner for the rest of this test; m_runner is what waitUntilIdle is
        // called on.
        m_runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(m_runner);
    }

    // The join of mergeConvertedVideoURLList on the real ffmpeg: the merged file, or an empty
    // text when the join failed.
    QString join()
    {
        SessionRecorder delegate;
        m_engine->mergeVideos(&delegate);
        // A join still running after 60 s, or one that ends without mergeFinish, counts as failed.
        const bool ended = m_runner->waitUntilIdle(60000);
        const QStringList events = delegate.events();
        if (!ended || events.isEmpty() || events.last() != "mergeFinish")
            return QString();
        // Dereferenced without a check: it is reached only after mergeFinish.
        return m_engine->mergedTargetURL->toLocalFile();
    }

    // Made once per test object, so files persist between test functions.
    QTemporaryDir m_dir;
    std::unique_ptr<ZVConverterManager> m_engine;
    // Replaced in each init and installed as the engine's runner until useRealFFmpeg swaps it.
    std::shared_ptr<DrivenRunner> m_driven;
    // Empty until useRealFFmpeg is called.
    std::shared_ptr<ProcessFFmpegRunner> m_runner;
    QString m_listPath;
};

ZV_TEST_MAIN(tst_MergeJoin)
#include "tst_MergeJoin.moc"
