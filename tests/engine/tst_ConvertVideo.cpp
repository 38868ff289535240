/*
 * Tests video conversion, compression previews and merge parts of ZVConverterManager: how output
 * and preview names are chosen, which paths count as taken, and what real ffmpeg runs produce.
 * init runs before every test function and gives it a fresh engine with the real process runner
 * and a preview length of 30 s; m_dir persists across them. The naming tests swap in a
 * DrivenRunner, which records commands and sessions but writes nothing. Names must therefore be
 * kept apart by the targets and previews that tasks and live sessions hold, as
 * ZVJobPlan::pathsInUse reports them. The real-ffmpeg tests make small sources, wait for the
 * runner to go idle, then check the delegate's last event and the streams ffprobe reports.
 */
#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/NoPrivateFolder.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVConvertVideoCommand.h"
#include "engine/ZVConverterManager.h"
#include "model/ZVSettings.h"
#include "platform/AppTempFolder.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QJsonArray>
#include <QTemporaryDir>

using zvtest::ConsoleCapture;
using zvtest::DrivenRunner;
using zvtest::SessionRecorder;

namespace {

// Keeps the matching streams as raw JSON values in probe order, so callers take .first() or the
// count.
QJsonArray streamsOf(const QString &path, const QString &type)
{
    QJsonArray matching;
    for (const QJsonValue stream : zvtest::probe(path).value("streams").toArray()) {
        if (stream.toObject().value("codec_type").toString() == type)
            matching << stream;
    }
    return matching;
}

// A task as the screens keep it, without probing.
ZVTask plainTask(const QString &path, ZVTaskStatus status = ZVTaskStatus::Ready)
{
    // The task is not probed: media holds only the URL and title, so media.video and the other
    // stream details stay unset.
    ZVTask task;
    task.id = QUuid::createUuid().toString();
    task.originalUrl = QUrl::fromLocalFile(path);
    task.media.url = task.originalUrl;
    task.media.title = QFileInfo(path).completeBaseName();
    task.status = status;
    return task;
}

ZVTargetFormat mp4()
{
    // MP4 with libx264 as both the real and the selected encoder, and AAC sound.
    ZVTargetFormat format;
    format.type = ZVFormatType::VideoFormat;
    format.videoFormat = "mp4";
    format.videoRealEncoder = format.videoSelectedRealEncoder = "libx264";
    format.audioRealEncoder = "aac";
    return format;
}

// Mean brightness of the frame at half a second, 0 to 255.
double meanBrightness(const QString &path)
{
    // Seeks to half a second and decodes one frame to standard output as raw 8-bit gray, one byte
    // per pixel.
    const zvtest::ToolResult frame = zvtest::runTool("ffmpeg",
                                                     {"-v",
                                                      "error",
                                                      "-ss",
                                                      "0.5",
                                                      "-i",
                                                      path,
                                                      "-frames:v",
                                                      "1",
                                                      "-f",
                                                      "rawvideo",
                                                      "-pix_fmt",
                                                      "gray",
                                                      "-"});
    // -1 on failure or an empty frame lies below any real mean, so a comparison against it fails
    // rather than passes.
    if (!frame.ok() || frame.standardOutput.isEmpty())
        return -1;
    double sum = 0;
    for (const char byte : frame.standardOutput)
        sum += static_cast<unsigned char>(byte);
    // Example: a 160x120 frame gives 19200 bytes, and the mean is their sum divided by 19200.
    return sum / double(frame.standardOutput.size());
}

} // namespace

class tst_ConvertVideo : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // m_dir is created once with the object; only its validity is checked here, before each
        // test function.
        QVERIFY(m_dir.isValid());
        // The output folder's name holds a space, which reaches the command and the checked target
        // path.
        m_out = m_dir.filePath("out dir");
        QDir().mkpath(m_out);
        // A fresh engine and runner per test function, so task lists and session ids do not carry
        // over between tests.
        m_engine = std::make_unique<ZVConverterManager>(ZVConverterManager::defaultCatalogPath());
        m_runner = std::make_shared<ProcessFFmpegRunner>();
        m_engine->setFFmpegRunner(m_runner);
        // Tests that need another preview length set it themselves; this puts it back each time.
        ZVSettings::setDefaultPreviewDuration(30);
    }

    // --- Output names, with the sessions held back ------------------------------------------

    void namesAvoidOtherUnfinishedTasks()
    {
        auto driven = std::make_shared<DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        const QString folder = m_dir.filePath("names");
        QDir().mkpath(folder);
        // The third task is already Completed and holds b.mp4 as its target.
        m_engine->convertVideoTasks = {plainTask("/in/a.mov"),
                                       plainTask("/in/a.mkv"),
                                       plainTask("/in/b.avi", ZVTaskStatus::Completed)};
        m_engine->convertVideoTasks[2].targetUrl = QUrl::fromLocalFile(folder + "/b.mp4");

        ConsoleCapture console;
        for (int i = 0; i < 2; ++i) {
            const ZVTask task = m_engine->convertVideoTasks[i];
            const qint64 id = m_engine->convertVideo(
                    folder, i, task.media, mp4(), false, ZVTaskType::ConvertVideo, nullptr);
            // Ids start at 1 on the fresh engine, so task i gets session i + 1.
            QCOMPARE(id, i + 1);
            QCOMPARE(m_engine->convertVideoTasks[i].ffmpegSessionId, id);
        }
        // Neither output exists yet: the second name comes from the first task's target.
        QCOMPARE(m_engine->convertVideoTasks[0].targetUrl, QUrl::fromLocalFile(folder + "/a.mp4"));
        QCOMPARE(m_engine->convertVideoTasks[1].targetUrl,
                 QUrl::fromLocalFile(folder + "/a(1).mp4"));
        // One log line per started session, and it carries the exact recorded arguments.
        QCOMPARE(console.lines().filter("FFmpeg Command: ").size(), 2);
        QVERIFY(console.lines().contains("FFmpeg Command: " + driven->commands.first().join(' ')));

        // A finished task's output is not avoided by name, only by the file on disk.
        QFile written(folder + "/b.mp4");
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.close();
        const ZVTask finished = m_engine->convertVideoTasks[2];
        m_engine->convertVideo(
                folder, 2, finished.media, mp4(), false, ZVTaskType::ConvertVideo, nullptr);
        QCOMPARE(m_engine->convertVideoTasks[2].targetUrl,
                 QUrl::fromLocalFile(folder + "/b(1).mp4"));

        // The task's own earlier target does not push it to another name once its run has ended.
        driven->finish(m_engine->convertVideoTasks[0].ffmpegSessionId, FFmpegOutcome::Cancelled);
        m_engine->convertVideoTasks[0].targetUrl = QUrl::fromLocalFile(folder + "/a.mp4");
        m_engine->convertVideo(folder,
                               0,
                               m_engine->convertVideoTasks[0].media,
                               mp4(),
                               false,
                               ZVTaskType::ConvertVideo,
                               nullptr);
        QCOMPARE(m_engine->convertVideoTasks[0].targetUrl, QUrl::fromLocalFile(folder + "/a.mp4"));
    }

    void previewNamesDifferAmongTasks()
    {
        // Clips of both previewing screens share one folder, and a clip still being rendered is
        // not on disk yet: a.mov and a.mkv must not both preview into a.mp4.
        auto driven = std::make_shared<DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        // A random title keeps these clip names apart from any file already in the private preview
        // folder.
        const QString title = QUuid::createUuid().toString(QUuid::Id128);
        m_engine->convertVideoTasks
                = {plainTask("/in/" + title + ".mov"), plainTask("/in/" + title + ".mkv")};
        m_engine->compressVideoTasks = {plainTask("/in/" + title + ".mp4")};
        // The type marks it as a compress task, for the engine's handling of that list.
        m_engine->compressVideoTasks[0].type = ZVTaskType::CompressVideo;
        ZVTargetFormat compress;
        compress.videoFormat = "mp4";

        // Previews do not go to a chosen folder, so an empty one is passed.
        startEachConversion(QString(), true);
        m_engine->compressVideo(
                QString(), 0, m_engine->compressVideoTasks[0].media, compress, true, nullptr);
        const auto clipName = [](const ZVTask &task) { return task.previewUrl->fileName(); };
        QCOMPARE(clipName(m_engine->convertVideoTasks[0]), title + ".mp4");
        QCOMPARE(clipName(m_engine->convertVideoTasks[1]), title + "(1).mp4");
        // The compress preview gets (2): names are kept apart across the convert and compress
        // lists together, not per list.
        QCOMPARE(clipName(m_engine->compressVideoTasks[0]), title + "(2).mp4");

        // A task's own earlier clip does not push its next one to another name once its run has
        // ended.
        driven->finish(m_engine->convertVideoTasks[0].ffmpegSessionId, FFmpegOutcome::Cancelled);
        m_engine->convertVideo(QString(),
                               0,
                               m_engine->convertVideoTasks[0].media,
                               mp4(),
                               true,
                               ZVTaskType::ConvertVideo,
                               nullptr);
        QCOMPARE(clipName(m_engine->convertVideoTasks[0]), title + ".mp4");
    }

    // Sources whose names just fit the usual 255 bytes: their outputs fit too, with the title
    // cut between characters and the extension whole; the counter is not needed once the cut
    // title differs from the taken one.
    void longTitlesAreCutToTheNameLimit()
    {
        auto driven = std::make_shared<DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        const QString folder = m_dir.filePath("long names");
        QDir().mkpath(folder);
        // 83 three-byte characters: 249 bytes, 253 with ".mov".
        const QString title = QString(83, QChar(0x65E5));
        m_engine->convertVideoTasks
                = {plainTask("/in/" + title + ".mov"), plainTask("/in/" + title + ".mkv")};
        startEachConversion(folder, false);
        QCOMPARE(m_engine->convertVideoTasks[0].targetUrl->fileName(), title + ".mp4");
        // Worked example: the first name is 249 + 4 = 253 bytes. With a counter the second would
        // be 249 + 3 + 4 = 256 and too long. Cutting one character gives 246 + 4 = 250 bytes, a
        // title that no longer clashes, so no counter is added.
        QCOMPARE(m_engine->convertVideoTasks[1].targetUrl->fileName(),
                 QString(82, QChar(0x65E5)) + ".mp4");

        // The preview clips in the private folder too.
        startEachConversion(QString(), true);
        for (const ZVTask &task : std::as_const(m_engine->convertVideoTasks)) {
            const QByteArray name = task.previewUrl->fileName().toUtf8();
            // Each clip name stays within 255 UTF-8 bytes and keeps its whole extension.
            QVERIFY2(name.size() <= 255, name.constData());
            QVERIFY(name.endsWith(".mp4"));
        }

        // A name the file system takes as it is: a real file can be made under it.
        QFile made(m_engine->convertVideoTasks[1].targetUrl->toLocalFile());
        QVERIFY2(made.open(QIODevice::WriteOnly), qPrintable(made.errorString()));
    }

    // Names are kept apart across every list, by task and not by source: the same file added
    // twice still needs two outputs. Done tasks count only by their files on disk.
    void pathsInUseSpanEveryListAndSkipOnlyTheTaskItself()
    {
        ZVTaskLists lists;
        // Two tasks share one source, x.mov; one is running with a target, its twin waiting.
        lists.convertVideoTasks = {plainTask("/in/x.mov", ZVTaskStatus::Running),
                                   plainTask("/in/x.mov", ZVTaskStatus::Waiting),
                                   plainTask("/in/y.mov", ZVTaskStatus::Completed),
                                   plainTask("/in/z.mov", ZVTaskStatus::Failed)};
        lists.convertVideoTasks[0].targetUrl = QUrl::fromLocalFile("/out/x.mp4");
        lists.convertVideoTasks[2].targetUrl = QUrl::fromLocalFile("/out/y.mp4");
        lists.convertVideoTasks[2].previewUrl = QUrl::fromLocalFile("/tmp/zv/y.mp4");
        lists.compressVideoTasks = {plainTask("/in/c.mov", ZVTaskStatus::Previewing)};
        lists.compressVideoTasks[0].previewUrl = QUrl::fromLocalFile("/tmp/zv/c.mp4");
        lists.convertAudioTasks = {plainTask("/in/s.wav", ZVTaskStatus::Running)};
        lists.convertAudioTasks[0].targetUrl = QUrl::fromLocalFile("/out/s.mp3");
        lists.mergeVideoTasks = {plainTask("/in/m.mov")};

        // Asked for the waiting twin: it is skipped, but its twin's source and target stay in the
        // set.
        QStringList inUse = ZVJobPlan::pathsInUse(lists, lists.convertVideoTasks[1].id);
        inUse.sort();
        // What counts: every source, target and preview of the running, waiting, previewing and
        // ready tasks. Completed y adds only its preview clip, not its source or target, and
        // failed z adds nothing.
        QCOMPARE(inUse,
                 QStringList({"/in/c.mov",
                              "/in/m.mov",
                              "/in/s.wav",
                              "/in/x.mov",
                              "/out/s.mp3",
                              "/out/x.mp4",
                              "/tmp/zv/c.mp4",
                              "/tmp/zv/y.mp4"}));
        // The running task's own output is free to it, not to its twin.
        QVERIFY(!ZVJobPlan::pathsInUse(lists, lists.convertVideoTasks[0].id)
                         .contains("/out/x.mp4"));

        // A name a session still holds stays taken whichever task started it.
        auto driven = std::make_shared<DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        // A session started directly, with no task behind it, still holds its expected output path
        // while it runs.
        const qint64 held = m_engine->startSession(
                {"-i", "/in/gone.mov", "/out/gone.mp4"}, false, nullptr, false, 1, [] {
                    ZVExpectedOutput output;
                    output.path = "/out/gone.mp4";
                    return output;
                }());
        // This overload reads the engine's own lists and sessions; an empty id skips no task.
        QVERIFY(ZVJobPlan::pathsInUse(*m_engine, QString()).contains("/out/gone.mp4"));
        driven->finish(held, FFmpegOutcome::Cancelled);
        // Once that session has ended its path is free again.
        QVERIFY(!ZVJobPlan::pathsInUse(*m_engine, QString()).contains("/out/gone.mp4"));
    }

    void indexOutsideTheListStartsNothing()
    {
        auto driven = std::make_shared<DrivenRunner>();
        m_engine->setFFmpegRunner(driven);
        SessionRecorder delegate;
        m_engine->convertVideoTasks = {plainTask("/in/a.mov")};
        const ZVMedia media = m_engine->convertVideoTasks[0].media;
        // Index 1 is past the one-task list, so nothing starts and -1 comes back.
        QCOMPARE(m_engine->convertVideo(
                         m_out, 1, media, mp4(), false, ZVTaskType::ConvertVideo, &delegate),
                 -1);
        // With MergeVideo the type picks the merge list, which holds no task on this fresh engine,
        // so index 0 is out of range too.
        QCOMPARE(m_engine->convertVideo(
                         m_out, 0, media, mp4(), false, ZVTaskType::MergeVideo, &delegate),
                 -1);
        // Neither call recorded a command or told the delegate anything.
        QVERIFY(driven->commands.isEmpty());
        QVERIFY(delegate.events().isEmpty());
    }

    // --- The real ffmpeg -------------------------------------------------------------------

    void conversionAndPreview()
    {
        // A 2-second source whose name holds a space.
        const QString source = zvtest::makeVideo(m_dir.filePath("clip one.mkv"), 2);
        QVERIFY(!source.isEmpty());
        m_engine->convertVideoTasks
                = {ZVTask(QUrl::fromLocalFile(source), ZVTaskType::ConvertVideo, *m_engine)};
        const ZVTask task = m_engine->convertVideoTasks[0];
        QVERIFY(task.media.video);

        SessionRecorder delegate;
        const qint64 id = m_engine->convertVideo(
                m_out, 0, task.media, mp4(), false, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const QString target = m_engine->convertVideoTasks[0].targetUrl->toLocalFile();
        // The target is the source's base name with the container's extension, in the chosen
        // folder.
        QCOMPARE(target, m_out + "/clip one.mp4");
        QCOMPARE(streamsOf(target, "video").first().toObject().value("codec_name"), "h264");
        QCOMPARE(streamsOf(target, "audio").first().toObject().value("codec_name"), "aac");
        QVERIFY(qAbs(zvtest::probeDuration(target) - 2) < 0.2);

        // A preview of the shortest length (10 s) into the private folder: all of this 2-s
        // source; the target stays.
        ZVSettings::setDefaultPreviewDuration(10);
        delegate.clear();
        const qint64 previewId = m_engine->convertVideo(
                m_out, 0, task.media, mp4(), true, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        // The task's session id now points to the preview run, not the finished conversion.
        QCOMPARE(m_engine->convertVideoTasks[0].ffmpegSessionId, previewId);
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(previewId));
        // A preview leaves the earlier target untouched.
        QCOMPARE(m_engine->convertVideoTasks[0].targetUrl->toLocalFile(), target);
        const QString preview = m_engine->convertVideoTasks[0].previewUrl->toLocalFile();
        // Preview clips go to the private temporary folder, not the chosen m_out.
        QCOMPARE(QFileInfo(preview).absolutePath(),
                 QDir(AppTempFolder::path().value()).absolutePath());
        QVERIFY(qAbs(zvtest::probeDuration(preview) - 2) < 0.2);
        // Progress of a preview is measured against its own length, not the source's.
        const double progress = delegate.progressReports().last().progress;
        // Measured against the source's 2 s, the last report would sit near 1; the bounds exclude
        // that.
        QVERIFY2(progress > 0.1 && progress < 0.5, qPrintable(QString::number(progress)));
    }

    // No private temporary folder can be made (the cache folder is a link into the user's
    // documents): previews and merge parts start nothing and write nothing through the link,
    // while a conversion into the chosen folder needs no such folder and goes ahead.
    void withoutAPrivateFolderOnlyTheTargetIsWritten()
    {
        const QString clip = zvtest::makeVideo(m_dir.filePath("clip.mp4"), 1);
        QVERIFY(!clip.isEmpty());
        const QUrl url = QUrl::fromLocalFile(clip);
        m_engine->convertVideoTasks = {ZVTask(url, ZVTaskType::ConvertVideo, *m_engine)};
        m_engine->compressVideoTasks = {ZVTask(url, ZVTaskType::CompressVideo, *m_engine)};
        m_engine->mergeVideoTasks = {ZVTask(url, ZVTaskType::MergeVideo, *m_engine)};
        const ZVMedia media = m_engine->convertVideoTasks[0].media;
        const QString documents = m_dir.filePath("Documents");
        const QString out = m_dir.filePath("chosen");
        QVERIFY(QDir().mkpath(documents) && QDir().mkpath(out));
        // While this guard lives the private folder cannot be made; it stays in scope to the end
        // of the test.
        zvtest::NoPrivateFolder none(documents);
        QVERIFY(none.isValid());

        SessionRecorder delegate;
        // A preview, a compress preview and a merge part each need the private folder, so each
        // returns -1.
        QCOMPARE(m_engine->convertVideo(
                         out, 0, media, mp4(), true, ZVTaskType::ConvertVideo, &delegate),
                 -1);
        QCOMPARE(m_engine->compressVideo(out, 0, media, mp4(), true, &delegate), -1);
        QCOMPARE(m_engine->convertVideo(
                         QString(), 0, media, mp4(), false, ZVTaskType::MergeVideo, &delegate),
                 -1);
        // The refused runs assign neither a preview nor a merge target.
        QVERIFY(!m_engine->convertVideoTasks[0].previewUrl);
        QVERIFY(!m_engine->mergeVideoTasks[0].targetUrl);

        // A plain conversion into the chosen folder needs no private folder and starts.
        const qint64 id = m_engine->convertVideo(
                out, 0, media, mp4(), false, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(id >= 0);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        // Only the converted clip is in the chosen folder, and nothing at all, hidden files
        // included, was written under the documents folder.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"clip.mp4"});
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    void mergePartTakesTheFirstPartsFrameAndAudio()
    {
        // The first part is 160x120 with mono 22050 Hz sound; the second differs in size, channels
        // and rate, so any value taken from it shows.
        const QString first = zvtest::makeVideo(
                m_dir.filePath("first.mp4"), 1, {160, 120}, {"-ac", "1", "-ar", "22050"});
        const QString second = zvtest::makeVideo(
                m_dir.filePath("second.mov"), 1, {96, 128}, {"-ac", "2", "-ar", "48000"});
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        m_engine->mergeVideoTasks
                = {ZVTask(QUrl::fromLocalFile(first), ZVTaskType::MergeVideo, *m_engine),
                   ZVTask(QUrl::fromLocalFile(second), ZVTaskType::MergeVideo, *m_engine)};
        ZVTargetFormat format = mp4();
        format.videoResolution = "";

        SessionRecorder delegate;
        const ZVTask part = m_engine->mergeVideoTasks[1];
        // Converting the second part as a merge part must come out in the first part's frame size
        // and sound.
        const qint64 id = m_engine->convertVideo(
                m_out, 1, part.media, format, false, ZVTaskType::MergeVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const QString output = m_engine->mergeVideoTasks[1].targetUrl->toLocalFile();
        // Merge parts go to the engine's merged-video folder, not m_out.
        QCOMPARE(QFileInfo(output).absolutePath(),
                 QDir(m_engine->mergedVideoFolder().value()).absolutePath());
        QCOMPARE(QFileInfo(output).suffix(), "mp4");
        const QJsonObject video = streamsOf(output, "video").first().toObject();
        QCOMPARE(video.value("width").toInt(), 160);
        QCOMPARE(video.value("height").toInt(), 120);
        const QJsonObject audio = streamsOf(output, "audio").first().toObject();
        QCOMPARE(audio.value("sample_rate").toString(), "22050");
        QCOMPARE(audio.value("channels").toInt(), 1);
    }

    void audioExtractionTakesTheChosenTrack()
    {
        // Two audio tracks told apart by their sample rates.
        const QString source = zvtest::makeVideo(m_dir.filePath("two tracks.mkv"),
                                                 1,
                                                 {160, 120},
                                                 {"-f",
                                                  "lavfi",
                                                  "-i",
                                                  "sine=frequency=880:sample_rate=16000:duration=1",
                                                  "-map",
                                                  "0",
                                                  "-map",
                                                  "1",
                                                  "-map",
                                                  "2"});
        QVERIFY(!source.isEmpty());
        m_engine->convertVideoTasks
                = {ZVTask(QUrl::fromLocalFile(source), ZVTaskType::ConvertVideo, *m_engine)};
        m_engine->convertVideoTasks[0].media.video->selectedAudioTrack = 4; // track 2
        const ZVMedia media = m_engine->convertVideoTasks[0].media;
        // The probe found both tracks.
        QCOMPARE(media.video->audioTracks.size(), 2);

        ZVTargetFormat audioFormat;
        audioFormat.type = ZVFormatType::AudioFormat;
        audioFormat.audioFormat = "m4a";
        audioFormat.audioRealEncoder = "aac";
        SessionRecorder delegate;
        // A preview asked for still gives the whole audio file in the target folder.
        const qint64 id = m_engine->convertVideo(
                m_out, 0, media, audioFormat, true, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        QVERIFY(!m_engine->convertVideoTasks[0].previewUrl);
        const QString output = m_engine->convertVideoTasks[0].targetUrl->toLocalFile();
        QCOMPARE(output, m_out + "/two tracks.m4a");
        QVERIFY(streamsOf(output, "video").isEmpty());
        const QJsonArray audio = streamsOf(output, "audio");
        QCOMPARE(audio.size(), 1);
        // 16000 Hz shows it is the chosen second track, not the first.
        QCOMPARE(audio.first().toObject().value("sample_rate").toString(), "16000");

        // The same choice in a conversion keeps only that track.
        const qint64 convertId = m_engine->convertVideo(
                m_out, 0, media, mp4(), false, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(convertId));
        const QJsonArray converted
                = streamsOf(m_engine->convertVideoTasks[0].targetUrl->toLocalFile(), "audio");
        QCOMPARE(converted.size(), 1);
        QCOMPARE(converted.first().toObject().value("sample_rate").toString(), "16000");
    }

    // 5.1 sound where the format leaves the channels open: mixed down to what the encoder
    // takes, in a conversion, its preview and an extraction of the sound alike.
    void surroundSoundFitsTheEncoder_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("presetId");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<int>("channels");
        // WMV and WMA mix the six channels down to two, in a full run and a preview alike; the MKV
        // preset keeps all six.
        QTest::newRow("WMV-0") << "WMV"
                               << "0" << false << 2;
        QTest::newRow("WMV-0 preview") << "WMV"
                                       << "0" << true << 2;
        QTest::newRow("WMA-0 from the video's sound") << "WMA"
                                                      << "0" << false << 2;
        // AC-3 takes all six.
        QTest::newRow("MKV-7") << "MKV"
                               << "7" << false << 6;
    }

    void surroundSoundFitsTheEncoder()
    {
        QFETCH(QString, group);
        QFETCH(QString, presetId);
        QFETCH(bool, preview);
        QFETCH(int, channels);
        const QString path = m_dir.filePath("surround.mkv");
        // Made once and reused by every row, since m_dir outlives each test function.
        if (!QFileInfo::exists(path))
            QVERIFY(!zvtest::makeVideo(path, 1, {160, 120}, {"-ac", "6"}).isEmpty());
        m_engine->convertVideoTasks
                = {ZVTask(QUrl::fromLocalFile(path), ZVTaskType::ConvertVideo, *m_engine)};
        const ZVMedia media = m_engine->convertVideoTasks[0].media;
        const std::optional<ZVTargetFormat> format = m_engine->findFormat(group, presetId);
        QVERIFY(format);

        // A 10-s preview length is longer than the 1-s source, so a preview row encodes the whole
        // clip.
        ZVSettings::setDefaultPreviewDuration(10);
        SessionRecorder delegate;
        const qint64 id = m_engine->convertVideo(
                m_out, 0, media, *format, preview, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const ZVTask &task = m_engine->convertVideoTasks[0];
        const QString output = (preview ? task.previewUrl : task.targetUrl)->toLocalFile();
        const QJsonArray audio = streamsOf(output, "audio");
        QCOMPARE(audio.size(), 1);
        QCOMPARE(audio.first().toObject().value("channels").toInt(), channels);
        // Removed so the next row can reuse the same output name.
        QFile::remove(output);
    }

    void textSubtitleIsBurntIn()
    {
        // Black picture: white subtitle text shows as brightness.
        const QString source = m_dir.filePath("dark.mp4");
        // A black 1-s picture with sound, so any bright pixels in the output come from the
        // subtitle.
        QVERIFY(zvtest::runTool("ffmpeg",
                                {"-v",
                                 "error",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "color=c=black:size=160x120:rate=25:duration=1",
                                 "-f",
                                 "lavfi",
                                 "-i",
                                 "sine=duration=1",
                                 "-c:v",
                                 "libx264",
                                 source})
                        .ok());
        // The quote, brackets and semicolon are characters ffmpeg's filter syntax treats
        // specially, so the path has to reach the burn-in filter intact.
        const QString srt = m_dir.filePath("it's [dark]; really.srt");
        QFile file(srt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One cue covering the whole second, with two lines of wide letters to light enough
        // pixels.
        file.write("1\n00:00:00,000 --> 00:00:01,000\nWWWWWWWW\nWWWWWWWW\n");
        file.close();

        m_engine->convertVideoTasks
                = {ZVTask(QUrl::fromLocalFile(source), ZVTaskType::ConvertVideo, *m_engine)};
        ZVVideo &video = *m_engine->convertVideoTasks[0].media.video;
        video.externalSubs = {ZVSubtitle{"dark", false, false, srt}};
        video.selectedSubtitleTrack = 2; // the first file after "none" and the separator
        const ZVMedia media = m_engine->convertVideoTasks[0].media;

        SessionRecorder delegate;
        const qint64 id = m_engine->convertVideo(
                m_out, 0, media, mp4(), false, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const QString output = m_engine->convertVideoTasks[0].targetUrl->toLocalFile();
        // Burnt into the picture: the output carries no subtitle stream of its own.
        QVERIFY(streamsOf(output, "subtitle").isEmpty());
        // The output's mean brightness must beat the black source's by more than 3 on the 0 to 255
        // scale.
        QVERIFY2(meanBrightness(output) > meanBrightness(source) + 3,
                 qPrintable(QString::number(meanBrightness(output))));
    }

    // Motion-JPEG from a camera loads as a video and converts like any other.
    void motionJpegClipConverts()
    {
        // An AVI with MJPEG video and PCM sound.
        const QString source = zvtest::makeVideo(m_dir.filePath("camera.avi"),
                                                 1,
                                                 {160, 120},
                                                 {"-c:v", "mjpeg", "-c:a", "pcm_s16le"});
        QVERIFY(!source.isEmpty());
        m_engine->convertVideoTasks
                = {ZVTask(QUrl::fromLocalFile(source), ZVTaskType::ConvertVideo, *m_engine)};
        const ZVTask task = m_engine->convertVideoTasks[0];
        // The probe must read it as a video with a video stream, not as a picture.
        QVERIFY(task.media.hasMediaInfo);
        QVERIFY(task.media.video->hasVideoStream);

        SessionRecorder delegate;
        const qint64 id = m_engine->convertVideo(
                m_out, 0, task.media, mp4(), false, ZVTaskType::ConvertVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(60000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        const QString target = m_engine->convertVideoTasks[0].targetUrl->toLocalFile();
        const QJsonObject video = streamsOf(target, "video").first().toObject();
        QCOMPARE(video.value("codec_name").toString(), "h264");
        QCOMPARE(video.value("width").toInt(), 160);
        QVERIFY(qAbs(zvtest::probeDuration(target) - 1) < 0.2);
    }

    // Deep (10-bit) or 4:2:2 sources come out in the profile players decode: 8-bit 4:2:0, for a
    // conversion, its preview and a merge part alike.
    void deepSourcesComeOutPlayable_data()
    {
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("profile");
        // Expected profiles for 8-bit 4:2:0: High for H.264, Main for HEVC, Profile 0 for VP9.
        QTest::newRow("H.264") << "libx264"
                               << "mp4"
                               << "High";
        QTest::newRow("HEVC") << "libx265"
                              << "mp4"
                              << "Main";
        QTest::newRow("VP9") << "libvpx-vp9"
                             << "webm"
                             << "Profile 0";
    }
    void deepSourcesComeOutPlayable()
    {
        QFETCH(QString, encoder);
        QFETCH(QString, container);
        QFETCH(QString, profile);
        // A lossless FFV1 source in 10-bit 4:2:2.
        const QString tenBit = zvtest::makeVideo(m_dir.filePath("ten bit.mkv"),
                                                 1,
                                                 {160, 120},
                                                 {"-c:v", "ffv1", "-pix_fmt", "yuv422p10le"});
        QVERIFY(!tenBit.isEmpty());
        ZVTargetFormat format = mp4();
        format.videoFormat = container;
        format.videoRealEncoder = format.videoSelectedRealEncoder = encoder;
        // WebM takes Opus sound; the MP4 rows keep AAC.
        format.audioRealEncoder = container == "webm" ? "libopus" : "aac";
        const auto check = [&](const QString &output) {
            const QJsonObject video = streamsOf(output, "video").first().toObject();
            QCOMPARE(video.value("pix_fmt").toString(), "yuv420p");
            QCOMPARE(video.value("profile").toString(), profile);
        };

        m_engine->convertVideoTasks
                = {ZVTask(QUrl::fromLocalFile(tenBit), ZVTaskType::ConvertVideo, *m_engine)};
        const ZVMedia media = m_engine->convertVideoTasks[0].media;
        // The same task converted, then previewed; each run's own output is checked.
        for (const bool preview : {false, true}) {
            SessionRecorder delegate;
            const qint64 id = m_engine->convertVideo(
                    m_out, 0, media, format, preview, ZVTaskType::ConvertVideo, &delegate);
            // Twice the wait used elsewhere.
            QVERIFY(m_runner->waitUntilIdle(120000));
            QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
            const ZVTask &done = m_engine->convertVideoTasks[0];
            check((preview ? done.previewUrl : done.targetUrl)->toLocalFile());
        }

        // The same source as a merge part must also come out as 8-bit 4:2:0.
        m_engine->mergeVideoTasks
                = {ZVTask(QUrl::fromLocalFile(tenBit), ZVTaskType::MergeVideo, *m_engine)};
        SessionRecorder delegate;
        const qint64 id = m_engine->convertVideo(
                m_out, 0, media, format, false, ZVTaskType::MergeVideo, &delegate);
        QVERIFY(m_runner->waitUntilIdle(120000));
        QCOMPARE(delegate.events().last(), QStringLiteral("finish %1").arg(id));
        check(m_engine->mergeVideoTasks[0].targetUrl->toLocalFile());
    }

private:
    // Starts every task of the convert-video list as MP4, into folder or as previews.
    void startEachConversion(const QString &folder, bool preview)
    {
        // The returned session ids are not kept; callers read the tasks' targets and previews
        // instead.
        for (qsizetype i = 0; i < m_engine->convertVideoTasks.size(); ++i)
            m_engine->convertVideo(folder,
                                   i,
                                   m_engine->convertVideoTasks[i].media,
                                   mp4(),
                                   preview,
                                   ZVTaskType::ConvertVideo,
                                   nullptr);
    }

    // Created with the test object and kept across all test functions, so sources made once are
    // reused.
    QTemporaryDir m_dir;
    // The "out dir" folder inside m_dir, made again by each init.
    QString m_out;
    // Replaced by init before each test function.
    std::unique_ptr<ZVConverterManager> m_engine;
    // The real runner the engine starts with, kept so tests can wait for its sessions to end even
    // after handing the engine another runner.
    std::shared_ptr<ProcessFFmpegRunner> m_runner;
};

ZV_TEST_MAIN(tst_ConvertVideo)
#include "tst_ConvertVideo.moc"
