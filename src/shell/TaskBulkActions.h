#pragma once

#include "shell/BulkTaskActions.h"
#include "shell/MergeStartActions.h"
#include "shell/ModifyAllMenu.h"

#include <QList>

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

    MainViewController &m_main;
    MergeStartActions m_merge;
    ModifyAllMenu m_modifyAll;
};
