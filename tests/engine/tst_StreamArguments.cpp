/*
 * Checks the FFmpeg argument lists that ZVStreamArguments builds for video and audio streams,
 * mostly by comparing each result with a space-separated expected string in data-driven QtTest
 * cases. VideoInput holds the sixteen parameters of videoArguments and passes them on in build();
 * its chainable setters let each row set only what it tests. Two cases run the real ffmpeg: one
 * encodes with the built options and probes the output, the other asks ffmpeg which encoder each
 * container picks by itself and compares that with containerVideoEncoder and encoderThatRuns.
 * initTestCase sets a German default locale before any row runs, so number formatting that
 * followed the locale would fail the comparisons.
 */
#include "support/MediaFixtures.h"
#include "support/TestMain.h"

#include "engine/ZVStreamArguments.h"

#include <QJsonArray>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The inputs of videoArguments with everything absent; each case sets what it needs.
struct VideoInput
{
    // Encoder the output container runs when none is named. The rows show it choosing per-encoder
    // options such as -maxrate when no encoder is given, with or without optionsOnly.
    std::optional<QString> runs;
    // When present, written after -c:v and used to pick the encoder-specific options. The rows
    // show the name compared case-sensitively.
    std::optional<QString> encoder;
    // Fractional sizes are cut, not rounded: 1279.9 by 719.6 gives "-s 1279*719".
    double width = 0;
    double height = 0;
    // Each value has an absent flag beside it. In the rows, while the flag stays true, no option
    // is written for that value, whatever the value holds.
    bool sizeAbsent = true;
    int rate = 0;
    bool rateAbsent = true;
    // Bits per second, written as -b:v in whole kilobits with a ".0" suffix. The division drops
    // the remainder, so 999 gives "0.0k" and 2000000 gives "2000.0k".
    qint64 bitRate = 0;
    bool bitRateAbsent = true;
    std::optional<QString> space;
    std::optional<QString> primaries;
    std::optional<QString> transfer;
    // Unset and false both give the optional mapping "0:v:N?". Only true drops the question mark,
    // so ffmpeg then treats a missing stream as an error.
    std::optional<bool> streamKnown;
    // Written as N in the mapping "0:v:N".
    int streamIndex = 0;
    // With optionsOnly, no -map, -c:v or -pix_fmt is written, only size and rate options. With
    // nothing else set, the list is empty even though an encoder is named.
    bool optionsOnly = false;
    // Replaces -s with a -vf scale-then-pad chain to the requested size. For encoders that need
    // even sides, the size is made even first.
    bool scaleAndPad = false;

    // Clears sizeAbsent along with the size; fps and bps pair their value with its flag the same
    // way.
    VideoInput &size(double w, double h)
    {
        width = w;
        height = h;
        sizeAbsent = false;
        return *this;
    }
    VideoInput &fps(int value)
    {
        rate = value;
        rateAbsent = false;
        return *this;
    }
    VideoInput &bps(qint64 value)
    {
        bitRate = value;
        bitRateAbsent = false;
        return *this;
    }
    // Optional, so rows can leave the stream state unset, as well as pass false or true.
    VideoInput &known(std::optional<bool> value)
    {
        streamKnown = value;
        return *this;
    }
    VideoInput &with(const QString &name)
    {
        encoder = name;
        return *this;
    }

    // Hands every field to videoArguments in its parameter order. A new parameter must be added
    // both as a field and here.
    QStringList build() const
    {
        return ZVStreamArguments::videoArguments(runs,
                                                 encoder,
                                                 width,
                                                 height,
                                                 sizeAbsent,
                                                 rate,
                                                 rateAbsent,
                                                 bitRate,
                                                 bitRateAbsent,
                                                 space,
                                                 primaries,
                                                 transfer,
                                                 streamKnown,
                                                 streamIndex,
                                                 optionsOnly,
                                                 scaleAndPad);
    }
};

// Drops empty parts. An empty expectation therefore equals an empty list, and the doubled space
// left by concatenating an empty string with kEven does no harm. It only works while no expected
// argument contains a space.
QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Registration lets QTest::addColumn and QFETCH carry these types through the data table.
Q_DECLARE_METATYPE(VideoInput)
Q_DECLARE_METATYPE(std::optional<ZVAudioMode>)

const QString kEven = QStringLiteral(" -vf crop=trunc(iw/2)*2:trunc(ih/2)*2");

class tst_StreamArguments : public QObject
{
    Q_OBJECT
private slots:
    // Numbers must not pick up the user's locale (no "2.000,0k").
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    void videoArguments_data()
    {
        QTest::addColumn<VideoInput>("input");
        QTest::addColumn<QString>("expected");

        // -bufsize is four times the bit rate for libx264, 8000.0k against 2000.0k. libx265 does
        // the same in the large-rate row, while the other encoders here keep -bufsize equal to
        // -b:v.
        QTest::newRow("libx264 full")
                << VideoInput().with("libx264").known(true).size(1280, 720).fps(30).bps(2000000)
                << "-map 0:v:0 -c:v libx264 -pix_fmt yuv420p -s 1280*720 -r 30 -b:v 2000.0k "
                   "-bufsize 8000.0k";
        {
            // Only the primaries are given, yet -colorspace bt709 is written. An HEVC encoder gets
            // bt709 when no space is given, as the libx265 rows below also show.
            VideoInput in = VideoInput().with("hevc_videotoolbox").known(true).bps(3000000);
            in.primaries = "bt709";
            QTest::newRow("hevc hardware, default colour space")
                    << in
                    << "-map 0:v:0 -c:v hevc_videotoolbox -tag:v hvc1 -profile:v main -allow_sw 1 "
                       "-pix_fmt yuv420p -colorspace bt709 -color_primaries bt709"
                               + kEven
                               + " -b:v 3000.0k "
                                 "-bufsize 3000.0k";
        }
        {
            // Nothing named: the encoder the container runs decides, not the source's codec.
            VideoInput in = VideoInput().size(640, 480).bps(1000000);
            // msmpeg4 gets a -maxrate of twice the bit rate: 1000.0k gives 2000.0k.
            in.optionsOnly = true;
            in.runs = "msmpeg4";
            QTest::newRow("options only, container's msmpeg4")
                    << in << "-s 640*480 -b:v 1000.0k -bufsize 1000.0k -maxrate 2000.0k";
            // VP9 as the container's encoder gets no -maxrate.
            in.runs = "libvpx-vp9";
            QTest::newRow("options only, container's VP9")
                    << in << "-s 640*480 -b:v 1000.0k -bufsize 1000.0k";
            in.runs = "mpeg4";
            in.optionsOnly = false;
            // Without optionsOnly but with no encoder named, the mapping and pixel format are
            // written, but not -c:v.
            QTest::newRow("full, container's mpeg4")
                    << in
                    << "-map 0:v:0? -pix_fmt yuv420p -s 640*480 -b:v 1000.0k -bufsize 1000.0k "
                       "-maxrate 2000.0k";
            in.runs = "libx264";
            QTest::newRow("full, container's libx264")
                    << in
                    << "-map 0:v:0? -pix_fmt yuv420p -s 640*480 -b:v 1000.0k -bufsize 1000.0k";
        }
        // An explicitly named mpeg4 also gets the doubled -maxrate: 500.0k gives 1000.0k.
        QTest::newRow("mpeg4 encoder needs a maximum rate")
                << VideoInput().with("mpeg4").known(true).bps(500000)
                << "-map 0:v:0 -c:v mpeg4 -pix_fmt yuv420p -b:v 500.0k -bufsize 500.0k "
                   "-maxrate 1000.0k";
        {
            VideoInput in = VideoInput().bps(1000000);
            in.optionsOnly = true;
            // mjpeg is in the same group as the mpeg4 family and gets the doubled -maxrate too.
            in.runs = "mjpeg";
            QTest::newRow("options only, container's mjpeg")
                    << in << "-b:v 1000.0k -bufsize 1000.0k -maxrate 2000.0k";
        }
        // wmv2 gets both the even-size crop and the doubled -maxrate.
        QTest::newRow("wmv2 encoder") << VideoInput().with("wmv2").known(true).bps(500000)
                                      << "-map 0:v:0 -c:v wmv2 -pix_fmt yuv420p" + kEven
                                                 + " -b:v 500.0k -bufsize 500.0k "
                                                   "-maxrate 1000.0k";
        {
            // The hardware H.264 encoder gets main profile, CABAC and software fallback. With
            // primaries unset, only the space and transfer options appear.
            VideoInput in = VideoInput().with("h264_videotoolbox").known(true);
            in.space = "smpte170m";
            in.transfer = "bt709";
            QTest::newRow("h264 hardware with space and transfer")
                    << in
                    << "-map 0:v:0 -c:v h264_videotoolbox -profile:v main -coder cabac -allow_sw 1 "
                       "-pix_fmt yuv420p -colorspace smpte170m -color_trc bt709"
                               + kEven;
            // The same colour fields carry over to libx265, which also gets the hvc1 tag.
            in.encoder = "libx265";
            QTest::newRow("libx265 with colour")
                    << in
                    << "-map 0:v:0 -c:v libx265 -tag:v hvc1 -pix_fmt yuv420p -colorspace smpte170m "
                       "-color_trc bt709"
                               + kEven;
            in.encoder = "libx264";
            // Without a size, the picture is brought to even sides for the encoders that need it.
            // The pixel format keeps a deep or 4:2:2 source in the 8-bit 4:2:0 High profile.
            QTest::newRow("libx264 gets no colour options")
                    << in << "-map 0:v:0 -c:v libx264 -pix_fmt yuv420p" + kEven;
            // VP9 gets the pixel format but neither colour options nor the crop.
            in.encoder = "libvpx-vp9";
            QTest::newRow("vp9 kept in profile 0")
                    << in << "-map 0:v:0 -c:v libvpx-vp9 -pix_fmt yuv420p";
            // ProRes gets no -pix_fmt at all.
            in.encoder = "prores_ks";
            QTest::newRow("prores keeps its own sampling") << in << "-map 0:v:0 -c:v prores_ks";
            // An uppercase variant of a known name gets none of that encoder's options.
            in.encoder = "H264_videotoolbox";
            QTest::newRow("encoder names compared exactly")
                    << in << "-map 0:v:0 -c:v H264_videotoolbox";
        }
        // With no encoder and no values, only the optional mapping remains.
        QTest::newRow("all absent, stream unknown") << VideoInput() << "-map 0:v:0?";
        QTest::newRow("all absent, stream flag false")
                << VideoInput().known(false) << "-map 0:v:0?";
        QTest::newRow("all absent, stream known") << VideoInput().known(true) << "-map 0:v:0";
        {
            VideoInput in;
            // The stream index lands in the mapping: 2 gives "0:v:2?".
            in.streamIndex = 2;
            QTest::newRow("second index, unknown") << in << "-map 0:v:2?";
            in.optionsOnly = true;
            in.encoder = "libx264";
            QTest::newRow("options only, nothing else") << in << "";
        }
        // Without a named encoder, odd cut sizes stay odd.
        QTest::newRow("size cut, not rounded")
                << VideoInput().size(1279.9, 719.6) << "-map 0:v:0? -s 1279*719";
        // libx264 rounds each cut side down to even: 1279 becomes 1278, and 719 becomes 718.
        QTest::newRow("odd size for libx264 made even")
                << VideoInput().with("libx264").size(1279.9, 719.6)
                << "-map 0:v:0? -c:v libx264 -pix_fmt yuv420p -s 1278*718";
        // mpeg4 keeps odd sizes.
        QTest::newRow("odd size kept for mpeg4")
                << VideoInput().with("mpeg4").size(641, 481)
                << "-map 0:v:0? -c:v mpeg4 -pix_fmt yuv420p -s 641*481";
        {
            // The size 1919 by 1081 becomes 1918 by 1080 for libx265. Pad offsets of -1 make
            // ffmpeg centre the scaled picture on the black area.
            VideoInput in = VideoInput().with("libx265").size(1919, 1081);
            in.scaleAndPad = true;
            QTest::newRow("scale and pad, even for libx265")
                    << in
                    << "-map 0:v:0? -c:v libx265 -tag:v hvc1 -pix_fmt yuv420p -colorspace bt709 "
                       "-vf "
                       "scale=1918:1080:force_original_aspect_ratio=decrease,pad=1918:1080:-1:-1:"
                       "color=black";
        }
        // With no encoder, no -maxrate and no buffer multiple apply, so the buffer equals the
        // rate.
        QTest::newRow("bit rate below one kilobit")
                << VideoInput().known(true).bps(999) << "-map 0:v:0 -b:v 0.0k -bufsize 0.0k";
        // Under the German locale, grouping would insert separators into 16777215. The four-times
        // buffer gives 67108860.
        QTest::newRow("large bit rate, no grouping")
                << VideoInput().with("libx265").known(true).bps(16777215000)
                << "-map 0:v:0 -c:v libx265 -tag:v hvc1 -pix_fmt yuv420p -colorspace bt709" + kEven
                           + " -b:v 16777215.0k -bufsize 67108860.0k";
    }
    void videoArguments()
    {
        QFETCH(VideoInput, input);
        QFETCH(QString, expected);
        // The built list must match the expected words exactly, in order.
        QCOMPARE(input.build(), words(expected));
    }

    // FFprobe's colour names that FFmpeg refuses as option values are renamed or left out.
    void colourNames_data()
    {
        // Each row gives FFprobe-style names for space, primaries and transfer, and the options
        // expected from them.
        QTest::addColumn<QString>("space");
        QTest::addColumn<QString>("primaries");
        QTest::addColumn<QString>("transfer");
        QTest::addColumn<QString>("expected");
        // Transfer bt470m is written as gamma22, while space and primaries of the same name pass
        // through.
        QTest::newRow("bt470 curves") << "bt470bg"
                                      << "bt470m"
                                      << "bt470m"
                                      << "-colorspace bt470bg -color_primaries bt470m "
                                         "-color_trc gamma22";
        // As a transfer, bt470bg is written as gamma28.
        QTest::newRow("bt470bg curve") << "bt709"
                                       << "bt470bg"
                                       << "bt470bg"
                                       << "-colorspace bt709 -color_primaries bt470bg "
                                          "-color_trc gamma28";
        // The space gbr is written as rgb.
        QTest::newRow("gbr") << "gbr"
                             << "bt2020"
                             << "smpte2084"
                             << "-colorspace rgb -color_primaries bt2020 -color_trc smpte2084";
        // Names outside the accepted set are dropped one by one, leaving no colour options.
        QTest::newRow("unknown names left out") << "reserved"
                                                << "jedec"
                                                << "gamma22x"
                                                << "";
        // Values with spaces, leading dashes or paths are dropped, so they never become extra
        // ffmpeg arguments.
        QTest::newRow("hostile names left out") << "bt709 -y"
                                                << "-i"
                                                << "/etc/passwd"
                                                << "";
    }
    void colourNames()
    {
        QFETCH(QString, space);
        QFETCH(QString, primaries);
        QFETCH(QString, transfer);
        QFETCH(QString, expected);
        // libx265 with a known stream and no size, so every expected list ends with the even-size
        // crop.
        VideoInput in = VideoInput().with("libx265").known(true);
        in.space = space;
        in.primaries = primaries;
        in.transfer = transfer;
        QCOMPARE(in.build(),
                 words("-map 0:v:0 -c:v libx265 -tag:v hvc1 -pix_fmt yuv420p " + expected + kEven));
    }

    // The colour options and the even size must be accepted by the real encoder.
    void acceptedByFfmpeg()
    {
        QTemporaryDir dir;
        // Builds a short source of 161 by 121 pixels in the temporary directory; an empty path
        // means it could not be made.
        const QString source = zvtest::makeVideo(dir.filePath("in.mkv"), 0.4, {161, 121});
        QVERIFY(!source.isEmpty());
        // The odd size becomes -s 160*120 for libx265, which the probe checks below.
        VideoInput in = VideoInput().with("libx265").known(true).size(161, 121).fps(10).bps(200000);
        // These colour names are renamed to rgb and gamma28 on the way in. ffprobe then reports
        // the written transfer as bt470bg.
        in.space = "gbr";
        in.primaries = "bt470m";
        in.transfer = "bt470bg";
        const QString output = dir.filePath("out.mkv");
        const auto result
                = zvtest::runTool("ffmpeg",
                                  QStringList{"-nostdin", "-loglevel", "error", "-i", source}
                                          + in.build() + QStringList{"-an", output});
        // The error output of ffmpeg is shown when the encode fails.
        QVERIFY2(result.ok(), result.standardError.constData());
        // Audio is disabled with -an, so the first stream in the probe is the video.
        const QJsonObject stream = zvtest::probe(output)["streams"].toArray().first().toObject();
        QCOMPARE(stream["width"].toInt(), 160);
        QCOMPARE(stream["height"].toInt(), 120);
        QCOMPARE(stream["color_transfer"].toString(), QStringLiteral("bt470bg"));
    }

    // The table of container defaults against the real FFmpeg: a file written with no encoder
    // named reports the encoder it ran ("rawvideo (native) -> mpeg4 (native)").
    void containerDefaultsAreFFmpegs_data()
    {
        QTest::addColumn<QString>("container");
        // Every container name checked against ffmpeg's own choice of default video encoder.
        for (const char *container : {"mp4",
                                      "m4v",
                                      "mov",
                                      "mkv",
                                      "avi",
                                      "flv",
                                      "3gp",
                                      "mpg",
                                      "ts",
                                      "ogv",
                                      "webm",
                                      "wmv",
                                      "mjpeg",
                                      "dv"})
            QTest::newRow(container) << QString::fromLatin1(container);
    }
    void containerDefaultsAreFFmpegs()
    {
        QFETCH(QString, container);
        QTemporaryDir dir;
        // A picture size every one of them takes, DV's own.
        const auto result = zvtest::runTool("ffmpeg",
                                            {"-nostdin",
                                             "-f",
                                             "lavfi",
                                             "-i",
                                             "testsrc=s=720x576:r=25:d=0.04",
                                             "-frames:v",
                                             "1",
                                             dir.filePath("out." + container)});
        // Capture 1 is the codec name and capture 2 the encoder in parentheses, which is "native"
        // when the encoder has the codec's name.
        const QRegularExpression mapping(R"(rawvideo \(native\) -> (\S+) \((\S+)\)\))");
        const QRegularExpressionMatch match
                = mapping.match(QString::fromUtf8(result.standardError));
        QVERIFY2(match.hasMatch(), result.standardError.constData());
        // For output such as "h264 (libx264)", the encoder is libx264. For "mpeg4 (native)", it is
        // mpeg4.
        const QString encoder = match.captured(2) == QLatin1String("native") ? match.captured(1)
                                                                             : match.captured(2);
        QCOMPARE(ZVStreamArguments::containerVideoEncoder(container), std::optional(encoder));
        // That default runs, unless the commands name another in its place.
        const std::optional<ZVStreamArguments::Encoders> instead
                = ZVStreamArguments::encodersInPlaceOfDefaults(container);
        // Passing the container in uppercase checks that the lookup ignores case. With no encoder
        // named, encoderThatRuns gives the replacement encoder when encodersInPlaceOfDefaults has
        // one, otherwise ffmpeg's own default.
        QCOMPARE(ZVStreamArguments::encoderThatRuns(std::nullopt, container.toUpper()),
                 std::optional(instead ? instead->video : encoder));
        // A named encoder always wins over the container's default.
        QCOMPARE(ZVStreamArguments::encoderThatRuns(QStringLiteral("libx265"), container),
                 std::optional(QStringLiteral("libx265")));
    }

    void audioArguments_data()
    {
        // Menu position of the audio choice. The rows show 0 as all tracks, 1 as no audio, and 3
        // onward as track choice minus 3.
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("choiceAbsent");
        QTest::addColumn<QString>("encoder");
        QTest::addColumn<std::optional<ZVAudioMode>>("mode");
        QTest::addColumn<int>("rate");
        QTest::addColumn<qint64>("bitRate");
        QTest::addColumn<QString>("expected");
        // An empty encoder stands for an absent one, a rate or bit rate below 0 for absent.
        using M = std::optional<ZVAudioMode>;
        // Choice 3 maps the first track "0:a:0". Stereo becomes -ac 2.
        QTest::newRow("one track")
                << 3 << false << "aac" << M(ZVAudioMode::Stereo) << 48000 << qint64(128000)
                << "-map 0:a:0 -c:a aac -ac 2 -ar 48000 -b:a 128k";
        // All tracks use the optional "0:a?". The bit rate 192999 drops its remainder to 192k, and
        // the negative sample rate writes no -ar.
        QTest::newRow("all tracks, mono")
                << 0 << false << "libmp3lame" << M(ZVAudioMode::Mono) << -1 << qint64(192999)
                << "-map 0:a? -c:a libmp3lame -ac 1 -b:a 192k";
        // Choice 7 maps track 4. Auto channels and an absent bit rate write nothing.
        QTest::newRow("fifth track, auto channels")
                << 7 << false << "" << M(ZVAudioMode::AudioModeAuto) << 44100 << qint64(-1)
                << "-map 0:a:4 -ar 44100";
        // Choosing no audio gives -an alone; encoder, channels and rates are ignored.
        QTest::newRow("no audio ignores the rest") << 1 << false << "aac" << M(ZVAudioMode::Stereo)
                                                   << 48000 << qint64(128000) << "-an";
        // With the choice absent, no mapping is written, but the encoder still is.
        QTest::newRow("choice absent")
                << 1 << true << "aac" << M() << -1 << qint64(-1) << "-c:a aac";
        QTest::newRow("everything absent") << 0 << true << "" << M() << -1 << qint64(-1) << "";
    }
    void audioArguments()
    {
        QFETCH(int, choice);
        QFETCH(bool, choiceAbsent);
        QFETCH(QString, encoder);
        QFETCH(std::optional<ZVAudioMode>, mode);
        QFETCH(int, rate);
        QFETCH(qint64, bitRate);
        QFETCH(QString, expected);
        // An empty encoder string becomes nullopt, and the absent flags come from the sign of rate
        // and bit rate.
        const auto args = ZVStreamArguments::audioArguments(
                choice,
                choiceAbsent,
                encoder.isEmpty() ? std::nullopt : std::optional<QString>(encoder),
                mode,
                rate,
                rate < 0,
                bitRate,
                bitRate < 0);
        QCOMPARE(args, words(expected));
    }
};

ZV_TEST_MAIN(tst_StreamArguments)
#include "tst_StreamArguments.moc"
