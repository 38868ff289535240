/*
 * Checks starting, failing, cancelling and closing a merge on the merge page, using real ffmpeg
 * runs on generated clips. init builds a bare MainViewController with a MergeVideoViewController
 * on the merge row and real TaskBulkActions, so Start All and Cancel All follow the application's
 * path. It points the default target folder at a fresh folder whose name holds a space, an
 * apostrophe and brackets. The shared ZVConverterManager keeps the parts and merge state between
 * tests, so cleanup cancels any merge, waits for the runner to go idle, puts back a plain runner
 * where a test replaced it, and clears the lists and state before deleting the folder.
 * RevealRecorder, installed once as the launcher, records what the screen reveals when a merge
 * ends.
 */
#include "support/AlertAnswerer.h"
#include "support/ConsoleCapture.h"
#include "support/MediaFixtures.h"
#include "support/NoPrivateFolder.h"
#include "support/ProbeGate.h"
#include "support/RecordingLauncher.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UnwritableFolder.h"
#include "support/UsageEventLog.h"

#include "engine/ZVConverterManager.h"
#include "kit/ActionBarButton.h"
#include "kit/FlatButton.h"
#include "kit/ZVMessageHUD.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "platform/FolderChooser.h"
#include "platform/ProcessFFmpegRunner.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoTableCellView.h"
#include "screens/MergeVideoView.h"
#include "screens/MergeVideoViewController.h"
#include "screens/TaskDropView.h"
#include "screens/TaskTableView.h"
#include "shell/LeftMenuTable.h"
#include "shell/MainViewController.h"
#include "shell/MainWindowController.h"
#include "shell/TaskBulkActions.h"

#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QThread>

#include <QScopeGuard>

#include <atomic>

namespace {

// Notes what is revealed in the file manager, and reveals nothing.
class RevealRecorder : public zvtest::RecordingLauncher
{
public:
    // Paths in the order they were asked to be revealed; init clears the list for each test.
    QStringList revealed;
    bool revealFile(const QString &path, const Outcome &outcome = {}) override
    {
        revealed << path;
        // The outcome reports the inherited succeeds flag; failedFolderAndRevealSaySo sets it to
        // false to make a reveal fail.
        if (outcome)
            outcome(succeeds);
        return true;
    }
};

// The real runner, counting the blocking runs (probes, probe copies, thumbnails) made on the main
// thread, where each one freezes the window until it ends.
class MainThreadWatch : public FFmpegRunner
{
public:
    // Atomic because blocking runs may also be made from worker threads.
    std::atomic<int> blockingRunsOnMainThread{0};

    // Asynchronous runs do not block the caller, so they are forwarded without being counted.
    qint64 executeAsync(const QStringList &arguments, FFmpegCallbacks callbacks) override
    {
        return m_real.executeAsync(arguments, std::move(callbacks));
    }
    bool cancel(qint64 sessionId) override { return m_real.cancel(sessionId); }
    QList<qint64> liveSessionIds() const override { return m_real.liveSessionIds(); }
    void cancelAll() override { m_real.cancelAll(); }
    bool waitUntilIdle(int timeoutMs) override { return m_real.waitUntilIdle(timeoutMs); }
    bool executeToFile(const QStringList &arguments, const QString &outputPath) override
    {
        noteThread();
        return m_real.executeToFile(arguments, outputPath);
    }
    std::optional<MediaInformation> probe(const QStringList &arguments) override
    {
        noteThread();
        return m_real.probe(arguments);
    }

private:
    void noteThread()
    {
        // Only calls made on the application's main thread are counted.
        if (QThread::currentThread() == qApp->thread())
            ++blockingRunsOnMainThread;
    }
    ProcessFFmpegRunner m_real;
};

// The real runner, with one file's first probe held by the test.
class HeldProbeRunner : public ProcessFFmpegRunner
{
public:
    zvtest::ProbeGate gate;
    std::optional<MediaInformation> probe(const QStringList &arguments) override
    {
        // The gate can hold this call; aPartStillLoadingKeepsTheMergePageLocked holds the probe of
        // one part until it calls release.
        gate.pass(arguments);
        return ProcessFFmpegRunner::probe(arguments);
    }
};

} // namespace

class tst_MergeStart : public QObject
{
    Q_OBJECT

private:
    // The shared manager outlives each test, so its lists and merge state must be cleared in
    // cleanup.
    ZVConverterManager &engine() { return ZVConverterManager::shared(); }
    QList<ZVTask> &parts() { return engine().mergeVideoTasks; }

    // Waits for loading to end, then expects exactly one part per path.
    void load(const QStringList &paths)
    {
        m_screen->addFiles(zvtest::fileUrls(paths), false);
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(parts().size(), paths.size());
    }

    // The resting state after a merge has ended, failed or never started: parts Ready with no
    // session or target, Start All shown, Cancel All hidden, add buttons enabled and no merge
    // folder, merged URL or session left.
    void verifyIdle()
    {
        QVERIFY(!m_screen->isMerging());
        QVERIFY(!m_main->startAllBtn()->isHidden());
        QVERIFY(m_main->cancelAllBtn()->isHidden());
        QVERIFY(m_main->addFileBtn()->isEnabled() && m_main->addFolderBtn()->isEnabled());
        for (const ZVTask &part : std::as_const(parts())) {
            QCOMPARE(part.status, ZVTaskStatus::Ready);
            QCOMPARE(part.ffmpegSessionId, -1);
            QVERIFY(!part.targetUrl);
        }
        QVERIFY(!engine().mergeTargetFolderURL && !engine().mergedTargetURL);
        QVERIFY(!engine().mergeSessionId);
    }

    // The merged file was revealed and lasts as long as its parts together.
    void verifyMerged(const QString &merged, const QStringList &sources)
    {
        QCOMPARE(m_launcher.revealed, QStringList{merged});
        // The merged duration may differ from the sum of the parts by at most 0.2 seconds.
        double sum = 0;
        for (const QString &source : sources)
            sum += zvtest::probeDuration(source);
        const double joined = zvtest::probeDuration(merged);
        QVERIFY2(qAbs(joined - sum) <= 0.2,
                 qPrintable(QStringLiteral("%1 against %2").arg(joined).arg(sum)));
    }

    // Made new in init and deleted last in cleanup, after the screens, so the folders still exist
    // while runs end.
    QTemporaryDir *m_dir = nullptr;
    QString m_output;
    QString m_mergedFolder;
    MainViewController *m_main = nullptr;
    MergeVideoViewController *m_screen = nullptr;
    RevealRecorder m_launcher;
    std::shared_ptr<HeldProbeRunner> m_heldProbeRunner;
    std::unique_ptr<MainWindowController> m_window; // when m_main is its main screen

private slots:
    // The launcher is installed once and kept for the whole run.
    void initTestCase() { ComUtil::setAppLauncher(&m_launcher); }

    void init()
    {
        m_dir = new QTemporaryDir;
        // The odd characters check that paths reach ffmpeg whole.
        m_output = m_dir->filePath("out put's [x]");
        QDir().mkpath(m_output);
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir->path())});
        ZVSettings::setDefaultTargetFolder(m_output);
        parts().clear();
        // The folder for the converted parts; tests check that it is gone once a merge has ended.
        m_mergedFolder = engine().mergedVideoFolder().value();
        m_launcher.revealed.clear();

        m_main = new MainViewController;
        m_screen = new MergeVideoViewController;
        const int row = MainViewController::rowOfTaskType(ZVTaskType::MergeVideo);
        m_main->setPage(row, m_screen, m_screen);
        m_main->setBulkTaskActions(std::make_unique<TaskBulkActions>(*m_main));
        m_main->resize(1100, 800);
        m_main->show();
        // Selecting the row after show() makes the merge page current, which init confirms.
        m_main->selectMenuRow(row);
        QCOMPARE(m_main->currentTaskType(), ZVTaskType::MergeVideo);
    }

    void cleanup()
    {
        // A loading run held by a test must end before its screen goes.
        if (m_heldProbeRunner)
            m_heldProbeRunner->gate.release();
        // A merge still running must be cancelled before the screens it reports to are deleted.
        if (m_screen->isMerging())
            m_screen->cancelMerge();
        QVERIFY(engine().ffmpegRunner().waitUntilIdle(60000));
        // Gives queued events from the ended runs time to be handled first.
        QTest::qWait(20);
        // m_main goes before the window, whether it is the bare screen or the window's own.
        delete m_main;
        m_window.reset();
        if (m_heldProbeRunner) {
            // A plain runner goes back in before the held one is dropped.
            engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
            m_heldProbeRunner.reset();
        }
        parts().clear();
        engine().convertVideoTasks.clear();
        engine().resetMergeState();
        delete m_dir;
    }

    void startAllJoinsThePartsInListOrder()
    {
        zvtest::ConsoleCapture console;
        zvtest::UsageEventLog events(m_dir->filePath("events.jsonl"));
        const QStringList clips = zvtest::makeDifferingClips(m_dir->path());
        QVERIFY(!clips.isEmpty());
        // makeDifferingClips gives three clips.
        ZV_STEP(load(clips));
        // The last video is dragged to the top: it opens the merged file.
        std::unique_ptr<QMimeData> drag(m_screen->table()->dragDataForRows({2}));
        // Row 2 dropped above row 0 moves the last clip to the top.
        QVERIFY(m_screen->acceptDrop(drag.get(), 0, TableDropOperation::Above, true));
        const QStringList order{clips.at(2), clips.at(0), clips.at(1)};
        // Only commands logged from here on are counted, not the ones from loading.
        console.clear();

        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QVERIFY(m_screen->isMerging());
        QVERIFY(m_main->startAllBtn()->isHidden());
        QVERIFY(!m_main->cancelAllBtn()->isHidden());
        QVERIFY(!m_main->addFileBtn()->isEnabled() && !m_main->addFolderBtn()->isEnabled());
        // Only the first part converts at the start; the rest wait their turn.
        QCOMPARE(parts().at(0).status, ZVTaskStatus::Running);
        QCOMPARE(parts().at(1).status, ZVTaskStatus::Waiting);
        QCOMPARE(parts().at(2).status, ZVTaskStatus::Waiting);
        QCOMPARE(engine().mergeTargetFolderURL, QUrl::fromLocalFile(m_output));

        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));

        // One part after the other, in list order, then the join.
        QStringList commands;
        for (const QString &line : console.lines()) {
            if (line.startsWith(QStringLiteral("FFmpeg Command: ")))
                commands << line;
        }
        // Four commands: one per part, then the join.
        QCOMPARE(commands.size(), 4);
        for (int k = 0; k < 3; ++k)
            QVERIFY2(commands.at(k).contains(QStringLiteral("-i ") + order.at(k)),
                     qPrintable(commands.at(k)));

        // The merged file takes the first part's base name, here the dragged clip's, plus
        // _Merged.mp4, as a.mp4 gives a_Merged.mp4 below.
        const QString merged = m_output + QStringLiteral("/three [22k]_Merged.mp4");
        ZV_STEP(verifyMerged(merged, order));
        // The parts are written elsewhere, so the output folder holds only the merged file.
        QCOMPARE(QDir(m_output).entryList(QDir::Files), QStringList{QFileInfo(merged).fileName()});

        ZV_STEP(verifyIdle());
        QVERIFY(!QFileInfo::exists(m_mergedFolder));
        // The rows keep showing how the parts ended.
        for (qsizetype row = 0; row < 3; ++row)
            QCOMPARE(m_screen->mergeVideoRow(row)->statusLabel()->text(),
                     qtTrId("Task.Action.Completed"));
        const QStringList recorded = events.summary();
        QVERIFY(recorded.contains(QStringLiteral("Convert_Action:action=mergeVideo")));
        QVERIFY(recorded.contains(
                QStringLiteral("Merge_Video_Format:originalFormat=MKV:targetFormat=mp4")));
        QVERIFY(recorded.contains(QStringLiteral("Merge_Video_Result:action=succeed")));
        QVERIFY(recorded.contains(QStringLiteral("Merge_Video_Succeed")));
    }

    // A disc image is probed through a full copy of its streams: done while its part starts, that
    // would freeze the window for as long as the copy takes, once for every part.
    void startingThePartsBlocksNothing()
    {
        auto watch = std::make_shared<MainThreadWatch>();
        // This runner stays until the last line of the test, which puts back a plain one, since
        // cleanup only does that for the held runner.
        engine().setFFmpegRunner(watch);
        const QString disc = zvtest::makeVideo(m_dir->filePath("disc.iso"),
                                               1,
                                               {160, 120},
                                               {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "vob"});
        const QString clip = zvtest::makeVideo(m_dir->filePath("b.mp4"), 1);
        QVERIFY(!disc.isEmpty() && !clip.isEmpty());
        load({disc, clip});
        // The count is reset after loading, so only runs made once Start All is clicked are
        // counted.
        watch->blockingRunsOnMainThread = 0;

        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QVERIFY(m_screen->isMerging());
        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));
        // The disc image comes first, so it names the merged file.
        QCOMPARE(m_launcher.revealed, QStringList{m_output + "/disc_Merged.mp4"});
        QCOMPARE(watch->blockingRunsOnMainThread.load(), 0);
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
    }

    void aRefusedGrantStartsNothing()
    {
        const QString clip = zvtest::makeVideo(m_dir->filePath("a.mp4"), 1);
        ZV_STEP(load({clip}));
        // The default target names a folder that does not exist, so a folder is asked for.
        ZVSettings::setDefaultTargetFolder(m_dir->filePath("gone"));
        zvtest::DecliningFolderChooser chooser;
        ComUtil::setFolderChooser(&chooser);

        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        // The start asks for a folder during the click itself, so the chooser can be removed right
        // after it.
        ComUtil::setFolderChooser(nullptr);
        // The chooser is asked once and declines, so no run starts.
        QCOMPARE(chooser.asked.size(), 1);
        ZV_STEP(verifyIdle());
        QVERIFY(engine().ffmpegRunner().liveSessionIds().isEmpty());
    }

    // The output folder cannot be written and is picked again; later nothing shows the merged
    // file: each time the screen says so, naming the folder.
    void failedFolderAndRevealSaySo()
    {
        const QString clip = zvtest::makeVideo(m_dir->filePath("a.mp4"), 1);
        const QString other = zvtest::makeVideo(m_dir->filePath("b.mp4"), 1);
        ZV_STEP(load({clip, other}));
        const QString locked = zvtest::unwritableFolder(m_dir->path());
        // The scope guard unlocks the folder again so cleanup can delete it.
        const auto unlock = qScopeGuard([this] { zvtest::unlockFolder(m_dir->path()); });
        ZVSettings::setDefaultTargetFolder(locked);
        zvtest::PickingFolderChooser chooser;
        // The folder picked again is the same unwritable one, so the start gives up after one
        // pick.
        chooser.answer = locked;
        ComUtil::setFolderChooser(&chooser);
        const auto noChooser = qScopeGuard([] { ComUtil::setFolderChooser(nullptr); });

        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QCOMPARE(chooser.asked, 1);
        ZV_STEP(verifyIdle());
        // The message names the folder in native separators; the check waits up to 30 seconds for
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(
                zvtest::hudTexts(m_screen->dropView()),
                QStringList{
                        qtTrId("HUDMsg.FolderNotWritable").arg(QDir::toNativeSeparators(locked))},
                30000);

        ZVSettings::setDefaultTargetFolder(m_output);
        m_launcher.succeeds = false;
        const auto reveals = qScopeGuard([this] { m_launcher.succeeds = true; });
        // The earlier message is hidden so the check below sees only the new one.
        hideHUD(m_screen->dropView());
        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QVERIFY(m_screen->isMerging());
        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));
        // The reveal is still asked for, with the merged path; it is its outcome that fails.
        QCOMPARE(m_launcher.revealed, QStringList{m_output + "/a_Merged.mp4"});
        const QString message
                = qtTrId("HUDMsg.RevealFailed").arg(QDir::toNativeSeparators(m_output));
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->dropView()).contains(message), 30000);
    }

    // The cache folder is a link into the user's documents and no other private folder can be
    // made: the merge does not start, says why, and writes nothing through the link.
    void aMergeWithoutAPrivateFolderSaysSo()
    {
        const QString clip = zvtest::makeVideo(m_dir->filePath("a.mp4"), 1);
        const QString other = zvtest::makeVideo(m_dir->filePath("b.mp4"), 1);
        ZV_STEP(load({clip, other}));
        const QString documents = m_dir->filePath("Documents");
        QVERIFY(QDir().mkpath(documents));
        {
            // The condition holds only within this scope.
            zvtest::NoPrivateFolder none(documents);
            QVERIFY(none.isValid());
            QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
            ZV_STEP(verifyIdle());
            QVERIFY(engine().ffmpegRunner().liveSessionIds().isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_screen->dropView())
                                             .contains(qtTrId("HUDMsg.MergeNoTemporaryFolder")),
                                     30000);
        }
        // Nothing, hidden files included, was written into the documents folder.
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
        QVERIFY(QDir(m_output).isEmpty());
        QVERIFY(m_launcher.revealed.isEmpty());

        // Once the folder can be made again, the merge goes ahead.
        hideHUD(m_screen->dropView());
        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QVERIFY(m_screen->isMerging());
        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));
        ZV_STEP(verifyMerged(m_output + QStringLiteral("/a_Merged.mp4"), {clip, other}));
    }

    void cancelAllStopsTheMerge()
    {
        // An 8-second clip keeps the first part converting long enough for the cancel to land
        // during it.
        const QString longClip = zvtest::makeVideo(m_dir->filePath("long.mp4"), 8);
        const QString clip = zvtest::makeVideo(m_dir->filePath("b.mp4"), 1);
        ZV_STEP(load({longClip, clip}));

        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QVERIFY(m_screen->isMerging());
        // The first part's target is known as soon as the merge starts.
        const std::optional<QUrl> partial = parts().at(0).targetUrl;
        QVERIFY(partial);
        // Waits until the partial output is on disk, so the cancel must remove a real file.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo::exists(partial->toLocalFile()); }, 60000));

        QTest::mouseClick(m_main->cancelAllBtn(), Qt::LeftButton);
        ZV_STEP(verifyIdle());
        QVERIFY(engine().ffmpegRunner().liveSessionIds().isEmpty());
        // The cancel removed the partial file and the parts' folder, and left the output folder
        // empty.
        QVERIFY(!QFileInfo::exists(partial->toLocalFile()));
        QVERIFY(!QFileInfo::exists(m_mergedFolder));
        QVERIFY(QDir(m_output).isEmpty());
        // The part that was still waiting shows no status action after the cancel.
        QCOMPARE(m_screen->mergeVideoRow(1)->statusActionView()->isHidden(), true);
        // Nothing of the stopped merge comes back later.
        QTest::qWait(200);
        QVERIFY(m_launcher.revealed.isEmpty());
        ZV_STEP(verifyIdle());
    }

    // Closing the main window while a merge runs asks, as while a conversion runs: No leaves the
    // merge to finish, Yes ends it and closes the window. The merge is held by a stand-in for
    // ffmpeg at a part or at the join until the test lets it go on.
    void closingTheWindowWhileMergingAsks_data()
    {
        QTest::addColumn<bool>("atJoin");
        QTest::newRow("a part converts") << false;
        QTest::newRow("the parts are joined") << true;
    }
    void closingTheWindowWhileMergingAsks()
    {
        QFETCH(bool, atJoin);
        const QStringList clips{zvtest::makeVideo(m_dir->filePath("a.mp4"), 1),
                                zvtest::makeVideo(m_dir->filePath("b.mp4"), 1)};
        QVERIFY(!clips.contains(QString()));
        // Creating this file lets held runs go on; the test waits for the same path with .waiting
        // added.
        const QString gate = m_dir->filePath("go on");
        // At the join the final argument matches *_Merged.mp4; for a part it is a file in the
        // shell-quoted parts folder.
        const QByteArray held
                = atJoin ? QByteArray("*_Merged.mp4") : zvtest::shellWord(m_mergedFolder) + "/*";
        auto runner = std::make_shared<ProcessFFmpegRunner>();
        // A script named ffmpeg in the temporary folder runs what waitForFile(gate) gives for a
        // final argument that matches the pattern, then runs ffmpeg with the same arguments.
        runner->setFFmpegPath(zvtest::writeStandIn(m_dir->path(),
                                                   QStringLiteral("ffmpeg"),
                                                   "case \"${@: -1}\" in\n" + held + ")\n"
                                                           + zvtest::waitForFile(gate)
                                                           + ";;\nesac\nexec ffmpeg \"$@\"\n"));
        engine().setFFmpegRunner(runner);
        // Puts a plain runner back whichever way the test ends.
        const auto realRunner = qScopeGuard(
                [this] { engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>()); });

        // The window the user closes, with its own main screen in place of the bare one.
        delete m_main;
        // No delegate; the window uses the shared manager, so its merge page sees the same parts.
        m_window = std::make_unique<MainWindowController>(nullptr, engine());
        MainWindowController *window = m_window.get();
        m_main = window->mainViewController();
        const int row = MainViewController::rowOfTaskType(ZVTaskType::MergeVideo);
        // The window's own merge page replaces the bare screen from init, which was deleted with
        // it.
        m_screen = qobject_cast<MergeVideoViewController *>(m_main->page(row));
        QVERIFY(m_screen);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        m_main->selectMenuRow(row);
        ZV_STEP(load(clips));
        const QString merged = m_output + QStringLiteral("/a_Merged.mp4");
        auto mergeUntilHeld = [&] {
            // The marker from an earlier round is removed, so the wait sees the run held in this
            // round.
            QFile::remove(gate + QStringLiteral(".waiting"));
            QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
            QVERIFY(m_screen->isMerging());
            QVERIFY(QTest::qWaitFor(
                    [&] { return QFileInfo::exists(gate + QStringLiteral(".waiting")); }, 60000));
            // The first part is still Running when held at a part, and already Completed when held
            // at the join.
            QCOMPARE(parts().at(0).status,
                     atJoin ? ZVTaskStatus::Completed : ZVTaskStatus::Running);
        };

        ZV_STEP(mergeUntilHeld());
        {
            // Answer No.
            zvtest::AlertAnswerer no(1);
            QVERIFY(!window->close());
            QTRY_COMPARE(no.texts.size(), 1);
            QCOMPARE(no.texts.first(), qtTrId("Alert.Task.Title.QuitAppRunning"));
            QCOMPARE(no.informativeTexts.first(), qtTrId("Alert.Task.QuitAppRunning"));
            QCOMPARE(no.buttonTitles.first(),
                     QStringList({qtTrId("Alert.Yes"), qtTrId("Alert.No")}));
        }
        QVERIFY(window->isVisible());
        // The merge goes on after No.
        QVERIFY(m_screen->isMerging());
        // Creating the gate lets the held run finish.
        QFile(gate).open(QIODevice::WriteOnly);
        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));
        ZV_STEP(verifyMerged(merged, clips));

        // The merged file and the gate are removed, so the second round starts clean and is held
        // again.
        QVERIFY(QFile::remove(merged));
        QVERIFY(QFile::remove(gate));
        m_launcher.revealed.clear();
        ZV_STEP(mergeUntilHeld());
        {
            // Answer Yes.
            zvtest::AlertAnswerer yes(0);
            QVERIFY(!window->close());
            QTRY_VERIFY(!window->isVisible());
            QCOMPARE(yes.texts, QStringList{qtTrId("Alert.Task.Title.QuitAppRunning")});
        }
        ZV_STEP(verifyIdle());
        // The runner's sessions end within 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(runner->liveSessionIds().isEmpty(), 30000);
        // After Yes, no merged file is left and nothing is revealed.
        QVERIFY(!QFileInfo::exists(merged));
        QVERIFY(m_launcher.revealed.isEmpty());
    }

    // Files opened with the application load on the convert page and finish while a part still
    // loads on the merge page: the merge page stays locked, so no merge starts without that part,
    // and the merge started once it is in joins all three.
    void aPartStillLoadingKeepsTheMergePageLocked()
    {
        auto runner = std::make_shared<HeldProbeRunner>();
        // Kept in the member so that cleanup releases the gate even if the test fails midway.
        m_heldProbeRunner = runner;
        engine().setFFmpegRunner(runner);
        // A real convert page goes on its row so that opened files load through it.
        auto *convert = new ConvertVideoViewController;
        const int convertRow = MainViewController::rowOfTaskType(ZVTaskType::ConvertVideo);
        m_main->setPage(convertRow, convert, convert);
        QStringList clips;
        for (const char *name : {"a.mp4", "b.mp4", "c.mp4", "opened.mp4"})
            clips << zvtest::makeVideo(m_dir->filePath(name), 1);
        QVERIFY(!clips.contains(QString()));
        const QStringList partPaths = clips.mid(0, 3);

        // The third part's probe is held, so the merge page is still loading when the other two
        // are in.
        runner->gate.hold(partPaths.at(2));
        QVERIFY(zvtest::dropFiles(m_screen->mergeVideoView(), partPaths));
        QTRY_COMPARE_WITH_TIMEOUT(parts().size(), 2, 60000);
        // While the page loads, Start All is disabled.
        QVERIFY(!m_main->startAllBtn()->isEnabled());
        {
            // The convert page asks what to do with the opened video; answer 0 converts it.
            zvtest::AlertAnswerer convertPage(0);
            m_main->openFiles(zvtest::fileUrls({clips.at(3)}));
            QCOMPARE(convertPage.texts.size(), 1);
        }
        // Opening files switches to the convert page, which loads by itself.
        QCOMPARE(m_main->currentTaskType(), ZVTaskType::ConvertVideo);
        QTRY_VERIFY_WITH_TIMEOUT(convert->tasks().size() == 1 && !convert->isLoading(), 180000);
        // The convert page's own add button is enabled because that page has finished loading.
        QVERIFY(convert->addConvertFileBtn()->isEnabled());

        // The menu waits for the merge page, which still loads its third part; shown all the
        // same, that page stays locked.
        LeftMenuTable *menu = m_main->leftMenuTable();
        QVERIFY(!menu->isEnabled());
        // selectMenuRow works from code while the menu is disabled.
        m_main->selectMenuRow(MainViewController::rowOfTaskType(ZVTaskType::MergeVideo));
        QCOMPARE(m_main->currentTaskType(), ZVTaskType::MergeVideo);
        QCOMPARE(parts().size(), 2);
        QVERIFY(!m_main->startAllBtn()->isEnabled());
        QVERIFY(!m_main->deleteAllBtn()->isEnabled());
        QVERIFY(!m_main->modifyAllBtn()->isEnabled());
        QVERIFY(!m_main->addFileBtn()->isEnabled() && !m_main->addFolderBtn()->isEnabled());
        QVERIFY(!menu->isEnabled());
        // A click on the disabled button starts nothing.
        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        // Nor does the start itself go ahead while parts load.
        m_main->bulkTaskActions()->startAllTasks();
        QVERIFY(!m_screen->isMerging());
        QVERIFY(runner->liveSessionIds().isEmpty());

        // Releasing the gate lets the third part finish loading.
        runner->gate.release();
        ZV_STEP(zvtest::waitForLoading());
        QCOMPARE(parts().size(), 3);
        QVERIFY(m_main->startAllBtn()->isEnabled());
        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        QVERIFY(m_screen->isMerging());
        QVERIFY(QTest::qWaitFor([this] { return !m_screen->isMerging(); }, 120000));

        // No failure message was shown for this merge.
        QVERIFY(!zvtest::hudTexts(m_screen->mergeVideoView())
                         .contains(qtTrId("HUDMsg.MergeFailed")));
        // All three parts are joined, in the order they were dropped.
        ZV_STEP(verifyMerged(m_output + QStringLiteral("/a_Merged.mp4"), partPaths));
    }
};

ZV_TEST_MAIN(tst_MergeStart)
#include "tst_MergeStart.moc"
