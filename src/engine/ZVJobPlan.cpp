#include "engine/ZVJobPlan.h"

#include "model/ZVOutputNaming.h"
#include "platform/AppTempFolder.h"

#include <QDir>
#include <QFileInfo>

QUrl ZVJobPlan::fileIn(const QString &folder, const QString &name)
{
    return QUrl::fromLocalFile(QFileInfo(QDir(folder).filePath(name)).absoluteFilePath());
}

QList<ZVTask> ZVJobPlan::unfinishedTasks(const QList<ZVTask> &tasks, const QString &sourcePath)
{
    QList<ZVTask> unfinished;
    for (const ZVTask &task : tasks) {
        if (task.status != ZVTaskStatus::Completed && task.status != ZVTaskStatus::Failed
            && task.originalUrl.toLocalFile() != sourcePath)
            unfinished << task;
    }
    return unfinished;
}

QUrl ZVJobPlan::uniqueOutput(const QString &folder,
                             const QString &name,
                             const QList<ZVTask> &tasks,
                             const QString &sourcePath)
{
    const QList<ZVTask> others = unfinishedTasks(tasks, sourcePath);
    QList<std::optional<QUrl>> avoid;
    for (const ZVTask &task : others)
        avoid << task.targetUrl;
    for (const ZVTask &task : others)
        avoid << task.originalUrl;
    return ZVOutputNaming::uniqueURLOnDisk(
            ZVOutputNaming::uniqueURLAmong(fileIn(folder, name), avoid));
}

QUrl ZVJobPlan::previewOutput(const QString &name,
                              const ZVTaskLists &lists,
                              ZVTaskType list,
                              qsizetype index)
{
    // Both previewing screens write into the same folder.
    QList<std::optional<QUrl>> avoid;
    for (const ZVTaskType type : {ZVTaskType::ConvertVideo, ZVTaskType::CompressVideo}) {
        const QList<ZVTask> &tasks = lists.tasks(type);
        for (qsizetype i = 0; i < tasks.size(); ++i) {
            if (type != list || i != index)
                avoid << tasks.at(i).previewUrl;
        }
    }
    return ZVOutputNaming::uniqueURLOnDisk(
            ZVOutputNaming::uniqueURLAmong(fileIn(AppTempFolder::path(), name), avoid));
}

ZVExpectedOutput ZVJobPlan::expectedOutput(const ZVMedia &media,
                                           bool video,
                                           bool audio,
                                           std::optional<qint64> previewSeconds)
{
    ZVExpectedOutput expected;
    expected.video = video;
    expected.audio = audio;
    expected.durationSeconds = media.duration > 0 ? double(media.duration) : 0;
    if (previewSeconds && expected.durationSeconds > 0)
        expected.durationSeconds = std::min(expected.durationSeconds, double(*previewSeconds));
    return expected;
}
