/*
 * Tests media probing in two ways. A scripted runner lets ZVMediaProber be checked on when it
 * probes the source directly and when it probes a stream copy placed in the MediaInfo temp
 * subfolder. The other tests make real files with the ffmpeg tool and read them through ZVMedia,
 * using the ZVConverterManager built once in initTestCase, then check tracks, tags, rotation,
 * thumbnails and artwork. Broken input, raw streams and very short clips must leave the file list
 * of the app temp folder unchanged. Odd file names are opened by absolute and by relative URL, and
 * one last test runs without a private folder.
 */
#include "support/MediaFixtures.h"
#include "support/NoPrivateFolder.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVMediaProber.h"
#include "model/ZVMedia.h"
#include "platform/AppTempFolder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QImageReader>
#include <QJsonArray>

namespace {

// Scripted probe results: the source's and the copy's; records every command.
class ScriptedRunner : public FFmpegRunner
{
public:
    // Returned for every probe whose last argument does not contain "/MediaInfo/", that is, for
    // the direct probe of the source.
    std::optional<MediaInformation> sourceInfo;
    // Returned for probes of a copy made inside the MediaInfo subfolder; the path test on the last
    // argument is the only thing that tells the two apart.
    std::optional<MediaInformation> copyInfo;
    // When false, executeToFile records the command and returns false without creating the output
    // file.
    bool copySucceeds = true;
    // Arguments of each call in call order; the test counts direct probes by matching the last
    // argument against the source path.
    QList<QStringList> probes;
    QList<QStringList> copies;

    // Asynchronous runs are not used by these probes: a fixed session id is returned and the
    // callbacks are never called.
    qint64 executeAsync(const QStringList &, FFmpegCallbacks) override { return 1; }
    bool cancel(qint64) override { return false; }
    QList<qint64> liveSessionIds() const override { return {}; }
    bool waitUntilIdle(int) override { return true; }
    bool executeToFile(const QStringList &arguments, const QString &outputPath) override
    {
        copies << arguments;
        if (!copySucceeds)
            return false;
        // Writing a real 4-byte file puts the copy on disk, and the test then requires the
        // MediaInfo folder to be empty again, so whoever made the copy has to remove it.
        QFile file(outputPath);
        return file.open(QIODevice::WriteOnly) && file.write("copy") == 4;
    }
    std::optional<MediaInformation> probe(const QStringList &arguments) override
    {
        probes << arguments;
        return arguments.last().contains("/MediaInfo/") ? copyInfo : sourceInfo;
    }
};

// Wraps a format object in the ffprobe-shaped JSON with an empty stream list, so only format
// fields such as duration and bit_rate reach the prober.
MediaInformation formatWith(const QJsonObject &format)
{
    return MediaInformation(QJsonObject{{"format", format}, {"streams", QJsonArray{}}});
}

QStringList filesIn(const QString &folder)
{
    QStringList files;
    // Hidden files and subfolders are included so that no leftover escapes a before/after
    // comparison, and the sort keeps that comparison independent of iteration order.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

// Runs ffmpeg quietly on blank-separated options in which %1, %2 ... stand for whole paths (which
// may hold blanks themselves).
bool ffmpeg(const char *options, const QStringList &paths = {})
{
    // "-y" overwrites outputs made by earlier tests in the shared temporary folder; "-v error"
    // keeps the log quiet.
    QStringList arguments{"-v", "error", "-y"};
    for (const QString &word : QString::fromUtf8(options).split(' ', Qt::SkipEmptyParts)) {
        // Splitting happens before substitution, so blanks inside paths survive. Example: "%3"
        // with {srtA, srtB, path} gives digitValue 3, index 2, path; a number past the list gives
        // an empty argument through value().
        const bool placeholder = word.size() == 2 && word.front() == '%' && word.back().isDigit();
        arguments << (placeholder ? paths.value(word.back().digitValue() - 1) : word);
    }
    return zvtest::runTool("ffmpeg", arguments).ok();
}

// True only for a set URL whose local file decodes as JPEG with exactly this width; the height is
// not checked.
bool isJpeg(const std::optional<QUrl> &url, int width)
{
    if (!url)
        return false;
    QImageReader reader(url->toLocalFile());
    return reader.format() == "jpeg" && reader.size().width() == width;
}

} // namespace

class tst_MediaProbing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // One engine and one temporary folder serve every test of the class, so files made by one
        // test stay visible to the next.
        m_engine = std::make_unique<ZVConverterManager>(ZVConverterManager::defaultCatalogPath());
    }

    void retryGoesThroughACopy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<QJsonObject>("sourceFormat");
        QTest::addColumn<bool>("copySucceeds");
        QTest::addColumn<int>("directProbes");
        // directProbes counts probes whose last argument is the source path itself.
        QTest::addColumn<QString>("copyExtension"); // "" when no copy is made
        QTest::addColumn<QString>("resultFrom");    // "source", "copy" or ""

        const QJsonObject complete{{"duration", "2.0"}, {"bit_rate", "1000"}};
        const QJsonObject noBitRate{{"duration", "2.0"}};
        // With both duration and bit rate present the first probe is enough: one probe, no copy.
        QTest::newRow("complete probe") << "a.mkv" << true << complete << true << 1 << ""
                                        << "source";
        QTest::newRow("without retry") << "a.mkv" << false << noBitRate << true << 1 << ""
                                       << "source";
        // A missing bit rate with retry on leads to a copy whose extension keeps the source's own
        // case, "Mkv", and the copy's duration wins.
        QTest::newRow("missing bit rate") << "a.Mkv" << true << noBitRate << true << 1 << "Mkv"
                                          << "copy";
        // When the copy cannot be made, the source's own probe is still the result.
        QTest::newRow("copy fails") << "a.mkv" << true << noBitRate << false << 1 << "mkv"
                                    << "source";
        // A disc image is never probed directly, not even with retry off: it is read only through
        // a copy with the mp4 extension.
        QTest::newRow("disc image, retry off")
                << "disc.ISO" << false << complete << true << 0 << "mp4"
                << "copy";
    }
    void retryGoesThroughACopy()
    {
        QFETCH(QString, name);
        QFETCH(bool, retry);
        QFETCH(QJsonObject, sourceFormat);
        QFETCH(bool, copySucceeds);
        QFETCH(int, directProbes);
        QFETCH(QString, copyExtension);
        QFETCH(QString, resultFrom);

        auto runner = std::make_shared<ScriptedRunner>();
        runner->sourceInfo = formatWith(sourceFormat);
        // The copy reports 9.0 s against the source's 2.0 s, so the final comparison shows which
        // probe the result came from.
        runner->copyInfo = formatWith({{"duration", "9.0"}});
        runner->copySucceeds = copySucceeds;
        const QString mediaInfo = AppTempFolder::subfolder("MediaInfo").value();
        // The folder provider returns the same subfolder each time; the lambda holds mediaInfo by
        // reference and must not outlive this scope.
        ZVMediaProber prober(runner, [&] { return mediaInfo; });

        // The path need not exist: no real tool sees it, only the scripted runner.
        const QString source = "/data/" + name;
        const std::optional<MediaInformation> info
                = prober.probeMedia(QUrl::fromLocalFile(source), retry);
        const auto direct = std::count_if(runner->probes.cbegin(),
                                          runner->probes.cend(),
                                          [&](const QStringList &a) { return a.last() == source; });
        QCOMPARE(direct, directProbes);
        if (copyExtension.isEmpty()) {
            QVERIFY(runner->copies.isEmpty());
        } else {
            QCOMPARE(runner->copies.size(), 1);
            const QStringList copy = runner->copies.first();
            // The copy command starts with input and stream copy; its output must lie in the
            // MediaInfo folder and carry the expected extension.
            QCOMPARE(copy.mid(0, 4), (QStringList{"-i", source, "-c", "copy"}));
            QVERIFY(copy.last().startsWith(mediaInfo + "/"));
            QVERIFY(copy.last().endsWith("." + copyExtension));
        }
        // info is dereferenced unchecked, so every row demands some result, from the source or
        // from the copy.
        QCOMPARE(info->duration(), std::optional<QString>(resultFrom == "copy" ? "9.0" : "2.0"));
        QVERIFY(filesIn(mediaInfo).isEmpty());
    }

    void thumbnailSeek_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<qint64>("seek");
        // The rows expect half the duration rounded down and never less than 1 s: 9.9 gives 4.95,
        // hence 4; 7201 gives 3600; 0.5 and 3.99 give 1; an infinite duration expects 1.
        QTest::newRow("0.5") << 0.5f << qint64(1);
        QTest::newRow("3.99") << 3.99f << qint64(1);
        QTest::newRow("4") << 4.0f << qint64(2);
        QTest::newRow("9.9") << 9.9f << qint64(4);
        QTest::newRow("7201") << 7201.0f << qint64(3600);
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << qint64(1);
    }
    void thumbnailSeek()
    {
        QFETCH(float, duration);
        QFETCH(qint64, seek);
        QCOMPARE(ZVMediaProber::thumbnailSeekSeconds(duration), seek);
    }

    void mkvWithTracksAndSubtitles()
    {
        const QString srtA = writeText("a.srt", "1\n00:00:00,000 --> 00:00:01,000\nHello\n");
        const QString srtB = writeText("b.srt", "1\n00:00:00,500 --> 00:00:01,500\nHallo\n");
        const QString path = m_dir.filePath("film.mkv");
        // One video track, two sine audio tracks and both subtitle files; the first audio track
        // gets a title, the second a language, and the first subtitle a language, so the expected
        // track names show which field each name is built from.
        QVERIFY(ffmpeg(
                "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 "
                "-f lavfi -i sine=frequency=880:duration=2 -i %1 -i %2 -map 0 -map 1 -map 2 "
                "-map 3 -map 4 -c:v libx264 -c:a aac -c:s srt -metadata:s:a:0 title=Commentary "
                "-metadata:s:a:1 language=eng -metadata:s:s:0 language=ger %3",
                {srtA, srtB, path}));
        const ZVMedia film(QUrl::fromLocalFile(path), false, *m_engine);
        QVERIFY(film.hasMediaInfo);
        // Encoding may move the end slightly, hence a 0.1 s tolerance rather than an exact 2.0.
        QVERIFY(qAbs(film.duration - 2.0f) < 0.1f);
        QCOMPARE(film.durationString, QString("00:02"));
        const ZVVideo &video = *film.video;
        QCOMPARE(video.audioTracks, (QStringList{"Track 1-Commentary", "Track 2-eng"}));
        QCOMPARE(video.internalSubs.size(), 2);
        QCOMPARE(video.internalSubs.at(0).name, QString("Subtitle 1-ger"));
        QVERIFY(!video.hasBitmapSub);
        QCOMPARE(video.encoder, QString("H264"));
        QCOMPARE(video.frameRate, 25);
        QCOMPARE(video.resolutionString(), QString("160x120"));
        QVERIFY(video.bitRate > 0);
        // The thumbnail is expected 300 pixels wide although the source is 160, and it must lie
        // under the app temp folder.
        QVERIFY(isJpeg(video.thumbnail, 300));
        QVERIFY(video.thumbnail->toLocalFile().startsWith(AppTempFolder::path().value() + "/"));
    }

    void rotatedMp4IsVertical()
    {
        const QString plain = zvtest::makeVideo(
                m_dir.filePath("plain.mp4"), 1, {160, 120}, {"-c:v", "libx264"});
        const QString rotated = m_dir.filePath("rotated.mp4");
        // Stream copy with rotate=90 metadata: the pixels stay 160x120, and only the metadata
        // makes the clip vertical with a swapped 120x160 resolution.
        QVERIFY(ffmpeg("-i %1 -c copy -metadata:s:v:0 rotate=90 %2", {plain, rotated}));
        const ZVMedia clip(QUrl::fromLocalFile(rotated), false, *m_engine);
        QVERIFY(clip.video->isVertical);
        QCOMPARE(clip.video->resolutionString(), QString("120x160"));
        QCOMPARE(clip.video->colorSpace, QString("bt709"));
    }

    void audioCoversAndTags()
    {
        const QString cover = m_dir.filePath("cover.png");
        // A single 64x64 PNG frame serves as the cover, which the next command turns into an MJPEG
        // attached picture.
        QVERIFY(ffmpeg("-f lavfi -i testsrc=size=64x64 -frames:v 1 %1", {cover}));
        const QString mp3 = m_dir.filePath("song.mp3");
        QVERIFY(ffmpeg(
                "-f lavfi -i sine=duration=1 -i %1 -map 0 -map 1 -c:a libmp3lame -c:v mjpeg "
                "-disposition:v attached_pic -metadata album=Blue -metadata artist=Someone %2",
                {cover, mp3}));
        // Unlike the video tests, this one passes true as the second ZVMedia argument.
        const ZVMedia song(QUrl::fromLocalFile(mp3), true, *m_engine);
        QVERIFY(song.hasMediaInfo);
        QCOMPARE(song.audio->encoder, QString("MP3"));
        QCOMPARE(song.audio->albumName, QString("Blue"));
        QCOMPARE(song.audio->artist, QString("Someone"));
        QVERIFY(song.audio->hasValidArtwokStream);
        QCOMPARE(song.audio->artworkCodecName, QString("mjpeg"));
        // The artwork is expected as a JPEG at the cover's own width of 64, not scaled to the 300
        // of a thumbnail.
        QVERIFY(isJpeg(song.audio->artworkImage, 64));

        const QString flac
                = zvtest::makeAudio(m_dir.filePath("tagged.flac"),
                                    1,
                                    {"-metadata", "ALBUM=Green", "-metadata", "ARTIST=Nobody"});
        const ZVMedia tagged(QUrl::fromLocalFile(flac), true, *m_engine);
        QVERIFY(tagged.hasMediaInfo);
        QCOMPARE(tagged.audio->albumName, QString("Green"));
        QCOMPARE(tagged.audio->artist, QString("Nobody"));
        // The FLAC is written with upper-case tag keys, yet the same albumName and artist fields
        // are expected to be filled; without a picture no artwork stream or image may appear.
        QCOMPARE(tagged.audio->sampleRateString, QString("44100 HZ"));
        QVERIFY(!tagged.audio->hasValidArtwokStream);
        QVERIFY(!tagged.audio->artworkImage);
    }

    void coverStreamBeforeTheVideo()
    {
        const QString clip
                = zvtest::makeVideo(m_dir.filePath("src.mp4"), 2, {160, 120}, {"-c:v", "libx264"});
        const QString path = m_dir.filePath("covered.mov");
        // A poster frame as the first track: one JPEG picture, not marked as attached.
        QVERIFY(ffmpeg(
                "-f lavfi -i testsrc=size=64x64:duration=0.04 -i %1 -map 0 -map 1:v -map 1:a "
                "-c:v:0 mjpeg -c:v:1 copy -c:a copy %2",
                {clip, path}));
        const ZVMedia media(QUrl::fromLocalFile(path), false, *m_engine);
        // Index 1 means the one-frame MJPEG poster at index 0 is passed over in favour of the H264
        // track.
        QCOMPARE(media.video->videoStreamIndex, 1);
        QCOMPARE(media.video->encoder, QString("H264"));
        QCOMPARE(media.video->resolutionString(), QString("160x120"));
        QVERIFY(isJpeg(media.video->thumbnail, 300));
    }

    // Cameras record Motion-JPEG: such a clip is a video like any other, while the JPEG cover of
    // a song is not.
    void motionJpegIsAVideoAndACoverIsNot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("avi") << "camera.avi";
        QTest::newRow("mov") << "camera.mov";
    }
    void motionJpegIsAVideoAndACoverIsNot()
    {
        QFETCH(QString, name);
        const QString clip = zvtest::makeVideo(
                m_dir.filePath(name), 2, {160, 120}, {"-c:v", "mjpeg", "-c:a", "pcm_s16le"});
        QVERIFY(!clip.isEmpty());
        const ZVMedia camera(QUrl::fromLocalFile(clip), false, *m_engine);
        QVERIFY(camera.hasMediaInfo);
        QVERIFY(camera.video->hasVideoStream);
        // In these containers a Motion-JPEG track without the attached-picture mark counts as the
        // video at index 0.
        QCOMPARE(camera.video->videoStreamIndex, 0);
        QCOMPARE(camera.video->encoder, QString("MJPEG"));
        QCOMPARE(camera.video->resolutionString(), QString("160x120"));
        QVERIFY(isJpeg(camera.video->thumbnail, 300));

        const QString mp3 = m_dir.filePath("covered song.mp3");
        // The blank in "covered song.mp3" goes through a single placeholder, so the path stays one
        // argument.
        QVERIFY(ffmpeg("-f lavfi -i sine=duration=1 -f lavfi -i testsrc=size=64x64:duration=0.04 "
                       "-map 0 -map 1 -c:a libmp3lame -c:v mjpeg -disposition:v attached_pic %1",
                       {mp3}));
        const ZVMedia song(QUrl::fromLocalFile(mp3), false, *m_engine);
        QVERIFY(song.hasMediaInfo);
        // Here the MJPEG stream carries the attached_pic disposition and is therefore not a video
        // stream, so no thumbnail is made.
        QVERIFY(!song.video->hasVideoStream);
        QVERIFY(song.video->hasAudioStream);
        QVERIFY(!song.video->thumbnail);
    }

    void badInputLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("zero bytes") << "empty";
        QTest::newRow("text named .mp4") << "text";
        QTest::newRow("truncated mp4") << "truncated";
        QTest::newRow("no extension") << "noext";
    }
    void badInputLeavesNoTrace()
    {
        QFETCH(QString, kind);
        // Every kind uses "bad-<kind>.mp4" except noext, which replaces the path; "missing" never
        // creates its file.
        QString path = m_dir.filePath("bad-" + kind + ".mp4");
        if (kind == "empty") {
            writeText("bad-empty.mp4", "");
        } else if (kind == "text") {
            writeText("bad-text.mp4", "just some words\n");
        } else if (kind == "truncated") {
            QVERIFY(!zvtest::makeVideo(path, 2).isEmpty());
            QFile file(path);
            // Cutting a 2 s MP4 to half its size leaves a file that is no longer valid media.
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "noext") {
            path = writeText("bad-noext", "not media either");
        }
        // Snapshot of the temp folder, compared afterwards to prove that no thumbnail or copy was
        // left behind.
        const QStringList before = filesIn(AppTempFolder::path().value());
        QElapsedTimer clock;
        clock.start();
        const ZVMedia media(QUrl::fromLocalFile(path), false, *m_engine);
        // A failed probe must return within 30 s.
        QVERIFY(clock.elapsed() < 30000);
        QVERIFY(!media.hasMediaInfo);
        QCOMPARE(media.duration, 0.0f);
        QCOMPARE(media.durationString, QString("Unknown"));
        QVERIFY(!media.video->thumbnail);
        // A missing file reports "Unknown", a zero-byte file an empty string, any other file the
        // formatted size of its bytes.
        QCOMPARE(media.fileSizeString,
                 kind == "missing" ? QString("Unknown")
                 : kind == "empty" ? QString()
                                   : ZVMedia::byteCountText(media.fileSize));
        QCOMPARE(filesIn(AppTempFolder::path().value()), before);
    }

    void rawStreamWithoutDuration()
    {
        const QString raw = m_dir.filePath("camera.h264");
        // "-f h264" writes a raw elementary stream with no container, so nothing states a
        // duration.
        QVERIFY(ffmpeg("-f lavfi -i testsrc=size=160x120:duration=1 -c:v libx264 -f h264 %1",
                       {raw}));
        const QStringList before = filesIn(AppTempFolder::path().value());
        const ZVMedia media(QUrl::fromLocalFile(raw), false, *m_engine);
        QVERIFY(media.hasMediaInfo);
        QCOMPARE(media.video->encoder, QString("H264"));
        // Without a duration, "Unknown" is expected and no thumbnail is attempted, leaving the
        // temp folder as it was.
        QCOMPARE(media.durationString, QString("Unknown"));
        QVERIFY(!media.video->thumbnail);
        QCOMPARE(filesIn(AppTempFolder::path().value()), before);
    }

    void clipTooShortForAThumbnail()
    {
        // By the thumbnailSeek rows, a clip this short would be seeked at 1 s, past its 0.4 s end;
        // the clip must still probe, yet get no thumbnail and leave no file.
        const QString clip = zvtest::makeVideo(m_dir.filePath("blink.mp4"), 0.4);
        const QStringList before = filesIn(AppTempFolder::path().value());
        const ZVMedia media(QUrl::fromLocalFile(clip), false, *m_engine);
        QVERIFY(media.hasMediaInfo);
        QVERIFY(media.duration > 0);
        QVERIFY(!media.video->thumbnail);
        QCOMPARE(filesIn(AppTempFolder::path().value()), before);
    }

    void oddFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << "my holiday clip.mp4";
        QTest::newRow("quotes") << "it's \"the\" clip.mkv";
        QTest::newRow("brackets") << "[draft] (v2) {x}.mov";
        // Looks like ffmpeg options; as a relative name it would start with a dash.
        QTest::newRow("leading dash") << "-y -i clip.mp4";
        QTest::newRow("non-ASCII") << "Übung — été 北京.mp4";
        // Looks like an ffmpeg protocol prefix rather than a plain file name.
        QTest::newRow("protocol-like") << "concat:a|b.mp4";
    }
    void oddFileNames()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        QVERIFY(!zvtest::makeVideo(path, 2).isEmpty());
        // A relative URL too: a leading dash must not turn the name into an option.
        QDir::setCurrent(m_dir.path());
        for (const QUrl &url : {QUrl::fromLocalFile(path), QUrl::fromLocalFile(name)}) {
            const ZVMedia media(url, false, *m_engine);
            QVERIFY(media.hasMediaInfo);
            QVERIFY(media.duration > 1.9f);
            QVERIFY(isJpeg(media.video->thumbnail, 300));
        }
        // No probe copy may stay in the MediaInfo folder, and the source itself must still exist.
        QVERIFY(filesIn(m_engine->mediaInfoFolder().value()).isEmpty());
        QVERIFY(QFileInfo::exists(path));
    }

    // No private temporary folder can be made (the cache folder is a link into the user's
    // documents): thumbnails, cover pictures and probe copies are simply not made, and nothing is
    // written through the link; the direct probe still works.
    void withoutAPrivateFolderNoCopyIsMade()
    {
        const QString clip = zvtest::makeVideo(m_dir.filePath("plain.mp4"), 2);
        // Despite its .iso name the file holds MPEG-2 video in a VOB stream, so it needs the
        // disc-image path that goes through a copy.
        const QString disc = zvtest::makeVideo(m_dir.filePath("disc.iso"),
                                               1,
                                               {160, 120},
                                               {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"});
        QVERIFY(!clip.isEmpty() && !disc.isEmpty());
        const QString documents = m_dir.filePath("Documents");
        QVERIFY(QDir().mkpath(documents));
        zvtest::NoPrivateFolder none(documents);
        QVERIFY(none.isValid());

        QVERIFY(!m_engine->createThumbnail(clip, 2));
        QVERIFY(!m_engine->extractArtwork(clip, 0));
        // The disc image can be read only through a copy, so without a private folder its probe
        // fails even with retry.
        QVERIFY(!m_engine->probeMedia(QUrl::fromLocalFile(disc), true));
        QVERIFY(!m_engine->probeRemuxedCopy(QUrl::fromLocalFile(clip)));
        // The direct probe needs no folder and must still succeed.
        QVERIFY(m_engine->probeMedia(QUrl::fromLocalFile(clip), false));
        // The linked documents folder must have stayed empty after every call above.
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

private:
    // Returns the path even when the file could not be opened; the result of the write is not
    // checked.
    QString writeText(const QString &name, const QByteArray &text)
    {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(text);
        return file.fileName();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<ZVConverterManager> m_engine;
};

ZV_TEST_MAIN(tst_MediaProbing)
#include "tst_MediaProbing.moc"
