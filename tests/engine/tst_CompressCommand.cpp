/*
 * Checks how ZVCompressCommand turns a source ZVMedia and a ZVTargetFormat into an ffmpeg argument
 * list. It calls the static builders encoderOptions, streamOptions, streamMap and arguments
 * directly, and also goes through ZVConverterManager::compressVideo with a DrivenRunner that
 * records each command. The anonymous-namespace helpers build a 1920x1080 source of a given codec,
 * a target fixed at 1280x720, 24 fps and 2.5 Mbit/s with a chosen compress mode, and a task around
 * a media. Most slots are QTest data-driven pairs: a _data table of inputs and expected words, and
 * a slot that fetches one row and compares. One pair runs the real ffmpeg on the built encoder
 * options for every container listed.
 */
#include "support/ConsoleCapture.h"
#include "support/DrivenRunner.h"
#include "support/MediaFixtures.h"
#include "support/SessionRecorder.h"
#include "support/TestMain.h"

#include "engine/ZVCompressCommand.h"
#include "engine/ZVConverterManager.h"
#include "model/ZVSettings.h"
#include "platform/AppTempFolder.h"

#include <QTemporaryDir>

using zvtest::ConsoleCapture;
using zvtest::DrivenRunner;
using zvtest::SessionRecorder;

namespace {

// Expected commands are written as one string and split on single spaces, dropping empty parts, so
// an argument that itself holds a space cannot be expressed with this helper.
QStringList words(const QString &text)
{
    return text.split(' ', Qt::SkipEmptyParts);
}

// A 1920x1080 source with no colour properties.
ZVMedia source(const QString &path, const QString &codec)
{
    // The title is the file name without its last suffix and ext is the upper-cased suffix, so
    // "/in/clip.mp4" gives "clip" and "MP4"; the clip lasts 10 seconds.
    ZVMedia media;
    media.url = QUrl::fromLocalFile(path);
    media.title = QFileInfo(path).completeBaseName();
    media.ext = QFileInfo(path).suffix().toUpper();
    media.duration = 10;
    // The stream sets no colour properties and leaves hasVideoStream alone; tests that need either
    // assign them on the returned copy.
    ZVVideo video;
    video.videoResolution = QSizeF(1920, 1080);
    video.encoder = codec;
    video.bitRate = 8000000;
    media.video = video;
    return media;
}

ZVTargetFormat compressFormat(const QString &container, std::optional<qint64> mode)
{
    // Only type, container, size, frame rate, bit rate and mode are set; every other field keeps
    // its default.
    ZVTargetFormat format;
    format.type = ZVFormatType::VideoFormat;
    format.videoFormat = container;
    // Size is written "WxH" and reaches the command as "-s W*H", so "1280x720" becomes "-s
    // 1280*720".
    format.videoResolution = "1280x720";
    format.videoFrameRate = ZVFrameRate::FPS24;
    // 2500000 bit/s appears in commands as "2500.0k", divided by 1000 with one decimal, for both
    // -b:v and -bufsize.
    format.compressVideoBitRate = 2500000;
    // In the tables below mode 1 selects libx264 or libx265, while mode 0, or no mode, selects the
    // videotoolbox encoder for HEVC sources.
    format.compressMode = mode;
    return format;
}

ZVTask taskFor(const ZVMedia &media)
{
    ZVTask task;
    // A fresh UUID on each call keeps two tasks of the same media apart in compressVideoTasks.
    task.id = QUuid::createUuid().toString();
    task.originalUrl = media.url;
    task.media = media;
    return task;
}

} // namespace

class tst_CompressCommand : public QObject
{
    Q_OBJECT
private slots:
    void workedExampleThroughTheEngine()
    {
        // An empty clip.mp4 already in the output folder forces the engine to pick the next free
        // name, which is why the expected output is clip(1).mp4.
        QTemporaryDir out;
        QFile existing(out.filePath("clip.mp4"));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.close();

        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        // DrivenRunner stores each argument list in commands; the checks below read those lists.
        auto runner = std::make_shared<DrivenRunner>();
        engine.setFFmpegRunner(runner);
        ZVMedia media = source("/in/clip.mp4", "h264");
        // With the video stream known to exist, its map is "-map 0:v:0" without a trailing "?".
        media.video->hasVideoStream = true;
        engine.compressVideoTasks = {taskFor(media)};

        ConsoleCapture console;
        SessionRecorder delegate;
        // Index 0 selects the task to update; the first session of this engine gets id 1.
        const qint64 id = engine.compressVideo(
                out.path(), 0, media, compressFormat("mp4", 0), false, &delegate);
        QCOMPARE(id, 1);
        const QString output = out.path() + "/clip(1).mp4";
        QCOMPARE(runner->commands.size(), 1);
        // Mode 0 with an H.264 source selects h264_videotoolbox, a source without colour
        // properties gets bt709, and the output path follows all options.
        QCOMPARE(
                runner->commands.first(),
                words("-i /in/clip.mp4 -movflags use_metadata_tags -c:v h264_videotoolbox "
                      "-profile:v main -coder cabac -allow_sw 1 -pix_fmt yuv420p -colorspace bt709 "
                      "-c:a aac -s 1280*720 -r 24 -b:v 2500.0k -bufsize 2500.0k -map 0:v:0 "
                      "-map 0:a? -map 0:s? -c:s copy -max_muxing_queue_size 9999")
                        << output);
        // A non-preview run stores the final target and the session id on the task and leaves
        // previewUrl empty.
        QCOMPARE(engine.compressVideoTasks[0].targetUrl, QUrl::fromLocalFile(output));
        QCOMPARE(engine.compressVideoTasks[0].ffmpegSessionId, id);
        QVERIFY(!engine.compressVideoTasks[0].previewUrl);
        // The engine prints the command joined with spaces after the prefix "FFmpeg Command: ".
        QVERIFY(console.lines().contains("FFmpeg Command: " + runner->commands.first().join(' ')));
        QCOMPARE(delegate.events().first(), "start");

        // A preview goes to the private folder for the set length; the target stays.
        ZVSettings::setDefaultPreviewDuration(12);
        // With the setting now 12, positions 4 and 5 of the preview command must hold "-t 12".
        const qint64 previewId = engine.compressVideo(
                out.path(), 0, media, compressFormat("mp4", 0), true, &delegate);
        const QStringList preview = runner->commands.last();
        QCOMPARE(preview.mid(4, 2), words("-t 12"));
        const QUrl previewUrl = *engine.compressVideoTasks[0].previewUrl;
        // The preview output goes to AppTempFolder rather than the chosen folder; value() expects
        // that folder to resolve.
        QCOMPARE(QFileInfo(previewUrl.toLocalFile()).absolutePath(),
                 QDir(AppTempFolder::path().value()).absolutePath());
        QCOMPARE(preview.last(), previewUrl.toLocalFile());
        // The preview keeps the targetUrl of the earlier run but replaces the session id with its
        // own.
        QCOMPARE(engine.compressVideoTasks[0].targetUrl, QUrl::fromLocalFile(output));
        QCOMPARE(engine.compressVideoTasks[0].ffmpegSessionId, previewId);
        // Putting the setting back to 30 keeps the changed length away from other tests.
        ZVSettings::setDefaultPreviewDuration(30);

        // An index outside the list starts nothing.
        QCOMPARE(engine.compressVideo(
                         out.path(), 1, media, compressFormat("mp4", 0), false, nullptr),
                 -1);
        // Index 1 is past the single task, so compressVideo returns -1 and records nothing: the
        // count stays at the two commands above.
        QCOMPARE(runner->commands.size(), 2);
    }

    void namesAvoidOtherUnfinishedTasks()
    {
        QTemporaryDir out;
        ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());
        engine.setFFmpegRunner(std::make_shared<DrivenRunner>());
        const ZVMedia mov = source("/in/a.mov", "h264");
        const ZVMedia mkv = source("/in/a.mkv", "h264");
        // Both sources have the title "a" and both target MP4 in the same empty folder.
        engine.compressVideoTasks = {taskFor(mov), taskFor(mkv)};
        engine.compressVideo(out.path(), 0, mov, compressFormat("mp4", 1), false, nullptr);
        engine.compressVideo(out.path(), 1, mkv, compressFormat("mp4", 1), false, nullptr);
        QCOMPARE(engine.compressVideoTasks[0].targetUrl,
                 QUrl::fromLocalFile(out.path() + "/a.mp4"));
        // The second task gets a(1).mp4 because a.mp4 is already the first task's target.
        QCOMPARE(engine.compressVideoTasks[1].targetUrl,
                 QUrl::fromLocalFile(out.path() + "/a(1).mp4"));
    }

    void encoderByCodecAndMode_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("path");
        QTest::addColumn<std::optional<qint64>>("mode");
        QTest::addColumn<QString>("encoder");

        // libx264 runs with CRF 22 and the main profile, libx265 with CRF 26 and the hvc1 tag;
        // neither part carries a bit rate.
        const QString x264 = "-c:v libx264 -profile:v main -crf 22 -pix_fmt yuv420p "
                             "-colorspace bt709 -c:a aac";
        const QString x265 = "-c:v libx265 -tag:v hvc1 -crf 26 -pix_fmt yuv420p "
                             "-colorspace bt709 -c:a aac";
        const QString hevcHardware = "-c:v hevc_videotoolbox -tag:v hvc1 -profile:v main "
                                     "-allow_sw 1 -pix_fmt yuv420p -colorspace bt709 -c:a aac";
        const std::optional<qint64> none;
        QTest::newRow("H.264, mode 1") << "h264"
                                       << "/in/a.mp4" << std::optional<qint64>(1) << x264;
        QTest::newRow("HEVC, mode 1") << "hevc"
                                      << "/in/a.mkv" << std::optional<qint64>(1) << x265;
        QTest::newRow("HEVC, mode 0") << "hevc"
                                      << "/in/a.mkv" << std::optional<qint64>(0) << hevcHardware;
        // A missing mode behaves like mode 0 for HEVC, and the next row shows the codec name
        // matched regardless of case.
        QTest::newRow("HEVC, no mode") << "hevc"
                                       << "/in/a.mov" << none << hevcHardware;
        QTest::newRow("upper-case H265") << "H265"
                                         << "/in/a.mov" << none << hevcHardware;
        // RealMedia sources always get a named software encoder by codec: HEVC gives libx265,
        // anything else libx264, even mpeg4, which in AVI gets no -c:v at all.
        QTest::newRow("RealVideo") << "rv40"
                                   << "/in/a.rmvb" << std::optional<qint64>(1) << x264;
        QTest::newRow("RealMedia container, MPEG-4 codec")
                << "mpeg4"
                << "/in/a.rm" << std::optional<qint64>(1) << x264;
        QTest::newRow("RealMedia container, HEVC codec")
                << "hevc"
                << "/in/a.rm" << std::optional<qint64>(1) << x265;
        // No encoder is named: MP4's own, libx264, is kept to its 8-bit 4:2:0 profile.
        QTest::newRow("VP9") << "vp9"
                             << "/in/a.webm" << std::optional<qint64>(1) << "-pix_fmt yuv420p";
        QTest::newRow("MPEG-4") << "mpeg4"
                                << "/in/a.avi" << std::optional<qint64>(0) << "-pix_fmt yuv420p";
    }

    // Every row targets MP4, so only the source's codec, its container and the mode can change the
    // encoder part.
    void encoderByCodecAndMode()
    {
        QFETCH(QString, codec);
        QFETCH(QString, path);
        QFETCH(std::optional<qint64>, mode);
        QFETCH(QString, encoder);
        QCOMPARE(
                ZVCompressCommand::encoderOptions(source(path, codec), compressFormat("mp4", mode)),
                words(encoder));
    }

    // A source of no encoder family is left to its container's encoders: for every container,
    // the real FFmpeg here has them (or the ones named in their place), and they take a picture
    // and sound every container holds (DV's size, rate and sound).
    void containerEncodersRunHere_data()
    {
        QTest::addColumn<QString>("container");
        // Each row's output file takes the container as its suffix, so ffmpeg picks its muxer from
        // that name.
        for (const char *container :
             {"mp4", "m4v",  "mov",  "mkv", "f4v",   "avi",  "nut",  "flv", "3gp",
              "3g2", "mpg",  "mpeg", "vob", "ts",    "mts",  "m2ts", "mxf", "ogv",
              "ogg", "webm", "wmv",  "asf", "mjpeg", "mjpg", "dv"})
            QTest::newRow(container) << QString::fromLatin1(container);
    }
    void containerEncodersRunHere()
    {
        QFETCH(QString, container);
        QTemporaryDir dir;
        // mjpeg belongs to none of the encoder families in the rows above, so the options leave
        // the encoder to the container; only encoderOptions is used, so no size or rate options
        // are added.
        const QStringList options = ZVCompressCommand::encoderOptions(
                source("/in/a." + container, "mjpeg"), compressFormat(container, 1));
        // Inputs are a 0.2 s 720x576 picture at 25 fps and a 48 kHz sine made stereo by -ac 2; the
        // built options go between the inputs and the output path.
        const zvtest::ToolResult result = zvtest::runTool(
                "ffmpeg",
                QStringList{"-nostdin",
                            "-v",
                            "error",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc=s=720x576:r=25:d=0.2",
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=r=48000:d=0.2",
                            "-ac",
                            "2"}
                        + options + QStringList{dir.filePath("out." + container)});
        // On failure the message shows the options and ffmpeg's standard error.
        QVERIFY2(result.ok(), qPrintable(options.join(' ') + '\n' + result.standardError));
    }

    void colourNamesAsTheOptionsAcceptThem_data()
    {
        QTest::addColumn<std::optional<QString>>("space");
        QTest::addColumn<std::optional<QString>>("primaries");
        QTest::addColumn<std::optional<QString>>("transfer");
        QTest::addColumn<QString>("colour");

        using S = std::optional<QString>;
        // As a transfer, bt470bg is written gamma28, and in the next row bt470m is written
        // gamma22.
        QTest::newRow("PAL source")
                << S("bt470bg") << S("bt470bg") << S("bt470bg")
                << "-colorspace bt470bg -c:a aac -color_primaries bt470bg -color_trc gamma28";
        QTest::newRow("NTSC-M curve") << S("smpte170m") << S() << S("bt470m")
                                      << "-colorspace smpte170m -c:a aac -color_trc gamma22";
        // A gbr colour space is written as rgb, and an unset transfer adds no -color_trc.
        QTest::newRow("RGB source") << S("gbr") << S("bt709") << S()
                                    << "-colorspace rgb -c:a aac -color_primaries bt709";
        // Unrecognised names are dropped, so not even the bt709 colour space that a source without
        // properties gets is written.
        QTest::newRow("unknown names left out")
                << S("made-up") << S("other") << S("strange") << "-c:a aac";
    }

    void colourNamesAsTheOptionsAcceptThem()
    {
        QFETCH(std::optional<QString>, space);
        QFETCH(std::optional<QString>, primaries);
        QFETCH(std::optional<QString>, transfer);
        QFETCH(QString, colour);
        ZVMedia media = source("/in/a.mp4", "h264");
        media.video->colorSpace = space;
        media.video->colorPrimaries = primaries;
        media.video->colorTransfer = transfer;
        const QStringList options
                = ZVCompressCommand::encoderOptions(media, compressFormat("mp4", 1));
        // Only the words after the "yuv420p" value are compared: -colorspace, then -c:a aac, then
        // primaries and transfer.
        QCOMPARE(options.mid(options.indexOf("yuv420p") + 1), words(colour));
    }

    void streamOptionsAndMap_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("options");

        // Odd sides are rounded down to even for H.264 and HEVC, 1279x719 giving 1278*718; VP9
        // keeps 853*481. With an empty size no -s is written, and H.264 instead gets a crop filter
        // that trims each side to even, for example 1921 to 1920.
        QTest::newRow("odd size made even for H.264")
                << "h264"
                << "/in/a.mp4"
                << "1279x719"
                << "-s 1278*718 -r 24 -b:v 2500.0k -bufsize 2500.0k";
        QTest::newRow("odd size made even for HEVC")
                << "hevc"
                << "/in/a.mkv"
                << "853x481"
                << "-s 852*480 -r 24 -b:v 2500.0k -bufsize 2500.0k";
        QTest::newRow("odd size kept for VP9") << "vp9"
                                               << "/in/a.webm"
                                               << "853x481"
                                               << "-s 853*481 -r 24 -b:v 2500.0k -bufsize 2500.0k";
        // The source's own size, brought to even sides for libx264, which may not take odd ones.
        QTest::newRow("source size: no -s")
                << "h264"
                << "/in/a.mp4"
                << ""
                << "-r 24 -b:v 2500.0k -bufsize 2500.0k -vf crop=trunc(iw/2)*2:trunc(ih/2)*2";
        // -maxrate is twice the 2500.0k target, giving 5000.0k.
        QTest::newRow("WMV gets a maximum rate")
                << "wmv3"
                << "/in/a.wmv"
                << ""
                << "-r 24 -b:v 2500.0k -bufsize 2500.0k -maxrate 5000.0k";
        QTest::newRow("MPEG-4 gets a maximum rate")
                << "mpeg4"
                << "/in/a.avi"
                << ""
                << "-r 24 -b:v 2500.0k -bufsize 2500.0k -maxrate 5000.0k";
        // Whatever the source's codec, the encoder that runs decides: AVI's mpeg4, FLV's flv,
        // Matroska's libx264.
        const QString maxRate = "-r 24 -b:v 2500.0k -bufsize 2500.0k -maxrate 5000.0k";
        // These AVI and FLV sources get -maxrate like the WMV and MPEG-4 rows, while the Matroska
        // row gets the even-size crop instead.
        QTest::newRow("Motion-JPEG AVI") << "mjpeg"
                                         << "/in/a.avi"
                                         << "" << maxRate;
        QTest::newRow("HuffYUV AVI") << "huffyuv"
                                     << "/in/a.avi"
                                     << "" << maxRate;
        QTest::newRow("DV AVI") << "dvvideo"
                                << "/in/a.avi"
                                << "" << maxRate;
        QTest::newRow("Sorenson FLV") << "flv1"
                                      << "/in/a.flv"
                                      << "" << maxRate;
        QTest::newRow("Motion-JPEG Matroska")
                << "mjpeg"
                << "/in/a.mkv"
                << ""
                << "-r 24 -b:v 2500.0k -bufsize 2500.0k -vf crop=trunc(iw/2)*2:trunc(ih/2)*2";
    }

    void streamOptionsAndMap()
    {
        QFETCH(QString, codec);
        QFETCH(QString, path);
        QFETCH(QString, resolution);
        QFETCH(QString, options);
        // The target container is the source path's suffix, so each row compresses into its own
        // container with mode 1.
        ZVTargetFormat format = compressFormat(QFileInfo(path).suffix(), 1);
        format.videoResolution = resolution;
        QCOMPARE(ZVCompressCommand::streamOptions(source(path, codec), format), words(options));
    }

    void videoStreamMap()
    {
        ZVMedia media = source("/in/a.mkv", "vp9");
        // videoStreamIndex 1 names the second video stream in the map; audio and subtitles are
        // mapped as optional and subtitles are copied.
        media.video->videoStreamIndex = 1;
        media.video->hasVideoStream = true;
        QCOMPARE(ZVCompressCommand::streamMap(media.video),
                 words("-map 0:v:1 -map 0:a? -map 0:s? -c:s copy"));
        // Unknown: that one stream made optional, never every video stream.
        media.video->hasVideoStream = false;
        // An unconfirmed stream gets "?" so that ffmpeg treats the map as optional, and a missing
        // video description falls back to stream 0 with "?".
        QCOMPARE(ZVCompressCommand::streamMap(media.video).mid(0, 2), words("-map 0:v:1?"));
        QCOMPARE(ZVCompressCommand::streamMap(std::nullopt).mid(0, 2), words("-map 0:v:0?"));

        // Without video: no encoder part, whatever the format says.
        media.video.reset();
        // Without a video description this mkv command has no encoder part and no -movflags; size,
        // rate and bit rate still come from the format, followed by the maps,
        // -max_muxing_queue_size 9999 and the output path.
        QCOMPARE(ZVCompressCommand::arguments(
                         "/in/a.mkv", media, compressFormat("mkv", 1), std::nullopt, "/out/a.mkv"),
                 words("-i /in/a.mkv -s 1280*720 -r 24 -b:v 2500.0k -bufsize 2500.0k "
                       "-map 0:v:0? -map 0:a? -map 0:s? -c:s copy -max_muxing_queue_size 9999 "
                       "/out/a.mkv"));
    }
};

ZV_TEST_MAIN(tst_CompressCommand)
#include "tst_CompressCommand.moc"
