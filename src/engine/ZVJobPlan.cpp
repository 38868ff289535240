#include "engine/ZVJobPlan.h"

#include "model/ZVOutputNaming.h"
#include "platform/AppTempFolder.h"
#include "platform/FileNameLimit.h"

#include <QDir>
#include <QFileInfo>

QUrl ZVJobPlan::fileIn(const QString &folder, const QString &name)
{
    return QUrl::fromLocalFile(QFileInfo(QDir(folder).filePath(name)).absoluteFilePath());
}

QUrl ZVJobPlan::fittedUniqueFile(const QString &folder,
                                 const QString &title,
                                 const QString &suffix,
                                 const std::function<QUrl(const QUrl &)> &unique)
{
    const qsizetype limit = FileNameLimit::bytesIn(folder);
    // When the name is taken, the title gives up the room the counter needs too.
    qsizetype room = limit;
    for (;;) {
        const QUrl url = unique(fileIn(folder, ZVOutputNaming::fittedName(title, suffix, room)));
        const qsizetype over = QFileInfo(url.toLocalFile()).fileName().toUtf8().size() - limit;
        if (over <= 0 || room <= 0)
            return url;
        room -= over;
    }
}

namespace {

// A file name as the title and the extension with its dot ("" when it has none).
std::pair<QString, QString> titleAndSuffix(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

} // namespace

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
    const auto [title, suffix] = titleAndSuffix(name);
    return fittedUniqueFile(folder, title, suffix, [&avoid](const QUrl &base) {
        return ZVOutputNaming::uniqueURLOnDisk(ZVOutputNaming::uniqueURLAmong(base, avoid));
    });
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
    const auto [title, suffix] = titleAndSuffix(name);
    return fittedUniqueFile(AppTempFolder::path(), title, suffix, [&avoid](const QUrl &base) {
        return ZVOutputNaming::uniqueURLOnDisk(ZVOutputNaming::uniqueURLAmong(base, avoid));
    });
}

ZVExpectedOutput ZVJobPlan::expectedOutput(bool video, bool audio)
{
    ZVExpectedOutput expected;
    expected.video = video;
    expected.audio = audio;
    return expected;
}
