/*
 * Checks the argument lists that ZVConvertVideoCommand builds for video conversions, previews,
 * merge parts and audio extraction, plus the frame size and sound a merge part takes from the
 * first part. The helpers in the anonymous namespace build one fixed two-track 1080p source, an
 * mp4 target and a job whose frame size comes from conversionFrameSize. Each test slot changes a
 * few fields, builds the job, calls the command and compares the result with words split from an
 * expected string. Data-driven slots pair a _data function, which fills the rows, with a slot of
 * the same name that runs once per row.
 */
#include "support/TestMain.h"

#include "engine/ZVConvertVideoCommand.h"
#include "engine/ZVStreamArguments.h"

#include <QJsonArray>

namespace {

// Splits on single spaces and drops empty pieces, so an empty expected string gives an empty list.
// An argument that itself holds a space cannot be written this way, which is why
// pathsAreSingleArguments builds its lists directly.
QStringList words(const QString &text)
{
    return text.split(' ', Qt::SkipEmptyParts);
}

// A 1920x1080 H.264 source of 8 Mbit/s at 30 frames per second with two audio tracks.
ZVMedia videoSource(const QString &path)
{
    ZVMedia media;
    media.url = QUrl::fromLocalFile(path);
    media.title = QFileInfo(path).completeBaseName();
    media.duration = 12;
    ZVVideo video;
    video.videoResolution = QSizeF(1920, 1080);
    video.encoder = "h264";
    video.bitRate = 8000000;
    video.frameRate = 30;
    video.audioTracks = QStringList{"Track 1", "Track 2"};
    media.video = video;
    return media;
}

// Lists two encoders but selects libx264, so libx264 counts as named unless a test clears both
// encoder fields.
ZVTargetFormat mp4Format()
{
    ZVTargetFormat format;
    format.type = ZVFormatType::VideoFormat;
    format.videoFormat = "mp4";
    format.videoRealEncoder = "libx264,libx265";
    format.videoSelectedRealEncoder = "libx264";
    format.audioRealEncoder = "aac";
    return format;
}

// The frame size is taken from conversionFrameSize at build time. Tests that need another size
// (merge parts) overwrite it afterwards, and tests finish changing media and format before calling
// this.
ZVVideoJob job(const ZVMedia &media, const ZVTargetFormat &format, const QString &output)
{
    ZVVideoJob job;
    job.sourcePath = media.url.toLocalFile();
    job.media = media;
    job.format = format;
    job.frameSize = ZVConvertVideoCommand::conversionFrameSize(media, format);
    job.outputPath = output;
    return job;
}

} // namespace

class tst_ConvertVideoCommand : public QObject
{
    Q_OBJECT
private slots:
    // Converting to 1280x720 at 30 fps with no bit rate set gives an automatic -b:v of 3072.0k and
    // a -bufsize four times as large (12288.0k).
    void conversionAsInTheWorkedExample()
    {
        ZVMedia media = videoSource("/in/a.mkv");
        ZVTargetFormat format = mp4Format();
        format.videoResolution = "1280x720";
        format.videoFrameRate = ZVFrameRate::FPS30;
        // videoSource leaves this unset; with it set, the video stream is mapped as 0:v:0. Two
        // audio tracks and no choice give -map 0:a? with aac.
        media.video->hasVideoStream = true;
        QCOMPARE(ZVConvertVideoCommand::videoArguments(job(media, format, "/out/a.mp4")),
                 words("-i /in/a.mkv -movflags use_metadata_tags -map 0:v:0 -c:v libx264 "
                       "-pix_fmt yuv420p -s 1280*720 -r 30 -b:v 3072.0k -bufsize 12288.0k -map "
                       "0:a? -c:a aac "
                       "-max_muxing_queue_size 9999 /out/a.mp4"));

        // A bit rate of 0 is no bit rate: the automatic one is used.
        format.videoBitRate = 0;
        QCOMPARE(ZVConvertVideoCommand::videoArguments(job(media, format, "/out/a.mp4")),
                 words("-i /in/a.mkv -movflags use_metadata_tags -map 0:v:0 -c:v libx264 "
                       "-pix_fmt yuv420p -s 1280*720 -r 30 -b:v 3072.0k -bufsize 12288.0k -map "
                       "0:a? -c:a aac "
                       "-max_muxing_queue_size 9999 /out/a.mp4"));
        // 2000000 bit/s is written as 2000.0k, and the buffer is again four times that, 8000.0k.
        format.videoBitRate = 2000000;
        QVERIFY(ZVConvertVideoCommand::videoArguments(job(media, format, "/out/a.mp4"))
                        .join(' ')
                        .contains("-b:v 2000.0k -bufsize 8000.0k"));
    }

    // The rate options are those the encoder that runs takes: the one named, else the
    // container's own; the source's codec plays no part.
    void rateOptionsFollowTheEncoderThatRuns_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<std::optional<QString>>("named");
        QTest::addColumn<QString>("sourceCodec");
        QTest::addColumn<QString>("encoderPart");
        QTest::addColumn<QString>("rate");

        // No encoder named means both encoder fields end up empty, so no -c:v is written and the
        // container's own encoder runs. AVI and WMV then get a -maxrate twice the rate with a
        // buffer equal to it. MP4 gets an equal buffer and no -maxrate. A named libx264 gets a
        // buffer four times the rate.
        const std::optional<QString> none;
        const QString maxRate = "-b:v 1000.0k -bufsize 1000.0k -maxrate 2000.0k";
        QTest::newRow("AVI's mpeg4") << "avi" << none << "mjpeg"
                                     << "-pix_fmt yuv420p" << maxRate;
        QTest::newRow("WMV's msmpeg4") << "wmv" << none << "h264"
                                       << "" << maxRate;
        QTest::newRow("MP4's libx264") << "mp4" << none << "wmv3"
                                       << "-pix_fmt yuv420p"
                                       << "-b:v 1000.0k -bufsize 1000.0k";
        QTest::newRow("mpeg4 named in Matroska")
                << "mkv" << std::optional<QString>("mpeg4") << "h264"
                << "-c:v mpeg4 -pix_fmt yuv420p" << maxRate;
        QTest::newRow("libx264 named in AVI")
                << "avi" << std::optional<QString>("libx264") << "mjpeg"
                << "-c:v libx264 -pix_fmt yuv420p"
                << "-b:v 1000.0k -bufsize 4000.0k";
    }
    // For each job kind, the words after the first -map must be 0:v:0 followed exactly by the
    // encoder part. The rate words must start at -b:v, must not be the last words, and must not be
    // followed by another -maxrate.
    void rateOptionsFollowTheEncoderThatRuns()
    {
        QFETCH(QString, container);
        QFETCH(std::optional<QString>, named);
        QFETCH(QString, sourceCodec);
        QFETCH(QString, encoderPart);
        QFETCH(QString, rate);

        ZVMedia media = videoSource("/in/a.mov");
        media.video->encoder = sourceCodec;
        media.video->hasVideoStream = true;
        ZVTargetFormat format = mp4Format();
        format.videoFormat = container;
        // Both fields get the same value, so an empty row clears the selection as well as the
        // list.
        format.videoRealEncoder = named;
        format.videoSelectedRealEncoder = named;
        format.videoBitRate = 1000000;

        // A conversion, its preview and a merge part.
        ZVVideoJob conversion = job(media, format, "/out/a." + container);
        // The preview and the 640x360 merge part differ from the conversion only in previewSeconds
        // and in frameSize with mergePart. Their rate and encoder words must still match the
        // conversion's.
        ZVVideoJob preview = conversion;
        preview.previewSeconds = 30;
        ZVVideoJob part = conversion;
        part.frameSize = QSizeF(640, 360);
        part.mergePart = true;
        for (const ZVVideoJob &each : {conversion, preview, part}) {
            const QStringList args = ZVConvertVideoCommand::videoArguments(each);
            const qsizetype map = args.indexOf("-map");
            QCOMPARE(args.mid(map, 2 + words(encoderPart).size()),
                     words("-map 0:v:0 " + encoderPart));
            const qsizetype at = args.indexOf("-b:v");
            QCOMPARE(args.mid(at, words(rate).size()), words(rate));
            QVERIFY(args.size() > at + words(rate).size()
                    && args.at(at + words(rate).size()) != "-maxrate");
        }
    }

    // The first six words must be the input, the two container-flag words and -t 30. The cut
    // therefore comes before any stream mapping.
    void previewIsCutAfterTheContainerFlags()
    {
        const ZVMedia media = videoSource("/in/clip.mov");
        ZVVideoJob preview = job(media, mp4Format(), "/tmp/zv/clip.mp4");
        preview.previewSeconds = 30;
        const QStringList args = ZVConvertVideoCommand::videoArguments(preview);
        QCOMPARE(args.mid(0, 6), words("-i /in/clip.mov -movflags use_metadata_tags -t 30"));
    }

    // With no track chosen, extraction maps the first audio stream, 0:a:0. The sample rate enum
    // gives -ar 44100, and BitRate192 gives -b:a 192k.
    void audioExtractionAsInTheWorkedExample()
    {
        ZVMedia media = videoSource("/in/talk.mkv");
        ZVTargetFormat format;
        format.type = ZVFormatType::AudioFormat;
        format.audioFormat = "m4a";
        format.audioRealEncoder = "aac";
        format.audioSampleRate = ZVAudioSampleRate::SampleRate44100;
        format.audioBitRate = ZVAudioBitRate::BitRate192;
        QCOMPARE(ZVConvertVideoCommand::audioExtractionArguments(
                         "/in/talk.mkv", media, format, "/out/talk.m4a"),
                 words("-i /in/talk.mkv -c:a aac -ar 44100 -b:a 192k -map 0:a:0 "
                       "-max_muxing_queue_size 9999 /out/talk.m4a"));

        // The second track chosen; an automatic bit rate names none.
        media.video->selectedAudioTrack = 4;
        // Choice 4 picks the second track, 0:a:1. BitRateAuto drops -b:a, and Mono adds -ac 1
        // before -ar.
        format.audioBitRate = ZVAudioBitRate::BitRateAuto;
        format.audioMode = ZVAudioMode::Mono;
        QCOMPARE(ZVConvertVideoCommand::audioExtractionArguments(
                         "/in/talk.mkv", media, format, "/out/talk.m4a"),
                 words("-i /in/talk.mkv -c:a aac -ac 1 -ar 44100 -map 0:a:1 "
                       "-max_muxing_queue_size 9999 /out/talk.m4a"));
    }

    // As the row names state, choice 0 means all tracks, 1 means none and 4 means the second. A
    // single track under "all" is mapped by index rather than with the optional 0:a? form. With no
    // video description only the codec is written.
    void audioTrackChoice_data()
    {
        QTest::addColumn<bool>("withVideo");
        QTest::addColumn<int>("trackCount");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("audio");

        QTest::newRow("one track, all selected") << true << 1 << 0 << "-map 0:a:0 -c:a aac";
        QTest::newRow("one track, none selected") << true << 1 << 1 << "-an";
        QTest::newRow("two tracks, all") << true << 2 << 0 << "-map 0:a? -c:a aac";
        QTest::newRow("two tracks, the second") << true << 2 << 4 << "-map 0:a:1 -c:a aac";
        QTest::newRow("no tracks, none") << true << 0 << 1 << "-an";
        QTest::newRow("no video description") << false << 0 << 0 << "-c:a aac";
    }

    void audioTrackChoice()
    {
        QFETCH(bool, withVideo);
        QFETCH(int, trackCount);
        QFETCH(int, selected);
        QFETCH(QString, audio);

        ZVMedia media = videoSource("/in/a.avi");
        media.video->audioTracks.clear();
        for (int i = 0; i < trackCount; ++i)
            media.video->audioTracks << QStringLiteral("Track %1").arg(i + 1);
        media.video->selectedAudioTrack = selected;
        // Resetting the optional removes the whole video description, tracks included, not just
        // the track list.
        if (!withVideo)
            media.video.reset();
        ZVTargetFormat format = mp4Format();
        format.videoFormat = "avi";
        format.videoBitRate = 1000000;
        const QStringList args
                = ZVConvertVideoCommand::videoArguments(job(media, format, "/o.avi"));
        const qsizetype end = args.indexOf("-max_muxing_queue_size");
        // The slice starts two words past -bufsize, skipping the flag and its value. This works
        // because mp4Format's libx264 stays named, so no -maxrate follows the buffer.
        const qsizetype start = args.indexOf("-bufsize") + 2;
        QCOMPARE(args.mid(start, end - start), words(audio));
    }

    void subtitlesFollowTheContainer_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("subtitles");

        QTest::newRow("avi takes none") << "avi"
                                        << "";
        QTest::newRow("mkv converts to srt") << "mkv"
                                             << "-map 0:s? -c:s srt";
        QTest::newRow("mp4 converts to mov_text") << "mp4"
                                                  << "-map 0:s? -c:s mov_text";
    }

    // Choosing audio 1 (none) puts -an just before the subtitle words, giving a fixed start. The
    // last three words (the muxing-queue flag, 9999 and the output) are cut off the end. AVI gets
    // no subtitle words, Matroska converts to srt and MP4 to mov_text.
    void subtitlesFollowTheContainer()
    {
        QFETCH(QString, container);
        QFETCH(QString, subtitles);

        ZVMedia media = videoSource("/in/movie.mkv");
        media.video->internalSubs
                = {ZVSubtitle{"English", false, true, {}}, ZVSubtitle{"French", false, true, {}}};
        media.video->selectedSubtitleTrack = 0; // all of them
        media.video->selectedAudioTrack = 1;
        ZVTargetFormat format = mp4Format();
        format.videoFormat = container;
        format.videoBitRate = 1000000;
        const QStringList args
                = ZVConvertVideoCommand::videoArguments(job(media, format, "/o." + container));
        const qsizetype start = args.indexOf("-an") + 1;
        QCOMPARE(args.mid(start, args.size() - 3 - start), words(subtitles));
    }

    // Spaces, quotes, brackets, a semicolon, a -y and a backslash in the input path must all stay
    // one list element after -i. An output path starting with a dash must stay the last element.
    // Both must hold for conversion and for extraction with a bare audio format.
    void pathsAreSingleArguments()
    {
        const QString odd = "/in/my 'odd' [clip]; -y \\ name.mkv";
        const ZVMedia media = videoSource(odd);
        const QString out = "/out/-my 'odd' clip.mp4";
        const QStringList video
                = ZVConvertVideoCommand::videoArguments(job(media, mp4Format(), out));
        QCOMPARE(video.mid(0, 2), QStringList({"-i", odd}));
        QCOMPARE(video.last(), out);
        ZVTargetFormat audio;
        audio.type = ZVFormatType::AudioFormat;
        const QStringList extraction
                = ZVConvertVideoCommand::audioExtractionArguments(odd, media, audio, out);
        QCOMPARE(extraction.mid(0, 2), QStringList({"-i", odd}));
        QCOMPARE(extraction.last(), out);
    }

    void mergePartFrame()
    {
        ZVMedia first = videoSource("/in/phone.mp4");
        first.video->videoResolution = QSizeF(1920, 1080);
        first.video->isVertical = true;
        ZVTargetFormat format = mp4Format();

        // An empty size text follows the first part, turned as it is shown.
        format.videoResolution = "";
        // With an empty size text, the first part's 1920x1080 is swapped to 1080x1920 because the
        // part is vertical.
        QCOMPARE(ZVConvertVideoCommand::mergeFrameSize(format, first), QSizeF(1080, 1920));
        format.videoResolution.reset();
        QCOMPARE(ZVConvertVideoCommand::mergeFrameSize(format, first), QSizeF(1080, 1920));
        format.videoResolution = "1280x720";
        // An explicit size is used as written, without swapping it for the vertical first part.
        QCOMPARE(ZVConvertVideoCommand::mergeFrameSize(format, first), QSizeF(1280, 720));
        format.videoResolution = "huge";
        // A size text that cannot be read gives no frame, as does a first part with no video
        // description or no first part at all.
        QCOMPARE(ZVConvertVideoCommand::mergeFrameSize(format, first), std::nullopt);
        format.videoResolution.reset();
        first.video.reset();
        QCOMPARE(ZVConvertVideoCommand::mergeFrameSize(format, first), std::nullopt);
        QCOMPARE(ZVConvertVideoCommand::mergeFrameSize(format, std::nullopt), std::nullopt);
    }

    void mergePartFitsPadsAndBurnsInOneChain_data()
    {
        QTest::addColumn<bool>("bitmap");
        QTest::addColumn<QStringList>("filters");

        // The scale-and-pad filter comes from ZVStreamArguments, so this test checks only where it
        // goes, not its text.
        const QString pad = ZVStreamArguments::scaleAndPadFilter(1080, 1920);
        QTest::newRow("text subtitle")
                << false
                << QStringList{"-vf",
                               "subtitles=/in/talk.mkv:si=1:force_style='FontSize=22'," + pad};
        QTest::newRow("picture subtitle")
                << true << QStringList{"-filter_complex", "[0:v:0][0:s:1]overlay," + pad};
    }

    void mergePartFitsPadsAndBurnsInOneChain()
    {
        QFETCH(bool, bitmap);
        QFETCH(QStringList, filters);

        ZVMedia media = videoSource("/in/talk.mkv");
        media.video->internalSubs
                = {ZVSubtitle{"One", bitmap, true, {}}, ZVSubtitle{"Two", bitmap, true, {}}};
        media.video->hasBitmapSub = bitmap;
        media.video->selectedSubtitleTrack = bitmap ? 3 : 4; // the second stream
        media.video->selectedAudioTrack = 1;
        ZVTargetFormat format = mp4Format();
        format.videoBitRate = 1000000;
        ZVVideoJob part = job(media, format, "/merge/part.mp4");
        part.frameSize = QSizeF(1080, 1920);
        part.mergePart = true;
        const QStringList args = ZVConvertVideoCommand::videoArguments(part);
        // Exactly one filter option may appear, since two would not form one chain. The absent
        // option's index is -1, so std::max finds the present one.
        QCOMPARE(args.count("-vf") + args.count("-filter_complex"), 1);
        const qsizetype at = std::max(args.indexOf("-vf"), args.indexOf("-filter_complex"));
        QCOMPARE(args.mid(at, 2), filters);
    }

    void mergePartAudioFollowsTheFirstPart_data()
    {
        QTest::addColumn<std::optional<ZVAudioMode>>("mode");
        QTest::addColumn<std::optional<ZVAudioSampleRate>>("rate");
        QTest::addColumn<int>("firstChannels");
        QTest::addColumn<QString>("audio");

        const std::optional<ZVAudioMode> open;
        const std::optional<ZVAudioSampleRate> anyRate;
        // Whatever the format leaves open is filled from the first part's sound (22050 Hz and its
        // channel count). An open mode and AudioModeAuto both take the first part's channels.
        QTest::newRow("both open") << open << anyRate << 1 << "-c:a aac -ac 1 -ar 22050";
        QTest::newRow("automatic channels") << std::optional(ZVAudioMode::AudioModeAuto) << anyRate
                                            << 2 << "-c:a aac -ac 2 -ar 22050";
        // Values the format sets (Mono, 48000) win over the first part's.
        QTest::newRow("format decides") << std::optional(ZVAudioMode::Mono)
                                        << std::optional(ZVAudioSampleRate::SampleRate48000) << 2
                                        << "-c:a aac -ac 1 -ar 48000";
        // A six-channel first part puts -ac 6 after -ar rather than before it.
        QTest::newRow("surround first part") << open << anyRate << 6 << "-c:a aac -ar 22050 -ac 6";
    }

    void mergePartAudioFollowsTheFirstPart()
    {
        QFETCH(std::optional<ZVAudioMode>, mode);
        QFETCH(std::optional<ZVAudioSampleRate>, rate);
        QFETCH(int, firstChannels);
        QFETCH(QString, audio);

        ZVMedia media = videoSource("/in/b.mp4");
        media.video->audioTracks = QStringList{"Track 1"};
        media.video->selectedAudioTrack = 0;
        ZVTargetFormat format = mp4Format();
        format.videoBitRate = 1000000;
        format.audioMode = mode;
        format.audioSampleRate = rate;
        ZVVideoJob part = job(media, format, "/merge/b.mp4");
        part.mergePart = true;
        part.mergeShape.sampleRate = 22050;
        part.mergeShape.channels = firstChannels;
        const QStringList args = ZVConvertVideoCommand::videoArguments(part);
        // The one track with choice 0 is mapped as 0:a:0, so the audio words are read from just
        // after it up to the muxing-queue flag.
        const qsizetype start = args.indexOf("0:a:0") + 1;
        QCOMPARE(args.mid(start, args.indexOf("-max_muxing_queue_size") - start), words(audio));

        // A conversion keeps what the format leaves open.
        part.mergePart = false;
        // Outside a merge the merge shape is ignored, so 22050 must appear nowhere.
        QVERIFY(!ZVConvertVideoCommand::videoArguments(part).contains("22050"));
    }

    void partSoundIsTheKeptTrack()
    {
        // Sample rates are given as JSON strings and channel counts as numbers. The two audio
        // streams differ in both, so each pick can be told apart.
        const MediaInformation info(QJsonObject{{"streams",
                                                 QJsonArray{QJsonObject{{"codec_type", "video"}},
                                                            QJsonObject{{"codec_type", "audio"},
                                                                        {"sample_rate", "44100"},
                                                                        {"channels", 2}},
                                                            QJsonObject{{"codec_type", "audio"},
                                                                        {"sample_rate", "48000"},
                                                                        {"channels", 6}}}}});
        ZVVideo video(QUrl::fromLocalFile("/in/two tracks.mkv"), info, nullptr);
        // Choice 4, the second track, gives 48000 Hz with 6 channels. Choice 0 (all tracks) falls
        // back to the first track, 44100 Hz with 2 channels.
        video.selectedAudioTrack = 4;
        std::optional<ZVAudioTrackFormat> sound = ZVMergeShape::partSound(video);
        QVERIFY(sound);
        QCOMPARE(sound->sampleRate, 48000);
        QCOMPARE(sound->channels, 6);
        video.selectedAudioTrack = 0;
        sound = ZVMergeShape::partSound(video);
        QVERIFY(sound);
        QCOMPARE(sound->sampleRate, 44100);
        QCOMPARE(sound->channels, 2);
        // No audio chosen, or none there: the part brings no sound.
        video.selectedAudioTrack = 1;
        QVERIFY(!ZVMergeShape::partSound(video));
        // A video built from empty media information has no audio streams, so it brings no sound,
        // and neither does an absent video.
        QVERIFY(!ZVMergeShape::partSound(ZVVideo(QUrl(), MediaInformation(), nullptr)));
        QVERIFY(!ZVMergeShape::partSound(std::nullopt));
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end
// of the file.
ZV_TEST_MAIN(tst_ConvertVideoCommand)
#include "tst_ConvertVideoCommand.moc"
