#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UsageEventLog.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditCompressFormatVC.h"
#include "kit/ActionBarButton.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/LoadingView.h"
#include "kit/ZVProgressView.h"
#include "kit/ZVSliderCell.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "platform/Trash.h"
#include "screens/CompressVideoTableCellView.h"
#include "screens/CompressVideoView.h"
#include "screens/CompressVideoViewController.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/TaskTableView.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

using zvtest::hudTexts;

namespace {

// Takes the first video stream the probe reports and reads its bit rate, which the probe gives as
// text. With no video stream, value(0) yields an empty object and the result is 0.
qint64 videoBitRate(const QString &path)
{
    const QJsonObject video = zvtest::streamsOfType(zvtest::probe(path), "video").value(0);
    return video.value("bit_rate").toString().toLongLong();
}

// Builds a task with only id, type and status set, enough to occupy a place in the engine's lists
// without any FFmpeg run behind it.
ZVTask fakeTask(const QString &id, ZVTaskStatus status)
{
    ZVTask task;
    task.id = id;
    task.type = ZVTaskType::ConvertVideo;
    task.status = status;
    return task;
}

} // namespace

class tst_CompressVideoScreen : public QObject
{
    Q_OBJECT

private:
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    // A reference into the engine's own list, so tests reorder, insert and edit tasks in place and
    // the screen sees the same data.
    QList<ZVTask> &tasks() { return engine().compressVideoTasks; }

    // The size check comes first, so an index past the end just keeps polling instead of reading
    // out of range; returns false when the timeout passes.
    bool waitForStatus(qsizetype index, ZVTaskStatus status, int timeoutMs = 60000)
    {
        return QTest::qWaitFor(
                [&] { return index < tasks().size() && tasks().at(index).status == status; },
                timeoutMs);
    }

    // Keeps only compress and convert-action lines, in their logged order, so exact-list
    // comparisons ignore any other events the screen records.
    QStringList compressEvents() const
    {
        QStringList picked;
        for (const QString &line : m_log->summary()) {
            if (line.startsWith("Compress_") || line.startsWith("Convert_Action"))
                picked << line;
        }
        return picked;
    }

    // Created in init and deleted in cleanup, so every test gets an empty folder of its own.
    QTemporaryDir *m_dir = nullptr;
    QString m_output;
    CompressVideoViewController *m_screen = nullptr;
    // Records what the screen reports to its main screen: loading toggles, finish counts and
    // finished task types.
    zvtest::MainScreenStandIn m_main;
    zvtest::PlayerLauncher m_launcher;
    // Optional so a test can emplace a fresh log partway through; init emplaces one per test.
    std::optional<zvtest::UsageEventLog> m_log;

private slots:
    // Installed once for the whole run; init later assigns a new value to m_launcher, which resets
    // its record while this pointer still addresses the same member.
    void initTestCase() { ComUtil::setAppLauncher(&m_launcher); }

    // Settings and shared lists are reset before the screen is built, so the new controller starts
    // from an empty list and a maximum of two running video tasks. Bookmarking the temporary
    // folder grants the screen access to the files made there.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_output = m_dir->filePath("out");
        QDir().mkpath(m_output);
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        ZVSettings::setDefaultTargetFolder(m_output);
        ZVSettings::setDefaultMaximumRunningVideoTasks(2);
        ZVSettings::setDeleteCompressOriginalFile(false);
        ZVSettings::setDefaultCompressStrategy(0);
        ZVSettings::setIsIRM(false);
        tasks().clear();
        engine().convertVideoTasks.clear();
        engine().selectedCompressVideoTasks.clear();
        m_main = zvtest::MainScreenStandIn();
        m_launcher = zvtest::PlayerLauncher();
        m_log.emplace(m_dir->filePath("events.jsonl"));
        m_screen = new CompressVideoViewController;
        zvtest::showScreen(m_screen, m_main);
    }

    // Sessions are ended and events briefly processed before the screen is deleted; the folder
    // goes last, after the log that writes into it.
    void cleanup()
    {
        QVERIFY(zvtest::endAllSessions());
        QTest::qWait(20);
        delete m_screen;
        m_screen = nullptr;
        m_log.reset();
        tasks().clear();
        engine().convertVideoTasks.clear();
        delete m_dir;
    }

    void droppedClipsShowBeforeAndAfter()
    {
        // A two-second 320x240 clip at high quality, so the compressed estimate has a real bit
        // rate to go below.
        const QString clip = zvtest::makeVideo(m_dir->filePath("holiday clip.mkv"),
                                               2.0,
                                               {320, 240},
                                               {"-c:v", "mpeg4", "-q:v", "2"});
        // An MP4 file that holds nothing but sound.
        const QString voice = zvtest::makeAudio(m_dir->filePath("voice.mp4"), 1.0, {"-c:a", "aac"});
        QVERIFY(!clip.isEmpty() && !voice.isEmpty());

        // The clip, listed first in the drop, ends up at index 1 and the sound-only file at index
        // 0.
        QVERIFY(zvtest::dropFiles(m_screen->compressVideoView(), {clip, voice}));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(tasks().size(), 2);
        // One loading run: switched on once, switched off once.
        QCOMPARE(m_main.loading, (QList<bool>{true, false}));
        QVERIFY(m_screen->addFileView()->isHidden());
        // A sound-only MP4 is accepted on this screen, so no refusal message appears.
        QVERIFY(hudTexts(m_screen->compressVideoView()).isEmpty());

        CompressVideoTableCellView *row = m_screen->compressVideoRow(1);
        QVERIFY(row);
        const ZVTask &task = tasks().at(1);
        QCOMPARE(row->videoName()->fullText(), QStringLiteral("holiday clip"));
        QCOMPARE(row->videoFormat()->text(), QStringLiteral("MKV"));
        QCOMPARE(row->videoResolution()->text(), QStringLiteral("320x240"));
        QCOMPARE(row->videoFileSize()->text(), task.media.fileSizeString);
        QVERIFY(!row->videoBitrate()->text().isEmpty());
        // A new task keeps its container and size, goes to 24 frames per second and gets a
        // lower bit rate, with the size that bit rate gives over the clip's two seconds.
        QCOMPARE(row->convertedFormat()->text(), QStringLiteral("MKV"));
        QCOMPARE(row->convertedResolution()->text(), qtTrId("Format.Property.Original"));
        QCOMPARE(row->convertedFramerate()->text(), QStringLiteral("24 FPS"));
        QVERIFY(task.format.compressVideoBitRate);
        const qint64 bitRate = *task.format.compressVideoBitRate;
        // Kbps is the integer bit rate divided by 1000; for example 1,500,000 gives "1500 Kbps".
        QCOMPARE(row->convertedBitrate()->text(), QString::number(bitRate / 1000) + " Kbps");
        // The estimate is a tilde followed by a size, so more than the tilde must be present.
        QVERIFY(row->convertedFileSize()->text().startsWith("~"));
        QVERIFY(row->convertedFileSize()->text().size() > 1);
        QVERIFY(!row->previewBtn()->isHidden());
        QVERIFY(row->editButton()->isEnabled() && row->startBtn()->isEnabled());
        QVERIFY(row->formatBtn()->isHidden());

        // Row 0 is the sound-only file; every label that describes a picture shows the no-video
        // text instead.
        CompressVideoTableCellView *sound = m_screen->compressVideoRow(0);
        const QString noVideo = qtTrId("Task.Media.Property.NoVideo");
        for (QLabel *label : {sound->videoResolution(),
                              sound->videoFramerate(),
                              sound->convertedResolution(),
                              sound->convertedFramerate()})
            QCOMPARE(label->text(), noVideo);
    }

    // Every file refused: said once, and no loading run starts at all.
    void refusedOnlyFilesStartNoLoading()
    {
        // With this setting on, the VOB file is refused at the drop before any loading run.
        ZVSettings::setIsIRM(true);
        const QString vob
                = zvtest::makeVideo(m_dir->filePath("disc.VOB"), 1.0, {160, 120}, {"-f", "vob"});
        QVERIFY(!vob.isEmpty());
        QVERIFY(zvtest::dropFiles(m_screen->compressVideoView(), {vob}));
        // A short pause so the refusal message can reach the HUD.
        QTest::qWait(50);
        QCOMPARE(hudTexts(m_screen->compressVideoView()),
                 QStringList{qtTrId("HUDMsg.Copyrighted")});
        QVERIFY(m_main.loading.isEmpty());
        QVERIFY(m_screen->loadingView()->isHidden());
        QVERIFY(tasks().isEmpty());

        // Nothing at all to add: nothing happens.
        m_screen->addFiles({}, false);
        QTest::qWait(20);
        // Still the single earlier message: an empty add raises none of its own.
        QCOMPARE(hudTexts(m_screen->compressVideoView()).size(), 1);
        QVERIFY(m_main.loading.isEmpty());
    }

    // Worked values for the estimate: 2,000,000 bps over 60 s is 2,000,000 × 60 / 8 = 15,000,000
    // bytes. A rate of 1500 bps shows "1 Kbps" because the division by 1000 truncates, yet the
    // size uses the full rate: 1500 × 60 / 8 = 11,250. Rates under 1000 are shown in bps. Compress
    // mode 1 shows Auto for both columns on H.264 but not on VP9. A zero or overflowing duration
    // leaves the bare tilde.
    void afterColumnFollowsTheCompressSettings_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<std::optional<qint64>>("mode");
        QTest::addColumn<std::optional<qint64>>("bitRate");
        QTest::addColumn<float>("duration");
        QTest::addColumn<QString>("shownRate");
        QTest::addColumn<QString>("shownSize");

        const QString automatic = qtTrId("Format.Property.Auto");
        using Mode = std::optional<qint64>;
        using Rate = std::optional<qint64>;
        QTest::newRow("automatic mode")
                << "h264" << Mode(1) << Rate(2000000) << 60.0f << automatic << automatic;
        // No mode to choose for this codec: it is compressed at its bit rate, which is shown.
        QTest::newRow("automatic mode, VP9 source")
                << "vp9" << Mode(1) << Rate(2000000) << 60.0f << "2000 Kbps"
                << "~" + ZVMedia::byteCountText(15000000);
        QTest::newRow("no bit rate")
                << "h264" << Mode(0) << Rate() << 60.0f << automatic << automatic;
        QTest::newRow("two megabits for a minute")
                << "h264" << Mode() << Rate(2000000) << 60.0f << "2000 Kbps"
                << "~" + ZVMedia::byteCountText(15000000);
        QTest::newRow("just above a kilobit")
                << "h264" << Mode(0) << Rate(1500) << 60.0f << "1 Kbps"
                << "~" + ZVMedia::byteCountText(11250);
        QTest::newRow("below a kilobit") << "h264" << Mode(0) << Rate(800) << 60.0f << "800 bps"
                                         << "~" + ZVMedia::byteCountText(6000);
        QTest::newRow("no duration") << "h264" << Mode(0) << Rate(2000000) << 0.0f << "2000 Kbps"
                                     << "~";
        QTest::newRow("beyond any file size")
                << "h264" << Mode(0) << Rate(std::numeric_limits<qint64>::max()) << 1.0e30f
                << bitRateText(std::numeric_limits<qint64>::max()) << "~";
    }

    // Fabricates a finished-loading task directly in the list, with no media file, then rebuilds
    // the table and the empty-state views so row 0 shows it.
    void afterColumnFollowsTheCompressSettings()
    {
        QFETCH(QString, codec);
        QFETCH(std::optional<qint64>, mode);
        QFETCH(std::optional<qint64>, bitRate);
        QFETCH(float, duration);
        QFETCH(QString, shownRate);
        QFETCH(QString, shownSize);

        ZVTask task = fakeTask("made", ZVTaskStatus::Ready);
        task.type = ZVTaskType::CompressVideo;
        // The source is MOV, yet the expected container below is MP4, because the format names
        // none.
        task.media.ext = "MOV";
        task.media.duration = duration;
        task.media.video.emplace();
        task.media.video->hasVideoStream = true;
        task.media.video->encoder = codec;
        task.format.compressMode = mode;
        task.format.compressVideoBitRate = bitRate;
        task.format.videoResolution = "1280x720";
        tasks() << task;
        m_screen->reloadTable();
        m_screen->updateEmptyViews();

        CompressVideoTableCellView *row = m_screen->compressVideoRow(0);
        QCOMPARE(row->convertedBitrate()->text(), shownRate);
        QCOMPARE(row->convertedFileSize()->text(), shownSize);
        // No container named: MP4; no frame rate: automatic.
        QCOMPARE(row->convertedFormat()->text(), QStringLiteral("MP4"));
        QCOMPARE(row->convertedFramerate()->text(), qtTrId("Format.Property.Auto"));
        QCOMPARE(row->convertedResolution()->text(), QStringLiteral("1280x720"));
    }

    // Deletion of the original is on and strategy 1 is chosen, which the event list at the end
    // must report. The source is a 640x480 high-quality clip, so the compressed output can be
    // shown to be both narrower and of a lower bit rate.
    void startCompressesToASmallerFile()
    {
        ZVSettings::setDeleteCompressOriginalFile(true);
        ZVSettings::setDefaultCompressStrategy(1);
        const QString source = zvtest::makeVideo(
                m_dir->filePath("big.mov"), 2.0, {640, 480}, {"-c:v", "mpeg4", "-q:v", "2"});
        const QString never = zvtest::makeVideo(m_dir->filePath("never.mp4"));
        QVERIFY(!source.isEmpty() && !never.isEmpty());
        // Loaded in this order, the never-used clip sits at index 0 and big.mov at index 1, the
        // row clicked below.
        ZV_STEP(zvtest::loadFiles(m_screen, {source, never}));
        CompressVideoTableCellView *row = m_screen->compressVideoRow(1);

        // A success reported for an output that was never written keeps its source.
        tasks()[0].status = ZVTaskStatus::Running;
        tasks()[0].ffmpegSessionId = 525252;
        tasks()[0].targetUrl = QUrl::fromLocalFile(m_dir->filePath("out/never-written.mp4"));
        m_screen->didFinish(525252);
        QVERIFY(waitForStatus(0, ZVTaskStatus::Completed));
        QVERIFY(QFile::exists(never));
        // Replaces the log object before the real run; the final event check expects only the
        // events of the run started below.
        m_log.emplace(m_dir->filePath("events.jsonl"));

        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        // Starting is synchronous: the task is running and has a session id as soon as the click
        // returns.
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Running);
        QVERIFY(tasks().at(1).ffmpegSessionId > 0);
        QVERIFY(!row->runningActionView()->isHidden());
        QVERIFY(!row->editButton()->isEnabled() && !row->startBtn()->isEnabled());
        QVERIFY(waitForStatus(1, ZVTaskStatus::Completed));

        const ZVTask &done = tasks().at(1);
        QVERIFY(done.targetUrl);
        const QString output = done.targetUrl->toLocalFile();
        QCOMPARE(QFileInfo(output).absolutePath(), m_output);
        const QJsonObject video = zvtest::streamsOfType(zvtest::probe(output), "video").value(0);
        // Strategy 1 scaled the picture down, and both sides come out even.
        QVERIFY(video.value("width").toInt() < 640);
        QCOMPARE(video.value("width").toInt() % 2, 0);
        QCOMPARE(video.value("height").toInt() % 2, 0);
        QVERIFY(videoBitRate(output) > 0);
        // The output is there: the source goes to the Trash.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(source), 30000);
        // The trashed copy keeps its name in the home Trash, which gives the source's bit rate to
        // compare against.
        const QString trashed = Trash::homeTrashFolder() + "/files/big.mov";
        QVERIFY(videoBitRate(output) < videoBitRate(trashed));
        QCOMPARE(done.ffmpegSessionId, -1);
        // Two finishes reach the main screen: the faked one above and this real run.
        QCOMPARE(m_main.finished, 2);

        QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Completed"));
        QVERIFY(!row->openFileStackView()->isHidden());
        QVERIFY(row->editButton()->isEnabled() && row->startBtn()->isEnabled());
        QCOMPARE(compressEvents(),
                 (QStringList{"Convert_Action:action=compressVideo",
                              "Compress_Video_Format:format=MOV",
                              "Compress_Video_Stradegy:name=1",
                              "Compress_Video_Result:action=succeed",
                              "Compress_Video_Succeed"}));
    }

    void failedCompressionSaysSo()
    {
        // Loaded while the file exists, then removed, so the run itself fails rather than the
        // loading step.
        const QString source = zvtest::makeVideo(m_dir->filePath("lost.mp4"));
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        QVERIFY(QFile::remove(source)); // the source vanished after it was added
        CompressVideoTableCellView *row = m_screen->compressVideoRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        QVERIFY(waitForStatus(0, ZVTaskStatus::Failed));
        QTest::qWait(20);
        QCOMPARE(hudTexts(m_screen->compressVideoView()),
                 QStringList{qtTrId("HUDMsg.CompressFailed")});
        QVERIFY(!tasks().at(0).targetUrl);
        QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Failed"));
        // A failed row offers neither cancel nor open, but its start button stays enabled for
        // another try.
        QVERIFY(row->cancelWaitingStackView()->isHidden() && row->openFileStackView()->isHidden());
        QVERIFY(row->startBtn()->isEnabled());
        // The failure event names the container and codec, here MP4 and H.264.
        QVERIFY(compressEvents().endsWith("Compress_Video_Failed:format=MP4:H264"));
        QCOMPARE(m_main.finished, 1);
    }

    void previewOpensInThePlayerAndKeepsTheSource()
    {
        // Deletion of the original is switched on to show that a preview still never removes the
        // source.
        ZVSettings::setDeleteCompressOriginalFile(true);
        const QString source = zvtest::makeVideo(m_dir->filePath("peek.mp4"));
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        CompressVideoTableCellView *row = m_screen->compressVideoRow(0);
        QTest::mouseClick(row->previewBtn(), Qt::LeftButton);
        // A preview runs its own FFmpeg session under the Previewing status and locks the row's
        // edit and start buttons.
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Previewing);
        QVERIFY(tasks().at(0).ffmpegSessionId > 0);
        QVERIFY(row->previewBtn()->isHidden() && !row->previewProgressView()->isHidden());
        QVERIFY(!row->editButton()->isEnabled() && !row->startBtn()->isEnabled());

        QVERIFY(waitForStatus(0, ZVTaskStatus::Ready));
        QVERIFY(tasks().at(0).previewUrl);
        const QString clip = tasks().at(0).previewUrl->toLocalFile();
        QVERIFY(zvtest::probeDuration(clip) > 0.5);
        // The player launcher receives exactly one call, carrying the preview clip.
        QCOMPARE(m_launcher.launched, QList<QStringList>{QStringList{clip}});
        QVERIFY(QFile::exists(source));
        QVERIFY(!tasks().at(0).targetUrl);
        QTest::qWait(20);
        QCOMPARE(hudTexts(m_screen->compressVideoView()), QStringList());
        QVERIFY(!row->previewBtn()->isHidden() && row->editButton()->isEnabled());
        // A preview records the outcome, never the start events.
        QCOMPARE(compressEvents(),
                 (QStringList{"Compress_Video_Result:action=succeed", "Compress_Video_Succeed"}));
    }

    // Convert-video and compress tasks run in one pool; previews are not part of it. A cancel
    // frees a place and is never a failure.
    void sharedPoolAndCancel()
    {
        ZVSettings::setDefaultMaximumRunningVideoTasks(2);
        m_main.runsQueue = true;
        engine().convertVideoTasks << fakeTask("converting", ZVTaskStatus::Running)
                                   << fakeTask("previewing", ZVTaskStatus::Previewing);
        const QString slow = zvtest::makeVideo(
                m_dir->filePath("slow.mp4"), 40, {640, 480}, {"-c:v", "mpeg4", "-q:v", "5"});
        const QString next = zvtest::makeVideo(m_dir->filePath("next.mp4"));
        QVERIFY(!slow.isEmpty() && !next.isEmpty());
        // Loaded in this order, the 40-second slow clip is row 0 and next.mp4 is row 1.
        ZV_STEP(zvtest::loadFiles(m_screen, {next, slow}));
        CompressVideoTableCellView *slowRow = m_screen->compressVideoRow(0);
        CompressVideoTableCellView *nextRow = m_screen->compressVideoRow(1);

        QTest::mouseClick(slowRow->startBtn(), Qt::LeftButton);
        QTest::mouseClick(nextRow->startBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Running);
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Waiting);
        // A waiting task holds no session, shown as -1.
        QCOMPARE(tasks().at(1).ffmpegSessionId, -1);
        QCOMPARE(nextRow->statusLabel()->text(), qtTrId("Task.Action.Waiting"));
        QVERIFY(!nextRow->cancelWaitingStackView()->isHidden());
        QVERIFY(nextRow->openFileStackView()->isHidden());
        // Only the started task has logged its convert action so far.
        QCOMPARE(compressEvents().count("Convert_Action:action=compressVideo"), 1);

        // Taken before the cancel, which clears the task's target.
        const QString partial = tasks().at(0).targetUrl->toLocalFile();
        // Waits for progress, so FFmpeg has certainly created the partial file before it is
        // cancelled.
        QVERIFY(QTest::qWaitFor([&] { return slowRow->progressView()->progressValue() > 0; },
                                60000));
        QVERIFY(QFile::exists(partial));
        QTest::mouseClick(slowRow->cancelBtn(), Qt::LeftButton);
        // A cancelled task returns to Ready, with no session and no target.
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QCOMPARE(tasks().at(0).ffmpegSessionId, -1);
        QVERIFY(!tasks().at(0).targetUrl);
        // The partial output goes once FFmpeg has ended, so that it cannot write it again.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(partial), 30000);
        QVERIFY(!slowRow->startActionView()->isHidden() && slowRow->startBtn()->isEnabled());
        // The cancel is reported to the main screen once, as a compress-video finish.
        QCOMPARE(m_main.finishedTypes, QList<ZVTaskType>{ZVTaskType::CompressVideo});
        // The freed place went to the waiting task.
        QVERIFY(tasks().at(1).status == ZVTaskStatus::Running
                || tasks().at(1).status == ZVTaskStatus::Completed);

        QVERIFY(waitForStatus(1, ZVTaskStatus::Completed));
        QTest::qWait(20);
        QVERIFY(!hudTexts(m_screen->compressVideoView()).contains(qtTrId("HUDMsg.CompressFailed")));
        QVERIFY(!compressEvents().contains("Compress_Video_Result:action=failed"));
    }

    void compressEditorResultReachesItsTask_data()
    {
        // Runs the edit once with the source file present and once after it has been deleted.
        QTest::addColumn<bool>("sourceKept");
        QTest::newRow("source still there") << true;
        QTest::newRow("source gone") << false;
    }

    void compressEditorResultReachesItsTask()
    {
        QFETCH(bool, sourceKept);
        const QString source = zvtest::makeVideo(
                m_dir->filePath("edit.mp4"), 2.0, {320, 240}, {"-c:v", "mpeg4", "-q:v", "2"});
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        const QString id = tasks().at(0).id;
        // Marked completed so the status change after the edit can be observed.
        tasks()[0].status = ZVTaskStatus::Completed;
        m_screen->reloadTable();
        CompressVideoTableCellView *row = m_screen->compressVideoRow(0);

        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        EditCompressFormatVC *editor = row->editFormatVC();
        QVERIFY(editor && editor->isShown());
        // The editor's view is placed on the top-level window, not inside the row.
        QCOMPARE(editor->view()->parentWidget(), m_screen->window());
        QCOMPARE(editor->taskId(), id);
        QCOMPARE(editor->media()->url, tasks().at(0).media.url);
        QCOMPARE(m_screen->selectedFormatIndex(), 0);
        // The editor keeps its slider's bounds in the task.
        const qint64 low = tasks().at(0).minBitRate;
        const qint64 high = tasks().at(0).maxBitRate;
        QVERIFY(0 < low && low < high);

        // Meanwhile a loading run puts another task on top.
        ZVTask newcomer = tasks().at(0);
        newcomer.id = QStringLiteral("newcomer");
        tasks().insert(0, newcomer);
        if (!sourceKept)
            QVERIFY(QFile::remove(source));

        // The midpoint of the slider bounds in kbps; for example, bounds of 500,000 and 1,500,000
        // give 1000, stored back as 1,000,000 bps.
        const qint64 kbps = (low + high) / 2 / 1000;
        editor->bitRateTextField()->setText(QString::number(kbps));
        QTest::mouseClick(editor->confirmButton(), Qt::LeftButton);
        QVERIFY(!editor->isShown());

        QCOMPARE(tasks().at(1).id, id);
        QCOMPARE(tasks().at(1).format.compressVideoBitRate, kbps * 1000);
        // The edit returns the task to Ready only while its source still exists; otherwise it
        // stays Completed.
        QCOMPARE(tasks().at(1).status, sourceKept ? ZVTaskStatus::Ready : ZVTaskStatus::Completed);
        // The task now on top is untouched by an edit opened for the task below it.
        QCOMPARE(tasks().at(0).format, newcomer.format);
        QCOMPARE(m_screen->table()->numberOfRows(), 2);
        QCOMPARE(m_screen->compressVideoRow(1)->convertedBitrate()->text(),
                 QString::number(kbps) + " Kbps");

        // Opened again from the same row view, the same editor serves the task now shown there.
        CompressVideoTableCellView *top = m_screen->compressVideoRow(0);
        QTest::mouseClick(top->editButton(), Qt::LeftButton);
        QCOMPARE(top->editFormatVC()->taskId(), QStringLiteral("newcomer"));
        QCOMPARE(m_screen->selectedFormatIndex(), 0);
        top->editFormatVC()->cancelSelection();
    }
};

ZV_TEST_MAIN(tst_CompressVideoScreen)
#include "tst_CompressVideoScreen.moc"
