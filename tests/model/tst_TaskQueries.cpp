/*
 * Tests the four per-type task lists held in ZVTaskLists and the ComUtil queries the queue runs
 * over them. tasksWith turns a list of statuses into tasks whose ids are their positions, so each
 * row states only the statuses that matter. The running counts show which lists share a pool, and
 * the waiting-index queries show that the first Waiting task in list order is picked. The
 * remaining tests check lookup by type and id, and what resetMergeState clears and keeps.
 */
#include "support/TestMain.h"

#include "model/ComUtil.h"
#include "model/ZVTaskLists.h"

namespace {

using Statuses = QList<ZVTaskStatus>;

// Ids are each task's position at creation, "0", "1" and so on, so tasks can be followed by id
// after a move.
QList<ZVTask> tasksWith(const Statuses &statuses)
{
    QList<ZVTask> tasks;
    for (ZVTaskStatus status : statuses) {
        // A default task with only id and status set, enough for these queries.
        ZVTask task;
        task.id = QString::number(tasks.size());
        task.status = status;
        tasks << task;
    }
    return tasks;
}

} // namespace

// The engine's task lists and the queue rule's queries over them.
class tst_TaskQueries : public QObject
{
    Q_OBJECT
private slots:
    void runningCounts_data()
    {
        QTest::addColumn<Statuses>("convertVideo");
        QTest::addColumn<Statuses>("compressVideo");
        QTest::addColumn<Statuses>("convertAudio");
        QTest::addColumn<Statuses>("merge");
        QTest::addColumn<qsizetype>("videoCount");
        QTest::addColumn<qsizetype>("audioCount");

        using S = ZVTaskStatus;
        QTest::newRow("empty") << Statuses{} << Statuses{} << Statuses{} << Statuses{}
                               << qsizetype(0) << qsizetype(0);
        // Two Running convert tasks plus one Running compress task give 3; the Previewing one adds
        // nothing.
        QTest::newRow("convert and compress share the pool, previews take no place")
                << Statuses{S::Running, S::Previewing, S::Running}
                << Statuses{S::Waiting, S::Running} << Statuses{} << Statuses{} << qsizetype(3)
                << qsizetype(0);
        // Audio counts apart: its two Running tasks give 2, while the one Running convert task
        // gives video 1.
        QTest::newRow("audio has its own pool")
                << Statuses{S::Running} << Statuses{}
                << Statuses{S::Running, S::Previewing, S::Completed, S::Running} << Statuses{}
                << qsizetype(1) << qsizetype(2);
        // Running merge parts are in neither count.
        QTest::newRow("merge parts are not counted")
                << Statuses{} << Statuses{} << Statuses{} << Statuses{S::Running, S::Running}
                << qsizetype(0) << qsizetype(0);
        QTest::newRow("only Running counts")
                << Statuses{S::Ready, S::Waiting, S::Completed, S::Failed}
                << Statuses{S::Previewing} << Statuses{S::Waiting, S::Failed} << Statuses{}
                << qsizetype(0) << qsizetype(0);
    }
    void runningCounts()
    {
        QFETCH(Statuses, convertVideo);
        QFETCH(Statuses, compressVideo);
        QFETCH(Statuses, convertAudio);
        QFETCH(Statuses, merge);
        QFETCH(qsizetype, videoCount);
        QFETCH(qsizetype, audioCount);
        ZVTaskLists lists;
        lists.convertVideoTasks = tasksWith(convertVideo);
        lists.compressVideoTasks = tasksWith(compressVideo);
        lists.convertAudioTasks = tasksWith(convertAudio);
        lists.mergeVideoTasks = tasksWith(merge);
        QCOMPARE(ComUtil::runningVideoTaskCount(lists), videoCount);
        QCOMPARE(ComUtil::runningAudioTaskCount(lists), audioCount);
    }

    void firstWaitingTaskIndex_data()
    {
        QTest::addColumn<Statuses>("statuses");
        QTest::addColumn<std::optional<qsizetype>>("index");
        using S = ZVTaskStatus;
        using I = std::optional<qsizetype>;
        QTest::newRow("empty") << Statuses{} << I();
        // The Ready task at index 0 is passed over, and index 1 is the first of the two Waiting
        // tasks.
        QTest::newRow("first of two") << Statuses{S::Ready, S::Waiting, S::Waiting} << I(1);
        QTest::newRow("at the top") << Statuses{S::Waiting, S::Running} << I(0);
        // Every status here other than Waiting is skipped, so the result is empty, not an index.
        QTest::newRow("none waiting")
                << Statuses{S::Running, S::Completed, S::Failed, S::Previewing, S::Ready} << I();
    }
    void firstWaitingTaskIndex()
    {
        QFETCH(Statuses, statuses);
        QFETCH(std::optional<qsizetype>, index);
        QCOMPARE(ComUtil::firstWaitingTaskIndex(tasksWith(statuses)), index);
    }

    void firstWaitingOfEachList()
    {
        using S = ZVTaskStatus;
        ZVTaskLists lists;
        lists.convertVideoTasks = tasksWith({S::Ready, S::Ready, S::Waiting});
        lists.compressVideoTasks = tasksWith({S::Ready, S::Waiting});
        lists.convertAudioTasks = tasksWith({S::Waiting});
        lists.mergeVideoTasks = tasksWith({S::Waiting});
        // Each list is searched on its own: 2, 1 and 0 are positions within the convert, compress
        // and audio lists.
        QCOMPARE(ComUtil::firstWaitingConvertVideoTaskIndex(lists), 2);
        QCOMPARE(ComUtil::firstWaitingCompressVideoTaskIndex(lists), 1);
        QCOMPARE(ComUtil::firstWaitingConvertAudioTaskIndex(lists), 0);
    }

    void listsByTaskType()
    {
        ZVTaskLists lists;
        // Pointers to the lists paired with their type, so tasks(type) can be shown to return the
        // list itself and not a copy.
        const QList<std::pair<ZVTaskType, const QList<ZVTask> *>> named{
                {ZVTaskType::ConvertVideo, &lists.convertVideoTasks},
                {ZVTaskType::CompressVideo, &lists.compressVideoTasks},
                {ZVTaskType::ConvertAudio, &lists.convertAudioTasks},
                {ZVTaskType::MergeVideo, &lists.mergeVideoTasks}};
        for (const auto &[type, list] : named) {
            ZVTask task;
            task.id = QString::number(rawValue(type));
            // A prepend through the returned reference must show up in the named list.
            lists.tasks(type).prepend(task);
            QCOMPARE(list->size(), 1);
            QCOMPARE(list->first().id, task.id);
            QCOMPARE(lists.indexOfTask(type, task.id), 0);
        }
    }

    void tasksAreFoundAgainByIdAfterTheListChanged()
    {
        ZVTaskLists lists;
        lists.mergeVideoTasks
                = tasksWith({ZVTaskStatus::Ready, ZVTaskStatus::Ready, ZVTaskStatus::Ready});
        // After the move the order of ids is 1, 2, 0.
        lists.mergeVideoTasks.move(0, 2); // a drag puts the first part last
        QCOMPARE(lists.indexOfTask(ZVTaskType::MergeVideo, "0"), 2);
        QCOMPARE(lists.mergeVideoTasks.first().id, QString("1"));

        lists.mergeVideoTasks.removeAt(0);
        // Removing position 0 drops id 1; id 0 shifts to position 1 and the lookup follows it.
        QVERIFY(!lists.indexOfTask(ZVTaskType::MergeVideo, "1"));
        QCOMPARE(lists.indexOfTask(ZVTaskType::MergeVideo, "0"), 1);
        // Lookup is confined to the list of the given type.
        QVERIFY(!lists.indexOfTask(ZVTaskType::ConvertVideo, "0")); // another list
    }

    void mergeStateReset()
    {
        ZVTaskLists lists;
        lists.mergeVideoTasks = tasksWith({ZVTaskStatus::Completed});
        lists.mergeConvertedVideoURLList = {QUrl::fromLocalFile("/tmp/part1.mp4")};
        lists.mergeTargetFolderURL = QUrl::fromLocalFile("/out");
        lists.mergedTargetURL = QUrl::fromLocalFile("/out/a_Merged.mp4");
        // Clears the converted part URLs, the target folder and the merged target.
        lists.resetMergeState();
        QVERIFY(lists.mergeConvertedVideoURLList.isEmpty());
        QVERIFY(!lists.mergeTargetFolderURL && !lists.mergedTargetURL);
        QCOMPARE(lists.mergeVideoTasks.size(), 1); // the parts stay listed
    }
};

ZV_TEST_MAIN(tst_TaskQueries)
#include "tst_TaskQueries.moc"
