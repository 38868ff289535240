#pragma once

#include "engine/ZVConverterManager.h"
#include "screens/TaskViewController.h"
#include "shell/MainViewController.h"

#include <QUrl>
#include <QUuid>

namespace zvtest {

// Ready tasks of the type whose sources are never read: rows to walk through, nothing to run.
inline QList<ZVTask> readyTasks(ZVTaskType type, int count)
{
    QList<ZVTask> tasks;
    for (int n = 0; n < count; ++n) {
        ZVTask task;
        task.id = QUuid::createUuid().toString();
        task.type = type;
        task.status = ZVTaskStatus::Ready;
        task.originalUrl = task.media.url
                = QUrl::fromLocalFile(QStringLiteral("/nonexistent/clip%1.mp4").arg(n));
        task.media.ext = QStringLiteral("mp4");
        tasks << task;
    }
    return tasks;
}

// Takes every task and selection out of the engine's lists.
inline void clearAllTasks()
{
    ZVConverterManager &engine = ZVConverterManager::shared();
    for (ZVTaskType type : {ZVTaskType::ConvertVideo,
                            ZVTaskType::CompressVideo,
                            ZVTaskType::ConvertAudio,
                            ZVTaskType::MergeVideo})
        engine.tasks(type).clear();
    engine.selectedConvertVideoTasks.clear();
    engine.selectedCompressVideoTasks.clear();
    engine.selectedConvertAudioTasks.clear();
}

// Shows the page of the task type with the engine's tasks of that type in its rows; its screen,
// or null when the page has none.
inline TaskViewController *showRows(MainViewController *main, ZVTaskType type)
{
    main->selectMenuRow(MainViewController::rowOfTaskType(type));
    auto *screen = dynamic_cast<TaskViewController *>(main->taskScreen(type));
    if (!screen)
        return nullptr;
    screen->updateEmptyViews();
    screen->reloadTable();
    main->taskListDidChange(type);
    return screen;
}

} // namespace zvtest
