#pragma once

#include "shell/BulkTaskActions.h"
#include "shell/MergeStartActions.h"

class MainViewController;

// The footer's bulk actions by the page shown. The merge page's Start All and Cancel All are
// MergeStartActions; the other pages' Start All, Delete All, Modify All and the queue rule are
// the marked places below, still to be filled.
class TaskBulkActions : public BulkTaskActions
{
public:
    explicit TaskBulkActions(MainViewController &main);

    void startAllTasks() override;
    void cancelAllTasks() override;
    void deleteAllTasks() override;
    void showModifyAllMenu(QWidget *sender) override;
    void taskDidFinish(ZVTaskType type) override;

private:
    bool onMergePage() const;

    MainViewController &m_main;
    MergeStartActions m_merge;
};
