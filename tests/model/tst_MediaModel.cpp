/*
 * Checks how ZVVideo, ZVAudio and ZVMedia turn probe JSON in FFmpeg's layout into display fields:
 * which stream is used, orientation, colour, exact frame rate, subtitles, durations, bit rates,
 * file sizes and artwork, plus the ZVNumberText and byte-count helpers. FakeProber stands for the
 * probing interface, so a test decides what probing returns and then checks which thumbnails and
 * artwork streams the model asked for. media() parses each literal into MediaInformation, and the
 * constructors take that result together with the prober. Each slot builds its own objects, so the
 * slots share no state.
 */
#include "support/TestMain.h"

#include "model/ZVMedia.h"
#include "model/ZVMediaProbing.h"
#include "model/ZVNumberText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Hands out a scripted probe result and records what the model asked for.
class FakeProber : public ZVMediaProbing
{
public:
    // Returned by probeMedia for any URL; left empty, it makes probing fail.
    std::optional<MediaInformation> info;
    // Seconds passed to each thumbnail request, in order; tests expect one entry equal to the
    // duration, or none.
    QList<float> thumbnailDurations;
    // Stream indices passed to each artwork request, in order.
    QList<qint64> artworkStreams;
    // Clearing this makes extractArtwork fail, which tests use for an unreadable cover.
    bool artworkReadable = true;

    std::optional<MediaInformation> probeMedia(const QUrl &, bool) override { return info; }
    // Thumbnail creation never fails here; the URL is the path with ".jpg" appended.
    std::optional<QUrl> createThumbnail(const QString &path, float seconds) override
    {
        thumbnailDurations << seconds;
        return QUrl::fromLocalFile(path + ".jpg");
    }
    std::optional<QUrl> extractArtwork(const QString &path, qint64 streamIndex) override
    {
        artworkStreams << streamIndex;
        return artworkReadable ? std::optional<QUrl>(QUrl::fromLocalFile(path + ".cover.jpg"))
                               : std::nullopt;
    }
};

// Every literal in these tests is expected to parse, so a failure stops a debug run at the
// assertion.
MediaInformation media(const QByteArray &json)
{
    const std::optional<MediaInformation> info = MediaInformation::fromJson(json);
    Q_ASSERT(info);
    return *info;
}

// Text the model shows for values it could not read.
const QString unknown = QStringLiteral("Unknown");
const QUrl clipUrl = QUrl::fromLocalFile(QStringLiteral("/media/clip.mkv"));

} // namespace

class tst_MediaModel : public QObject
{
    Q_OBJECT
private slots:
    // The cover picture comes first and is skipped, a text entry in the list is ignored, and the
    // h264 stream is used. Its r_frame_rate 30000/1001 (about 29.97) is shown as 30, bit rate
    // 1500000 as "1500 Kbps", and the codec name upper-cased as the encoder. Audio tracks are
    // numbered from 1 and named by title, else by language (an empty TITLE falls through to it),
    // else by number alone.
    void videoChoosesTheFirstStreamThatIsNoCover()
    {
        FakeProber prober;
        const ZVVideo video(clipUrl,
                            media(R"({"format":{"duration":"10.0","bit_rate":"1500000"},
            "streams":[{"codec_type":"video","codec_name":"mjpeg","width":600,"height":600,
                        "disposition":{"attached_pic":1}},
                       "not a stream",
                       {"codec_type":"audio","codec_name":"aac","tags":{"title":"Commentary"}},
                       {"codec_type":"video","codec_name":"h264","width":1920,"height":1080,
                        "r_frame_rate":"30000/1001","color_space":"bt2020nc",
                        "color_primaries":"bt2020","color_transfer":"smpte2084"},
                       {"codec_type":"audio","tags":{"TITLE":"","language":"eng"}},
                       {"codec_type":"audio"}]})"),
                            &prober);
        QVERIFY(video.hasVideoStream);
        QCOMPARE(video.videoStreamIndex, 1);
        QCOMPARE(video.videoResolution, QSizeF(1920, 1080));
        QCOMPARE(video.resolutionString(), QString("1920x1080"));
        QCOMPARE(video.frameRate, 30);
        QCOMPARE(video.frameRateString, QString("30 FPS"));
        QCOMPARE(video.bitRate, 1500000);
        QCOMPARE(video.bitRateString, QString("1500 Kbps"));
        QCOMPARE(video.encoder, QString("H264"));
        QCOMPARE(video.colorSpace, QString("bt2020nc"));
        QCOMPARE(video.colorPrimaries, QString("bt2020"));
        QCOMPARE(video.colorTransfer, QString("smpte2084"));
        QCOMPARE(video.audioTracks, (QStringList{"Track 1-Commentary", "Track 2-eng", "Track 3"}));
        QVERIFY(video.hasAudioStream);
        QCOMPARE(video.videoDuration, 10.0f);
        // One thumbnail is requested, at the full duration of 10 s.
        QCOMPARE(prober.thumbnailDurations, QList<float>{10.0f});
        QVERIFY(video.thumbnail);
    }

    // Only a picture attached to the file, or a single still, is a cover; Motion-JPEG and any
    // other moving video is chosen like every video.
    void coverPicturesAreMarkedOrSingleStills_data()
    {
        // chosenIndex 0 means the first stream is used as the video; 1 means it counted as a cover
        // and the h264 stream was used. attached_pic 0 does not mark a cover, while nb_frames "1"
        // makes a still.
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<qint64>("chosenIndex");
        QTest::addColumn<QString>("encoder");
        QTest::newRow("motion jpeg video")
                << QByteArray(R"({"codec_type":"video","codec_name":"mjpeg","nb_frames":"50",
                                "disposition":{"attached_pic":0}})")
                << qint64(0) << "MJPEG";
        QTest::newRow("motion jpeg without frame count")
                << QByteArray(R"({"codec_type":"video","codec_name":"mjpeg"})") << qint64(0)
                << "MJPEG";
        QTest::newRow("attached jpeg") << QByteArray(R"({"codec_type":"video","codec_name":"mjpeg",
                                "disposition":{"attached_pic":1}})")
                                       << qint64(1) << "H264";
        QTest::newRow("attached png") << QByteArray(R"({"codec_type":"video","codec_name":"png",
                                "disposition":{"attached_pic":1}})")
                                      << qint64(1) << "H264";
        QTest::newRow("single jpeg still")
                << QByteArray(R"({"codec_type":"video","codec_name":"mjpeg","nb_frames":"1"})")
                << qint64(1) << "H264";
    }
    void coverPicturesAreMarkedOrSingleStills()
    {
        QFETCH(QByteArray, first);
        QFETCH(qint64, chosenIndex);
        QFETCH(QString, encoder);
        FakeProber prober;
        const ZVVideo video(clipUrl,
                            media(R"({"format":{"duration":"4"},"streams":[)" + first + R"(,
                                     {"codec_type":"video","codec_name":"h264","width":64,
                                      "height":48}]})"),
                            &prober);
        QVERIFY(video.hasVideoStream);
        QCOMPARE(video.videoStreamIndex, chosenIndex);
        QCOMPARE(video.encoder, encoder);
    }

    // A rotation of -90 or 270 in side data makes the video vertical; 180 does not. The rotate tag
    // counts only as a JSON number, so the text "90" is ignored, and side_data_list must be a
    // non-empty array.
    void videoOrientation_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<bool>("vertical");
        QTest::newRow("side data -90") << QByteArray(
                R"("side_data_list":[{"side_data_type":"Display Matrix","rotation":-90}])")
                                       << true;
        QTest::newRow("side data 270")
                << QByteArray(R"("side_data_list":[{"rotation":270}])") << true;
        QTest::newRow("side data 180")
                << QByteArray(R"("side_data_list":[{"rotation":180}])") << false;
        QTest::newRow("rotate tag as number") << QByteArray(R"("tags":{"rotate":90})") << true;
        QTest::newRow("rotate tag as text") << QByteArray(R"("tags":{"rotate":"90"})") << false;
        QTest::newRow("empty side data") << QByteArray(R"("side_data_list":[])") << false;
        QTest::newRow("side data not a list")
                << QByteArray(R"("side_data_list":{"rotation":90})") << false;
    }
    void videoOrientation()
    {
        QFETCH(QByteArray, stream);
        QFETCH(bool, vertical);
        FakeProber prober;
        const ZVVideo video(clipUrl,
                            media(R"({"streams":[{"codec_type":"video","codec_name":"h264",
                                      "width":1920,"height":1080,)"
                                  + stream + "}]}"),
                            &prober);
        QCOMPARE(video.isVertical, vertical);
        // The stored resolution stays as coded; only resolutionString swaps width and height for a
        // vertical video.
        QCOMPARE(video.videoResolution, QSizeF(1920, 1080));
        QCOMPARE(video.resolutionString(), QString(vertical ? "1080x1920" : "1920x1080"));
    }

    void videoColour_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<std::optional<QString>>("space");
        QTest::addColumn<std::optional<QString>>("primaries");
        // For hevc and h264 an absent or "Reserved" colour space becomes bt709, while empty
        // primaries stay absent. vp9 keeps neither value even when both are given, and
        // colorTransfer is absent in every row.
        QTest::newRow("hevc reserved and empty")
                << QByteArray(
                           R"("codec_name":"hevc","color_space":"Reserved","color_primaries":"")")
                << std::optional<QString>("bt709") << std::optional<QString>();
        QTest::newRow("h264 without colour")
                << QByteArray(R"("codec_name":"h264")") << std::optional<QString>("bt709")
                << std::optional<QString>();
        QTest::newRow("vp9 keeps nothing") << QByteArray(
                R"("codec_name":"vp9","color_space":"bt709","color_primaries":"bt709")")
                                           << std::optional<QString>() << std::optional<QString>();
    }
    void videoColour()
    {
        QFETCH(QByteArray, stream);
        QFETCH(std::optional<QString>, space);
        QFETCH(std::optional<QString>, primaries);
        FakeProber prober;
        const ZVVideo video(
                clipUrl, media(R"({"streams":[{"codec_type":"video",)" + stream + "}]}"), &prober);
        QCOMPARE(video.colorSpace, space);
        QCOMPARE(video.colorPrimaries, primaries);
        QCOMPARE(video.colorTransfer, std::optional<QString>());
    }

    // The rate FFmpeg itself gives an output when it is told none.
    void videoExactFrameRate_data()
    {
        QTest::addColumn<QByteArray>("rates");
        QTest::addColumn<QString>("rate");
        // The rate is reduced to lowest terms: 60000/2002 becomes 30000/1001 after dividing by 2.
        // An r_frame_rate of 1000/1 gives way to the 24/1 average, while 240/1 stays over 120/1.
        // 0/0 falls back to the average, and N/A with no average gives no rate, compared as empty
        // text.
        QTest::newRow("whole") << QByteArray(R"("r_frame_rate":"25/1","avg_frame_rate":"25/1")")
                               << "25/1";
        QTest::newRow("NTSC, in lowest terms")
                << QByteArray(R"("r_frame_rate":"60000/2002","avg_frame_rate":"0/0")")
                << "30000/1001";
        QTest::newRow("a timer-like base rate gives way to the average")
                << QByteArray(R"("r_frame_rate":"1000/1","avg_frame_rate":"24/1")") << "24/1";
        QTest::newRow("a high real rate stays")
                << QByteArray(R"("r_frame_rate":"240/1","avg_frame_rate":"120/1")") << "240/1";
        QTest::newRow("only an average")
                << QByteArray(R"("r_frame_rate":"0/0","avg_frame_rate":"15/1")") << "15/1";
        QTest::newRow("none") << QByteArray(R"("r_frame_rate":"N/A")") << "";
    }
    void videoExactFrameRate()
    {
        QFETCH(QByteArray, rates);
        QFETCH(QString, rate);
        const ZVVideo video(
                clipUrl,
                media(R"({"streams":[{"codec_type":"video","codec_name":"h264",)" + rates + "}]}"),
                nullptr);
        QCOMPARE(video.exactFrameRate ? video.exactFrameRate->text() : QString(), rate);
    }

    // MKV (the upper-case extension also matches) keeps all three subtitle streams, named by
    // language, then title, then number alone. The first value after the name is true only for the
    // PGS stream, which also sets hasBitmapSub. AVI keeps none.
    void videoSubtitlesOnlyInContainersThatKeepThem()
    {
        const QByteArray json = R"({"streams":[{"codec_type":"video","codec_name":"h264"},
            {"codec_type":"subtitle","codec_name":"hdmv_pgs_subtitle","tags":{"language":"ger"}},
            {"codec_type":"subtitle","codec_name":"subrip","tags":{"title":"Forced"}},
            {"codec_type":"subtitle"}]})";
        FakeProber prober;
        const ZVVideo mkv(QUrl::fromLocalFile("/m/film.MKV"), media(json), &prober);
        QCOMPARE(mkv.internalSubs,
                 (QList<ZVSubtitle>{{"Subtitle 1-ger", true, true, ""},
                                    {"Subtitle 2-Forced", false, true, ""},
                                    {"Subtitle 3", false, true, ""}}));
        QVERIFY(mkv.hasBitmapSub);
        const ZVVideo avi(QUrl::fromLocalFile("/m/film.avi"), media(json), &prober);
        QVERIFY(avi.internalSubs.isEmpty());
        QVERIFY(!avi.hasBitmapSub);
    }

    void videoWithoutUsableStream_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasAudio");
        // With only a cover as video, no video stream is used. The audio stream still counts, the
        // subtitle stream is dropped, the format duration of 5 is not used, and the bit rate "x"
        // shows as Unknown.
        QTest::newRow("only a cover") << QByteArray(R"({"format":{"duration":"5","bit_rate":"x"},
            "streams":[{"codec_type":"video","codec_name":"mjpeg","disposition":{"attached_pic":1}},
                       {"codec_type":"audio","codec_name":"mp3"},
                       {"codec_type":"subtitle","codec_name":"mov_text"}]})")
                                      << true;
        QTest::newRow("no stream list") << QByteArray(R"({"format":{"duration":"5"}})") << false;
    }
    void videoWithoutUsableStream()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasAudio);
        FakeProber prober;
        const ZVVideo video(QUrl::fromLocalFile("/m/song.mp4"), media(json), &prober);
        QVERIFY(!video.hasVideoStream);
        QCOMPARE(video.hasAudioStream, hasAudio);
        QVERIFY(video.internalSubs.isEmpty());
        QCOMPARE(video.videoDuration, 0.0f);
        QVERIFY(!video.thumbnail);
        // Without a video stream no thumbnail is requested at all.
        QVERIFY(prober.thumbnailDurations.isEmpty());
        QCOMPARE(video.bitRateString, unknown);
        QCOMPARE(video.encoder, unknown);
        QCOMPARE(video.resolutionString(), unknown);
    }

    // A format duration of "0" makes the video stream's own 12.5 s the duration, and the thumbnail
    // request uses it.
    void videoDurationFallsBackToTheStream()
    {
        FakeProber prober;
        const ZVVideo video(clipUrl,
                            media(R"({"format":{"duration":"0"},
            "streams":[{"codec_type":"video","codec_name":"h264","duration":"12.5"}]})"),
                            &prober);
        QCOMPARE(video.videoDuration, 12.5f);
        QCOMPARE(prober.thumbnailDurations, QList<float>{12.5f});
    }

    // The first audio stream, with no tags, is left out of the list, but numbering still counts
    // it, so the others are Track 2 and Track 3. Encoder and sample rate come from that first
    // stream, bit rate from the format (320000 shows as "320 Kbps"), and tag keys such as ALBUM
    // and Artist match in any case. With no picture stream, artwork is never requested.
    void audioTracksAndTexts()
    {
        FakeProber prober;
        const ZVAudio audio(QUrl::fromLocalFile("/m/a.mka"),
                            media(R"({"format":{"bit_rate":"320000",
            "tags":{"ALBUM":"Blue","Artist":"Someone"}},
            "streams":[{"codec_type":"audio","codec_name":"flac","sample_rate":"44100"},
                       {"codec_type":"audio","codec_name":"mp3","bit_rate":"128000",
                        "tags":{"title":"Live"}},
                       {"codec_type":"audio","bit_rate":"1","tags":{"title":"","language":"eng"}}]})"),
                            &prober);
        QCOMPARE(audio.audioTracks, (QStringList{"Track 2-Live", "Track 3-eng"}));
        QCOMPARE(audio.selectedAudioTrack, 0);
        QCOMPARE(audio.encoder, QString("FLAC"));
        QCOMPARE(audio.sampleRate, 44100);
        QCOMPARE(audio.sampleRateString, QString("44100 HZ"));
        QCOMPARE(audio.bitRateString, QString("320 Kbps"));
        QCOMPARE(audio.albumName, QString("Blue"));
        QCOMPARE(audio.artist, QString("Someone"));
        QVERIFY(!audio.hasValidArtwokStream);
        QVERIFY(prober.artworkStreams.isEmpty());
    }

    // Only whole positive decimal text is read: 1000 stays "1000 bps" while 320000 becomes "320
    // Kbps". Zero, a sign, letters or a leading blank all give Unknown.
    void audioBitRateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1000") << "1000"
                              << "1000 bps";
        QTest::newRow("320000") << "320000"
                                << "320 Kbps";
        QTest::newRow("0") << "0" << unknown;
        QTest::newRow("negative") << "-5" << unknown;
        QTest::newRow("not a number") << "12k" << unknown;
        QTest::newRow("blank around") << " 1000" << unknown;
    }
    void audioBitRateTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        FakeProber prober;
        // MediaInformation is built straight from an object with no streams, so there is no audio
        // stream and the artist falls back to "Unknown Artist".
        const ZVAudio audio(
                QUrl::fromLocalFile("/m/a.mp3"),
                MediaInformation(QJsonObject{{"format", QJsonObject{{"bit_rate", text}}}}),
                &prober);
        QCOMPARE(audio.bitRateString, shown);
        QVERIFY(!audio.hasAudioStream);
        QCOMPARE(audio.artist, QString("Unknown Artist"));
    }

    // The attached picture is requested in every row, even when it then counts as invalid. A png
    // needs a non-zero height, an mjpeg is valid at any size, and an unreadable cover is never
    // valid.
    void audioPictureStreams_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("valid");
        QTest::newRow("png without height")
                << QByteArray(R"("codec_name":"png","width":500,"height":0)") << true << false;
        QTest::newRow("png 500x500")
                << QByteArray(R"("codec_name":"png","width":500,"height":500)") << true << true;
        QTest::newRow("mjpeg of any size") << QByteArray(R"("codec_name":"mjpeg")") << true << true;
        QTest::newRow("unreadable cover")
                << QByteArray(R"("codec_name":"mjpeg")") << false << false;
    }
    void audioPictureStreams()
    {
        QFETCH(QByteArray, picture);
        QFETCH(bool, readable);
        QFETCH(bool, valid);
        FakeProber prober;
        prober.artworkReadable = readable;
        const ZVAudio audio(
                QUrl::fromLocalFile("/m/a.mp3"),
                media(R"({"streams":[{"index":0,"codec_type":"audio","codec_name":"mp3"},
                                   {"index":1,"codec_type":"video","disposition":{"attached_pic":1},)"
                      + picture + "}]}"),
                &prober);
        QCOMPARE(audio.hasValidArtwokStream, valid);
        QCOMPARE(prober.artworkStreams, QList<qint64>{1});
        // artworkImage follows only whether extraction succeeded, so the 500x0 png row still has
        // an image while being invalid.
        QCOMPARE(audio.artworkImage.has_value(), readable);
    }

    // 1500 bytes shows as "2 KB", since 1.5 KB rounds up. The extension is upper-cased, the title
    // drops it, and 75.5 s shows as "01:15" with the fraction dropped. With false as the second
    // argument a video object is built, here without a video stream, so no thumbnail is requested.
    void mediaNamesSizesAndDuration()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("clip.mp4");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(1500, 'x'));
        file.close();

        FakeProber prober;
        prober.info = media(R"({"format":{"duration":"75.5","bit_rate":"1"},
                              "streams":[{"codec_type":"audio","codec_name":"aac"}]})");
        const ZVMedia clip(QUrl::fromLocalFile(path), false, prober);
        QCOMPARE(clip.fullName, QString("clip.mp4"));
        QCOMPARE(clip.title, QString("clip"));
        QCOMPARE(clip.ext, QString("MP4"));
        QCOMPARE(clip.type, ZVMediaType::Video);
        QCOMPARE(clip.fileSize, 1500);
        QCOMPARE(clip.fileSizeString, QString("2 KB"));
        // Audio alone is enough for a video task, and the format's duration stands.
        QVERIFY(clip.hasMediaInfo);
        QVERIFY(clip.video && !clip.video->hasVideoStream && !clip.audio);
        QCOMPARE(clip.duration, 75.5f);
        QCOMPARE(clip.durationString, QString("01:15"));
        QVERIFY(prober.thumbnailDurations.isEmpty());

        // The same file probed again is the same medium; another file is not.
        prober.info.reset();
        const ZVMedia again(QUrl::fromLocalFile(path), true, prober);
        QVERIFY(again == clip);
        QVERIFY(!again.hasMediaInfo);
        QVERIFY(again.audio && !again.video);
        QCOMPARE(again.durationString, unknown);
        QVERIFY(!(ZVMedia(QUrl::fromLocalFile(dir.filePath("other.mp4")), false, prober) == clip));
    }

    // An empty file gives size 0 and empty size text, while a missing file gives Unknown. A name
    // without an extension gives an empty ext and keeps the whole name as title.
    void mediaFileSizes()
    {
        QTemporaryDir dir;
        QFile empty(dir.filePath("README"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        FakeProber prober;
        const ZVMedia zero(QUrl::fromLocalFile(empty.fileName()), false, prober);
        QCOMPARE(zero.fileSize, 0);
        QCOMPARE(zero.fileSizeString, QString());
        QCOMPARE(zero.ext, QString());
        QCOMPARE(zero.title, QString("README"));
        const ZVMedia missing(QUrl::fromLocalFile(dir.filePath("gone.mkv")), false, prober);
        QCOMPARE(missing.fileSize, 0);
        QCOMPARE(missing.fileSizeString, unknown);
        QVERIFY(!missing.hasMediaInfo);
    }

    // The whole text must be one finite number: one optional sign and an exponent are allowed, but
    // no blanks, trailing letters, comma, inf, nan or empty text.
    void durationTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("seconds");
        QTest::newRow("decimal") << "12.5" << std::optional<double>(12.5);
        QTest::newRow("plus sign") << "+3" << std::optional<double>(3);
        QTest::newRow("exponent") << "1e3" << std::optional<double>(1000);
        QTest::newRow("leading blank") << " 2" << std::optional<double>();
        QTest::newRow("trailing text") << "2s" << std::optional<double>();
        QTest::newRow("comma") << "2,5" << std::optional<double>();
        QTest::newRow("two signs") << "+-2" << std::optional<double>();
        QTest::newRow("infinite") << "inf" << std::optional<double>();
        QTest::newRow("not a number") << "nan" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
    }
    void durationTexts()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, seconds);
        QCOMPARE(ZVNumberText::wholeDouble(text), seconds);
    }

    // Units step by 1000 and one byte is singular. 999999 rounds to "1.0 MB" rather than staying
    // in KB, 1500000 gives "1.5 MB" and 2050000000 gives "2.05 GB".
    void byteCountTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("one") << qint64(1) << "1 byte";
        QTest::newRow("bytes") << qint64(999) << "999 bytes";
        QTest::newRow("kilo") << qint64(1000) << "1 KB";
        QTest::newRow("rounds up into mega") << qint64(999999) << "1.0 MB";
        QTest::newRow("mega") << qint64(1500000) << "1.5 MB";
        QTest::newRow("giga") << qint64(2050000000) << "2.05 GB";
    }
    void byteCountTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ZVMedia::byteCountText(bytes), text);
    }
};

ZV_TEST_MAIN(tst_MediaModel)
#include "tst_MediaModel.moc"
