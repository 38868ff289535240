/*
 * Checks how a ZVTask is built from a source URL, a task type and a ZVTaskServices object.
 * FakeServices scripts the probe result, the resolution ladder step and the bit rate estimate, and
 * records each question the task asks. The compress rows trace how the saved strategy decides
 * whether the ladder is asked and which size goes to the estimate, and how the estimate becomes
 * the format's bit rate. Further tests pin the container chosen from the source extension, which
 * fields take part in equality, the key set of the JSON encoding, and which raw numbers map back
 * to enum cases.
 */
#include "support/TestMain.h"

#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "model/ZVTask.h"
#include "model/ZVTaskServices.h"

#include <QJsonArray>

#include <functional>

namespace {

// Scripted probe results and size rules; records what task creation asked for.
class FakeServices : public ZVTaskServices
{
public:
    // Returned unchanged by probeMedia; nullopt leaves the task with no media information.
    std::optional<MediaInformation> info;
    std::optional<QString> ladderStep;
    std::optional<qint64> estimate;

    // Mutable because the estimate and ladder overrides are const yet must record each call; each
    // ladder question is kept as a (vertical, width, height) tuple.
    mutable QList<std::tuple<bool, double, double>> ladderQuestions;
    mutable QList<std::optional<QSizeF>> estimateSizes;
    mutable QList<std::optional<qint64>> estimateRates;

    std::optional<MediaInformation> probeMedia(const QUrl &, bool) override { return info; }
    std::optional<QUrl> createThumbnail(const QString &, float) override { return std::nullopt; }
    std::optional<QUrl> extractArtwork(const QString &, qint64) override { return std::nullopt; }
    // Only group MP4 with id 0 resolves; any other pair gives no format.
    std::optional<ZVTargetFormat> findFormat(const QString &group, const QString &id) const override
    {
        if (group != "MP4" || id != "0")
            return std::nullopt;
        return ZVTargetFormat(id, "Format.Name.MP4", group);
    }
    // Logs the requested size and rate so tests can check how often and with what the task asked,
    // then returns the scripted estimate whatever the input.
    std::optional<qint64> estimateCompressBitRate(const ZVMedia &,
                                                  const std::optional<QSizeF> &targetSize,
                                                  const std::optional<qint64> &rate) const override
    {
        estimateSizes << targetSize;
        estimateRates << rate;
        return estimate;
    }
    std::optional<QString>
    defaultCompressResolution(bool vertical, double width, double height) const override
    {
        ladderQuestions << std::make_tuple(vertical, width, height);
        return ladderStep;
    }
};

// A file with one video stream; a zero side leaves its size unknown.
MediaInformation videoInfo(int width, int height, qint64 bitRate, bool quarterTurn = false)
{
    // The stream is marked as video with codec h264; duration is fixed at 10 and the bit rate goes
    // in as a string inside the format section.
    QJsonObject stream{{"codec_type", "video"}, {"codec_name", "h264"}};
    // Width and height are written only when both are positive, so videoInfo(0, 0, ...) yields a
    // stream with no size.
    if (width > 0 && height > 0) {
        stream.insert("width", width);
        stream.insert("height", height);
    }
    // A rotation of -90 in the side data turns the picture; the turned-picture test expects the
    // ladder to be asked with vertical set and the stored 1920 by 1080 unchanged.
    if (quarterTurn)
        stream.insert("side_data_list", QJsonArray{QJsonObject{{"rotation", -90}}});
    return MediaInformation(QJsonObject{
            {"format", QJsonObject{{"duration", "10"}, {"bit_rate", QString::number(bitRate)}}},
            {"streams", QJsonArray{stream}}});
}

// An .mkv source, the extension that the container test shows is kept for compress tasks.
const QUrl clipUrl = QUrl::fromLocalFile("/media/clip.mkv");

} // namespace

class tst_Task : public QObject
{
    Q_OBJECT
private slots:
    // Both compress defaults are cleared before each test so a value written by an earlier row
    // does not leak into the next.
    void init()
    {
        ZVDefaults::writeValue(std::nullopt, SettingsKey::DefaultCompressStrategy);
        ZVDefaults::writeValue(std::nullopt, SettingsKey::DefaultCompressMode);
    }

    // Each row gives the saved strategy, the probed media, the scripted ladder step and estimate,
    // and what the task must ask and store.
    void compressFormat_data()
    {
        QTest::addColumn<qint64>("strategy");
        QTest::addColumn<MediaInformation>("info");
        QTest::addColumn<std::optional<QString>>("ladderStep");
        QTest::addColumn<std::optional<qint64>>("estimate");
        QTest::addColumn<bool>("asksLadder");
        QTest::addColumn<std::optional<QSizeF>>("askedSize");
        QTest::addColumn<std::optional<QString>>("resolution");
        QTest::addColumn<std::optional<qint64>>("bitRate");

        using OS = std::optional<QString>;
        using OB = std::optional<qint64>;
        using OZ = std::optional<QSizeF>;
        // A 1920 by 1080 source at 2000000 bit/s; in the keep-size rows the expected rate is nine
        // tenths of the estimate, so 1000000 gives 900000.
        const MediaInformation hd = videoInfo(1920, 1080, 2000000);
        QTest::newRow("keep size") << qint64(0) << hd << OS("1280x720") << OB(1000000) << false
                                   << OZ() << OS("") << OB(900000);
        // 1000001 times nine tenths is 900000.9 and the row expects 900000, so the product is cut
        // to a whole number rather than rounded.
        QTest::newRow("keep size, odd product cut")
                << qint64(0) << hd << OS() << OB(1000001) << false << OZ() << OS("") << OB(900000);
        // With no estimate there is nothing to scale, and the rate stays unset.
        QTest::newRow("keep size, no estimate")
                << qint64(0) << hd << OS() << OB() << false << OZ() << OS("") << OB();
        // Strategy 1 asks the ladder and estimates at the returned step; an estimate of 3000000
        // exceeds the 2000000 source, and the row expects 1800000, nine tenths of the source.
        QTest::newRow("step down, estimate above source")
                << qint64(1) << hd << OS("1280x720") << OB(3000000) << true << OZ(QSizeF(1280, 720))
                << OS("1280x720") << OB(1800000);
        // 1000000 is below the 1800000 cap and is kept as estimated, with no nine-tenths scaling
        // on this path.
        QTest::newRow("step down, estimate below source")
                << qint64(1) << hd << OS("1280x720") << OB(1000000) << true << OZ(QSizeF(1280, 720))
                << OS("1280x720") << OB(1000000);
        QTest::newRow("step down, no estimate") << qint64(1) << hd << OS("1280x720") << OB() << true
                                                << OZ(QSizeF(1280, 720)) << OS("1280x720") << OB();
        // When the ladder returns nothing, the estimate is asked with no size, the resolution
        // stays unset and the estimate of 500000 is kept.
        QTest::newRow("step down, no step below the source")
                << qint64(1) << hd << OS() << OB(500000) << true << OZ() << OS() << OB(500000);
        // With no known size the ladder is not asked; the resolution is an empty string as in the
        // keep-size rows, yet the 500000 estimate is kept whole.
        QTest::newRow("step down, size unknown")
                << qint64(1) << videoInfo(0, 0, 2000000) << OS("1280x720") << OB(500000) << false
                << OZ() << OS("") << OB(500000);
        // An unknown source rate caps nothing: the estimate stands, never a rate of zero.
        QTest::newRow("step down, source bit rate unknown")
                << qint64(1) << videoInfo(1920, 1080, 0) << OS("1280x720") << OB(500000) << true
                << OZ(QSizeF(1280, 720)) << OS("1280x720") << OB(500000);
        // Values other than 0, such as 7, take the same step-down path as 1.
        QTest::newRow("any other strategy steps down")
                << qint64(7) << hd << OS("1280x720") << OB(3000000) << true << OZ(QSizeF(1280, 720))
                << OS("1280x720") << OB(1800000);
    }
    void compressFormat()
    {
        QFETCH(qint64, strategy);
        QFETCH(MediaInformation, info);
        QFETCH(std::optional<QString>, ladderStep);
        QFETCH(std::optional<qint64>, estimate);
        QFETCH(bool, asksLadder);
        QFETCH(std::optional<QSizeF>, askedSize);
        QFETCH(std::optional<QString>, resolution);
        QFETCH(std::optional<qint64>, bitRate);

        // Mode 2 is saved alongside the strategy and must reach task.format unchanged.
        ZVSettings::setDefaultCompressStrategy(strategy);
        ZVSettings::setDefaultCompressMode(2);
        FakeServices services;
        services.info = info;
        services.ladderStep = ladderStep;
        services.estimate = estimate;
        // Probing, the ladder and the estimate all run inside the constructor, so the recorded
        // lists are complete once it returns.
        const ZVTask task(clipUrl, ZVTaskType::CompressVideo, services);

        // The ladder is asked at most once, and when asked, with the unturned source as landscape.
        QCOMPARE(services.ladderQuestions.size(), asksLadder ? 1 : 0);
        if (asksLadder)
            QCOMPARE(services.ladderQuestions.first(), std::make_tuple(false, 1920.0, 1080.0));
        // Exactly one estimate is requested per task, whichever path was taken.
        QCOMPARE(services.estimateSizes, QList<std::optional<QSizeF>>{askedSize});
        // Every estimate is asked at rate 24, matching the FPS24 frame rate the format must carry.
        QCOMPARE(services.estimateRates, QList<std::optional<qint64>>{24});
        QCOMPARE(task.format.videoResolution, resolution);
        QCOMPARE(task.format.compressVideoBitRate, bitRate);
        QCOMPARE(task.format.compressMode, 2);
        QCOMPARE(task.format.videoFrameRate, ZVFrameRate::FPS24);
        // The same preset key is expected in every row, independent of strategy.
        QCOMPARE(task.format.presetKey(), QString("Compress-0"));
    }

    void compressLadderIsAskedForTheTurnedPicture()
    {
        ZVSettings::setDefaultCompressStrategy(1);
        FakeServices services;
        // 8000000 bit/s with a quarter turn; only the ladder question is checked here.
        services.info = videoInfo(1920, 1080, 8000000, true);
        const ZVTask task(clipUrl, ZVTaskType::CompressVideo, services);
        // Vertical is true while width and height stay as stored, so the turn shows only in the
        // flag.
        QCOMPARE(services.ladderQuestions, (QList{std::make_tuple(true, 1920.0, 1080.0)}));
    }

    // Extensions match regardless of case; mkv and mov are kept, while rmvb, rm and a missing
    // extension fall back to mp4.
    void compressContainerFollowsTheSource_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("container");
        QTest::newRow("mkv") << "clip.MKV"
                             << "mkv";
        QTest::newRow("mov") << "clip.mov"
                             << "mov";
        QTest::newRow("rmvb") << "clip.RmVb"
                              << "mp4";
        QTest::newRow("rm") << "clip.rm"
                            << "mp4";
        QTest::newRow("no extension") << "clip"
                                      << "mp4";
    }
    void compressContainerFollowsTheSource()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, container);
        // No probe result is scripted, so the container comes from the file name alone.
        FakeServices services;
        const ZVTask task(
                QUrl::fromLocalFile("/media/" + fileName), ZVTaskType::CompressVideo, services);
        QCOMPARE(task.format.videoFormat, container);
    }

    void equality()
    {
        FakeServices services;
        services.info = videoInfo(1920, 1080, 2000000);
        const ZVTask task(clipUrl, ZVTaskType::ConvertVideo, services);
        QVERIFY(task == ZVTask(task));
        // Each construction draws a fresh id, so two tasks built from the same inputs are unequal.
        QVERIFY(!(task == ZVTask(clipUrl, ZVTaskType::ConvertVideo, services))); // a new id

        // Each entry names a field and a change to it; the name becomes the failure message if
        // equality misses the change.
        const std::vector<std::pair<const char *, std::function<void(ZVTask &)>>> changes{
                {"id", [](ZVTask &t) { t.id = "other"; }},
                {"source", [](ZVTask &t) { t.originalUrl = QUrl::fromLocalFile("/other.mkv"); }},
                {"type", [](ZVTask &t) { t.type = ZVTaskType::MergeVideo; }},
                {"media file", [](ZVTask &t) { t.media.url = QUrl::fromLocalFile("/o.mkv"); }},
                {"format", [](ZVTask &t) { t.format.videoFormat = "mov"; }},
                {"status", [](ZVTask &t) { t.status = ZVTaskStatus::Waiting; }},
                {"target", [](ZVTask &t) { t.targetUrl = QUrl::fromLocalFile("/out.mp4"); }},
                {"preview", [](ZVTask &t) { t.previewUrl = QUrl::fromLocalFile("/p.mp4"); }},
                {"session", [](ZVTask &t) { t.ffmpegSessionId = 4; }},
                {"row", [](ZVTask &t) { t.taskCellIndex = 0; }},
                {"max bit rate", [](ZVTask &t) { t.maxBitRate = 1; }},
                {"min bit rate", [](ZVTask &t) { t.minBitRate = 1; }},
        };
        for (const auto &[field, change] : changes) {
            // A fresh copy per change keeps each check down to one field.
            ZVTask other = task;
            change(other);
            QVERIFY2(!(task == other), field);
        }

        // Media compare by file, formats by what they encode.
        ZVTask same = task;
        // Duration and format name differ, yet the tasks stay equal.
        same.media.duration = 99;
        same.format.name = "Another.Name";
        QVERIFY(task == same);
    }

    void keyedEncoding()
    {
        FakeServices services;
        ZVTask task(clipUrl, ZVTaskType::MergeVideo, services);
        QStringList keys = task.toJson().keys();
        // Both sides are sorted because only the key set matters, not its order.
        keys.sort();
        // With target and preview unset their keys are left out, so a fresh task encodes exactly
        // these ten.
        QStringList expected{"id",
                             "originalUrl",
                             "type",
                             "media",
                             "format",
                             "status",
                             "ffmpegSessionId",
                             "taskCellIndex",
                             "maxBitRate",
                             "minBitRate"};
        expected.sort();
        QCOMPARE(keys, expected);

        task.targetUrl = QUrl::fromLocalFile("/out/clip.mp4");
        task.previewUrl = QUrl::fromLocalFile("/tmp/preview.mp4");
        task.status = ZVTaskStatus::Previewing;
        task.taskCellIndex = 3;
        const QJsonObject json = task.toJson();
        // Once set, the two URLs appear as file URL strings.
        QCOMPARE(json.value("targetUrl").toString(), QString("file:///out/clip.mp4"));
        QCOMPARE(json.value("previewUrl").toString(), QString("file:///tmp/preview.mp4"));
        // Enums are written as raw numbers: MergeVideo as 3 and Previewing as 4, while the session
        // id keeps its initial -1.
        QCOMPARE(json.value("type").toInt(), 3);
        QCOMPARE(json.value("status").toInt(), 4);
        QCOMPARE(json.value("taskCellIndex").toInt(), 3);
        QCOMPARE(json.value("ffmpegSessionId").toInt(), -1);
        QCOMPARE(json.value("media").toObject().value("url").toString(), clipUrl.toString());
        QCOMPARE(json.value("format").toObject().value("group").toString(), QString("MP4"));
    }

    void rawValuesOutsideTheCasesGiveNothing()
    {
        // Status raw values stop at 5 and type values at 3; anything past them, or negative, gives
        // an empty optional instead of a case.
        QCOMPARE(enumFromRaw<ZVTaskStatus>(5), ZVTaskStatus::Failed);
        QVERIFY(!enumFromRaw<ZVTaskStatus>(6));
        QCOMPARE(enumFromRaw<ZVTaskType>(3), ZVTaskType::MergeVideo);
        QVERIFY(!enumFromRaw<ZVTaskType>(4));
        QVERIFY(!enumFromRaw<ZVTaskType>(-1));
    }
};

ZV_TEST_MAIN(tst_Task)
#include "tst_Task.moc"
