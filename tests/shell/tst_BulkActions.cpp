/*
 * Drives the main window's bulk buttons (Start All, Delete All) and the run queue that the
 * convert, compress, audio and merge pages share. Most tests use HoldingRunner, whose sessions end
 * only when the test calls finish or cancel, together with an output verifier that accepts every
 * success, so each step of the queue's order and limits can be checked. Later tests switch to a
 * real ProcessFFmpegRunner to check output files and the Trash step. init builds a fresh runner
 * and MainScreenBench for every test. cleanup lets any held probe go before the bench is
 * destroyed. TrashGate pauses the Trash step so a test can show that the window keeps working
 * meanwhile.
 */
#include "support/AlertAnswerer.h"
#include "support/DrivenRunner.h"
#include "support/MainScreenBench.h"
#include "support/MediaFixtures.h"
#include "support/ProbeGate.h"
#include "support/TaskScreenDriver.h"
#include "support/TestMain.h"
#include "support/UnwritableFolder.h"

#include "engine/ZVConverterManager.h"
#include "kit/FlatButton.h"
#include "kit/ZVProgressView.h"
#include "model/ComUtil.h"
#include "model/ZVBookMarkCacher.h"
#include "model/ZVSettings.h"
#include "platform/ProcessFFmpegRunner.h"
#include "platform/Trash.h"
#include "screens/CompressVideoViewController.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoView.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoViewController.h"
#include "screens/RowPictureCache.h"
#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"
#include "shell/MainViewController.h"
#include "shell/TaskBulkActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

// Sessions run until the test ends them; a cancelled one ends at once. Probes and thumbnails
// are real, so loaded tasks carry real media.
class HoldingRunner : public zvtest::DrivenRunner
{
public:
    // Session ids in the order cancel was asked for them. Tests compare this with exact lists, so
    // one that was cancelled twice would show up twice.
    QList<qint64> cancelled;

    // Finishing with Cancelled at once means the engine sees the session end before cancel
    // returns, and tests can assert right after the click.
    bool cancel(qint64 sessionId) override
    {
        cancelled << sessionId;
        finish(sessionId, FFmpegOutcome::Cancelled);
        return true;
    }
    // The first probe of this file (on the loading thread) waits until release().
    void holdProbeOf(const QString &path) { m_probeGate.hold(path); }
    void release() { m_probeGate.release(); }
    // Output files and probes go to the real programs, so loaded tasks get real thumbnails and
    // media information.
    bool executeToFile(const QStringList &arguments, const QString &outputPath) override
    {
        return m_real.executeToFile(arguments, outputPath);
    }
    std::optional<MediaInformation> probe(const QStringList &arguments) override
    {
        // The gate is passed before the real probe runs, so a held path blocks the loading thread
        // at this point until release().
        m_probeGate.pass(arguments);
        return m_real.probe(arguments);
    }

private:
    ProcessFFmpegRunner m_real;
    zvtest::ProbeGate m_probeGate;
};

qsizetype countOf(const QList<ZVTask> &tasks, ZVTaskStatus status)
{
    return std::count_if(tasks.cbegin(), tasks.cend(), [status](const ZVTask &task) {
        return task.status == status;
    });
}

QList<ZVTaskStatus> statusesOf(const QList<ZVTask> &tasks)
{
    QList<ZVTaskStatus> statuses;
    for (const ZVTask &task : tasks)
        statuses << task.status;
    return statuses;
}

// The task's FFmpeg has begun to write its output, and reported how far it got.
void writePartial(zvtest::DrivenRunner &runner, const ZVTask &task)
{
    // The task needs a target URL. The placeholder file written there is what Delete All is later
    // expected to remove or keep.
    QVERIFY(task.targetUrl);
    QFile file(task.targetUrl->toLocalFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("partial");
    file.close();
    // Reports 500 for the session, so the task has progress, as the progress checks in
    // aTaskUpdatesItsOwnRowWhileFilesLoad show.
    runner.statistics(task.ffmpegSessionId, 500);
}

// The Trash's system step waits until the test opens the gate, then moves the item for real. The
// gate opens by itself after a while: a step run on the window's thread would otherwise hold the
// window, and the test with it, for ever.
class TrashGate
{
public:
    // The Trash step blocks for at most 20 s. theWindowGoesOnWhileASourceGoesToTheTrash fails if
    // it hits this deadline, because reaching it means the window waited.
    static constexpr int kDeadlineMs = 20000;

    static Trash trashBehind(const std::shared_ptr<TrashGate> &gate)
    {
        // The lambda owns a shared_ptr to the gate, so the gate lives as long as the Trash does.
        // After the gate opens, a default Trash moves the item. The path in the Trash is written
        // only on success, and the returned bool reports that success.
        return Trash([gate](const QString &path, QString *pathInTrash) {
            gate->pass();
            const std::optional<QString> moved = Trash().moveToTrash(path);
            if (moved)
                *pathInTrash = *moved;
            return moved.has_value();
        });
    }

    bool entered() const { return m_entered; }
    bool openedByItself() const { return m_openedByItself; }
    // The flag is set under the lock before notifying, so a waiter that checks its predicate
    // cannot miss an open() that happens just before it waits.
    void open()
    {
        const std::lock_guard opening(m_lock);
        m_open = true;
        m_opened.notify_all();
    }

private:
    // m_entered is set before the wait so the test sees the step begin. wait_for with a predicate
    // also returns at once if open() already ran. Reaching the deadline is recorded in
    // m_openedByItself.
    void pass()
    {
        m_entered = true;
        std::unique_lock waiting(m_lock);
        if (!m_opened.wait_for(
                    waiting, std::chrono::milliseconds(kDeadlineMs), [this] { return m_open; }))
            m_openedByItself = true;
    }

    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
    // These two are atomic because the test thread reads them while pass() runs on another thread.
    std::atomic_bool m_entered = false;
    std::atomic_bool m_openedByItself = false;
};

} // namespace

class tst_BulkActions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_video;
    QString m_audio;
    std::shared_ptr<HoldingRunner> m_runner;
    std::unique_ptr<zvtest::MainScreenBench> m_bench;
    MainViewController *m_main = nullptr;
    ConvertVideoViewController *m_convert = nullptr;
    CompressVideoViewController *m_compress = nullptr;
    ConvertAudioViewController *m_convertAudio = nullptr;
    MergeVideoViewController *m_merge = nullptr;
    // Counts copies across the whole test case, because m_dir and its "in" folder outlive each
    // test; every copy gets a new name, such as "in/7.mp4".
    int m_copies = 0;

    ZVConverterManager &engine() { return ZVConverterManager::shared(); }

    TaskViewController *screenOf(ZVTaskType type)
    {
        // Null when the page for this type is not a TaskViewController.
        return dynamic_cast<TaskViewController *>(m_main->taskScreen(type));
    }

    // Loads count copies of the page's clip (each under its own name) into the page's list.
    void load(ZVTaskType type, int count)
    {
        // The audio page gets copies of the wav tone, every other page gets copies of the mp4
        // clip.
        const bool audio = type == ZVTaskType::ConvertAudio;
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            const QString path = m_dir.filePath(
                    QStringLiteral("in/%1.%2").arg(++m_copies).arg(audio ? "wav" : "mp4"));
            QVERIFY(QFile::copy(audio ? m_audio : m_video, path));
            paths << path;
        }
        ZV_STEP(zvtest::loadFiles(screenOf(type), paths));
    }

    void showPage(ZVTaskType type)
    {
        // The QCOMPARE confirms that selecting the menu row really switched the page.
        m_main->selectMenuRow(MainViewController::rowOfTaskType(type));
        QCOMPARE(m_main->currentTaskType(), type);
    }

    void setSelected(ZVTaskType type, qsizetype index, bool on)
    {
        QCheckBox *box = screenOf(type)->rowView(index)->selectTaskBtn();
        // The box is clicked only when its state differs, so the click always ends in the
        // requested state and goes through the same handler a user's click does.
        if (box->isChecked() != on)
            box->click();
    }

    // Adds two copies of the clip to the convert-video page; the second one's probe is held
    // until the runner is released, so the run is still loading once the first task is in.
    void loadWithLastProbeHeld(const QString &name)
    {
        QStringList added;
        for (int i = 0; i < 2; ++i) {
            added << m_dir.filePath(QStringLiteral("in/%1%2.mp4").arg(name).arg(i));
            QVERIFY(QFile::copy(m_video, added.last()));
        }
        // With the second file's probe held, the list grows by exactly one (the first file), and
        // isLoading confirms the run is still open.
        const qsizetype before = m_convert->tasks().size();
        m_runner->holdProbeOf(added.last());
        m_convert->addFiles(zvtest::fileUrls(added), false);
        QTRY_COMPARE_WITH_TIMEOUT(m_convert->tasks().size(), before + 1, 60000);
        QVERIFY(m_convert->isLoading());
    }

    const ZVTask &convertTaskOf(const QString &sourcePath)
    {
        const QList<ZVTask> &tasks = m_convert->tasks();
        // Precondition: a task with this source path has to be in the convert list, because the
        // iterator returned by find_if is dereferenced without a check.
        return *std::find_if(tasks.cbegin(), tasks.cend(), [&sourcePath](const ZVTask &task) {
            return task.originalUrl.toLocalFile() == sourcePath;
        });
    }

    // Starts every task of the page with its Start All: as many run as the pool allows.
    void startAll(ZVTaskType type)
    {
        ZV_STEP(showPage(type));
        // Select All runs first, and the check that every task is selected makes sure Start All
        // acts on the whole list.
        QTest::mouseClick(m_main->selectAllBtn(), Qt::LeftButton);
        QCOMPARE(screenOf(type)->selectedTaskCount(), screenOf(type)->taskCount());
        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("in")) && QDir().mkpath(m_dir.filePath("out")));
        m_video = zvtest::makeVideo(m_dir.filePath("clip.mp4"));
        m_audio = zvtest::makeAudio(m_dir.filePath("tone.wav"));
        QVERIFY(!m_video.isEmpty() && !m_audio.isEmpty());
        ZVBookMarkCacher::shared().addBookmarks({QUrl::fromLocalFile(m_dir.path())});
        ZVSettings::setDefaultTargetFolder(m_dir.filePath("out"));
    }

    void init()
    {
        m_runner = std::make_shared<HoldingRunner>();
        engine().setFFmpegRunner(m_runner);
        // Its sessions write nothing: the successes it reports are taken as they come.
        engine().setOutputVerifier([](const ZVExpectedOutput &) { return std::nullopt; });
        // Each test starts with room for 2 video tasks and 5 audio tasks; some tests lower these
        // limits.
        ZVSettings::setDefaultMaximumRunningVideoTasks(2);
        ZVSettings::setDefaultMaximumRunningAudioTasks(5);

        m_bench = std::make_unique<zvtest::MainScreenBench>();
        m_main = m_bench->main;
        m_convert = m_bench->convert;
        m_compress = m_bench->compress;
        m_convertAudio = m_bench->convertAudio;
        m_merge = m_bench->merge;
    }

    void cleanup()
    {
        // A loading run held by a test must end before its screen goes.
        m_runner->release();
        // Destroying the bench closes the main window and its pages; it has to come after the
        // release above.
        m_bench.reset();
    }

    void startAllKeepsToThePoolLimit_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("running");
        QTest::addColumn<int>("selectedReady");
        QTest::addColumn<int>("runningAfter");
        QTest::addColumn<int>("waitingAfter");

        // Worked rows. In "video, default limit", 5 selected Ready tasks with limit 2 and 0
        // running give 2 running and 3 waiting. In "audio, default limit", 3 already run, so 2 of
        // the 4 start (5 in all) and 2 wait. In "video pool full" and "limit below what runs",
        // nothing starts and every selected Ready task waits.
        QTest::newRow("video, default limit") << ZVTaskType::ConvertVideo << 2 << 0 << 5 << 2 << 3;
        QTest::newRow("video, room for all") << ZVTaskType::ConvertVideo << 4 << 1 << 2 << 3 << 0;
        QTest::newRow("video pool full") << ZVTaskType::CompressVideo << 2 << 2 << 2 << 2 << 2;
        QTest::newRow("audio, default limit") << ZVTaskType::ConvertAudio << 5 << 3 << 4 << 5 << 2;
        QTest::newRow("limit below what runs") << ZVTaskType::ConvertAudio << 1 << 2 << 1 << 2 << 1;
    }

    void startAllKeepsToThePoolLimit()
    {
        QFETCH(ZVTaskType, type);
        QFETCH(int, limit);
        QFETCH(int, running);
        QFETCH(int, selectedReady);
        QFETCH(int, runningAfter);
        QFETCH(int, waitingAfter);
        if (type == ZVTaskType::ConvertAudio)
            ZVSettings::setDefaultMaximumRunningAudioTasks(limit);
        else
            ZVSettings::setDefaultMaximumRunningVideoTasks(limit);

        // Below the selected Ready tasks: the running ones (unselected), and a selected task in
        // each status that Start All leaves alone.
        const QList<ZVTaskStatus> others{ZVTaskStatus::Completed,
                                         ZVTaskStatus::Failed,
                                         ZVTaskStatus::Previewing,
                                         ZVTaskStatus::Waiting};
        // The list holds selectedReady rows first, then one row for each status in others, then
        // the running ones. For example, "video, room for all" loads 1 + 4 + 2 = 7 tasks.
        ZV_STEP(load(type, running + int(others.size()) + selectedReady));
        QList<ZVTask> &tasks = screenOf(type)->tasks();
        ZV_STEP(showPage(type));
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (i < selectedReady) {
                setSelected(type, i, true);
            } else if (i < selectedReady + others.size()) {
                tasks[i].status = others.at(i - selectedReady);
                setSelected(type, i, true);
            } else {
                tasks[i].status = ZVTaskStatus::Running;
                // These rows are marked Running with session ids from 90000 up that the runner
                // never started, so its command count covers only what Start All starts.
                tasks[i].ffmpegSessionId = 90000 + i;
            }
        }
        // Statuses were written straight into the list, so the table is reloaded to show them.
        screenOf(type)->reloadTable();

        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);

        QCOMPARE(countOf(tasks, ZVTaskStatus::Running), runningAfter);
        // Waiting is counted only among the selected Ready rows; the rows with the other statuses
        // must keep theirs.
        QCOMPARE(countOf(tasks.mid(0, selectedReady), ZVTaskStatus::Waiting), waitingAfter);
        // One runner command is expected for each task that Start All started.
        QCOMPARE(m_runner->commands.size(), runningAfter - running);
        // The first ones in list order run; the others keep their status.
        const qsizetype started = runningAfter - running;
        for (qsizetype i = 0; i < selectedReady; ++i)
            QCOMPARE(tasks.at(i).status,
                     i < started ? ZVTaskStatus::Running : ZVTaskStatus::Waiting);
        for (qsizetype i = 0; i < others.size(); ++i)
            QCOMPARE(tasks.at(selectedReady + i).status, others.at(i));
    }

    void aStoppedVideoTaskStartsWaitingConversionsBeforeCompressions()
    {
        // The video limit from init is 2, so the two compressions fill the pool and both
        // conversions have to wait.
        ZV_STEP(load(ZVTaskType::CompressVideo, 3));
        ZV_STEP(load(ZVTaskType::ConvertVideo, 2));
        const QList<ZVTask> &compress = m_compress->tasks();
        const QList<ZVTask> &convert = m_convert->tasks();
        ZV_STEP(startAll(ZVTaskType::CompressVideo));
        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        QCOMPARE(statusesOf(compress),
                 (QList{ZVTaskStatus::Running, ZVTaskStatus::Running, ZVTaskStatus::Waiting}));
        QCOMPARE(statusesOf(convert), (QList{ZVTaskStatus::Waiting, ZVTaskStatus::Waiting}));

        // A compression ends: the first waiting conversion takes its place.
        m_runner->finish(compress.at(0).ffmpegSessionId, FFmpegOutcome::Success);
        QCOMPARE(compress.at(0).status, ZVTaskStatus::Completed);
        QCOMPARE(statusesOf(convert), (QList{ZVTaskStatus::Running, ZVTaskStatus::Waiting}));
        QCOMPARE(compress.at(2).status, ZVTaskStatus::Waiting);

        // A conversion fails: the next conversion, still not the waiting compression.
        m_runner->finish(convert.at(0).ffmpegSessionId, FFmpegOutcome::Error);
        QCOMPARE(statusesOf(convert), (QList{ZVTaskStatus::Failed, ZVTaskStatus::Running}));
        QCOMPARE(compress.at(2).status, ZVTaskStatus::Waiting);

        // With no conversion waiting, the compression comes next.
        m_runner->finish(convert.at(1).ffmpegSessionId, FFmpegOutcome::Success);
        QCOMPARE(compress.at(2).status, ZVTaskStatus::Running);
        // After these three ends, compressions 1 and 2 are the running video tasks: exactly the
        // limit of 2.
        QCOMPARE(ComUtil::runningVideoTaskCount(engine()), 2);
    }

    // New tasks go above the rows while files load; a place freed meanwhile goes at once to the
    // task that waits for it, through the row that shows that task.
    void aPlaceFreedWhileFilesLoadGoesToTheWaitingTask()
    {
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        load(ZVTaskType::ConvertVideo, 2);
        startAll(ZVTaskType::ConvertVideo);
        const QList<ZVTask> &tasks = m_convert->tasks();
        QCOMPARE(statusesOf(tasks), (QList{ZVTaskStatus::Running, ZVTaskStatus::Waiting}));
        const QString waiting = tasks.at(1).id;
        const qint64 running = tasks.at(0).ffmpegSessionId;

        // The new file goes above the others, so the waiting task moves from index 1 to index 2
        // while the table has not been reloaded yet.
        ZV_STEP(loadWithLastProbeHeld(QStringLiteral("added")));
        QCOMPARE(tasks.size(), 3);

        m_runner->finish(running, FFmpegOutcome::Success);
        QCOMPARE(tasks.size(), 3);
        // The waiting task is still at index 2, and it is the one started in the freed place, not
        // whatever task the table's row 2 was made for.
        QCOMPARE(tasks.at(2).id, waiting);
        QCOMPARE(tasks.at(2).status, ZVTaskStatus::Running);
        QCOMPARE(tasks.at(0).status, ZVTaskStatus::Ready);
        QCOMPARE(tasks.at(1).status, ZVTaskStatus::Completed);
        // The row is looked up by task id, because its table row and its list index differ while
        // the run loads.
        TaskTableCellView *waitingRow = m_convert->rowViewOfTask(waiting);
        QVERIFY(waitingRow && waitingRow->runningActionView()->isVisibleTo(waitingRow));
        m_runner->release();
        zvtest::waitForLoading();
        QCOMPARE(tasks.size(), 4);
        // The index is found by id again, because the reload after loading places the fourth task
        // above and shifts everyone.
        const std::optional<qsizetype> index
                = engine().indexOfTask(ZVTaskType::ConvertVideo, waiting);
        QVERIFY(index);
        QCOMPARE(tasks.at(*index).status, ZVTaskStatus::Running);
        QCOMPARE(ComUtil::runningVideoTaskCount(engine()), 1);
        // Its session is one the runner still holds open, so the start really reached the runner.
        QVERIFY(m_runner->liveSessionIds().contains(tasks.at(*index).ffmpegSessionId));
    }

    // While files load, the rows still show the list of the last reload with the new tasks
    // above them: a running task's progress and its end show on its own row, never on the row
    // of the task that has its index in the list meanwhile.
    void aTaskUpdatesItsOwnRowWhileFilesLoad()
    {
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        ZV_STEP(load(ZVTaskType::ConvertVideo, 2));
        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        const QList<ZVTask> &tasks = m_convert->tasks();
        QCOMPARE(statusesOf(tasks), (QList{ZVTaskStatus::Running, ZVTaskStatus::Waiting}));
        const QString runningId = tasks.at(0).id;
        const qint64 running = tasks.at(0).ffmpegSessionId;
        auto shownRow = [this](qsizetype row) {
            return qobject_cast<TaskTableCellView *>(m_convert->table()->viewAtRow(row, false));
        };
        // These rows are taken before the load. Afterwards the running task is at list index 1,
        // the index that waitingRow was made for.
        TaskTableCellView *runningRow = shownRow(0);
        TaskTableCellView *waitingRow = shownRow(1);
        QVERIFY(runningRow && waitingRow);

        ZV_STEP(loadWithLastProbeHeld(QStringLiteral("above")));
        QCOMPARE(tasks.size(), 3);
        // Here the mismatch is visible: the running task now has index 1, yet its row is still row
        // 0 of the table.
        QCOMPARE(tasks.at(1).id, runningId);

        m_runner->statistics(running, 500);
        QVERIFY(QTest::qWaitFor([&] { return runningRow->progressView()->progressValue() > 0; },
                                30000));
        // The waiting row shares index 1 with the running task but must show none of its progress.
        QCOMPARE(waitingRow->progressView()->progressValue(), 0.0);
        QVERIFY(waitingRow->remainTimeLabel()->text().isEmpty());

        m_runner->finish(running, FFmpegOutcome::Success);
        QVERIFY(QTest::qWaitFor([&] { return tasks.at(1).status != ZVTaskStatus::Running; },
                                30000));
        // The end shows on the row that was made for the running task.
        QVERIFY(runningRow->statusActionView()->isVisibleTo(runningRow));
        QCOMPARE(waitingRow->statusLabel()->text(), qtTrId("Task.Action.Waiting"));
        QCOMPARE(waitingRow->progressView()->progressValue(), 0.0);

        m_runner->release();
        zvtest::waitForLoading();
        QCOMPARE(tasks.size(), 4);
        // After the reload that ends loading, every row's index matches its task's place in the
        // list again.
        for (qsizetype index = 0; index < tasks.size(); ++index)
            QCOMPARE(m_convert->rowView(index)->index(), index);
        const std::optional<qsizetype> ended
                = engine().indexOfTask(ZVTaskType::ConvertVideo, runningId);
        QVERIFY(ended);
        TaskTableCellView *endedRow = m_convert->rowView(*ended);
        QVERIFY(endedRow->statusActionView()->isVisibleTo(endedRow));
        QCOMPARE(endedRow->progressView()->progressValue(), 0.0);
    }

    void deleteAllAsksEndsTheRunningTasksAndFreesTheirPlaces()
    {
        ZV_STEP(load(ZVTaskType::ConvertVideo, 5));
        QList<ZVTask> &tasks = m_convert->tasks();
        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        // With the limit of 2 from init, tasks 0 and 1 run and 2 to 4 wait.
        QCOMPARE(statusesOf(tasks).mid(0, 2),
                 (QList{ZVTaskStatus::Running, ZVTaskStatus::Running}));
        // Only the two running tasks stay selected.
        for (qsizetype i = 2; i < tasks.size(); ++i)
            setSelected(ZVTaskType::ConvertVideo, i, false);
        const ZVTask first = tasks.at(0);
        const ZVTask second = tasks.at(1);
        const QStringList waiting{tasks.at(2).id, tasks.at(3).id, tasks.at(4).id};
        ZV_STEP(writePartial(*m_runner, first));
        ZV_STEP(writePartial(*m_runner, second));

        {
            // Answering with 1 turns the deletion down: all five tasks stay and nothing is
            // cancelled.
            zvtest::AlertAnswerer no(1);
            QTest::mouseClick(m_main->deleteAllBtn(), Qt::LeftButton);
            QCOMPARE(no.texts, QStringList{qtTrId("Alert.Task.Title.DeleteRunningTask")});
        }
        QCOMPARE(tasks.size(), 5);
        QVERIFY(m_runner->cancelled.isEmpty());

        // While the question is open the first task's session ends by itself: its output is a
        // finished file now, and the queue has given its place to the first waiting task.
        QTimer::singleShot(0, m_main, [this, first] {
            m_runner->finish(first.ffmpegSessionId, FFmpegOutcome::Success);
        });
        {
            zvtest::AlertAnswerer yes(0);
            QTest::mouseClick(m_main->deleteAllBtn(), Qt::LeftButton);
            QCOMPARE(yes.texts.size(), 1);
        }
        // Only the second session was still running at the answer. The first task's finished
        // output stays, while the second task's partial file is removed.
        QCOMPARE(m_runner->cancelled, QList<qint64>{second.ffmpegSessionId});
        QVERIFY(QFileInfo::exists(first.targetUrl->toLocalFile()));
        QVERIFY(!QFileInfo::exists(second.targetUrl->toLocalFile()));
        QCOMPARE(tasks.size(), 3);
        for (qsizetype i = 0; i < 3; ++i)
            QCOMPARE(tasks.at(i).id, waiting.at(i));
        // The three waiting tasks remain. Two places came free (one from the first task's end, one
        // from the cancel), so two of them run and one waits.
        QCOMPARE(statusesOf(tasks),
                 (QList{ZVTaskStatus::Running, ZVTaskStatus::Running, ZVTaskStatus::Waiting}));
        // Every selected task was deleted, so the selection is left empty.
        QVERIFY(engine().selectedConvertVideoTasks.isEmpty());
        QCOMPARE(m_convert->table()->numberOfRows(), 3);
    }

    void deleteAllWithoutRunningTasksAsksNothing()
    {
        ZV_STEP(load(ZVTaskType::ConvertAudio, 3));
        QList<ZVTask> &tasks = m_convertAudio->tasks();
        ZV_STEP(showPage(ZVTaskType::ConvertAudio));
        // A preview is no running task: it goes without a question.
        tasks[0].status = ZVTaskStatus::Previewing;
        tasks[0].ffmpegSessionId = 777;
        setSelected(ZVTaskType::ConvertAudio, 0, true);
        setSelected(ZVTaskType::ConvertAudio, 2, true);
        const QString kept = tasks.at(1).id;

        zvtest::AlertAnswerer answerer(0);
        QTest::mouseClick(m_main->deleteAllBtn(), Qt::LeftButton);
        QVERIFY(answerer.texts.isEmpty());
        QCOMPARE(tasks.size(), 1);
        QCOMPARE(tasks.at(0).id, kept);
        QVERIFY(m_runner->cancelled.isEmpty());
        // With nothing left selected, the label goes back to its select-all title.
        QCOMPARE(m_main->selectLabel()->text(), qtTrId("MainUI.SelectAllLabel.Title"));
    }

    void deleteAllForgetsThePicturesOfTheTasksItDeletes_data()
    {
        QTest::addColumn<ZVTaskType>("type");
        QTest::newRow("convert video") << ZVTaskType::ConvertVideo;
        QTest::newRow("compress video") << ZVTaskType::CompressVideo;
    }

    void deleteAllForgetsThePicturesOfTheTasksItDeletes()
    {
        QFETCH(ZVTaskType, type);
        // Clips long enough for a thumbnail.
        const QString clip = m_dir.filePath(QStringLiteral("in/thumbed.mp4"));
        if (!QFile::exists(clip))
            QVERIFY(!zvtest::makeVideo(clip, 2).isEmpty());
        QStringList paths;
        for (int i = 0; i < 2; ++i) {
            paths << m_dir.filePath(QStringLiteral("in/thumbed %1.mp4").arg(++m_copies));
            QVERIFY(QFile::copy(clip, paths.last()));
        }
        ZV_STEP(zvtest::loadFiles(screenOf(type), paths));
        ZV_STEP(showPage(type));
        const QList<ZVTask> &tasks = screenOf(type)->tasks();
        // Both pictures are loaded into the cache at the thumbnail size before one task is
        // deleted.
        const std::optional<QString> gone = RowPictureCache::picturePath(tasks.at(0));
        const std::optional<QString> kept = RowPictureCache::picturePath(tasks.at(1));
        QVERIFY(gone && kept);
        const QSize size = TaskTableCellView::kThumbnailSize;
        QVERIFY(!RowPictureCache::pixmap(*gone, size).isNull());
        QVERIFY(!RowPictureCache::pixmap(*kept, size).isNull());
        ZV_STEP(setSelected(type, 0, true));
        QTest::mouseClick(m_main->deleteAllBtn(), Qt::LeftButton);
        QCOMPARE(tasks.size(), 1);

        // New pictures in the files: a picture still held shows the old one.
        QImage red(size, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(*gone) && red.save(*kept));
        const auto isRed = [size](const QString &path) {
            const QColor middle = RowPictureCache::pixmap(path, size)
                                          .toImage()
                                          .pixelColor(size.width() / 2, size.height() / 2);
            // The centre pixel counts as red when its red channel is above 200 and its green and
            // blue channels are below 60.
            return middle.red() > 200 && middle.green() < 60 && middle.blue() < 60;
        };
        QVERIFY(isRed(*gone));
        QVERIFY(!isRed(*kept));
    }

    void deleteAllStopsAMergeBeforeItsPartsGo()
    {
        ZV_STEP(load(ZVTaskType::MergeVideo, 2));
        ZV_STEP(showPage(ZVTaskType::MergeVideo));
        QTest::mouseClick(m_main->startAllBtn(), Qt::LeftButton);
        // Deleting all during the merge has to stop it first: its session is cancelled, its
        // partial output is removed, and the buttons return to the idle state.
        QVERIFY(m_merge->isMerging());
        const ZVTask part = m_merge->tasks().at(0);
        ZV_STEP(writePartial(*m_runner, part));

        zvtest::AlertAnswerer yes(0);
        QTest::mouseClick(m_main->deleteAllBtn(), Qt::LeftButton);
        QCOMPARE(yes.texts.size(), 1);
        QVERIFY(!m_merge->isMerging());
        QVERIFY(m_merge->tasks().isEmpty());
        QCOMPARE(m_runner->cancelled, QList<qint64>{part.ffmpegSessionId});
        QVERIFY(!QFileInfo::exists(part.targetUrl->toLocalFile()));
        QVERIFY(m_main->cancelAllBtn()->isHidden());
        QVERIFY(m_main->addFileBtn()->isEnabled());
    }

    void startAllRunsTheQueueToTheEndWithRealSessions()
    {
        // Switching to the real runner, and resetting the verifier to {}, makes sessions run
        // FFmpeg and write real outputs.
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        engine().setOutputVerifier({});
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        const QString out = m_dir.filePath("real");
        QVERIFY(QDir().mkpath(out));
        ZVSettings::setDefaultTargetFolder(out);
        ZV_STEP(load(ZVTaskType::ConvertVideo, 3));
        const QList<ZVTask> &tasks = m_convert->tasks();

        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        // The count of running tasks is sampled at each poll, so the check can miss a brief peak
        // but never reports more than the peak really was.
        qsizetype mostRunning = 0;
        QVERIFY(QTest::qWaitFor(
                [&] {
                    mostRunning = std::max(mostRunning, countOf(tasks, ZVTaskStatus::Running));
                    return countOf(tasks, ZVTaskStatus::Completed) == 3;
                },
                120000));
        ZVSettings::setDefaultTargetFolder(m_dir.filePath("out"));
        // With the limit of 1, no two sessions may ever run at once.
        QCOMPARE(mostRunning, 1);
        for (const ZVTask &task : tasks) {
            QVERIFY(task.targetUrl);
            QVERIFY(zvtest::probeDuration(task.targetUrl->toLocalFile()) > 0.5);
        }
        // Exactly three files in the folder: one per task and nothing left over.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
    }

    // One source added several times and started at once: every copy writes its own file, and
    // with the clean-up setting on the source goes to the Trash only after the last copy is
    // done (a third copy still waits for a place when the first ends).
    void startAllGivesEveryCopyOfOneSourceItsOwnOutput_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("two copies") << 2;
        QTest::newRow("three copies") << 3;
    }

    void startAllGivesEveryCopyOfOneSourceItsOwnOutput()
    {
        QFETCH(int, copies);
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        engine().setOutputVerifier({});
        ZVSettings::setDefaultMaximumRunningVideoTasks(2);
        ZVSettings::setDeleteConvertOriginalFile(true);
        const QString out = m_dir.filePath(QStringLiteral("copies %1").arg(copies));
        QVERIFY(QDir().mkpath(out));
        ZVSettings::setDefaultTargetFolder(out);
        // The guard restores the settings on every exit, including an early return from a failed
        // check.
        const auto restore = qScopeGuard([this] {
            ZVSettings::setDeleteConvertOriginalFile(false);
            ZVSettings::setDefaultTargetFolder(m_dir.filePath("out"));
        });
        const QString name = QStringLiteral("trip %1.mp4").arg(copies);
        const QString source = m_dir.filePath("in/" + name);
        QVERIFY(QFile::copy(m_video, source));
        // QStringList(copies, source) repeats the same path, so every task has one source.
        ZV_STEP(zvtest::loadFiles(m_convert, QStringList(copies, source)));
        const QList<ZVTask> &tasks = m_convert->tasks();
        QCOMPARE(tasks.size(), qsizetype(copies));

        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        // The wait also ends on failures, so a failed copy stops it early; the check that follows
        // then requires that all copies completed.
        QVERIFY(QTest::qWaitFor(
                [&] {
                    return countOf(tasks, ZVTaskStatus::Completed)
                                   + countOf(tasks, ZVTaskStatus::Failed)
                           == copies;
                },
                180000));
        QCOMPARE(countOf(tasks, ZVTaskStatus::Completed), qsizetype(copies));
        QSet<QString> outputs;
        for (const ZVTask &task : tasks) {
            QVERIFY(task.targetUrl);
            outputs << task.targetUrl->toLocalFile();
            QVERIFY(zvtest::probeDuration(task.targetUrl->toLocalFile()) > 0.5);
        }
        // As many distinct output paths as copies: no two tasks wrote the same file.
        QCOMPARE(outputs.size(), qsizetype(copies));
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), copies);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(source), 30000);
        // The source was moved into the home Trash's files folder under its own name.
        QVERIFY(QFile::exists(Trash::homeTrashFolder() + "/files/" + name));
    }

    // A source the Trash refuses stays where it was and the page says so, while the window goes
    // on: the next waiting task starts and ends.
    void aSourceTheTrashRefusesStaysAndTheQueueGoesOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("lockRecords");
        // 82 characters of three bytes each and an extension: no room left for a trash record.
        QTest::newRow("long Chinese name") << QString(82, QChar(0x89C6)) + ".mp4" << false;
        QTest::newRow("long Japanese name") << QString(82, QChar(0x3042)) + ".mp4" << false;
        // The records folder is replaced by a link to an unwritable folder, so the Trash cannot
        // write its record.
        QTest::newRow("trash records not writable") << QStringLiteral("locked out.mp4") << true;
    }

    void aSourceTheTrashRefusesStaysAndTheQueueGoesOn()
    {
        QFETCH(QString, name);
        QFETCH(bool, lockRecords);
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        engine().setOutputVerifier({});
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        ZVSettings::setDeleteConvertOriginalFile(true);
        const QString records = Trash::homeTrashFolder() + QStringLiteral("/info");
        // The guard unlocks the Trash folder again and removes the link only if it was made.
        const auto restore = qScopeGuard([records] {
            ZVSettings::setDeleteConvertOriginalFile(false);
            zvtest::unlockFolder(Trash::homeTrashFolder());
            if (QFileInfo(records).isSymLink())
                QFile::remove(records);
        });
        if (lockRecords) {
            QVERIFY(QDir(records).removeRecursively());
            QVERIFY(QFile::link(zvtest::unwritableFolder(Trash::homeTrashFolder()), records));
        }
        const QString refused = m_dir.filePath("in/" + name);
        const QString next = m_dir.filePath(QStringLiteral("in/after %1.mp4").arg(++m_copies));
        QVERIFY(QFile::copy(m_video, refused) && QFile::copy(m_video, next));
        // Loaded in this order, refused ends up first in the list and takes the single place,
        // while next waits.
        ZV_STEP(zvtest::loadFiles(m_convert, {next, refused}));

        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        QCOMPARE(convertTaskOf(refused).status, ZVTaskStatus::Running);
        QCOMPARE(convertTaskOf(next).status, ZVTaskStatus::Waiting);
        QVERIFY(QTest::qWaitFor(
                [&] { return convertTaskOf(refused).status == ZVTaskStatus::Completed; }, 60000));
        // The page reports the kept source through a HUD message once the move fails.
        QTRY_VERIFY_WITH_TIMEOUT(zvtest::hudTexts(m_convert->convertVideoView())
                                         .contains(qtTrId("HUDMsg.SourceKept.TrashFailed")),
                                 30000);
        QVERIFY(QFile::exists(refused));
        QVERIFY(QTest::qWaitFor(
                [&] { return convertTaskOf(next).status == ZVTaskStatus::Completed; }, 60000));
        // With a usable trash the next source goes there as usual.
        if (!lockRecords)
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(next), 30000);
        QVERIFY(QFile::exists(refused));
    }

    // The Trash step may take long on a slow file system: meanwhile the window answers, and the
    // next waiting task takes the place the finished one freed.
    void theWindowGoesOnWhileASourceGoesToTheTrash()
    {
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        engine().setOutputVerifier({});
        ZVSettings::setDefaultMaximumRunningVideoTasks(1);
        ZVSettings::setDeleteConvertOriginalFile(true);
        const auto gate = std::make_shared<TrashGate>();
        const auto restore = qScopeGuard([gate] {
            gate->open();
            ZVSettings::setDeleteConvertOriginalFile(false);
        });
        // Only the convert page uses the gated Trash, so its Trash step blocks in pass() until the
        // test opens the gate.
        m_convert->setTrash(TrashGate::trashBehind(gate));
        const QString first
                = m_dir.filePath(QStringLiteral("in/slow trash %1.mp4").arg(++m_copies));
        const QString second
                = m_dir.filePath(QStringLiteral("in/slow trash %1.mp4").arg(++m_copies));
        QVERIFY(QFile::copy(m_video, first) && QFile::copy(m_video, second));
        // Loaded in this order, first ends up first in the list and runs, while second waits.
        ZV_STEP(zvtest::loadFiles(m_convert, {second, first}));

        ZV_STEP(startAll(ZVTaskType::ConvertVideo));
        QCOMPARE(convertTaskOf(first).status, ZVTaskStatus::Running);
        QCOMPARE(convertTaskOf(second).status, ZVTaskStatus::Waiting);
        QVERIFY(QTest::qWaitFor([&] { return gate->entered(); }, 60000));
        bool answered = false;
        // The zero-delay timer runs on the window's thread. If that thread were held in the gate,
        // answered would turn true only after the 20 s deadline, well past the 10 s wait.
        QTimer::singleShot(0, m_main, [&answered] { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(convertTaskOf(second).status, ZVTaskStatus::Running, 10000);
        QVERIFY2(!gate->openedByItself(), "the window waited for the Trash step");
        QCOMPARE(convertTaskOf(first).status, ZVTaskStatus::Completed);
        // The gate still holds the move, so the finished task's source is still in place.
        QVERIFY(QFile::exists(first));

        gate->open();
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(first), 30000);
        QVERIFY(QFile::exists(Trash::homeTrashFolder() + "/files/" + QFileInfo(first).fileName()));
        QVERIFY(QTest::qWaitFor(
                [&] { return convertTaskOf(second).status == ZVTaskStatus::Completed; }, 60000));
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(second), 30000);
    }

    // One file added to the compress page by its path and to the convert page through a link is
    // one source: the compression's end leaves it for the conversion, which then reads it.
    void oneFileReachedByTwoPathsStaysUntilBothAreDone()
    {
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        engine().setOutputVerifier({});
        ZVSettings::setDeleteConvertOriginalFile(true);
        ZVSettings::setDeleteCompressOriginalFile(true);
        const auto restore = qScopeGuard([] {
            ZVSettings::setDeleteConvertOriginalFile(false);
            ZVSettings::setDeleteCompressOriginalFile(false);
        });
        const QString source = m_dir.filePath("in/shared.mp4");
        const QString link = m_dir.filePath("in/shortcut to shared.mp4");
        QVERIFY(QFile::copy(m_video, source));
        // The link and the source are two paths to one file, each added to a different page.
        QVERIFY(QFile::link(source, link));
        ZV_STEP(zvtest::loadFiles(m_compress, {source}));
        ZV_STEP(zvtest::loadFiles(m_convert, {link}));

        m_compress->rowView(0)->startConvertTask();
        const ZVTask &compressed = m_compress->tasks().at(0);
        QVERIFY(QTest::qWaitFor([&] { return compressed.status == ZVTaskStatus::Completed; },
                                60000));
        // The Trash step runs on the pool's threads and reports back through the event queue.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
        QCoreApplication::sendPostedEvents();
        QVERIFY(QFile::exists(source));

        m_convert->rowView(0)->startConvertTask();
        const ZVTask &converted = m_convert->tasks().at(0);
        // The wait ends when the task's session id reads -1 again, after which its status is
        // checked.
        QVERIFY(QTest::qWaitFor([&] { return converted.ffmpegSessionId == -1; }, 60000));
        QCOMPARE(converted.status, ZVTaskStatus::Completed);
        QVERIFY(zvtest::probeDuration(converted.targetUrl->toLocalFile()) > 0.5);
    }

    // A conversion and a compression of one clip into one folder, started together, each keep
    // their own file: names are kept apart across the lists.
    void aConversionAndACompressionOfOneClipKeepTheirOwnFiles()
    {
        engine().setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
        engine().setOutputVerifier({});
        const QString out = m_dir.filePath("across lists");
        QVERIFY(QDir().mkpath(out));
        ZVSettings::setDefaultTargetFolder(out);
        const auto restore = qScopeGuard(
                [this] { ZVSettings::setDefaultTargetFolder(m_dir.filePath("out")); });
        const QString source = m_dir.filePath("in/both.mp4");
        QVERIFY(QFile::copy(m_video, source));
        ZV_STEP(zvtest::loadFiles(m_convert, {source}));
        ZV_STEP(zvtest::loadFiles(m_compress, {source}));

        m_convert->rowView(0)->startConvertTask();
        m_compress->rowView(0)->startConvertTask();
        const ZVTask &converted = m_convert->tasks().at(0);
        const ZVTask &compressed = m_compress->tasks().at(0);
        QVERIFY(QTest::qWaitFor(
                [&] { return converted.ffmpegSessionId == -1 && compressed.ffmpegSessionId == -1; },
                120000));
        QCOMPARE(converted.status, ZVTaskStatus::Completed);
        QCOMPARE(compressed.status, ZVTaskStatus::Completed);
        QVERIFY(converted.targetUrl && compressed.targetUrl);
        // The two outputs differ in path but share a suffix, so they are kept apart by name and
        // not only by extension.
        QVERIFY(*converted.targetUrl != *compressed.targetUrl);
        QCOMPARE(QFileInfo(converted.targetUrl->toLocalFile()).suffix(),
                 QFileInfo(compressed.targetUrl->toLocalFile()).suffix());
        QVERIFY(zvtest::probeDuration(converted.targetUrl->toLocalFile()) > 0.5);
        QVERIFY(zvtest::probeDuration(compressed.targetUrl->toLocalFile()) > 0.5);
    }
};

ZV_TEST_MAIN(tst_BulkActions)
#include "tst_BulkActions.moc"
