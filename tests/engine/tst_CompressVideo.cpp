/*
 * Compresses generated clips with the real ffmpeg through ZVConverterManager and a
 * ProcessFFmpegRunner, then reads each output back with ffprobe through zvtest::probe. CompressRun
 * owns an engine holding one task built from the source file; its run() starts compressVideo on
 * task 0, waits for the runner to go idle, and returns a path only when the session recorder's
 * last event is the matching finish. initTestCase checks the shared temporary folder m_dir and
 * writes an SRT file into it; every slot makes its sources and outputs there. The cases cover
 * compression into the source's own container, odd picture sizes, deep pixel formats, camera and
 * archive containers, and a very small picture.
 */
#include "support/MediaFixtures.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVCompressCommand.h"
#include "engine/ZVConverterManager.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QJsonArray>
#include <QTemporaryDir>

using zvtest::SessionRecorder;

namespace {

// value(0) takes the first stream of that type from the list zvtest::streamsOfType returns,
// instead of indexing with at(0).
QJsonObject firstStream(const QJsonObject &info, const QString &type)
{
    return zvtest::streamsOfType(info, type).value(0);
}

// One compress task of a source, run through the engine with the real ffmpeg.
class CompressRun
{
public:
    // The task is built from the file URL and the engine, so the media and proposed format that
    // later tests read through task() come from that ZVTask constructor.
    explicit CompressRun(const QString &source)
        : m_engine(ZVConverterManager::defaultCatalogPath())
        , m_runner(std::make_shared<ProcessFFmpegRunner>())
    {
        // Every compressVideo call on this engine goes through the process runner attached here.
        m_engine.setFFmpegRunner(m_runner);
        m_engine.compressVideoTasks
                = {ZVTask(QUrl::fromLocalFile(source), ZVTaskType::CompressVideo, m_engine)};
    }

    // Returns a reference into compressVideoTasks, so reads after run() see the target, preview
    // and session id that compressVideo stored.
    const ZVTask &task() const { return m_engine.compressVideoTasks[0]; }

    // Compresses into the folder; the output's (or preview's) path, or nothing when the session
    // did not end in success.
    std::optional<QString>
    run(const QString &folder, const ZVTargetFormat &format, bool preview = false)
    {
        // Creates the output folder, including any missing parents, before the session starts.
        QDir().mkpath(folder);
        SessionRecorder delegate;
        // Always task 0 with that task's own media; the returned id is the one the finish event
        // must name.
        const qint64 id
                = m_engine.compressVideo(folder, 0, task().media, format, preview, &delegate);
        // Waits at most 120000 ms for the runner to go idle; a timeout counts as failure.
        if (!m_runner->waitUntilIdle(120000))
            return std::nullopt;
        const QStringList events = delegate.events();
        // Success is only a last event exactly equal to "finish <id>", for example "finish 2" for
        // the second session; an empty list or any other last event is logged and rejected.
        if (events.isEmpty() || events.last() != QStringLiteral("finish %1").arg(id)) {
            qWarning() << "session ended with" << events;
            return std::nullopt;
        }
        // A preview's path comes from previewUrl, a normal run's from targetUrl; an unset URL also
        // yields nothing.
        const std::optional<QUrl> &url = preview ? task().previewUrl : task().targetUrl;
        return url ? std::optional<QString>(url->toLocalFile()) : std::nullopt;
    }

private:
    // m_engine is declared first, so it is constructed before m_runner; the runner is attached
    // only in the constructor body, once both exist.
    ZVConverterManager m_engine;
    std::shared_ptr<ProcessFFmpegRunner> m_runner;
};

} // namespace

// Compression with the real ffmpeg, each output read back with ffprobe.
class tst_CompressVideo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every slot writes into m_dir, so nothing later can work if it could not be created.
        QVERIFY(m_dir.isValid());
        const QString srt = m_dir.filePath("words.srt");
        QFile file(srt);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One cue from 0 to 1 s, as long as the 1 s sources; only the Matroska row of
        // compressesIntoTheSameContainer adds it.
        file.write("1\n00:00:00,000 --> 00:00:01,000\nHello\n");
    }

    void compressesIntoTheSameContainer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("tag");

        // Each row's encode list goes to zvtest::makeVideo as the options the source is made with;
        // size and tag are what ffprobe must report for the output, and an empty tag skips that
        // check.
        const QStringList h264{"-c:v", "libx264", "-c:a", "aac"};
        // Mode 0 names the hardware encoder, which the runner turns into libx264 here.
        QTest::newRow("H.264, mode 0") << "h264 zero.mp4" << h264 << "119x89" << qint64(0) << "h264"
                                       << "aac" << QSize(118, 88) << "avc1";
        // An empty size keeps the source's 160x120, whereas the mode 0 row asks for 119x89 and
        // must get 118x88, odd sides rounded down.
        QTest::newRow("H.264, mode 1") << "h264 one.mp4" << h264 << "" << qint64(1) << "h264"
                                       << "aac" << QSize(160, 120) << "avc1";
        // The subtitle file is added as an input and mapped in, so the source carries one SRT
        // stream; the output's sound must be aac although the source's is Opus, and 81x61 must
        // come out 80x60.
        QTest::newRow("HEVC in Matroska, with a subtitle")
                << "hevc.mkv"
                << QStringList{"-i",
                               m_dir.filePath("words.srt"),
                               "-map",
                               "0",
                               "-map",
                               "1",
                               "-map",
                               "2",
                               "-c:v",
                               "libx265",
                               "-x265-params",
                               "log-level=error",
                               "-c:a",
                               "libopus",
                               "-c:s",
                               "srt"}
                << "81x61" << qint64(0) << "hevc"
                << "aac" << QSize(80, 60) << "";
        // 4:2:0 like the output, whose colour properties must match (an RGB source has other ones).
        QTest::newRow("VP9 in WebM")
                << "vp9.webm"
                << QStringList{"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-c:a", "libopus"}
                << "81x61" << qint64(0) << "vp9"
                << "opus" << QSize(81, 61) << "";
        // Names that the colour options refuse as they are probed.
        QTest::newRow("PAL colours") << "pal.mp4"
                                     << QStringList{"-c:v",
                                                    "libx264",
                                                    "-c:a",
                                                    "aac",
                                                    "-colorspace",
                                                    "bt470bg",
                                                    "-color_primaries",
                                                    "bt470bg",
                                                    "-color_trc",
                                                    "gamma28"}
                                     << "" << qint64(1) << "h264"
                                     << "aac" << QSize(160, 120) << "avc1";
    }

    void compressesIntoTheSameContainer()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        QFETCH(QString, resolution);
        QFETCH(qint64, mode);
        QFETCH(QString, videoCodec);
        QFETCH(QString, audioCodec);
        QFETCH(QSize, size);
        QFETCH(QString, tag);

        // Makes a 1 s, 160x120 source with the row's options; an empty result means the source
        // could not be made.
        const QString source = zvtest::makeVideo(m_dir.filePath(name), 1, {160, 120}, encode);
        QVERIFY(!source.isEmpty());
        const QJsonObject sourceInfo = zvtest::probe(source);

        CompressRun compress(source);
        // Built from scratch rather than from the task's proposal: the source's suffix as
        // container, 24 fps, 300000 bit/s, and the row's size and mode.
        ZVTargetFormat format;
        format.videoFormat = QFileInfo(source).suffix();
        format.videoResolution = resolution;
        format.videoFrameRate = ZVFrameRate::FPS24;
        format.compressVideoBitRate = 300000;
        format.compressMode = mode;

        // Each row writes into its own "out <name>" folder, so no row's output name depends on
        // another row's file.
        const QString out = m_dir.filePath("out " + name);
        const std::optional<QString> compressed = compress.run(out, format);
        QVERIFY(compressed);
        const QString output = *compressed;
        // The output must land in the folder passed to run() and keep the source's suffix.
        QCOMPARE(QFileInfo(output).absolutePath(), QDir(out).absolutePath());
        QCOMPARE(QFileInfo(output).suffix(), QFileInfo(source).suffix());
        const QJsonObject info = zvtest::probe(output);
        const QJsonObject video = firstStream(info, "video");
        QCOMPARE(video.value("codec_name").toString(), videoCodec);
        QCOMPARE(QSize(video.value("width").toInt(), video.value("height").toInt()), size);
        // FPS24 must reach the file as exactly 24/1.
        QCOMPARE(video.value("r_frame_rate").toString(), "24/1");
        if (!tag.isEmpty())
            QCOMPARE(video.value("codec_tag_string").toString(), tag);
        QCOMPARE(firstStream(info, "audio").value("codec_name").toString(), audioCodec);
        // The subtitle count must match the source's: one for the Matroska row, none for the
        // others.
        QCOMPARE(zvtest::streamsOfType(info, "subtitle").size(),
                 zvtest::streamsOfType(sourceInfo, "subtitle").size());
        // The output must last within 0.2 s of the 1 s source.
        QVERIFY(qAbs(zvtest::probeDuration(output) - 1) < 0.2);

        // Colour properties that the source carries come through.
        const QJsonObject sourceVideo = firstStream(sourceInfo, "video");
        // Only colour keys that the source's probe reports are compared, so the PAL row checks its
        // bt470bg names and rows whose probe lacks them check nothing here.
        for (const char *key : {"color_space", "color_primaries", "color_transfer"}) {
            if (sourceVideo.contains(key))
                QCOMPARE(video.value(key), sourceVideo.value(key));
        }
    }

    void oddSizedSourceComesOutEven_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<QSize>("size");

        // 4:4:4 sources may have odd sides; their compressions are 4:2:0, which may not.
        const QStringList h264{"-c:v", "libx264", "-pix_fmt", "yuv444p", "-c:a", "aac"};
        // From a 161x121 4:4:4 source both modes must give 160x120.
        QTest::newRow("H.264, mode 0") << "odd zero.mp4" << h264 << qint64(0) << QSize(160, 120);
        QTest::newRow("H.264, mode 1") << "odd one.mp4" << h264 << qint64(1) << QSize(160, 120);
        QTest::newRow("HEVC, mode 1") << "odd.mkv"
                                      << QStringList{"-c:v",
                                                     "libx265",
                                                     "-pix_fmt",
                                                     "yuv444p",
                                                     "-x265-params",
                                                     "log-level=error"}
                                      << qint64(1) << QSize(160, 120);
        // No encoder is named: MP4 writes H.264 by default, WebM VP9, which takes odd sides.
        QTest::newRow("MPEG-4 in MP4")
                << "odd mpeg4.mp4" << QStringList{"-c:v", "mpeg4"} << qint64(0) << QSize(160, 120);
        // VP9 in WebM is the one row whose output keeps the odd 161x121.
        QTest::newRow("VP9 in WebM")
                << "odd.webm" << QStringList{"-c:v", "libvpx-vp9"} << qint64(0) << QSize(161, 121);
    }

    void oddSizedSourceComesOutEven()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        QFETCH(qint64, mode);
        QFETCH(QSize, size);

        // Sources last 0.4 s at 161x121, both sides odd.
        const QString source = zvtest::makeVideo(m_dir.filePath(name), 0.4, {161, 121}, encode);
        QVERIFY(!source.isEmpty());
        CompressRun compress(source);
        // Starts from the format the task proposes; clearing the size leaves the output's size to
        // the command's own handling of odd sides.
        ZVTargetFormat format = compress.task().format;
        format.videoResolution = QString(); // the source's own size
        format.compressMode = mode;

        const QString out = m_dir.filePath("out " + name);
        // A normal run and a preview of the same task both have to come out at the expected size;
        // the preview's path is read from previewUrl.
        for (const bool preview : {false, true}) {
            const std::optional<QString> output = compress.run(out, format, preview);
            QVERIFY(output);
            const QJsonObject video = firstStream(zvtest::probe(*output), "video");
            QCOMPARE(QSize(video.value("width").toInt(), video.value("height").toInt()), size);
        }
    }

    // A deep or 4:2:2 source is compressed into the profile players decode, whether the command
    // names the encoder (H.264 sources) or the container picks it.
    void deepSourcesComeOutPlayable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");
        QTest::addColumn<qint64>("mode");
        QTest::addColumn<QString>("profile");
        // 10-bit 4:2:0 H.264 sources are tried with both modes, and both must give the Main
        // profile.
        const QStringList h264{"-c:v", "libx264", "-pix_fmt", "yuv420p10le", "-c:a", "aac"};
        QTest::newRow("10-bit H.264, mode 0") << "deep zero.mp4" << h264 << qint64(0) << "Main";
        QTest::newRow("10-bit H.264, mode 1") << "deep one.mp4" << h264 << qint64(1) << "Main";
        // The 10-bit 4:2:2 FFV1 source in Matroska must come out with ffprobe reporting the High
        // profile.
        QTest::newRow("10-bit 4:2:2 FFV1 in Matroska")
                << "deep.mkv" << QStringList{"-c:v", "ffv1", "-pix_fmt", "yuv422p10le"} << qint64(0)
                << "High";
        QTest::newRow("10-bit VP9 in WebM")
                << "deep.webm"
                << QStringList{"-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p10le", "-c:a", "libopus"}
                << qint64(0) << "Profile 0";
    }
    void deepSourcesComeOutPlayable()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        QFETCH(qint64, mode);
        QFETCH(QString, profile);

        // Sources last 0.4 s at 160x120.
        const QString source = zvtest::makeVideo(m_dir.filePath(name), 0.4, {160, 120}, encode);
        QVERIFY(!source.isEmpty());
        CompressRun compress(source);
        // Only the mode is changed on the proposed format; size, rate and container stay as the
        // engine proposed them.
        ZVTargetFormat format = compress.task().format;
        format.compressMode = mode;

        const std::optional<QString> output = compress.run(m_dir.filePath("out " + name), format);
        QVERIFY(output);
        const QJsonObject video = firstStream(zvtest::probe(*output), "video");
        // Every row must come out 8-bit 4:2:0, whatever the source's depth or chroma.
        QCOMPARE(video.value("pix_fmt").toString(), "yuv420p");
        QCOMPARE(video.value("profile").toString(), profile);
    }

    // Camera and archive sources, compressed into their own container with the format a new
    // task proposes, where the container's own encoder runs as often as a named one.
    void everyKindOfSourceCompresses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");
        QTest::addColumn<QSize>("size");
        const QSize small(160, 120);
        // Most of these sources carry 16-bit PCM sound, which compresses far below its raw size.
        const QStringList pcm{"-c:a", "pcm_s16le"};
        QTest::newRow("Motion-JPEG AVI")
                << "camera.avi" << QStringList{"-c:v", "mjpeg", "-pix_fmt", "yuvj422p"} + pcm
                << small;
        QTest::newRow("HuffYUV AVI")
                << "huffyuv.avi" << QStringList{"-c:v", "huffyuv"} + pcm << small;
        // The DV source is 720x576 with 48 kHz sound and 4:2:0 picture.
        QTest::newRow("DV AVI")
                << "dv.avi"
                << QStringList{"-c:v", "dvvideo", "-pix_fmt", "yuv420p", "-ar", "48000"} + pcm
                << QSize(720, 576);
        // At a camera's generous rate, which the proposed one stays below.
        QTest::newRow("H.264 FLV")
                << "h264.flv" << QStringList{"-c:v", "libx264", "-b:v", "1M", "-c:a", "aac"}
                << small;
        QTest::newRow("Motion-JPEG Matroska")
                << "camera.mkv" << QStringList{"-c:v", "mjpeg", "-pix_fmt", "yuvj422p"} + pcm
                << small;
        // 3GP's own encoders: AMR-NB sound (none in Debian's FFmpeg) and H.263 (five sizes only).
        const QStringList aac{"-c:a", "aac"};
        QTest::newRow("H.263 3GP")
                << "phone.3gp" << QStringList{"-c:v", "h263"} + aac << QSize(176, 144);
        QTest::newRow("MPEG-4 3GP, 320x240")
                << "phone mpeg4.3gp" << QStringList{"-c:v", "mpeg4"} + aac << QSize(320, 240);
        QTest::newRow("H.264 3GP, 320x240")
                << "phone h264.3gp" << QStringList{"-c:v", "libx264", "-b:v", "1M"} + aac
                << QSize(320, 240);
        // The 3G2 row uses H.263 at the same 176x144 as the 3GP one.
        QTest::newRow("H.263 3G2")
                << "phone.3g2" << QStringList{"-c:v", "h263"} + aac << QSize(176, 144);
    }
    void everyKindOfSourceCompresses()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        QFETCH(QSize, size);

        // Each source lasts 1 s at the row's size, named "any <name>" to keep it apart from other
        // slots' files.
        const QString source = zvtest::makeVideo(m_dir.filePath("any " + name), 1, size, encode);
        QVERIFY(!source.isEmpty());
        CompressRun compress(source);
        // The format is exactly the one the new task proposes.
        const std::optional<QString> output
                = compress.run(m_dir.filePath("out any " + name), compress.task().format);
        QVERIFY(output);
        QCOMPARE(QFileInfo(*output).suffix(), QFileInfo(source).suffix());
        // The output must be smaller than its source; the message shows the output's size.
        QVERIFY2(QFileInfo(*output).size() < QFileInfo(source).size(),
                 qPrintable(QString::number(QFileInfo(*output).size())));
        // Playable: it decodes to the end without a complaint, picture and sound.
        const zvtest::ToolResult decoded = zvtest::runTool(
                "ffmpeg", {"-nostdin", "-v", "error", "-i", *output, "-f", "null", "-"});
        // Decoding to the null muxer at error log level must succeed and print nothing; any
        // standard error output fails the row even after a successful exit.
        QVERIFY2(decoded.ok() && decoded.standardError.isEmpty(),
                 decoded.standardError.constData());
        // Picture and sound streams must each last within 0.2 s of 1 s.
        QVERIFY(qAbs(zvtest::probeStreamSeconds(*output, "v") - 1) < 0.2);
        QVERIFY(qAbs(zvtest::probeStreamSeconds(*output, "a") - 1) < 0.2);
    }

    // A picture so small that its proposed rate rounds to nothing still gets a rate the encoder
    // can use, never one above the source's own.
    void tinyPictureGetsAUsableRate()
    {
        // Lossless, so that the encoder's own overhead on so small a picture stays below it.
        const QString source = zvtest::makeVideo(
                m_dir.filePath("tiny.mp4"), 2, {16, 16}, {"-an", "-c:v", "libx264", "-qp", "0"});
        // The source is a 2 s, 16x16 clip without sound.
        QVERIFY(!source.isEmpty());
        CompressRun compress(source);
        const ZVTask &task = compress.task();
        const qint64 sourceRate = task.media.video->bitRate;
        // The source's rate must be above the minimum, or the range checked next would be empty.
        QVERIFY(sourceRate > kMinimumCompressBitRateBps);
        const std::optional<qint64> rate = task.format.compressVideoBitRate;
        QVERIFY(rate);
        // The proposed rate must lie from kMinimumCompressBitRateBps up to the source's rate, both
        // ends included.
        QVERIFY2(*rate >= kMinimumCompressBitRateBps && *rate <= sourceRate,
                 qPrintable(QString::number(*rate)));

        const QString out = m_dir.filePath("out tiny");
        // Builds the command directly, with no preview length, to inspect the rate before running
        // anything.
        const QStringList arguments = ZVCompressCommand::arguments(
                source, task.media, task.format, std::nullopt, out + "/tiny.mp4");
        const qsizetype at = arguments.indexOf("-b:v");
        QVERIFY(at > 0);
        // A -b:v value such as "12.5k" loses its "k" with chopped(1), leaving kbit/s that must be
        // at least 1.0, so the rate never reads as 0.0k.
        QVERIFY2(arguments.at(at + 1).chopped(1).toDouble() >= 1.0,
                 qPrintable(arguments.join(' ')));

        // Runs the same format for real through the engine.
        const std::optional<QString> output = compress.run(out, task.format);
        QVERIFY(output);
        // The picture must keep its 16-pixel width.
        QCOMPARE(firstStream(zvtest::probe(*output), "video").value("width").toInt(), 16);
        // The output must not be larger than the source.
        QVERIFY2(QFileInfo(*output).size() <= QFileInfo(source).size(),
                 qPrintable(QString::number(QFileInfo(*output).size())));
    }

private:
    // Shared by all slots; QTemporaryDir removes the folder and its contents when the test object
    // is destroyed.
    QTemporaryDir m_dir;
};

ZV_TEST_MAIN(tst_CompressVideo)
#include "tst_CompressVideo.moc"
