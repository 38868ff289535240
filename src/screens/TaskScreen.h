#pragma once

#include "model/ZVTask.h"

#include <QList>
#include <QUrl>

class GlobalTaskOperationViewDelegate;

// What the main screen needs of one of the four task pages. A screen is usually the page widget
// itself (a QWidget that also derives from this class) and is registered with
// MainViewController::setPage, which also sets its globalTaskDelegate.
class TaskScreen
{
public:
    virtual ~TaskScreen() = default;

    virtual ZVTaskType taskType() const = 0;

    // The screen's open panel; what the user picks is loaded into the screen's list.
    virtual void showOpenPanel(bool canChooseFiles, bool canChooseDirectories) = 0;
    // Loads the files as tasks; someRefused tells that files were left out before.
    virtual void addFiles(const QList<QUrl> &urls, bool someRefused) = 0;
    // Shows the empty-state view or the task list, by whether the list has tasks.
    virtual void updateEmptyViews() = 0;

    // What the action bars show. The merge page has no selection: there every task counts as
    // selected, and setAllTasksSelected is never called.
    virtual qsizetype taskCount() const = 0;
    virtual qsizetype selectedTaskCount() const = 0;
    virtual qsizetype runningTaskCount() const = 0;
    // Puts every task of the list into the selection (or empties it) and switches every row's
    // check box to match, rows not on screen included. Reports nothing back.
    virtual void setAllTasksSelected(bool selected) = 0;
    // Stops the files still loading, for the quit: none of them is added, and nothing of their
    // loading runs on into the clean-up that follows.
    virtual void stopLoading() {}

    // The main screen, which outlives the screens it holds; null until the screen is registered.
    GlobalTaskOperationViewDelegate *globalTaskDelegate() const { return m_globalTaskDelegate; }
    void setGlobalTaskDelegate(GlobalTaskOperationViewDelegate *delegate)
    {
        m_globalTaskDelegate = delegate;
    }

private:
    GlobalTaskOperationViewDelegate *m_globalTaskDelegate = nullptr;
};
