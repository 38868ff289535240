#pragma once

#include "shell/BulkTaskActions.h"
#include "shell/MergeStartActions.h"
#include "shell/ModifyAllMenu.h"

#include <QList>

#include <optional>

class MainViewController;
class TaskTableCellView;
class TaskViewController;
class ZVTaskLists;

// The footer's bulk actions by the page shown, and the queue rule. The merge page's Start All and
// Cancel All are MergeStartActions; Modify All is ModifyAllMenu. Every task is started through
// its row, so that a start from here runs the same steps as the row's own Start button and the
// pool limit is applied in one place.
class TaskBulkActions : public BulkTaskActions
{
public:
    explicit TaskBulkActions(MainViewController &main);

    void startAllTasks() override;
    void cancelAllTasks() override;
    void deleteAllTasks() override;
    void showModifyAllMenu(QWidget *sender) override;
    void taskDidFinish(ZVTaskType type) override;
    void taskListDidChange(ZVTaskType type) override;

    // The answer to the question of Delete All. The selected tasks that run by then end their
    // sessions and lose their partial outputs, then every selected task goes.
    void deleteRunningTasksConfirmed(int response);
    // Removes the selected tasks of the page shown (every task on the merge page).
    void deleteSelectedTasks();

    // The tasks of a list whose id is selected, in list order; on the merge page every task.
    static QList<ZVTask> selectedTasks(const ZVTaskLists &lists, ZVTaskType type);

    ModifyAllMenu &modifyAllMenu() { return m_modifyAll; }

private:
    bool onMergePage() const;
    TaskViewController *screen(ZVTaskType type) const;
    // Starts the task at the index through its row; false when the table has no row for it.
    bool startThroughRow(ZVTaskType type, qsizetype index);
    // The pools of running tasks: conversions and compressions share the video pool.
    enum Pool { VideoPool, AudioPool, PoolCount };
    static std::optional<Pool> poolOf(ZVTaskType type);
    // Gives each freed place of the pool to the next waiting task, as long as the lists of the
    // waiting tasks have settled; the rest waits for the next change of a list.
    void startWaitingTasks(Pool pool);

    MainViewController &m_main;
    MergeStartActions m_merge;
    ModifyAllMenu m_modifyAll;
    // Places freed in each pool that no waiting task has taken yet.
    int m_freedPlaces[PoolCount] = {};
};
