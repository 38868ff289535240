#pragma once

#include "model/ZVTask.h"

#include <optional>

// How a task screen reports to the main screen. Called on the main thread only, always with the
// reporting screen's own task type.
class GlobalTaskOperationViewDelegate
{
public:
    virtual ~GlobalTaskOperationViewDelegate() = default;

    // The screen's list changed: tasks were loaded or deleted. Empty: a page without a list.
    virtual void taskListDidChange(std::optional<ZVTaskType> type) = 0;
    // A row's check box added its task to the selection or took it out.
    virtual void selectionDidChange(ZVTaskType type) = 0;
    // One of the screen's tasks stopped running (finished, failed or cancelled), or a merge ended.
    virtual void taskDidFinish(ZVTaskType type) = 0;
    // The screen started (true) or ended (false) loading added files.
    virtual void loadingStateDidChange(ZVTaskType type, bool isLoading) = 0;
};
