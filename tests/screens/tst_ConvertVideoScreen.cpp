/*
 * Drives the video-conversion screen from end to end: real clips are made with ffmpeg helpers,
 * dropped or loaded onto a ConvertVideoViewController, row buttons are clicked, and the results
 * are read from the shared ZVConverterManager task list, the files on disk and the HUD texts.
 * Before each test, init resets the settings, the shared task list and the selection, then builds
 * a fresh screen shown over m_main and gives it an AnsweringChooser. After each test, cleanup
 * waits for every session to end before it deletes the screen and the temporary folder. Tests that
 * swap the engine's FFmpeg runner put a default ProcessFFmpegRunner back through a scope guard, so
 * later tests get the real programs.
 */
#include "support/AlertAnswerer.h"
#include "support/ConsoleCapture.h"
#include "support/MediaFixtures.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"

#include "engine/ZVConverterManager.h"
#include "formats/EditAudioFormatVC.h"
#include "formats/EditVideoFormatVC.h"
#include "formats/SelectFormatVC.h"
#include "kit/ActionBarButton.h"
#include "kit/AspectFillImageView.h"
#include "kit/ElidedLabel.h"
#include "kit/FlatButton.h"
#include "kit/LocKey.h"
#include "kit/ZVProgressView.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVNotifications.h"
#include "model/ZVSettings.h"
#include "platform/AppLauncher.h"
#include "platform/AppTempFolder.h"
#include "platform/FileDates.h"
#include "platform/ProcessFFmpegRunner.h"
#include "platform/Trash.h"
#include "screens/ConvertVideoTableCellView.h"
#include "screens/ConvertVideoView.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/GlobalTaskOperationViewDelegate.h"
#include "screens/TaskTableView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

// The members below are shared by every test function and are rebuilt or reset in init, except
// m_launcher, which is installed once in initTestCase and only has its records cleared.
class tst_ConvertVideoScreen : public QObject
{
    Q_OBJECT

private:
    // Every test works on this one process-wide instance, so its task list and selection carry
    // over from test to test unless init clears them.
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    // Returns a reference to the engine's own list, so writes such as tasks()[1].status = ...
    // change the live tasks the screen shows. Loaded files appear newest first: the last file
    // loaded is at index 0.
    QList<ZVTask> &tasks() { return engine().convertVideoTasks; }

    // Drops files on the screen's drop zone as the window system delivers a drop.
    bool drop(const QStringList &paths)
    {
        // Returns whether the drop was accepted; a drop that holds only audio files returns false.
        return zvtest::dropFiles(m_screen->convertVideoView(), paths);
    }

    // Looks a task up by id rather than by row, because rows shift when tasks are inserted or
    // deleted.
    ZVTaskStatus statusOf(const QString &id)
    {
        const std::optional<qsizetype> index = engine().indexOfTask(ZVTaskType::ConvertVideo, id);
        // A task that is no longer in the list reads as Ready, so callers cannot tell a deleted
        // task from a ready one through this helper.
        return index ? tasks().at(*index).status : ZVTaskStatus::Ready;
    }

    // A clip long enough to be caught while it converts.
    QString longClip()
    {
        // A length of 40 at 640x480 with mpeg4 encoding makes the encode last long enough for
        // progress and a remaining time to show before a cancel. The result is empty when the clip
        // could not be made, which callers check.
        return zvtest::makeVideo(
                m_dir->filePath("long.mp4"), 40, {640, 480}, {"-c:v", "mpeg4", "-q:v", "5"});
    }

    // Owned here: created in init and deleted in cleanup, after every session has ended.
    QTemporaryDir *m_dir = nullptr;
    // A folder inside m_dir that init sets as the default target folder, so outputs can be checked
    // by their absolute path.
    QString m_output;
    ConvertVideoViewController *m_screen = nullptr;
    // Reassigned in init, so counters such as loading, finished and mostRunning start fresh for
    // each test.
    zvtest::MainScreenStandIn m_main;
    // Records what the screen asked the platform to do: launched holds the file lists opened in
    // the player, revealed the files shown in the file manager, opened the other opens. installed
    // decides whether the player counts as present.
    zvtest::PlayerLauncher m_launcher;
    // Each open-panel request takes the next entry from answers (std::nullopt acts as a cancel)
    // and is recorded in requests, so a test queues answers before it triggers the panel.
    std::shared_ptr<zvtest::AnsweringChooser> m_chooser;

private slots:
    // Set once for the whole run; the launcher is a member that outlives every test, and init only
    // clears its records.
    void initTestCase() { ComUtil::setAppLauncher(&m_launcher); }

    // Settings and the shared task list are reset before the screen is built and shown, so each
    // test's screen starts from an empty list and known defaults.
    void init()
    {
        m_dir = new QTemporaryDir;
        m_output = m_dir->filePath("out");
        QDir().mkpath(m_output);
        // Registers the temporary folder with the bookmark cacher before any file in it is loaded.
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        ZVSettings::setDefaultTargetFolder(m_output);
        // Two sessions may run at once by default; the queue test lowers this to one.
        ZVSettings::setDefaultMaximumRunningVideoTasks(2);
        ZVSettings::setKeepTimestamp(false);
        ZVSettings::setDeleteConvertOriginalFile(false);
        ZVSettings::setIsIRM(false);
        tasks().clear();
        // The selection is kept by task id in the engine and would otherwise hold ids from the
        // previous test.
        engine().selectedConvertVideoTasks.clear();
        m_main = zvtest::MainScreenStandIn();
        m_launcher.installed = true;
        m_launcher.launched.clear();
        m_launcher.revealed.clear();
        m_screen = new ConvertVideoViewController;
        zvtest::showScreen(m_screen, m_main);
        m_chooser = std::make_shared<zvtest::AnsweringChooser>();
        // Installed after the screen is shown; tests that use the add-file button or
        // addExternalSubtitle depend on it.
        m_screen->setFileChooser(m_chooser);
    }

    void cleanup()
    {
        // All sessions must end first: a running session could otherwise still write into m_dir or
        // report to the screen after both are deleted below.
        QVERIFY(zvtest::endAllSessions());
        // Gives events queued by the ending sessions a chance to be delivered while the screen
        // still exists.
        QTest::qWait(20);
        delete m_screen;
        m_screen = nullptr;
        // Cleared again after the screen goes, so tasks left by this test never reach the next
        // one.
        tasks().clear();
        delete m_dir;
    }

    // A mixed drop keeps the videos and skips the audio file without a message; a drop of audio
    // only is refused and tells the user where audio belongs.
    void droppedClipsBecomeRowsNewestFirst()
    {
        const QString a = zvtest::makeVideo(m_dir->filePath("a clip.mp4"));
        const QString b = zvtest::makeVideo(m_dir->filePath("b.mkv"));
        const QString song = zvtest::makeAudio(m_dir->filePath("song.mp3"));
        QVERIFY(!a.isEmpty() && !b.isEmpty() && !song.isEmpty());

        // Dropped in the order a, song, b: b ends up first because new tasks are put at the top.
        QVERIFY(drop({a, song, b}));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(tasks().size(), 2);
        QCOMPARE(tasks().at(0).media.fullName, QStringLiteral("b.mkv"));
        QCOMPARE(tasks().at(1).media.fullName, QStringLiteral("a clip.mp4"));
        // The main screen is told that loading started, then that it ended, exactly once each for
        // the whole drop.
        QCOMPARE(m_main.loading, (QList<bool>{true, false}));
        // Once there is a task, the empty add-file view gives way to the task table.
        QVERIFY(m_screen->addFileView()->isHidden());
        QVERIFY(!m_screen->taskView()->isHidden());
        QVERIFY(m_screen->addConvertFileBtn()->isEnabled());
        // No HUD for the mixed drop: the audio file is passed over without a message.
        QVERIFY(zvtest::hudTexts(m_screen->convertVideoView()).isEmpty());

        ConvertVideoTableCellView *row = m_screen->convertVideoRow(1);
        QVERIFY(row);
        // The row shows the name without its extension, spaces kept.
        QCOMPARE(row->videoName()->fullText(), QStringLiteral("a clip"));
        QCOMPARE(row->videoFormat()->text(), QStringLiteral("MP4"));
        // makeVideo without a size argument gives 160x120, as the row shows.
        QCOMPARE(row->videoResolution()->text(), QStringLiteral("160x120"));
        QCOMPARE(row->convertedFormat()->text(), QStringLiteral("MP4"));
        QVERIFY(!row->startActionView()->isHidden());
        QVERIFY(row->statusActionView()->isHidden());
        // The clip's one audio track: All, None, a separator, the track.
        QCOMPARE(row->audioPopUpButton()->count(), 4);
        // Index 0, the All item, is chosen for a newly added clip.
        QCOMPARE(row->audioPopUpButton()->currentIndex(), 0);

        // Only audio: refused, and the user is told where audio goes.
        QVERIFY(!drop({song}));
        // Gives the refusal message time to reach the HUD before it is read.
        QTest::qWait(20);
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()),
                 QStringList{qtTrId("HUDMsg.AddAudioToVideo")});
        QCOMPARE(tasks().size(), 2);
    }

    // Two kinds of bad input: a path that does not exist and a file whose bytes are not media.
    void loadingStopsAtBadInput_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "gone.mp4"
                                 << "HUDMsg.FileNotFound";
        QTest::newRow("corrupt") << "corrupt.mp4"
                                 << "HUDMsg.LoadingFailed";
    }

    // Loading runs through the files in order and stops at the bad one, so the file after it is
    // never added and only the first becomes a task.
    void loadingStopsAtBadInput()
    {
        QFETCH(QString, bad);
        QFETCH(QString, message);
        const QString first = zvtest::makeVideo(m_dir->filePath("first.mp4"));
        const QString third = zvtest::makeVideo(m_dir->filePath("third.mp4"));
        const QString badPath = m_dir->filePath(bad);
        // The corrupt file is 4096 copies of a single byte, with no media header for the loader to
        // find.
        if (bad.startsWith("corrupt")) {
            QFile file(badPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(4096, '\x5a'));
        }
        ZV_STEP(zvtest::loadFiles(m_screen, {first, badPath, third}));
        QCOMPARE(tasks().size(), 1);
        QCOMPARE(tasks().at(0).media.fullName, QStringLiteral("first.mp4"));
        // The not-found message carries the full path, the loading-failed message only the file
        // name, e.g. "corrupt.mp4".
        const QString shown = message == "HUDMsg.FileNotFound"
                                      ? qtTrId("HUDMsg.FileNotFound").arg(badPath)
                                      : qtTrId("HUDMsg.LoadingFailed").arg(bad);
        // The end of the run leaves the failure message in place.
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()), QStringList{shown});
    }

    // Without the converter programs no file can be read or converted: the user is told once
    // what is missing and how to install it, rather than that each file is unreadable.
    void missingConverterIsNamedOnce_data()
    {
        // The programs that the PATH used during loading will contain: none, or ffprobe alone.
        QTest::addColumn<QStringList>("found");
        QTest::newRow("neither program") << QStringList{};
        QTest::newRow("ffprobe without ffmpeg") << QStringList{"ffprobe"};
    }
    void missingConverterIsNamedOnce()
    {
        QFETCH(QStringList, found);
        const QString first = zvtest::makeVideo(m_dir->filePath("first.mp4"));
        const QString second = zvtest::makeVideo(m_dir->filePath("second.mp4"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
        const QString programs = m_dir->filePath("programs");
        QVERIFY(QDir().mkpath(programs));
        // The links are made from the real PATH before it is replaced, so findExecutable still
        // finds each program here.
        for (const QString &program : found)
            QVERIFY(QFile::link(QStandardPaths::findExecutable(program), programs + "/" + program));
        const QByteArray path = qgetenv("PATH");
        // The guard puts PATH back even when a QVERIFY returns early, so later tests find the
        // converter programs again.
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        // PATH now names only the programs folder, so at most the linked programs can be found.
        qputenv("PATH", QFile::encodeName(programs));

        ZV_STEP(zvtest::loadFiles(m_screen, {first, second}));
        // Two files were loaded, yet neither becomes a task and the HUD holds one message rather
        // than one per file.
        QVERIFY(tasks().isEmpty());
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()),
                 QStringList{qtTrId("HUDMsg.ConverterMissing")});
    }

    // A name whose bytes are no UTF-8 (Latin-1 "café" from an old camera or disc), dropped from a
    // file manager: Qt reads it with a replacement character and cannot hand the bytes to ffmpeg.
    // The file exists, and the user is told it is the name.
    void nameThatIsNoUtf8IsTold()
    {
        const QString made = zvtest::makeVideo(m_dir->filePath("made.mp4"));
        QVERIFY(!made.isEmpty());
        // The name is built from raw bytes so the file on disk really carries the non-UTF-8 byte;
        // std::rename is given them unchanged.
        const QByteArray raw = QFile::encodeName(m_dir->path()) + "/caf\xe9.mp4";
        QVERIFY(std::rename(QFile::encodeName(made).constData(), raw.constData()) == 0);
        // The URL percent-encodes the raw bytes, leaving the slashes as they are, as a file
        // manager's drop would.
        const QUrl url = QUrl::fromEncoded("file://" + QUrl::toPercentEncoding(raw, "/"));
        // The conversion back to a local path must lose the raw byte; without that there is
        // nothing to check.
        QVERIFY(QFile::encodeName(url.toLocalFile()) != raw);

        // The drag events are sent by hand because drop() takes QString paths, which cannot carry
        // these bytes.
        QMimeData data;
        data.setUrls({url});
        QWidget *zone = m_screen->convertVideoView();
        QDragEnterEvent enter(
                QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &enter);
        QDropEvent dropped(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(zone, &dropped);
        // The drop itself is accepted; the file is turned away later, while it loads.
        QVERIFY(dropped.isAccepted());
        ZV_STEP(zvtest::waitForLoading());
        QVERIFY(tasks().isEmpty());
        // The name expected in the message is the one Qt reads, with the replacement character in
        // place of the byte.
        const QString shown = m_dir->path() + "/caf" + QChar(QChar::ReplacementCharacter) + ".mp4";
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()),
                 QStringList{qtTrId("HUDMsg.FileNameUnusable").arg(shown)});
    }

    void restrictedModeRefusesVobFromTheOpenPanel()
    {
        ZVSettings::setIsIRM(true);
        const QString vob
                = zvtest::makeVideo(m_dir->filePath("disc.VOB"), 1.0, {160, 120}, {"-f", "vob"});
        const QString mp4 = zvtest::makeVideo(m_dir->filePath("fine.mp4"));
        // The answer is queued before the click, since the button opens the panel right away.
        m_chooser->answers << zvtest::fileUrls({vob, mp4});
        QTest::mouseClick(m_screen->addConvertFileBtn(), Qt::LeftButton);
        // Exactly one panel request is made, and it allows files to be chosen.
        QVERIFY(m_chooser->requests.size() == 1 && m_chooser->requests.at(0).canChooseFiles);
        // Waits up to three minutes for the first task, then for loading to end, so the VOB's
        // refusal has been handled before the checks.
        QVERIFY(QTest::qWaitFor([this] { return !tasks().isEmpty(); }, 180000));
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(tasks().size(), 1);
        QCOMPARE(tasks().at(0).media.fullName, QStringLiteral("fine.mp4"));
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()),
                 QStringList{qtTrId("HUDMsg.Copyrighted")});
    }

    // A full run: the output lands in the target folder, plays, carries the source's date, and the
    // counters and row change as the task completes.
    void startConvertsToARealFile()
    {
        const QString source = zvtest::makeVideo(m_dir->filePath("clip.mov"));
        // A fixed modification time set on the source, so the comparison below shows that
        // KeepTimestamp copied the source's date rather than leaving the time of writing.
        const QDateTime old = QDateTime::fromSecsSinceEpoch(1500000000);
        QVERIFY(FileDates::setFileModificationDate(source, old));
        ZVSettings::setKeepTimestamp(true);
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        const QString id = tasks().at(0).id;
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        const qint64 countBefore = ZVSettings::convertedFileAccount();

        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        // The status changes to Running at once, before the session has produced anything.
        QCOMPARE(statusOf(id), ZVTaskStatus::Running);
        QVERIFY(!row->runningActionView()->isHidden());
        // The format can't be changed while the task runs.
        QVERIFY(!row->formatBtn()->isEnabled());
        QVERIFY(QTest::qWaitFor([&] { return statusOf(id) == ZVTaskStatus::Completed; }, 60000));

        const ZVTask &done = tasks().at(0);
        QVERIFY(done.targetUrl);
        const QString output = done.targetUrl->toLocalFile();
        QCOMPARE(QFileInfo(output).absolutePath(), m_output);
        QVERIFY(zvtest::probeDuration(output) > 0.5);
        QCOMPARE(FileDates::fileModificationDate(output), FileDates::fileModificationDate(source));
        // A session id of -1 marks a task with no session.
        QCOMPARE(done.ffmpegSessionId, -1);
        // Each completed conversion adds one to the stored count.
        QCOMPARE(ZVSettings::convertedFileAccount(), countBefore + 1);
        QCOMPARE(m_main.finished, 1);
        QVERIFY(QFile::exists(source)); // the clean-up setting is off

        QVERIFY(!row->statusActionView()->isHidden());
        QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Completed"));
        QVERIFY(!row->openFileStackView()->isHidden());
        QTest::mouseClick(row->openFileBtn(), Qt::LeftButton);
        // The open button shows the output in the file manager rather than playing it.
        QCOMPARE(m_launcher.revealed, QStringList{output});
    }

    // With one running task allowed, the other started tasks wait and are started in turn as each
    // ends.
    void queueStartsWaitingTasksInTurn()
    {
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        // The test relies on m_main with runsQueue set to start the Waiting tasks as sessions end.
        m_main.runsQueue = true;
        ZV_STEP(zvtest::loadFiles(m_screen,
                                  {zvtest::makeVideo(m_dir->filePath("one.mp4")),
                                   zvtest::makeVideo(m_dir->filePath("two.mp4")),
                                   zvtest::makeVideo(m_dir->filePath("three.mp4"))}));
        for (qsizetype index = 0; index < 3; ++index)
            QTest::mouseClick(m_screen->convertVideoRow(index)->startBtn(), Qt::LeftButton);
        // The first click takes the only running slot; the next two clicks leave their tasks
        // Waiting.
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Running);
        QCOMPARE(tasks().at(1).status, ZVTaskStatus::Waiting);
        QCOMPARE(tasks().at(2).status, ZVTaskStatus::Waiting);
        QCOMPARE(m_screen->convertVideoRow(1)->statusLabel()->text(),
                 qtTrId("Task.Action.Waiting"));

        QVERIFY(QTest::qWaitFor(
                [this] {
                    return std::all_of(tasks().cbegin(), tasks().cend(), [](const ZVTask &task) {
                        return task.status == ZVTaskStatus::Completed;
                    });
                },
                120000));
        // At no point did more than one task run.
        QCOMPARE(m_main.mostRunning, 1);
        for (const ZVTask &task : tasks())
            QVERIFY(zvtest::probeDuration(task.targetUrl->toLocalFile()) > 0.5);
    }

    // Cancelling a running conversion removes the half-written output and puts the task back to
    // Ready, with no failure message.
    void cancelDeletesThePartialOutput()
    {
        const QString source = longClip();
        QVERIFY(!source.isEmpty());
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        const QString output = tasks().at(0).targetUrl->toLocalFile();
        // Progress above zero and an existing output file show that ffmpeg has started writing.
        QVERIFY(QTest::qWaitFor([&] { return row->progressView()->progressValue() > 0; }, 60000));
        QVERIFY(QFile::exists(output));
        // The part of the translated text before its %1 placeholder: for a text "Remaining %1" the
        // prefix is "Remaining ".
        const QString remaining = qtTrId("Task.Action.Remain").section("%1", 0, 0);
        // Shown once the first second or hundredth of the source has been converted.
        QTRY_VERIFY_WITH_TIMEOUT(row->remainTimeLabel()->text().startsWith(remaining), 60000);
        // The label ends in two pairs of digits split by a colon, such as 00:35.
        QVERIFY(row->remainTimeLabel()->text().contains(QRegularExpression("\\d\\d:\\d\\d$")));

        QTest::mouseClick(row->cancelBtn(), Qt::LeftButton);
        // The output is only checked once the runner has no session left; the short wait after it
        // lets the deletion that follows the session's end go through.
        QVERIFY(engine().ffmpegRunner().waitUntilIdle(60000));
        QTest::qWait(50);
        QVERIFY(!QFile::exists(output));
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QCOMPARE(tasks().at(0).ffmpegSessionId, -1);
        // Cancelling drops the output path as well, so the row holds no path to a deleted file.
        QVERIFY(!tasks().at(0).targetUrl);
        QVERIFY(!row->startActionView()->isHidden());
        QVERIFY(row->startBtn()->isEnabled());
        QVERIFY(!zvtest::hudTexts(m_screen->convertVideoView())
                         .contains(qtTrId("HUDMsg.ConvertFailed")));
        // A cancelled run still reports to the main screen once.
        QCOMPARE(m_main.finished, 1);
    }

    void aRowWhoseEncoderHasEndedKeepsItsOutput_data()
    {
        // True deletes the row, false cancels it.
        QTest::addColumn<bool>("deleteRow"); // or cancel it
        QTest::newRow("cancelled during the read-back") << false;
        QTest::newRow("deleted during the read-back") << true;
    }

    void aRowWhoseEncoderHasEndedKeepsItsOutput()
    {
        // ffmpeg has written the whole file and the read-back is held (a stand-in for ffprobe
        // waits for the gate): a cancel or a delete comes too late to take the output away.
        QFETCH(bool, deleteRow);
        ZV_STEP(zvtest::loadFiles(m_screen, {zvtest::makeVideo(m_dir->filePath("ended.mov"))}));
        const QString gate = m_dir->filePath("read back");
        // A runner whose ffprobe is a script that waits for the gate file to exist before it runs
        // the real ffprobe, so the check of the finished output can be held as long as needed.
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        runner->setFFprobePath(
                zvtest::writeStandIn(m_dir->path(),
                                     "ffprobe-held",
                                     zvtest::waitForFile(gate) + "exec ffprobe \"$@\"\n"));
        engine().setFFmpegRunner(runner);
        // The guard installs a default runner again when the test ends, early or not.
        const auto restore = qScopeGuard(
                [this] { engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>()); });
        const QString id = tasks().at(0).id;
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        const QString output = tasks().at(0).targetUrl->toLocalFile();
        // The .waiting file shows that the script has reached the gate, so ffmpeg has finished and
        // the read-back is held.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(gate + QStringLiteral(".waiting")), 60000);

        // Answers any alert with its first button and records the alert texts, so an alert could
        // not stop the test.
        zvtest::AlertAnswerer answerer(0);
        QTest::mouseClick(deleteRow ? row->deleteBtn() : row->cancelBtn(), Qt::LeftButton);
        // Creating the gate file lets the held script carry on.
        QFile(gate).open(QIODevice::WriteOnly);
        QVERIFY(runner->waitUntilIdle(60000));
        // A deleted row goes like a completed one, without the question about a running task, and
        // in both cases the output is left in place.
        if (deleteRow) {
            // Deleted like a completed row: no question about an unfinished output.
            QVERIFY(!engine().indexOfTask(ZVTaskType::ConvertVideo, id));
            QVERIFY(answerer.texts.isEmpty());
        } else {
            // A cancel that comes after the encoder ended lets the task complete with its output
            // path kept.
            QTRY_COMPARE_WITH_TIMEOUT(statusOf(id), ZVTaskStatus::Completed, 30000);
            QCOMPARE(tasks().at(0).targetUrl, QUrl::fromLocalFile(output));
            QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Completed"));
        }
        QVERIFY(zvtest::probeDuration(output) > 0.5);
    }

    void failedSessionSaysWhy_data()
    {
        QTest::addColumn<bool>("toAudio");
        QTest::addColumn<QString>("message");
        // Each case pairs a target kind with the message expected when its session fails.
        QTest::newRow("video target") << false << "HUDMsg.ConvertFailed";
        QTest::newRow("audio target, silent source") << true << "HUDMsg.ConvertFailedNoAudioTrack";
    }

    void failedSessionSaysWhy()
    {
        QFETCH(bool, toAudio);
        QFETCH(QString, message);
        const QString source
                = zvtest::makeVideo(m_dir->filePath("silent.mp4"), 1.0, {160, 120}, {"-an"});
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        if (toAudio) {
            // The MP3 target is looked up in the engine's format list by name and the given second
            // key.
            const std::optional<ZVTargetFormat> mp3 = engine().findFormat("MP3", "0");
            QVERIFY(mp3);
            tasks()[0].format = *mp3;
        }
        // Reloaded so the row reflects the changed format before its start button is clicked.
        m_screen->reloadTable();
        // Removing the source makes the session fail; the audio target gets the more specific
        // no-audio-track message, the video target the general one.
        QVERIFY(QFile::remove(source)); // the source vanished after it was added
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QTest::mouseClick(row->startBtn(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Failed; },
                                60000));
        // Gives the failure message time to reach the HUD before it is read.
        QTest::qWait(20);
        QCOMPARE(zvtest::hudTexts(m_screen->convertVideoView()),
                 QStringList{qtTrId(qPrintable(message))});
        QVERIFY(!tasks().at(0).targetUrl);
        QCOMPARE(row->statusLabel()->text(), qtTrId("Task.Action.Failed"));
        // A failed task can be started again.
        QVERIFY(row->startBtn()->isEnabled());
        QCOMPARE(m_main.finished, 1);
    }

    // The question before deleting a running task is answered after the list changed.
    void confirmedDeleteFindsItsTaskById_data()
    {
        QTest::addColumn<bool>("finishedMeanwhile");
        QTest::newRow("still running") << false;
        QTest::newRow("finished meanwhile") << true;
    }

    void confirmedDeleteFindsItsTaskById()
    {
        QFETCH(bool, finishedMeanwhile);
        const QString output = m_dir->filePath("out/partial.mp4");
        // The helper starts a task, changes the list while the delete question is open, then
        // answers it; the flag decides whether the task finished before the answer.
        ZV_STEP(zvtest::deleteRunningTaskAfterListChange(
                m_screen, output, finishedMeanwhile, m_main.finished));
    }

    // A preview renders a short clip with its own session, opens it in the player and leaves the
    // task Ready with no target; without the player the store page opens instead.
    void quickPreviewOpensInThePlayer()
    {
        ZV_STEP(zvtest::loadFiles(m_screen, {zvtest::makeVideo(m_dir->filePath("short.mp4"))}));
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QTest::mouseClick(row->previewBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Previewing);
        // The preview runs in a session of its own, so the id is set while it renders.
        QVERIFY(tasks().at(0).ffmpegSessionId > 0);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Ready; },
                                60000));
        QVERIFY(tasks().at(0).previewUrl);
        const QString clip = tasks().at(0).previewUrl->toLocalFile();
        QVERIFY(zvtest::probeDuration(clip) > 0.5);
        QCOMPARE(m_launcher.launched, QList<QStringList>{QStringList{clip}});
        // A preview never sets the conversion output.
        QVERIFY(!tasks().at(0).targetUrl);
        QVERIFY(!row->previewBtn()->isHidden());

        // Without the player nothing is rendered; its store page opens.
        m_launcher.installed = false;
        m_launcher.opened.clear();
        QTest::mouseClick(row->previewBtn(), Qt::LeftButton);
        // With no player installed the status never leaves Ready, so no preview session is
        // started.
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QCOMPARE(m_launcher.opened.size(), 1);
    }

    // The message shown while a preview renders lasts as long as the preview, not its task.
    void thePreviewMessageEndsWithThePreviewOfADeletedTask()
    {
        // A clip of length 2, so the preview is still rendering when the delete is clicked.
        zvtest::loadFiles(m_screen, {zvtest::makeVideo(m_dir->filePath("short.mp4"), 2)});
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QTest::mouseClick(row->previewBtn(), Qt::LeftButton);
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Previewing);
        // Deleted while it renders: no question, the task goes at once.
        QTest::mouseClick(row->deleteBtn(), Qt::LeftButton);
        // The task is gone right after the click, with no question to answer first.
        QVERIFY(tasks().isEmpty());

        // The message was put up when the preview began; it is on screen now.
        const QString rendering = qtTrId("HUDMsg.PreviewVideo");
        // The message is put up through a queued call; delivering queued calls puts it on screen
        // now.
        QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
        QVERIFY(zvtest::hudTexts(m_screen->convertVideoView()).contains(rendering));

        // Once the runner has no session left, the message must leave the HUD even though its task
        // is gone.
        QVERIFY(engine().ffmpegRunner().waitUntilIdle(60000));
        QTRY_VERIFY_WITH_TIMEOUT(
                !zvtest::hudTexts(m_screen->convertVideoView()).contains(rendering), 10000);
        // Nothing is opened for a task that is gone.
        QVERIFY(m_launcher.launched.isEmpty());
    }

    // With delete-original on, a source goes to the Trash only when its output really exists.
    void sourceGoesToTheTrashOnlyWithItsOutput()
    {
        ZVSettings::setDeleteConvertOriginalFile(true);
        const QString kept = zvtest::makeVideo(m_dir->filePath("kept.mp4"));
        const QString trashed = zvtest::makeVideo(m_dir->filePath("trashed.mp4"));
        // Loaded newest first: tasks()[0] is trashed.mp4 and tasks()[1] is kept.mp4.
        ZV_STEP(zvtest::loadFiles(m_screen, {kept, trashed}));

        // A success reported for an output that is not there.
        tasks()[1].status = ZVTaskStatus::Running;
        // Made up to look like a running session, so that didFinish below reports success for it;
        // the output path names a file that was never written.
        tasks()[1].ffmpegSessionId = 424242;
        tasks()[1].targetUrl = QUrl::fromLocalFile(m_dir->filePath("out/never-written.mp4"));
        m_screen->didFinish(424242);
        QVERIFY(QTest::qWaitFor(
                [this] { return tasks().at(1).status == ZVTaskStatus::Completed; }));
        // Completed, but with no output to show for it, kept.mp4 stays where it is.
        QVERIFY(QFile::exists(kept));

        QTest::mouseClick(m_screen->convertVideoRow(0)->startBtn(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Completed; },
                                60000));
        // The real conversion of row 0 ends with its source moved into the home Trash's files
        // folder.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(trashed), 30000);
        QVERIFY(QFile::exists(Trash::homeTrashFolder() + "/files/trashed.mp4"));
    }

    // A partly downloaded clip states its whole length up front but holds only its start: FFmpeg
    // reads what is there and ends with success. The output is kept, the source too, and the
    // screen says why it did not go to the Trash.
    void aPartlyDownloadedSourceStaysWithItsOutput()
    {
        ZVSettings::setDeleteConvertOriginalFile(true);
        // The faststart flag puts the index at the front of the file, so the header that states
        // the whole length comes first.
        const QString whole = zvtest::makeVideo(
                m_dir->filePath("whole.mp4"), 6, {160, 120}, {"-movflags", "+faststart"});
        const QByteArray bytes = zvtest::fileContents(whole);
        QVERIFY(!bytes.isEmpty());
        const QString partial = m_dir->filePath("downloading.mp4");
        QFile file(partial);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Keeps the first 35 percent of the bytes: for a 100000-byte file, 35000 bytes.
        QVERIFY(file.write(bytes.left(bytes.size() * 35 / 100)) > 0);
        file.close();
        // The kept part still reports nearly the whole six seconds, as a download in progress
        // would.
        QVERIFY(zvtest::probeDuration(partial) > 5.5);

        ZV_STEP(zvtest::loadFiles(m_screen, {partial}));
        QTest::mouseClick(m_screen->convertVideoRow(0)->startBtn(), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Completed; },
                                60000));
        QVERIFY(tasks().at(0).targetUrl);
        QVERIFY(zvtest::probeDuration(tasks().at(0).targetUrl->toLocalFile()) > 0);
        // The source is untouched: still exactly the 35 percent that was written.
        QCOMPARE(zvtest::fileContents(partial).size(), bytes.size() * 35 / 100);
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->convertVideoView())
                                         .contains(qtTrId("HUDMsg.SourceKept.NotReadWhole")),
                                 10000);
        QVERIFY(QFile::exists(partial));
    }

    // FFmpeg may exit with 0 after it failed to finish its file (a full disk): such a run fails,
    // and the source stays although it was to go to the Trash.
    void successNeedsAPlayableOutput_data()
    {
        // Shell lines given to writeSpoilingFFmpeg: one prints an ffmpeg-style trailer error to
        // stderr, the other cuts the file named by $out down to 3000 bytes.
        QTest::addColumn<QString>("spoil");
        QTest::newRow("trailer not written")
                << R"(echo "[error] Error writing trailer of $out: No space left on device" >&2)";
        QTest::newRow("file cut short") << R"(truncate -s 3000 "$out")";
    }

    void successNeedsAPlayableOutput()
    {
        QFETCH(QString, spoil);
        ZVSettings::setDeleteConvertOriginalFile(true);
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        runner->setFFmpegPath(zvtest::writeSpoilingFFmpeg(m_dir->path(), spoil));
        // The guard below puts a default runner back, so later tests use the real ffmpeg.
        engine().setFFmpegRunner(runner);
        const auto restore = qScopeGuard(
                [this] { engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>()); });
        const QString source = zvtest::makeVideo(m_dir->filePath("precious.mov"));
        zvtest::loadFiles(m_screen, {source});
        QTest::mouseClick(m_screen->convertVideoRow(0)->startBtn(), Qt::LeftButton);
        // Read right after the click, while the task still holds the path it is writing to.
        const QString output = tasks().at(0).targetUrl->toLocalFile();
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Failed; },
                                60000));
        // The run counts as failed, so the source stays although delete-original is on, and the
        // spoiled output is removed.
        QVERIFY(QFile::exists(source));
        QVERIFY(!QFile::exists(output));
        QVERIFY(!tasks().at(0).targetUrl);
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->convertVideoView())
                                         .contains(qtTrId("HUDMsg.ConvertFailed")),
                                 10000);
    }

    // Tasks started together never share a name, the plain name taken on disk or not, and none
    // of their sessions deletes a file that was there before. The same name twice is one file
    // added twice.
    void tasksStartedTogetherWriteTheirOwnFiles_data()
    {
        // names are the files loaded, taken says whether the plain output name already exists,
        // preview says whether previews are started instead of conversions.
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("preview");
        // The same name twice loads one file twice, giving two tasks that would both write the
        // same plain name.
        QTest::newRow("one source twice") << QStringList{"trip.mov", "trip.mov"} << false << false;
        QTest::newRow("a.mov and a.mkv, a.mp4 taken")
                << QStringList{"a.mov", "a.mkv"} << true << false;
        QTest::newRow("previews of one title, clip taken")
                << QStringList{"a.mov", "a.mkv"} << true << true;
    }

    void tasksStartedTogetherWriteTheirOwnFiles()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, taken);
        QFETCH(bool, preview);
        QStringList sources;
        for (const QString &name : std::as_const(names)) {
            const QString path = m_dir->filePath(name);
            // The second "trip.mov" is not made again: the existing file satisfies the first half
            // of the check.
            QVERIFY(QFile::exists(path) || !zvtest::makeVideo(path).isEmpty());
            sources << path;
        }
        // Previews are written to the app's temporary folder, conversions to m_output.
        const QString folder = preview ? AppTempFolder::path().value() : m_output;
        // The plain output name, e.g. m_output + "/a.mp4" for a.mov, that a task would take if
        // nothing else were there.
        const QString before
                = folder + "/" + QFileInfo(sources.first()).completeBaseName() + ".mp4";
        // A file is put there first, to show that no session takes over or deletes it.
        if (taken) {
            QFile file(before);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("there before");
        }
        // In the preview case the file lies in the app's temporary folder, which outlives m_dir,
        // so it is removed by hand.
        const auto keepFolder = qScopeGuard([&] {
            if (preview)
                QFile::remove(before);
        });
        ZV_STEP(zvtest::loadFiles(m_screen, sources));
        QCOMPARE(tasks().size(), sources.size());

        // Every row is started before any session ends, so the sessions overlap while they pick
        // their names.
        for (qsizetype index = 0; index < tasks().size(); ++index) {
            ConvertVideoTableCellView *row = m_screen->convertVideoRow(index);
            QTest::mouseClick(preview ? row->previewBtn() : row->startBtn(), Qt::LeftButton);
        }
        // A session id of -1 on every task means all sessions have ended, whether they completed
        // or failed.
        QVERIFY(QTest::qWaitFor(
                [this] {
                    return std::all_of(tasks().cbegin(), tasks().cend(), [](const ZVTask &task) {
                        return task.ffmpegSessionId == -1;
                    });
                },
                120000));

        QSet<QString> written;
        for (const ZVTask &task : tasks()) {
            QCOMPARE(task.status, preview ? ZVTaskStatus::Ready : ZVTaskStatus::Completed);
            const std::optional<QUrl> &output = preview ? task.previewUrl : task.targetUrl;
            QVERIFY(output);
            QCOMPARE(QFileInfo(output->toLocalFile()).absolutePath(), folder);
            QVERIFY(zvtest::probeDuration(output->toLocalFile()) > 0.5);
            written << output->toLocalFile();
        }
        // As many distinct paths as tasks: no two tasks wrote the same file.
        QCOMPARE(written.size(), tasks().size());
        QVERIFY(!written.contains(before) || !taken);
        if (taken)
            QCOMPARE(zvtest::fileContents(before), QByteArray("there before"));
        QVERIFY(!zvtest::hudTexts(m_screen->convertVideoView())
                         .contains(qtTrId("HUDMsg.ConvertFailed")));
    }

    // Another file put under the source's name while it converts is not the one converted.
    void trashTakesOnlyTheFileThatWasConverted()
    {
        // Replacing the source file under its own name while it converts must not send the new
        // file to the Trash.
        ZVSettings::setDeleteConvertOriginalFile(true);
        const QString source = zvtest::makeVideo(m_dir->filePath("replaced.mp4"), 2);
        const QString other = zvtest::makeVideo(m_dir->filePath("other.mp4"), 2, {96, 64});
        QVERIFY(!source.isEmpty() && !other.isEmpty());
        const qint64 otherSize = QFileInfo(other).size();
        zvtest::loadFiles(m_screen, {source});
        // The console capture starts before the click so it catches the message logged when the
        // session ends.
        zvtest::ConsoleCapture console;
        QTest::mouseClick(m_screen->convertVideoRow(0)->startBtn(), Qt::LeftButton);
        // Moves the other clip over the source's path just after the start, so the path now holds
        // a different file.
        QCOMPARE(::rename(QFile::encodeName(other).constData(),
                          QFile::encodeName(source).constData()),
                 0);
        QVERIFY(QTest::qWaitFor([this] { return tasks().at(0).status == ZVTaskStatus::Completed; },
                                60000));
        QTRY_VERIFY_WITH_TIMEOUT(console.hasLineStartingWith(
                                         "Source kept, not the file that was converted: " + source),
                                 30000);
        // The size shows the file at the source's path is still the other clip.
        QCOMPARE(QFileInfo(source).size(), otherSize);
    }

    // External subtitles are added through the open panel, listed once per file and selected; a
    // cancelled panel leaves the selection as it was.
    void trackChoicesAndExternalSubtitles()
    {
        const QString source = zvtest::makeVideo(m_dir->filePath("tracks.mkv"));
        QFile srt(m_dir->filePath("words.srt"));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:01,000\nHello\n");
        srt.close();
        ZV_STEP(zvtest::loadFiles(m_screen, {source}));
        // Marked Completed so the test can show that a new subtitle choice makes the task Ready
        // again.
        tasks()[0].status = ZVTaskStatus::Completed;
        m_screen->reloadTable();
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        QComboBox *subtitles = row->subtitlePopUpButton();
        // No internal subtitle: None, a separator, then the two fixed items.
        QCOMPARE(subtitles->count(), 4);

        // Three panel answers in order: the file, the same file again, then a cancel.
        m_chooser->answers << zvtest::fileUrls({srt.fileName()})
                           << zvtest::fileUrls({srt.fileName()}) << std::nullopt;
        m_screen->addExternalSubtitle(0);
        QCOMPARE(subtitles->count(), 5);
        // The added file is listed after None and the separator, at index 2.
        QCOMPARE(subtitles->itemText(2), QStringLiteral("words.srt"));
        QCOMPARE(tasks().at(0).media.video->selectedSubtitleTrack, 2);
        // A new choice lets a finished task run again.
        QCOMPARE(tasks().at(0).status, ZVTaskStatus::Ready);
        QVERIFY(!row->startActionView()->isHidden());

        // Selects None first, so choosing the file again below shows up as a change back to index
        // 2.
        m_screen->changeSubtitleTrack(0, 0);
        m_screen->addExternalSubtitle(0); // the same file: listed once, chosen again
        QCOMPARE(subtitles->count(), 5);
        QCOMPARE(tasks().at(0).media.video->selectedSubtitleTrack, 2);
        m_screen->addExternalSubtitle(0); // cancelled: the stored choice stays selected
        QCOMPARE(subtitles->currentIndex(), 2);
        // The panel only offers subtitle files with these extensions.
        QCOMPARE(m_chooser->requests.last().allowedExtensions, (QStringList{"srt", "ass", "ssa"}));

        // Index 1 is the None item of the audio list, in the order All, None, separator, track.
        m_screen->changeAudioTrack(0, 1);
        QCOMPARE(tasks().at(0).media.video->selectedAudioTrack, 1);
    }

    // The format button opens the picker over the window on the video tab; the edit button opens
    // the video or the audio editor to match the target.
    void formatButtonsOpenThePickerAndTheEditorsOverTheWindow()
    {
        ZV_STEP(zvtest::loadFiles(m_screen, {zvtest::makeVideo(m_dir->filePath("pick.mp4"))}));
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        // With the type cleared, the picker starts on the video tab.
        tasks()[0].format.type.reset();
        QTest::mouseClick(row->formatBtn(), Qt::LeftButton);
        QVERIFY(row->selectFormatVC() && row->selectFormatVC()->isShown());
        QCOMPARE(row->selectFormatVC()->currentSelectedFormatType(), ZVFormatType::VideoFormat);
        // The picker's view is a child of the window rather than of the row.
        QCOMPARE(row->selectFormatVC()->view()->parentWidget(), m_screen->window());
        row->selectFormatVC()->removeFromSuperview();

        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        QVERIFY(row->editFormatVC() && row->editFormatVC()->isShown());
        // A video target opens only the video editor.
        QVERIFY(!row->editAudioFormatVC());
        row->editFormatVC()->removeFromSuperview();

        const std::optional<ZVTargetFormat> mp3 = engine().findFormat("MP3", "0");
        QVERIFY(mp3);
        tasks()[0].format = *mp3;
        m_screen->reloadTable();
        QVERIFY(row->previewBtn()->isHidden()); // an audio target has no preview
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        QVERIFY(row->editAudioFormatVC() && row->editAudioFormatVC()->isShown());
        // The audio editor knows it was opened from a video row.
        QVERIFY(row->editAudioFormatVC()->fromVideo());
        row->editAudioFormatVC()->removeFromSuperview();
        QCOMPARE(row->convertedFormat()->text(), QStringLiteral("MP3"));
    }

    // Rows come and go as the table scrolls, and a widget that showed one task is filled for
    // another: it shows that task's state alone, never what the widget showed before.
    void aRecycledRowShowsOnlyItsOwnTask()
    {
        // Two sources unlike in every way a row can show: one with an audio track, one silent and
        // smaller.
        const QString tone = zvtest::makeVideo(m_dir->filePath("tone.mp4"), 2);
        const QString silent
                = zvtest::makeVideo(m_dir->filePath("silent.mp4"), 2, {96, 64}, {"-an"});
        QVERIFY(!tone.isEmpty() && !silent.isEmpty());
        ZV_STEP(zvtest::loadFiles(m_screen, {tone, silent}));
        // Loaded newest first, so index 1 holds tone.mp4 and index 0 holds silent.mp4.
        const ZVTask withTrack = tasks().at(1);
        const ZVTask noTrack = tasks().at(0);
        QVERIFY(withTrack.media.video && withTrack.media.video->thumbnail);
        QCOMPARE(withTrack.media.video->audioTracks.size(), 1);
        QVERIFY(noTrack.media.video && noTrack.media.video->audioTracks.isEmpty());
        const std::optional<ZVTargetFormat> mp3 = engine().findFormat("MP3", "0");
        QVERIFY(mp3);
        ZVSubtitle words;
        words.name = QStringLiteral("words.srt");
        words.path = m_dir->filePath("words.srt");

        // Neighbouring tasks differ in everything a row shows.
        const QList<ZVTaskStatus> statuses{ZVTaskStatus::Ready,
                                           ZVTaskStatus::Completed,
                                           ZVTaskStatus::Running,
                                           ZVTaskStatus::Failed,
                                           ZVTaskStatus::Waiting};
        QList<ZVTask> list;
        QHash<QString, double> progress;
        // Each property follows its own period (2 for the source, 3 for the target and the
        // selection, 4 for subtitles, 5 for status and thumbnail, 7 for progress), so neighbouring
        // tasks differ in almost every field.
        for (int i = 0; i < 24; ++i) {
            ZVTask task = i % 2 ? noTrack : withTrack;
            task.id = QStringLiteral("task %1").arg(i);
            ZVVideo &video = *task.media.video;
            if (i % 3 == 1)
                task.format = *mp3;
            if (!video.audioTracks.isEmpty())
                video.selectedAudioTrack = (i / 2) % 3 == 0 ? 0 : (i / 2) % 3 == 1 ? 1 : 3;
            if (i % 4 < 2) {
                video.externalSubs = {words};
                // Item 2 is the external file, item 0 is None.
                video.selectedSubtitleTrack = i % 4 == 0 ? 2 : 0;
            }
            if (i % 5 == 2)
                video.thumbnail.reset();
            task.status = statuses.at(i % statuses.size());
            if (task.status == ZVTaskStatus::Running) {
                // Every running task gets its own session id, so progress can be sent to one task
                // by id.
                task.ffmpegSessionId = 7000 + i;
                // The progress is 0.1 to 0.7: task 2 gets 0.3, task 7 gets 0.1.
                progress.insert(task.id, 0.1 * (i % 7 + 1));
            }
            if (i % 3 == 0)
                engine().selectedConvertVideoTasks.insert(task.id);
            list << task;
        }
        tasks() = list;
        m_screen->reloadTable();
        TaskTableView *table = m_screen->table();
        table->verticalScrollBar()->setValue(0);
        for (auto it = progress.cbegin(); it != progress.cend(); ++it) {
            const qsizetype index = *engine().indexOfTask(ZVTaskType::ConvertVideo, it.key());
            // Sends each running task's progress through its session; the remaining-time text
            // expected below is built from the 5 passed here.
            m_screen->didUpdateProgress(tasks().at(index).ffmpegSessionId, *it, 10, 0, 5);
        }
        const QString remain = qtTrId("Task.Action.Remain").arg(ComUtil::formatDuration(5));

        // For each cell widget, the ids of the tasks it has shown; a widget with more than one id
        // proves the table reused it.
        QHash<QWidget *, QSet<QString>> shownBy;
        const auto checkRowsInSight = [&] {
            // Cells for the rows in sight may be created after a scroll, so the checks wait until
            // they exist.
            QTRY_VERIFY_WITH_TIMEOUT(zvtest::rowsInSightHaveViews(table), 30000);
            const int first = table->rowAt(0);
            // The rows at the top and bottom pixel of the viewport bound the rows checked.
            const int last = table->rowAt(table->viewport()->height() - 1);
            for (int row = first; row >= 0 && row <= last; ++row) {
                auto *cell
                        = qobject_cast<ConvertVideoTableCellView *>(table->viewAtRow(row, false));
                QVERIFY(cell);
                const ZVTask &task = tasks().at(row);
                const ZVVideo &video = *task.media.video;
                shownBy[cell].insert(task.id);
                const QByteArray where = task.id.toUtf8();
                QVERIFY2(cell->selectTaskBtn()->isChecked()
                                 == engine().selectedConvertVideoTasks.contains(task.id),
                         where);
                QCOMPARE(cell->formatBtn()->text(), LocKey::text(task.format.name));
                const bool audio = task.format.type == ZVFormatType::AudioFormat;
                QCOMPARE(cell->convertedFormat()->text(),
                         (audio ? task.format.audioFormat : task.format.videoFormat)->toUpper());
                // A clip without audio tracks has an empty audio list, not one left from the task
                // the widget showed before.
                QCOMPARE(cell->audioPopUpButton()->count(), video.audioTracks.isEmpty() ? 0 : 4);
                if (!video.audioTracks.isEmpty())
                    QVERIFY2(cell->audioPopUpButton()->currentIndex()
                                     == int(video.selectedAudioTrack),
                             where);
                // Four fixed entries plus one for each external subtitle.
                QCOMPARE(cell->subtitlePopUpButton()->count(), video.externalSubs.size() + 4);
                QVERIFY2(cell->subtitlePopUpButton()->currentIndex()
                                 == int(video.selectedSubtitleTrack),
                         where);
                // A task without a thumbnail must show no image, not the previous task's.
                QVERIFY2(cell->thumbnailImage()->image().isNull() == !video.thumbnail, where);
                const bool running = task.status == ZVTaskStatus::Running;
                const bool ready = task.status == ZVTaskStatus::Ready;
                QVERIFY2(cell->runningActionView()->isVisibleTo(cell) == running, where);
                QVERIFY2(cell->startActionView()->isVisibleTo(cell) == ready, where);
                QVERIFY2(cell->statusActionView()->isVisibleTo(cell) == (!running && !ready),
                         where);
                const char *statusKey
                        = task.status == ZVTaskStatus::Completed ? "Task.Action.Completed"
                          : task.status == ZVTaskStatus::Failed  ? "Task.Action.Failed"
                                                                 : "Task.Action.Waiting";
                if (!running && !ready)
                    QCOMPARE(cell->statusLabel()->text(), qtTrId(statusKey));
                // The status label takes exactly this colour only when its task failed.
                if (!running && !ready)
                    QVERIFY2((cell->statusLabel()->palette().color(QPalette::WindowText)
                              == QColor(0xD6, 0x45, 0x45))
                                     == (task.status == ZVTaskStatus::Failed),
                             where);
                QVERIFY2(cell->startBtn()->isEnabled() == !running, where);
                // A task missing from the progress hash must show zero.
                QCOMPARE(cell->progressView()->progressValue(), progress.value(task.id, 0));
                QCOMPARE(cell->remainTimeLabel()->text(), running ? remain : QString());
            }
        };

        const auto scrollThrough = [&](bool down) {
            QScrollBar *bar = table->verticalScrollBar();
            // Half a viewport per step, so each row comes into sight at least once.
            const int step = table->viewport()->height() / 2;
            // The loop runs one step past the maximum so the last position is reached: with a
            // height of 400 and a maximum of 1000, at goes 0, 200, ... 1200.
            for (int at = 0; at <= bar->maximum() + step; at += step) {
                bar->setValue(down ? at : bar->maximum() - at);
                ZV_STEP(checkRowsInSight());
            }
        };
        ZV_STEP(scrollThrough(true));
        // Changed while many rows are out of sight: the selection, a session's progress and
        // another session's end.
        m_screen->setAllTasksSelected(false);
        // Rows 2 and 7 are Running because 2 % 5 and 7 % 5 both pick the third status.
        QCOMPARE(tasks().at(2).status, ZVTaskStatus::Running);
        QCOMPARE(tasks().at(7).status, ZVTaskStatus::Running);
        m_screen->didFinish(tasks().at(2).ffmpegSessionId);
        QCOMPARE(tasks().at(2).status, ZVTaskStatus::Completed);
        // A finished task loses its expected progress, so its row must show zero.
        progress.remove(tasks().at(2).id);
        progress.insert(tasks().at(7).id, 0.95);
        m_screen->didUpdateProgress(tasks().at(7).ffmpegSessionId, 0.95, 10, 0, 5);
        ZV_STEP(scrollThrough(false));
        // Fewer widgets than tasks, so the widgets must have been reused while scrolling.
        QVERIFY(table->rowsWithViews().size() < tasks().size());
        QVERIFY(std::any_of(shownBy.cbegin(), shownBy.cend(), [](const QSet<QString> &ids) {
            return ids.size() > 1;
        }));
    }

    // The warning that the target has more frames per second than the source belongs to video
    // targets; an audio target has no frame rate.
    void theFrameRateWarningIsForVideoTargetsOnly()
    {
        // Ten frames per second, below the 60 set on the fast target below.
        ZV_STEP(zvtest::loadFiles(
                m_screen,
                {zvtest::makeVideo(m_dir->filePath("slow.mp4"), 1, {160, 120}, {"-r", "10"})}));
        const std::optional<ZVTargetFormat> mp3 = engine().findFormat("MP3", "0");
        QVERIFY(mp3);
        ZVTargetFormat fast = tasks().at(0).format;
        fast.videoFrameRate = ZVFrameRate::FPS60;

        // A row made for an audio target.
        tasks()[0].format = *mp3;
        {
            // A separate screen built while the task already has an audio target, so its row was
            // never filled for a video target.
            ConvertVideoViewController fresh;
            zvtest::MainScreenStandIn main;
            zvtest::showScreen(&fresh, main);
            ConvertVideoTableCellView *row = fresh.convertVideoRow(0);
            QVERIFY(row);
            // A row first made for an audio target shows no frame-rate warning.
            QVERIFY(!row->framerateWarningBtn()->isVisibleTo(row));
        }

        // One row filled again as the target changes.
        ConvertVideoTableCellView *row = m_screen->convertVideoRow(0);
        tasks()[0].format = fast;
        m_screen->reloadTable();
        // The 60 fps target is faster than the 10 fps source, so the warning shows.
        QVERIFY(row->framerateWarningBtn()->isVisibleTo(row));
        tasks()[0].format = *mp3;
        m_screen->reloadTable();
        // The same widget is filled again, so the warning must be hidden again rather than left
        // from before.
        QCOMPARE(m_screen->convertVideoRow(0), row);
        QVERIFY(!row->framerateWarningBtn()->isVisibleTo(row));
    }

    // An edited format goes to the task the editor was opened for, found by its id, even after
    // another task has taken its row.
    void editedFormatReachesTheTaskItWasOpenedFor()
    {
        ZV_STEP(zvtest::loadFiles(m_screen, {zvtest::makeVideo(m_dir->filePath("fmt.mp4"))}));
        const QString id = tasks().at(0).id;
        // Row 0 is the task the editor is opened for.
        m_screen->setSelectedFormatIndex(0);
        ZVTask newcomer = tasks().at(0);
        newcomer.id = QStringLiteral("newcomer");
        // The inserted task moves the original down to index 1 while the editor is still open.
        tasks().insert(0, newcomer);

        ZVTargetFormat mkv = tasks().at(1).format;
        mkv.videoFormat = QStringLiteral("mkv");
        ZVNotificationCenter::defaultCenter().post(ZVNotificationName::VideoFormatEdited,
                                                   QVariant::fromValue(mkv));
        QCOMPARE(tasks().at(1).id, id);
        QCOMPARE(tasks().at(1).format.videoFormat, QStringLiteral("mkv"));
        // The newcomer, now at row 0, keeps its own mp4 format.
        QCOMPARE(tasks().at(0).format.videoFormat, QStringLiteral("mp4"));
        QCOMPARE(m_screen->convertVideoRow(1)->convertedFormat()->text(), QStringLiteral("MKV"));
    }
};

ZV_TEST_MAIN(tst_ConvertVideoScreen)
#include "tst_ConvertVideoScreen.moc"
