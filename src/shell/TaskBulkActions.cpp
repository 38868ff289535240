#include "shell/TaskBulkActions.h"

#include "shell/MainViewController.h"

TaskBulkActions::TaskBulkActions(MainViewController &main)
    : m_main(main)
    , m_merge(main)
{}

bool TaskBulkActions::onMergePage() const
{
    return m_main.currentTaskType() == ZVTaskType::MergeVideo;
}

void TaskBulkActions::startAllTasks()
{
    if (onMergePage()) {
        m_merge.startMerge();
        return;
    }
    // To come: the other pages start their selected Ready tasks through their rows.
}

void TaskBulkActions::cancelAllTasks()
{
    // Only a merge is cancelled as a whole.
    if (onMergePage())
        m_merge.cancelMerge();
}

void TaskBulkActions::deleteAllTasks()
{
    // To come: every page deletes its selected tasks, asking first when some run. On the merge
    // page a merge under way has to be stopped (MergeVideoViewController::cancelMerge) before its
    // parts leave the list.
}

void TaskBulkActions::showModifyAllMenu(QWidget *)
{
    // To come: one format for the selected tasks of the page.
}

void TaskBulkActions::taskDidFinish(ZVTaskType type)
{
    // The end of a merge needs nothing here: the main screen redraws its bars from the merge
    // page's running count, which is 0 again by then.
    if (type == ZVTaskType::MergeVideo)
        return;
    // To come: the queue rule starts the next waiting task of the pool.
}
