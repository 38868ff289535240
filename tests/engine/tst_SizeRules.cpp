/*
 * Checks the ZVSizeRules functions that choose a conversion's output size, video bit rate,
 * compress resolutions and frame rates, with one data-driven test per function. Each test function
 * only fetches its row and compares the function's result with the expected value, so the rules
 * themselves live in the data rows. Results are std::optional and are compared directly: an empty
 * optional means no value is given, which the rows expect for zero, negative, NaN or infinite
 * sizes and other degenerate input.
 */
#include "support/TestMain.h"

#include "engine/ZVSizeRules.h"

#include <limits>

using namespace ZVSizeRules;
using OptSize = std::optional<QSizeF>;
using OptRate = std::optional<qint64>;
using OptText = std::optional<QString>;
using OptVideo = std::optional<SourceVideo>;

// Registers the optional types so addColumn and QFETCH can carry them in data rows.
Q_DECLARE_METATYPE(OptSize)
Q_DECLARE_METATYPE(OptRate)
Q_DECLARE_METATYPE(OptText)
Q_DECLARE_METATYPE(OptVideo)

namespace {

// NaN and infinity probe how non-finite sizes are rejected.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Builds a source video description; the encoder defaults to H264, so only the codec rows need to
// name one.
OptVideo video(double width,
               double height,
               qint64 fps,
               qint64 bitRate,
               const QString &encoder = QStringLiteral("H264"))
{
    return SourceVideo{QSizeF(width, height), fps, bitRate, encoder};
}

OptSize size(double width, double height)
{
    return QSizeF(width, height);
}

QStringList texts(const std::vector<ZVVideoResolution> &choices)
{
    QStringList list;
    for (const ZVVideoResolution &choice : choices)
        list << choice.videoResolution.value_or(QStringLiteral("<none>"));
    return list;
}

} // namespace

class tst_SizeRules : public QObject
{
    Q_OBJECT
private slots:
    // Text is a "WxH" choice; width and height describe the source. The larger side of the text
    // becomes the long side of the result, laid out in the orientation given by vertical, and the
    // other side follows the source aspect: 1280 × 1080 / 1920 = 720.
    void targetSizeFollowsSourceAspect_data()
    {
        QTest::addColumn<OptText>("text");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<OptSize>("expected");

        const OptText t720 = QStringLiteral("1280x720");
        QTest::newRow("landscape text") << t720 << false << 1920.0 << 1080.0 << size(1280, 720);
        QTest::newRow("portrait text, landscape source")
                << OptText(QStringLiteral("720x1280")) << false << 1920.0 << 1080.0
                << size(1280, 720);
        // Orientation comes from vertical, not from the width and height, which stay 1920 × 1080
        // here.
        QTest::newRow("vertical source") << t720 << true << 1920.0 << 1080.0 << size(720, 1280);
        // The square's side becomes the width, and the height follows the source: 720 × 1080 /
        // 1920 = 405, brought down to the even 404.
        QTest::newRow("square text uses its height") << OptText(QStringLiteral("720x720")) << false
                                                     << 1920.0 << 1080.0 << size(720, 404);
        // 1280 × 562 / 1000 = 719.36, brought down to the even 718.
        QTest::newRow("odd result made even")
                << t720 << false << 1000.0 << 562.0 << size(1280, 718);
        // Without text the source size is only truncated, so the odd 1919 is kept.
        QTest::newRow("fractional source is cut")
                << OptText() << false << 1919.7 << 1080.4 << size(1919, 1080);
        // Without text, a vertical source just has its sides swapped.
        QTest::newRow("no text, vertical")
                << OptText() << true << 1920.0 << 1080.0 << size(1080, 1920);
        // Empty text, text that is not a size and text with a zero or negative side all fall back
        // to the source size, as when no text is given.
        QTest::newRow("empty text")
                << OptText(QString()) << false << 1920.0 << 1080.0 << size(1920, 1080);
        QTest::newRow("not a size") << OptText(QStringLiteral("Original")) << false << 1920.0
                                    << 1080.0 << size(1920, 1080);
        QTest::newRow("zero side") << OptText(QStringLiteral("0x720")) << false << 1920.0 << 1080.0
                                   << size(1920, 1080);
        QTest::newRow("negative side") << OptText(QStringLiteral("-1280x720")) << false << 1920.0
                                       << 1080.0 << size(1920, 1080);
        // A source without a finite, positive size gives no result even when the text is valid.
        QTest::newRow("source without width") << t720 << false << 0.0 << 1080.0 << OptSize();
        QTest::newRow("source width NaN") << t720 << false << kNaN << 1080.0 << OptSize();
        QTest::newRow("source height infinite") << t720 << false << 1920.0 << kInf << OptSize();
        QTest::newRow("negative source") << t720 << false << -1920.0 << -1080.0 << OptSize();
    }
    void targetSizeFollowsSourceAspect()
    {
        QFETCH(OptText, text);
        QFETCH(bool, vertical);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(OptSize, expected);
        QCOMPARE(targetSize(text, vertical, width, height), expected);
    }

    // The pixel estimate is pixels × frames per second / 9, so 1920 × 1080 × 30 / 9 = 6912000.
    // Encoding to HEVC from another codec takes 0.6 of the estimate, leaving HEVC divides it by
    // 0.6, and the result may not exceed ten times the source's bit rate.
    void autoVideoBitRateScalesFromPixels_data()
    {
        QTest::addColumn<OptVideo>("source");
        QTest::addColumn<OptSize>("target");
        QTest::addColumn<OptRate>("fps");
        QTest::addColumn<OptText>("encoder");
        QTest::addColumn<OptRate>("expected");

        const OptVideo h264 = video(1920, 1080, 30, 8000000);
        const OptVideo hevc = video(1920, 1080, 30, 8000000, QStringLiteral("HEVC"));
        const OptText x265 = QStringLiteral("libx265");
        const OptText x264 = QStringLiteral("libx264");
        // 1280 × 720 × 30 / 9 = 3072000, and 0.6 of that for moving to HEVC is 1843200.
        QTest::newRow("to HEVC") << h264 << size(1280, 720) << OptRate(30) << x265
                                 << OptRate(1843200);
        // Both sides are HEVC, so no codec factor applies and 3072000 stands.
        QTest::newRow("HEVC to HEVC keeps the estimate")
                << hevc << size(1280, 720) << OptRate(30)
                << OptText(QStringLiteral("hevc_videotoolbox")) << OptRate(3072000);
        // Leaving HEVC gives 3072000 / 0.6 = 5120000.
        QTest::newRow("HEVC to H.264")
                << hevc << size(1280, 720) << OptRate(30) << x264 << OptRate(5120000);
        // A source codec named X265 counts as HEVC, and no encoder counts as a non-HEVC target,
        // which gives the same 5120000.
        QTest::newRow("x265 source counts as HEVC")
                << video(1920, 1080, 30, 8000000, QStringLiteral("X265")) << size(1280, 720)
                << OptRate(30) << OptText() << OptRate(5120000);
        // Without a target size or rate, the source's 1920 × 1080 at 30 fps gives 6912000,
        // although the source itself spends 8000000.
        QTest::newRow("source rate and size when none given")
                << h264 << OptSize() << OptRate() << x264 << OptRate(6912000);
        QTest::newRow("double rate doubles")
                << h264 << OptSize() << OptRate(60) << x264 << OptRate(13824000);
        // 6912000 exceeds ten times 600000, so it is cut to 6000000; at exactly ten times, as in
        // the next row, it passes.
        QTest::newRow("lean source caps at ten times") << video(1920, 1080, 30, 600000) << OptSize()
                                                       << OptRate() << x264 << OptRate(6000000);
        QTest::newRow("quotient of ten is not capped") << video(1920, 1080, 30, 691200) << OptSize()
                                                       << OptRate() << x264 << OptRate(6912000);
        // A bit rate of 0 sets no cap, since ten times 0 would leave nothing.
        QTest::newRow("no bit rate: pixel reference")
                << video(1920, 1080, 30, 0) << OptSize() << OptRate() << x264 << OptRate(6912000);
        // With nothing known the fixed 5000000 is returned, and the HEVC factor is not applied to
        // it.
        QTest::newRow("no video, no size: fallback untouched by codec")
                << OptVideo() << OptSize() << OptRate() << x265 << OptRate(5000000);
        // With no video the estimate runs at 30 fps: 1280 × 720 × 30 / 9 × 0.6 = 1843200.
        QTest::newRow("no video, target size")
                << OptVideo() << size(1280, 720) << OptRate() << x265 << OptRate(1843200);
        // A frame rate of 0 also counts as 30: 10 × 10 × 30 / 9 = 333.3, cut to 333.
        QTest::newRow("tiny source without bit rate")
                << video(10, 10, 0, 0) << OptSize() << OptRate() << x264 << OptRate(333);
        // A target without pixels gives no rate.
        QTest::newRow("tiny source, no pixels in target")
                << video(10, 10, 0, 0) << size(0, 0) << OptRate() << x264 << OptRate();
        QTest::newRow("negative bit rate is unknown")
                << video(1920, 1080, 30, -5) << OptSize() << OptRate() << x264 << OptRate(6912000);
        // A NaN target size gives the source's own 8000000 instead of an estimate.
        QTest::newRow("NaN target size falls back to the base")
                << h264 << size(kNaN, 720) << OptRate() << x264 << OptRate(8000000);
        // The estimate for 1e300 × 1e300 pixels saturates, and the ten-times cap brings it down to
        // 80000000.
        QTest::newRow("huge target saturates, then the cap applies")
                << h264 << size(1e300, 1e300) << OptRate() << x264 << OptRate(80000000);
    }
    void autoVideoBitRateScalesFromPixels()
    {
        QFETCH(OptVideo, source);
        QFETCH(OptSize, target);
        QFETCH(OptRate, fps);
        QFETCH(OptText, encoder);
        QFETCH(OptRate, expected);
        QCOMPARE(autoVideoBitRate(source, target, fps, encoder), expected);
    }

    // Each result is the smaller of the pixel estimate at the requested rate and the source's bit
    // rate scaled by the pixel and frame-rate ratios. A tiny picture's result is raised to a
    // floor, and no result is ever above the source's own rate.
    void estimateCompressBitRateComparesWithReference_data()
    {
        QTest::addColumn<OptVideo>("source");
        QTest::addColumn<OptSize>("target");
        QTest::addColumn<OptRate>("fps");
        QTest::addColumn<OptRate>("expected");

        // 1920 × 1080 × 24 / 9 = 5529600, which is below the 6400000 that the source's 8000000
        // becomes at 24 of 30 fps.
        QTest::newRow("rich source: pixel estimate")
                << video(1920, 1080, 30, 8000000) << OptSize() << OptRate(24) << OptRate(5529600);
        // 4000000 × 24 / 30 = 3200000, which is below the 5529600 estimate.
        QTest::newRow("lean source: its own rate scaled")
                << video(1920, 1080, 30, 4000000) << OptSize() << OptRate(24) << OptRate(3200000);
        // 2000000 × (1280 × 720) / (1920 × 1080) × 24 / 30 = 711111.1, cut to 711111.
        QTest::newRow("lean source, smaller target")
                << video(1920, 1080, 30, 2000000) << size(1280, 720) << OptRate(24)
                << OptRate(711111);
        // Without a source bit rate, a 60 fps source gives 5529600 × 30 / 60 = 2764800; at 25 fps,
        // as in the next row, the estimate stands.
        QTest::newRow("unknown bit rate above 30 fps scales by rates")
                << video(1920, 1080, 60, 0) << OptSize() << OptRate(24) << OptRate(2764800);
        QTest::newRow("unknown bit rate at 25 fps gives the estimate")
                << video(1920, 1080, 25, 0) << OptSize() << OptRate(24) << OptRate(5529600);
        // Without a usable source size, whether the video is absent or sized 0 × 0 or infinite,
        // the fixed 5000000 is returned unless a target size is given.
        QTest::newRow("no video, no size")
                << OptVideo() << OptSize() << OptRate(24) << OptRate(5000000);
        // A target size alone gives 1280 × 720 × 24 / 9 = 2457600.
        QTest::newRow("no video, target size")
                << OptVideo() << size(1280, 720) << OptRate(24) << OptRate(2457600);
        QTest::newRow("source without size")
                << video(0, 0, 30, 0) << OptSize() << OptRate(24) << OptRate(5000000);
        // A tiny picture's estimate would round to "0.0k", which asks for no rate at all: it is
        // raised to the floor, yet never above what the source itself spends.
        QTest::newRow("tiny source without bit rate")
                << video(10, 10, 0, 0) << OptSize() << OptRate() << OptRate(4000);
        // The estimate 16 × 16 × 24 / 9 = 682 lies below the 4000 floor and is raised to it,
        // because the source spends more than 4000.
        QTest::newRow("tiny source with a rate above the floor")
                << video(16, 16, 25, 13460) << OptSize() << OptRate(24) << OptRate(4000);
        // Here the source's own 2500 is below the floor, so 2500 is returned as it is, without the
        // 24 / 25 scaling.
        QTest::newRow("tiny source leaner than the floor")
                << video(16, 16, 25, 2500) << OptSize() << OptRate(24) << OptRate(2500);
        // A source rate under 1000 gives no rate at all.
        QTest::newRow("source under one kilobit leaves the rate to the encoder")
                << video(16, 16, 25, 600) << OptSize() << OptRate(24) << OptRate();
        // The estimate 640 × 480 × 24 / 9 = 819200 exceeds the source's 600000, so 600000 is
        // returned.
        QTest::newRow("estimate never above the source's rate")
                << video(640, 480, 10, 600000) << OptSize() << OptRate(24) << OptRate(600000);
        // An empty target gives no rate, and the floor does not apply.
        QTest::newRow("tiny source, empty target")
                << video(10, 10, 0, 0) << size(0, 0) << OptRate() << OptRate();
        QTest::newRow("infinite source size is no size")
                << video(kInf, kInf, 30, 0) << OptSize() << OptRate(24) << OptRate(5000000);
    }
    void estimateCompressBitRateComparesWithReference()
    {
        QFETCH(OptVideo, source);
        QFETCH(OptSize, target);
        QFETCH(OptRate, fps);
        QFETCH(OptRate, expected);
        QCOMPARE(estimateCompressBitRate(source, target, fps), expected);
    }

    // Each source height steps down to the next smaller standard height, 1080 to 720, 720 to 480
    // and 2160 to 1440, and a 1200-line source also gets 720. The width follows the source aspect:
    // 720 × 1920 / 1200 = 1152.
    void defaultCompressResolutionStepsDown_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<OptText>("expected");

        QTest::newRow("1080p") << false << 1920.0 << 1080.0 << OptText(QStringLiteral("1280x720"));
        // 480 × 1280 / 720 = 853.3, given as the even 852.
        QTest::newRow("720p") << false << 1280.0 << 720.0 << OptText(QStringLiteral("852x480"));
        QTest::newRow("4K") << false << 3840.0 << 2160.0 << OptText(QStringLiteral("2560x1440"));
        QTest::newRow("vertical") << true << 1920.0 << 1080.0
                                  << OptText(QStringLiteral("720x1280"));
        QTest::newRow("boundary 1200")
                << false << 1920.0 << 1200.0 << OptText(QStringLiteral("1152x720"));
        // 144 × 320 / 240 = 192.
        QTest::newRow("320x240") << false << 320.0 << 240.0 << OptText(QStringLiteral("192x144"));
        // At 144 lines there is no smaller step, so no resolution is returned.
        QTest::newRow("144 lines") << false << 256.0 << 144.0 << OptText();
        QTest::newRow("no size") << false << 0.0 << 0.0 << OptText();
        QTest::newRow("NaN") << false << kNaN << 1080.0 << OptText();
        QTest::newRow("negative") << false << -1920.0 << -1080.0 << OptText();
    }
    void defaultCompressResolutionStepsDown()
    {
        QFETCH(bool, vertical);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(OptText, expected);
        QCOMPARE(defaultCompressResolution(vertical, width, height), expected);
    }

    void compressResolutionsListSmallerSizes_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("1080p")
                << false << 1920.0 << 1080.0
                << QStringList{"", "1280x720", "852x480", "640x360", "426x240", "256x144"};
        // 720 lines is the source's own step, so the list starts at 480.
        QTest::newRow("720p leaves out its own step")
                << false << 1280.0 << 720.0
                << QStringList{"", "852x480", "640x360", "426x240", "256x144"};
        // Vertical sources get the same steps with their sides swapped.
        QTest::newRow("vertical")
                << true << 1920.0 << 1080.0
                << QStringList{"", "720x1280", "480x852", "360x640", "240x426", "144x256"};
        // No smaller step, or no valid size, leaves only the empty first choice.
        QTest::newRow("144 lines") << false << 256.0 << 144.0 << QStringList{""};
        QTest::newRow("no size") << false << 0.0 << 0.0 << QStringList{""};
        QTest::newRow("infinite") << false << kInf << 1080.0 << QStringList{""};
    }
    void compressResolutionsListSmallerSizes()
    {
        QFETCH(bool, vertical);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(QStringList, expected);
        QCOMPARE(texts(compressResolutions(vertical, width, height)), expected);
    }

    // Lists the fixed rates from 5 to 120 that do not exceed the source's rate; an unknown, zero
    // or negative source rate allows all of them.
    void compressFrameRatesUpToSource_data()
    {
        QTest::addColumn<OptRate>("source");
        QTest::addColumn<QList<int>>("expected");

        const QList<int> all{5, 8, 12, 24, 25, 30, 40, 50, 60, 90, 120};
        QTest::newRow("unknown") << OptRate() << all;
        QTest::newRow("zero") << OptRate(0) << all;
        QTest::newRow("negative") << OptRate(-30) << all;
        QTest::newRow("25") << OptRate(25) << QList<int>{5, 8, 12, 24, 25};
        // 29 fps stops at 25, since 30 would exceed the source.
        QTest::newRow("29") << OptRate(29) << QList<int>{5, 8, 12, 24, 25};
        // A source below 5 fps leaves no choice at all.
        QTest::newRow("4") << OptRate(4) << QList<int>{};
        QTest::newRow("120") << OptRate(120) << all;
    }
    void compressFrameRatesUpToSource()
    {
        QFETCH(OptRate, source);
        QFETCH(QList<int>, expected);
        QList<int> fps;
        // framesPerSecond turns each ZVFrameRate into a plain number so the list can be compared.
        for (ZVFrameRate rate : compressFrameRates(source))
            fps << framesPerSecond(rate);
        QCOMPARE(fps, expected);
    }
};

ZV_TEST_MAIN(tst_SizeRules)
#include "tst_SizeRules.moc"
