/*
 * Checks that the video, audio and compress format editors show the frame rate and sample rate a
 * conversion will use, and that the video editor's choice reaches the output file. Every case
 * works through the shared ZVConverterManager singleton, so init points the output at a fresh
 * temporary folder and clears the convert and audio task lists, and cleanup requires
 * zvtest::endAllSessions to succeed before clearing them again. The video case loads a generated
 * clip, opens the row's editor on a preset whose rates were reset, converts through the row's
 * start button and probes the file with readBack. The audio and compress cases only open an editor
 * on a host widget and read its popups.
 */
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "formats/FormatTestDriver.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/EditCompressFormatVC.h"
#include "formats/EditVideoFormatVC.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "screens/ConvertAudioTableCellView.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoViewController.h"

#include <QTemporaryDir>

#include <memory>

namespace {

// Shorthand for the shared engine: every task list read or written here lives in this one object,
// so state carries from one case to the next unless init and cleanup clear it.
ZVConverterManager &engine()
{
    return ZVConverterManager::shared();
}

// Finds the task by id rather than by position. A task that is not in the list reports Ready,
// which never equals Completed, so the wait in convertThroughTheRow then times out instead of
// reading past the end of the list.
ZVTaskStatus statusOf(const QString &id)
{
    const std::optional<qsizetype> index = engine().indexOfTask(ZVTaskType::ConvertVideo, id);
    return index ? engine().convertVideoTasks.at(*index).status : ZVTaskStatus::Ready;
}

// The rates as ffprobe-style strings, for example "25/1" for the frame rate and "44100" for the
// sample rate. An empty string means the output had no stream of that type, or the run never
// finished.
struct ReadBack
{
    QString frameRate;
    QString sampleRate;
};

ReadBack readBack(const QString &path)
{
    // Only the first video stream and the first audio stream are read; any further streams are
    // ignored.
    const QJsonObject probed = zvtest::probe(path);
    const QList<QJsonObject> video = zvtest::streamsOfType(probed, QStringLiteral("video"));
    const QList<QJsonObject> audio = zvtest::streamsOfType(probed, QStringLiteral("audio"));
    return {video.isEmpty() ? QString() : video.first().value("r_frame_rate").toString(),
            audio.isEmpty() ? QString() : audio.first().value("sample_rate").toString()};
}

} // namespace

// The editors show the frame rate and sample rate the run will use: the source's own where the
// preset leaves them open, the user's choice where one was made; read back from the output.
class tst_EditedRates : public QObject
{
    Q_OBJECT

private:
    // Recreated in init and reset in cleanup, so each case writes into its own folder, which is
    // removed when the case ends.
    std::unique_ptr<QTemporaryDir> m_dir;
    zvtest::MainScreenStandIn m_main;

    // Confirms the row's open video editor, starts the task and reads its output back.
    ReadBack convertThroughTheRow(ConvertVideoViewController *screen, EditVideoFormatVC *editor)
    {
        // The id is captured before the click because statusOf polls by id; index 0 assumes the
        // single clip loaded by the case.
        const QString id = engine().convertVideoTasks.at(0).id;
        zvtest::click(editor->confirmButton());
        // The status is reset and the table reloaded so the row presents a task that has not run
        // yet. This matters on the second call, after the first run left the task Completed.
        engine().convertVideoTasks[0].status = ZVTaskStatus::Ready;
        screen->reloadTable();
        QTest::mouseClick(screen->convertVideoRow(0)->startBtn(), Qt::LeftButton);
        // The encode gets up to 120000 ms. On timeout both rates come back empty, so the caller's
        // comparisons fail rather than hang.
        if (!QTest::qWaitFor([&] { return statusOf(id) == ZVTaskStatus::Completed; }, 120000))
            return {};
        const ZVTask &done = engine().convertVideoTasks.at(0);
        // A finished task without a target URL also yields empty rates.
        return done.targetUrl ? readBack(done.targetUrl->toLocalFile()) : ReadBack{};
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString output = m_dir->filePath("out");
        QDir().mkpath(output);
        // The temporary folder is registered with the bookmark cache before its "out" subfolder
        // becomes the default target.
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        ZVSettings::setDefaultTargetFolder(output);
        ZVSettings::setDefaultMaximumRunningVideoTasks(2);
        // The source clip stays in place, because the video case converts the same clip twice.
        ZVSettings::setDeleteConvertOriginalFile(false);
        ZVSettings::setIsIRM(false);
        engine().convertVideoTasks.clear();
        engine().convertAudioTasks.clear();
        m_main = zvtest::MainScreenStandIn();
    }

    void cleanup()
    {
        // Clearing the lists and dropping the folder happen only after every session has been
        // ended; if they could not be ended, cleanup fails the case.
        QVERIFY(zvtest::endAllSessions());
        engine().convertVideoTasks.clear();
        engine().convertAudioTasks.clear();
        m_dir.reset();
    }

    void videoEditorShowsWhatTheRunGets()
    {
        auto screen = std::make_unique<ConvertVideoViewController>();
        zvtest::showScreen(screen.get(), m_main);
        // 25 frames per second with sound at 44100 Hz.
        const QString source = zvtest::makeVideo(m_dir->filePath("clip.mkv"), 1.0);
        QVERIFY(!source.isEmpty());
        ZV_STEP(zvtest::loadFiles(screen.get(), {source}));
        // findFormat returns a copy inside an optional. Resetting both rates on that copy leaves
        // them open for this task without touching the preset the engine keeps.
        std::optional<ZVTargetFormat> preset = engine().findFormat("MP4", "0");
        QVERIFY(preset);
        preset->videoFrameRate.reset();
        preset->audioSampleRate.reset();
        // The format is assigned to the task and the table reloaded, so the row's editor opens on
        // the open preset.
        engine().convertVideoTasks[0].format = *preset;
        screen->reloadTable();

        // Opened on a preset that leaves both rates open, the editor says they stay automatic.
        ConvertVideoTableCellView *row = screen->convertVideoRow(0);
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        EditVideoFormatVC *editor = row->editFormatVC();
        QVERIFY(editor && editor->isShown());
        // The expected text is taken from the same translation id the UI uses, so the comparison
        // does not depend on the interface language.
        const QString automatic = qtTrId("Format.Property.Auto");
        QCOMPARE(editor->videoFrameratePopupBtn()->currentText(), automatic);
        QCOMPARE(editor->audioControls()->audioSampleRatePopupBtn()->currentText(), automatic);
        const ReadBack own = convertThroughTheRow(screen.get(), editor);
        // "25/1" and "44100" are the source's own rates, as stated for makeVideo above. This shows
        // that "automatic" keeps the source's rates rather than the preset's.
        QCOMPARE(own.frameRate, QStringLiteral("25/1"));
        QCOMPARE(own.sampleRate, QStringLiteral("44100"));
        // After the run, the stored format still has no frame rate: the rate resolved from the
        // source is not written back into the task.
        QVERIFY(!engine().convertVideoTasks.at(0).format.videoFrameRate);

        // A rate the user picks is applied, and shown on the next opening.
        QTest::mouseClick(screen->convertVideoRow(0)->editButton(), Qt::LeftButton);
        QVERIFY(editor->isShown());
        // choose selects the popup item whose index is the enum's raw value, so item order must
        // match the enum order.
        ZV_STEP(zvtest::choose(editor->videoFrameratePopupBtn(), rawValue(ZVFrameRate::FPS30)));
        ZV_STEP(zvtest::choose(editor->audioControls()->audioSampleRatePopupBtn(),
                               rawValue(ZVAudioSampleRate::SampleRate48000)));
        const ReadBack picked = convertThroughTheRow(screen.get(), editor);
        QCOMPARE(picked.frameRate, QStringLiteral("30/1"));
        QCOMPARE(picked.sampleRate, QStringLiteral("48000"));
        QTest::mouseClick(screen->convertVideoRow(0)->editButton(), Qt::LeftButton);
        // Reopened after the run, the editor shows the picked rates; the sample-rate title is
        // looked up in the same sampleRateTitles table that indexes the popup.
        QCOMPARE(editor->videoFrameratePopupBtn()->currentText(), QStringLiteral("30 FPS"));
        QCOMPARE(editor->audioControls()->audioSampleRatePopupBtn()->currentText(),
                 sampleRateTitles().at(rawValue(ZVAudioSampleRate::SampleRate48000)));
        // The automatic item is offered again only when the preset leaves the rate open.
        QCOMPARE(editor->videoFrameratePopupBtn()->count(), frameRateTitles().size());
        // Closes the editor without applying anything, so it is not left open for cleanup.
        editor->cancelSelection();
    }

    void audioEditorShowsAnOpenSampleRate()
    {
        std::optional<ZVTargetFormat> mp3 = engine().findFormat("MP3", "0");
        QVERIFY(mp3);
        mp3->audioSampleRate.reset();
        auto host = zvtest::makeHost();
        EditAudioFormatVC editor(false);
        editor.setAudioFormat(*mp3);
        editor.showIn(host.get());
        zvtest::settle();
        QComboBox *rates = editor.audioControls()->audioSampleRatePopupBtn();
        QCOMPARE(rates->currentText(), qtTrId("Format.Property.Auto"));
        // Choosing a rate and then the automatic item again leaves the rate open.
        ZV_STEP(zvtest::choose(rates, rawValue(ZVAudioSampleRate::SampleRate48000)));
        QCOMPARE(editor.audioFormat()->audioSampleRate, ZVAudioSampleRate::SampleRate48000);
        // The automatic item is the last entry, at count() - 1. Choosing it after 48000 Hz resets
        // audioSampleRate to empty.
        ZV_STEP(zvtest::choose(rates, rates->count() - 1));
        QVERIFY(!editor.audioFormat()->audioSampleRate);
    }

    // A compress task keeps its stored rate even above a slow source's; the editor shows it.
    void compressEditorShowsTheStoredRate()
    {
        // The media is built by hand with a 12 fps source, so no file is probed, and the stored
        // FPS24 is above the source's rate. The case checks that the editor still shows 24 rather
        // than capping it at the source's 12.
        ZVMedia media;
        media.url = QUrl::fromLocalFile(m_dir->filePath("slow.mp4"));
        media.duration = 10;
        media.fileSize = 1000000;
        ZVVideo video;
        video.videoResolution = QSizeF(640, 360);
        video.frameRate = 12;
        video.bitRate = 800000;
        video.encoder = QStringLiteral("h264");
        media.video = video;
        ZVTask task;
        task.id = QStringLiteral("slow");
        task.type = ZVTaskType::CompressVideo;
        task.media = media;
        task.format = ZVTargetFormat(QStringLiteral("compress"), QStringLiteral("Compress"), {});
        task.format.videoFormat = QStringLiteral("mp4");
        task.format.videoFrameRate = ZVFrameRate::FPS24;
        task.format.compressVideoBitRate = 500000;
        // The engine's compress list holds the same task the editor is pointed at by id and type
        // through setTask.
        engine().compressVideoTasks = {task};
        auto host = zvtest::makeHost();
        EditCompressFormatVC editor;
        editor.setTask(task.id, ZVTaskType::CompressVideo);
        editor.setMedia(media);
        editor.setCompressFormat(task.format);
        editor.showIn(host.get());
        zvtest::settle();
        QCOMPARE(editor.framerRatePopUpBtn()->currentText(), QStringLiteral("24 FPS"));

        // For the second opening the rate is cleared. The same editor is detached from its host,
        // given the changed format and shown again, as a new opening would be.
        task.format.videoFrameRate.reset();
        editor.removeFromSuperview();
        editor.setCompressFormat(task.format);
        editor.showIn(host.get());
        zvtest::settle();
        QCOMPARE(editor.framerRatePopUpBtn()->currentText(), qtTrId("Format.Property.Auto"));
        // cleanup does not clear the compress list, so this case empties it itself.
        engine().compressVideoTasks.clear();
    }
};

ZV_TEST_MAIN(tst_EditedRates)
#include "tst_EditedRates.moc"
