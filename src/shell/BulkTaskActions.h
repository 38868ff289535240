#pragma once

#include "model/ZVTaskType.h"

class QWidget;

// The footer bar's bulk actions and the task-queue rule, behind the main screen's buttons. The main
// screen calls these only for a page with a task list; without an implementation set, the buttons
// do nothing.
class BulkTaskActions
{
public:
    virtual ~BulkTaskActions() = default;

    virtual void startAllTasks() = 0;
    virtual void cancelAllTasks() = 0;
    virtual void deleteAllTasks() = 0;
    // Opens the Modify-All menu below the button.
    virtual void showModifyAllMenu(QWidget *sender) = 0;
    // A task of the type stopped running: start the next waiting task of its pool.
    virtual void taskDidFinish(ZVTaskType type) = 0;
};
