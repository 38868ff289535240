#pragma once

#include "model/ZVTask.h"

class QWidget;

// The footer bar's bulk actions and the task-queue rule, set on the main screen with
// MainViewController::setBulkTaskActions. The buttons call the first four only while a page with a
// task list is shown; every screen's taskDidFinish report is passed on. Until an implementation is
// set, the buttons do nothing.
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
    // The list of a page changed (a loading run ended, tasks were deleted): a start that had to
    // wait for the list to settle happens now.
    virtual void taskListDidChange(ZVTaskType) {}
};
