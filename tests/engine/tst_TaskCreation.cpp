/*
 * Checks that building a ZVTask from a file URL, a task type and a ZVConverterManager fills in
 * media information, status and a target format. Real sources are generated once into a temporary
 * directory. init() clears the stored default settings before each test, so a preset or compress
 * choice stored by one test cannot reach the next. The tests cover built-in presets, how stored
 * preset keys are read and when they fall back, compress formats taken from ZVSizeRules, missing
 * source files, and a catalogue that cannot be read, whose console output is caught through a
 * temporary Qt message handler.
 */
#include "support/MediaFixtures.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "engine/ZVSizeRules.h"
#include "model/ComUtil.h"
#include "model/ZVDefaults.h"
#include "model/ZVSettings.h"
#include "model/ZVTask.h"

#include <QUuid>

namespace {

// Filled only while captureConsole is the installed message handler; the test that reads it clears
// it first.
QStringList g_consoleLines;

// Keeps info messages only and drops debug, warning and the other types, so the count in
// damagedCatalogueGivesAPlainFormat sees info lines alone.
void captureConsole(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtInfoMsg)
        g_consoleLines << message;
}

// Writing std::nullopt removes the stored value for each of the four keys, so task creation falls
// back to its built-in choices.
void clearTaskSettings()
{
    for (const QString &key : {SettingsKey::DefaultVideoFormat,
                               SettingsKey::DefaultAudioFormat,
                               SettingsKey::DefaultCompressStrategy,
                               SettingsKey::DefaultCompressMode})
        ZVDefaults::writeValue(std::nullopt, key);
}

} // namespace

// Tasks made from real files through the real engine and catalogue.
class tst_TaskCreation : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;     // 160x120, H.264 in MP4
    QString m_wideVideo; // 640x360, one step above the bottom of the size ladder
    QString m_audio;     // MP3

    // All tests but damagedCatalogueGivesAPlainFormat use this shared engine, so a task added to
    // its lists must be removed again before the test ends.
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    // Takes expectations from the catalogue itself, so a test compares against the preset's real
    // fields and not copied values.
    ZVTargetFormat preset(const QString &group, const QString &id)
    {
        const std::optional<ZVTargetFormat> format = engine().findFormat(group, id);
        Q_ASSERT(format);
        return *format;
    }

private slots:
    void initTestCase()
    {
        // A failed check in initTestCase stops every test of the class, so no test runs on a
        // missing source.
        QVERIFY(m_dir.isValid());
        m_video = zvtest::makeVideo(m_dir.filePath("clip.mp4"));
        // compressStrategies expects this file's compress container to be the lower-case mkv, so
        // the case of the extension is not carried over.
        m_wideVideo = zvtest::makeVideo(m_dir.filePath("wide.MKV"), 1.0, {640, 360});
        m_audio = zvtest::makeAudio(m_dir.filePath("tone.mp3"));
        QVERIFY(!m_video.isEmpty() && !m_wideVideo.isEmpty() && !m_audio.isEmpty());
    }
    // Qt Test runs init before each test function, including once for each data row.
    void init() { clearTaskSettings(); }

    void videoAndAudioTasksTakeTheBuiltInPresets()
    {
        const QUrl videoUrl = QUrl::fromLocalFile(m_video);
        // With no stored setting, convert and merge tasks both take the MP4-0 preset.
        for (ZVTaskType type : {ZVTaskType::ConvertVideo, ZVTaskType::MergeVideo}) {
            const ZVTask task(videoUrl, type, engine());
            QCOMPARE(task.type, type);
            QCOMPARE(task.originalUrl, videoUrl);
            // The id must parse as a UUID; a null QUuid means it did not.
            QVERIFY(!QUuid::fromString(task.id).isNull());
            QCOMPARE(task.status, ZVTaskStatus::Ready);
            // A fresh task has -1 as its session id and no target, preview or cell index until it
            // is queued and run.
            QCOMPARE(task.ffmpegSessionId, -1);
            QVERIFY(!task.targetUrl && !task.previewUrl && !task.taskCellIndex);
            QCOMPARE(task.maxBitRate, 0);
            QCOMPARE(task.minBitRate, 0);
            QVERIFY(task.media.hasMediaInfo);
            QCOMPARE(task.media.type, ZVMediaType::Video);
            QCOMPARE(task.media.video->videoResolution, QSizeF(160, 120));

            // presetKey joins group and id with a hyphen: group MP4 and id 0 give "MP4-0".
            QCOMPARE(task.format.presetKey(), QString("MP4-0"));
            QCOMPARE(task.format.name, preset("MP4", "0").name);
            QCOMPARE(task.format.videoSelectedEncoder, QString("H.264"));
            // The shown encoder name H.264 and the name passed to ffmpeg, libx264, are held in
            // separate fields.
            QCOMPARE(task.format.videoSelectedRealEncoder, QString("libx264"));
        }

        const ZVTask audioTask(QUrl::fromLocalFile(m_audio), ZVTaskType::ConvertAudio, engine());
        QVERIFY(audioTask.media.hasMediaInfo);
        QCOMPARE(audioTask.media.type, ZVMediaType::Audio);
        // An audio source carries audio stream details and no video ones.
        QVERIFY(audioTask.media.audio && !audioTask.media.video);
        QCOMPARE(audioTask.format.presetKey(), QString("MP3-0"));
        QCOMPARE(audioTask.format.audioFormat, QString("mp3"));
    }

    // The screens insert a finished task into the engine's list and count through the engine.
    void engineHoldsTheTasks()
    {
        ZVTask task(QUrl::fromLocalFile(m_video), ZVTaskType::CompressVideo, engine());
        task.status = ZVTaskStatus::Running;
        // Prepending puts the task at row 0, which is the index indexOfTask must report.
        engine().compressVideoTasks.prepend(task);
        // Only the Running status makes the task count here.
        QCOMPARE(ComUtil::runningVideoTaskCount(engine()), 1);
        QCOMPARE(engine().indexOfTask(ZVTaskType::CompressVideo, task.id), 0);
        // Emptied so later tests on the shared engine start with no compress tasks.
        engine().compressVideoTasks.clear();
    }

    // The stored key is split on hyphens into group and id. Empty pieces are skipped and pieces
    // after the second are ignored. If the result names no catalogue preset, the task takes MP4-0
    // for video or MP3-0 for audio.
    void storedDefaultKey_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const auto video = ZVTaskType::ConvertVideo;
        QTest::newRow("another preset") << video << "MOV-1"
                                        << "MOV-1";
        QTest::newRow("doubled hyphen") << video << "MOV--1"
                                        << "MOV-1";
        QTest::newRow("third piece ignored") << video << "MKV-1-old"
                                             << "MKV-1";
        QTest::newRow("merge reads the video key") << ZVTaskType::MergeVideo << "AVI-0"
                                                   << "AVI-0";
        // "Web-HD-0" is read as group Web and id HD, which no preset matches, so the fallback is
        // used.
        QTest::newRow("hyphenated group name") << video << "Web-HD-0"
                                               << "MP4-0";
        QTest::newRow("preset gone") << video << "MP4-99"
                                     << "MP4-0";
        QTest::newRow("group only") << video << "MOV"
                                    << "MP4-0";
        QTest::newRow("empty") << video << ""
                               << "MP4-0";
        QTest::newRow("audio preset") << ZVTaskType::ConvertAudio << "FLAC-0"
                                      << "FLAC-0";
        QTest::newRow("audio preset gone") << ZVTaskType::ConvertAudio << "OGG-77"
                                           << "MP3-0";
    }
    void storedDefaultKey()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // Audio tasks read the audio setting; convert and merge tasks both read the video one.
        if (type == ZVTaskType::ConvertAudio)
            ZVSettings::setDefaultAudioFormat(stored);
        else
            ZVSettings::setDefaultVideoFormat(stored);
        const QString source = type == ZVTaskType::ConvertAudio ? m_audio : m_video;
        const ZVTask task(QUrl::fromLocalFile(source), type, engine());
        QCOMPARE(task.format.presetKey(), expected);
        // Splitting the expected key back into group and id lets the whole format, not just its
        // key, be compared with the catalogue preset.
        const QStringList pieces = expected.split('-');
        QCOMPARE(task.format, preset(pieces.at(0), pieces.at(1)));
    }

    // The compress format from real sources and the real size rules.
    void compressStrategies()
    {
        // Mode 1 is stored; the strategy stays cleared by init, which keeps the source's size.
        ZVSettings::setDefaultCompressMode(1);
        const ZVTask kept(QUrl::fromLocalFile(m_wideVideo), ZVTaskType::CompressVideo, engine());
        const ZVMedia &media = kept.media;
        QVERIFY(media.hasMediaInfo);
        // Estimate at the source's own size (no target size) and 24 fps, the rate the kept-size
        // format is built from.
        const qint64 keepEstimate = *ZVSizeRules::estimateCompressBitRate(
                ZVSizeRules::sourceVideo(media), std::nullopt, 24);
        QCOMPARE(kept.format.presetKey(), QString("Compress-0"));
        QCOMPARE(kept.format.name, QString("Compress Video"));
        QCOMPARE(kept.format.compressMode, 1);
        QCOMPARE(kept.format.videoFormat, QString("mkv"));
        QCOMPARE(kept.format.videoResolution, QString(""));
        // The kept-size rate is 90% of the estimate, truncated by the cast: an estimate of 1000000
        // gives 900000.
        QCOMPARE(kept.format.compressVideoBitRate, qint64(keepEstimate * 0.9));
        QCOMPARE(kept.format.videoFrameRate, ZVFrameRate::FPS24);
        QCOMPARE(kept.format.audioSampleRate, ZVAudioSampleRate::SampleRate48000);
        QCOMPARE(kept.format.audioBitRate, ZVAudioBitRate::BitRate128);
        QVERIFY(!kept.format.videoEncoder && !kept.format.audioEncoder
                && !kept.format.videoBitRate);

        // Strategy 1 steps one rung down the size ladder: 640x360 becomes 426x240.
        ZVSettings::setDefaultCompressStrategy(1);
        const ZVTask stepped(QUrl::fromLocalFile(m_wideVideo), ZVTaskType::CompressVideo, engine());
        QCOMPARE(stepped.format.videoResolution, QString("426x240"));
        const qint64 stepEstimate = *ZVSizeRules::estimateCompressBitRate(
                ZVSizeRules::sourceVideo(media), QSizeF(426, 240), 24);
        // The stepped rate is the smaller of the estimate at the new size and 90% of the source's
        // video bit rate.
        QCOMPARE(stepped.format.compressVideoBitRate,
                 std::min(stepEstimate, qint64(media.video->bitRate * 0.9)));
        QVERIFY(*stepped.format.compressVideoBitRate > 0);

        // At the bottom of the ladder there is no step down: no size, and the estimate for the
        // source's own size.
        const ZVTask small(QUrl::fromLocalFile(m_video), ZVTaskType::CompressVideo, engine());
        // At 160x120 the size is absent altogether, not an empty string as in the kept-size case,
        // but a rate is still set.
        QVERIFY(!small.format.videoResolution);
        QVERIFY(small.format.compressVideoBitRate);
    }

    void missingFileGivesATaskWithoutMediaInformation_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<qint64>("strategy");
        QTest::newRow("convert video") << ZVTaskType::ConvertVideo << qint64(0);
        QTest::newRow("merge") << ZVTaskType::MergeVideo << qint64(0);
        QTest::newRow("convert audio") << ZVTaskType::ConvertAudio << qint64(0);
        QTest::newRow("compress, keep size") << ZVTaskType::CompressVideo << qint64(0);
        // Both strategies are tried, because the step-down path needs a source size that a missing
        // file cannot give.
        QTest::newRow("compress, step down") << ZVTaskType::CompressVideo << qint64(1);
    }
    void missingFileGivesATaskWithoutMediaInformation()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(qint64, strategy);
        ZVSettings::setDefaultCompressStrategy(strategy);
        // The path runs through a directory that does not exist and holds a space.
        const QUrl url = QUrl::fromLocalFile(m_dir.filePath("gone/missing clip.mov"));
        const ZVTask task(url, type, engine());
        QVERIFY(!task.media.hasMediaInfo);
        QCOMPARE(task.originalUrl, url);
        QCOMPARE(task.status, ZVTaskStatus::Ready);
        if (type == ZVTaskType::CompressVideo) {
            // With no media information the compress container still comes from the URL's
            // extension, lower-cased, and no size is chosen.
            QCOMPARE(task.format.videoFormat, QString("mov"));
            QVERIFY(!task.format.videoResolution || task.format.videoResolution->isEmpty());
        } else {
            // Other task types still receive a format with an id, from the catalogue or its
            // fallback.
            QVERIFY(!task.format.id.isEmpty());
        }
    }

    void damagedCatalogueGivesAPlainFormat()
    {
        // A separate engine whose catalogue file does not exist; the shared engine is left
        // untouched.
        ZVConverterManager damaged(m_dir.filePath("no-such-catalogue.plist"));
        g_consoleLines.clear();
        // The previous handler is kept so it can be put back.
        const QtMessageHandler previous = qInstallMessageHandler(captureConsole);
        const ZVTask video(QUrl::fromLocalFile(m_video), ZVTaskType::ConvertVideo, damaged);
        const ZVTask audio(QUrl::fromLocalFile(m_audio), ZVTaskType::ConvertAudio, damaged);
        // Restored straight after the two constructions, so only their messages are counted.
        qInstallMessageHandler(previous);

        // Without a catalogue, video falls back to MP4 with libx264 and AAC, and audio to M4A with
        // AAC and no video container.
        QCOMPARE(video.format.videoFormat, QString("mp4"));
        QCOMPARE(video.format.videoSelectedRealEncoder, QString("libx264"));
        QCOMPARE(video.format.audioRealEncoder, QString("aac"));
        QCOMPARE(audio.format.audioFormat, QString("m4a"));
        QCOMPARE(audio.format.audioRealEncoder, QString("aac"));
        QVERIFY(!audio.format.videoFormat);
        // One message for each of the two tasks built on the damaged engine.
        QCOMPARE(g_consoleLines.filter("Format catalogue damaged").size(), 2);
    }
};

ZV_TEST_MAIN(tst_TaskCreation)
#include "tst_TaskCreation.moc"
