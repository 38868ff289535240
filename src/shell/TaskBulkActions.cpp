#include "shell/TaskBulkActions.h"

#include "engine/ZVConverterManager.h"
#include "kit/AlertHelper.h"
#include "model/ComUtil.h"
#include "platform/Console.h"
#include "screens/MergeVideoViewController.h"
#include "screens/RowPictureCache.h"
#include "screens/TaskTableCellView.h"
#include "shell/MainViewController.h"
#include "shell/TaskSessionCleanup.h"

#include <algorithm>

namespace {

ZVConverterManager &engine()
{
    return ZVConverterManager::shared();
}

bool holdsRunningSession(const ZVTask &task)
{
    return task.status == ZVTaskStatus::Running && task.ffmpegSessionId != -1;
}

} // namespace

TaskBulkActions::TaskBulkActions(MainViewController &main)
    : m_main(main)
    , m_merge(main)
    , m_modifyAll(main)
{}

QList<ZVTask> TaskBulkActions::selectedTasks(const ZVTaskLists &lists, ZVTaskType type)
{
    const QList<ZVTask> &all = lists.tasks(type);
    const QSet<QString> *selection = nullptr;
    switch (type) {
    case ZVTaskType::ConvertVideo:
        selection = &lists.selectedConvertVideoTasks;
        break;
    case ZVTaskType::CompressVideo:
        selection = &lists.selectedCompressVideoTasks;
        break;
    case ZVTaskType::ConvertAudio:
        selection = &lists.selectedConvertAudioTasks;
        break;
    case ZVTaskType::MergeVideo:
        return all;
    }
    QList<ZVTask> selected;
    std::copy_if(all.cbegin(),
                 all.cend(),
                 std::back_inserter(selected),
                 [selection](const ZVTask &task) { return selection->contains(task.id); });
    return selected;
}

bool TaskBulkActions::onMergePage() const
{
    return m_main.currentTaskType() == ZVTaskType::MergeVideo;
}

TaskViewController *TaskBulkActions::screen(ZVTaskType type) const
{
    return dynamic_cast<TaskViewController *>(m_main.taskScreen(type));
}

bool TaskBulkActions::startThroughRow(ZVTaskType type, qsizetype index)
{
    TaskViewController *page = screen(type);
    // No row for an index outside the list, nor for a task the table does not show yet.
    TaskTableCellView *row = page ? page->rowView(index) : nullptr;
    if (!row)
        return false;
    row->startConvertTask();
    return true;
}

void TaskBulkActions::startAllTasks()
{
    if (onMergePage()) {
        m_merge.startMerge();
        return;
    }
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (!type)
        return;
    // Each start may ask for a folder and changes the list; every task is looked up again.
    for (const ZVTask &chosen : selectedTasks(engine(), *type)) {
        if (chosen.status != ZVTaskStatus::Ready)
            continue;
        const QList<ZVTask> &tasks = engine().tasks(*type);
        const qsizetype index = tasks.indexOf(chosen);
        if (index < 0)
            continue;
        const bool started = startThroughRow(*type, index);
        if (*type == ZVTaskType::ConvertAudio) {
            Console::line(QStringLiteral("index: ") + QString::number(index)
                          + QStringLiteral(", cell is nil: ")
                          + (started ? QStringLiteral("false") : QStringLiteral("true")));
        }
    }
}

void TaskBulkActions::cancelAllTasks()
{
    // Only a merge is cancelled as a whole.
    if (onMergePage())
        m_merge.cancelMerge();
}

void TaskBulkActions::deleteAllTasks()
{
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (!type)
        return;
    const QList<ZVTask> selected = selectedTasks(engine(), *type);
    const bool running = std::any_of(selected.cbegin(), selected.cend(), holdsRunningSession);
    // While its parts are joined no part runs, but the merge does.
    const auto *merge = dynamic_cast<MergeVideoViewController *>(screen(ZVTaskType::MergeVideo));
    const bool merging = *type == ZVTaskType::MergeVideo && merge && merge->isMerging();
    if (!running && !merging) {
        deleteSelectedTasks();
        return;
    }
    const int response = showAlert(qtTrId("Alert.Task.Title.DeleteRunningTask"),
                                   qtTrId("Alert.Task.DeleteAllRunning"),
                                   qtTrId("Alert.Yes"),
                                   qtTrId("Alert.No"),
                                   {},
                                   AlertStyle::Warning,
                                   m_main.window());
    deleteRunningTasksConfirmed(response);
}

void TaskBulkActions::deleteRunningTasksConfirmed(int response)
{
    if (response != kAlertFirstButtonReturn)
        return;
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (!type)
        return;
    if (*type == ZVTaskType::MergeVideo) {
        // No part may leave the list while a merge uses it: the merge ends first.
        const auto *merge = dynamic_cast<MergeVideoViewController *>(screen(*type));
        if (merge && merge->isMerging())
            m_merge.cancelMerge();
        deleteSelectedTasks();
        return;
    }
    // Sessions ended and the queue started others while the question was open. Every selected
    // task that runs now is deleted and so has its session ended; one whose session ended by
    // itself keeps its finished output.
    QList<ZVTask> ending;
    for (const ZVTask &task : selectedTasks(engine(), *type)) {
        if (holdsRunningSession(task))
            ending.append(task);
    }
    TaskSessionCleanup::cancelTasks(engine(), ending);
    deleteSelectedTasks();
    // A cancelled session brings no report: each frees a place of the pool here.
    for (qsizetype freed = 0; freed < ending.size(); ++freed)
        taskDidFinish(*type);
}

void TaskBulkActions::deleteSelectedTasks()
{
    const std::optional<ZVTaskType> type = m_main.currentTaskType();
    if (!type)
        return;
    QList<ZVTask> &tasks = engine().tasks(*type);
    // The rows' pictures of the tasks that go are not needed any more.
    const QList<ZVTask> chosen = selectedTasks(engine(), *type);
    for (const ZVTask &task : chosen) {
        if (const std::optional<QString> picture = RowPictureCache::picturePath(task))
            RowPictureCache::forget(*picture);
    }
    if (*type == ZVTaskType::MergeVideo) {
        tasks.clear();
    } else {
        tasks.removeIf([&chosen](const ZVTask &task) {
            return std::any_of(chosen.cbegin(), chosen.cend(), [&task](const ZVTask &one) {
                return one.id == task.id;
            });
        });
        switch (*type) {
        case ZVTaskType::ConvertVideo:
            engine().selectedConvertVideoTasks.clear();
            break;
        case ZVTaskType::CompressVideo:
            engine().selectedCompressVideoTasks.clear();
            break;
        case ZVTaskType::ConvertAudio:
            engine().selectedConvertAudioTasks.clear();
            break;
        case ZVTaskType::MergeVideo:
            break;
        }
    }
    if (TaskViewController *page = screen(*type)) {
        page->reloadTable();
        page->updateEmptyViews();
    }
    m_main.taskListDidChange(type);
}

void TaskBulkActions::showModifyAllMenu(QWidget *sender)
{
    m_modifyAll.showModifyAllMenu(sender);
}

std::optional<TaskBulkActions::Pool> TaskBulkActions::poolOf(ZVTaskType type)
{
    switch (type) {
    case ZVTaskType::ConvertVideo:
    case ZVTaskType::CompressVideo:
        return VideoPool;
    case ZVTaskType::ConvertAudio:
        return AudioPool;
    case ZVTaskType::MergeVideo:
        break;
    }
    return std::nullopt;
}

void TaskBulkActions::taskDidFinish(ZVTaskType type)
{
    // The merge page has no queue; the main screen redraws its bars from the merge page's
    // running count, 0 again by now.
    const std::optional<Pool> pool = poolOf(type);
    if (!pool)
        return;
    ++m_freedPlaces[*pool];
    startWaitingTasks(*pool);
}

void TaskBulkActions::taskListDidChange(ZVTaskType type)
{
    if (const std::optional<Pool> pool = poolOf(type))
        startWaitingTasks(*pool);
}

void TaskBulkActions::startWaitingTasks(Pool pool)
{
    // The video pool: waiting conversions go before waiting compressions.
    const QList<ZVTaskType> types
            = pool == VideoPool ? QList{ZVTaskType::ConvertVideo, ZVTaskType::CompressVideo}
                                : QList{ZVTaskType::ConvertAudio};
    while (m_freedPlaces[pool] > 0) {
        std::optional<ZVTaskType> waitingType;
        QString waitingId;
        for (const ZVTaskType type : types) {
            const QList<ZVTask> &tasks = engine().tasks(type);
            if (const std::optional<qsizetype> i = ComUtil::firstWaitingTaskIndex(tasks)) {
                waitingType = type;
                waitingId = tasks.at(*i).id;
                break;
            }
        }
        if (!waitingType) {
            // Nobody waits: the place is simply free, and the next start takes it.
            m_freedPlaces[pool] = 0;
            return;
        }
        // A task a loading run has put in the list has no row until the run ends: its start
        // waits for the next change of a list.
        TaskViewController *page = screen(*waitingType);
        TaskTableCellView *row = page ? page->rowViewOfTask(waitingId) : nullptr;
        if (!row)
            return;
        --m_freedPlaces[pool];
        row->startConvertTask();
    }
}
