/*
 * Picks where a job's output or preview clip goes, so that its name fits the folder's limit and
 * takes no path that is on disk or claimed elsewhere. pathsInUse gathers the claimed paths;
 * uniqueOutput and previewOutput pass them to fittedUniqueFile, which asks the caller's unique
 * function for a name and shortens the title until the result, counter included, fits.
 */
#include "engine/ZVJobPlan.h"

#include "model/ZVOutputNaming.h"
#include "platform/AppTempFolder.h"
#include "platform/FileNameLimit.h"

#include <QDir>
#include <QFileInfo>

QUrl ZVJobPlan::fileIn(const QString &folder, const QString &name)
{
    // A relative folder is made absolute against the current directory.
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
    // Each pass measures the UTF-8 bytes of the name that unique returned and shrinks the title's
    // room by the excess. With a limit of 255, a 255-byte name to which unique adds a 3-byte
    // counter is 3 over, so the next pass fits the title into 252.
    for (;;) {
        const QUrl url = unique(fileIn(folder, ZVOutputNaming::fittedName(title, suffix, room)));
        const qsizetype over = QFileInfo(url.toLocalFile()).fileName().toUtf8().size() - limit;
        // The loop also ends once room falls to zero or below, even if the name is still too long,
        // so it cannot run forever.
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
    // No dot (-1) or only a leading dot, as in ".hidden", leaves the whole name as the title.
    if (dot <= 0)
        return {name, QString()};
    return {name.left(dot), name.mid(dot)};
}

} // namespace

QStringList ZVJobPlan::pathsInUse(const ZVTaskLists &lists, const QString &taskId)
{
    QStringList paths = lists.heldOutputPaths();
    const auto add = [&paths](const std::optional<QUrl> &url) {
        if (url)
            paths << url->path(QUrl::FullyDecoded);
    };
    for (const ZVTaskType type : {ZVTaskType::ConvertVideo,
                                  ZVTaskType::CompressVideo,
                                  ZVTaskType::ConvertAudio,
                                  ZVTaskType::MergeVideo}) {
        for (const ZVTask &task : lists.tasks(type)) {
            if (task.id == taskId)
                continue;
            // Clips stay in the shared temporary folder after their task is done.
            add(task.previewUrl);
            // Completed and failed tasks no longer claim their target or source, but their preview
            // clips, added above, still count.
            if (task.status == ZVTaskStatus::Completed || task.status == ZVTaskStatus::Failed)
                continue;
            add(task.targetUrl);
            add(task.originalUrl);
        }
    }
    // The merged file counts only while a merge session id is set.
    if (lists.mergeSessionId)
        add(lists.mergedTargetURL);
    return paths;
}

QUrl ZVJobPlan::uniqueOutput(const QString &folder,
                             const QString &name,
                             const ZVTaskLists &lists,
                             const QString &taskId)
{
    const QStringList avoid = pathsInUse(lists, taskId);
    const auto [title, suffix] = titleAndSuffix(name);
    return fittedUniqueFile(folder, title, suffix, [&avoid](const QUrl &base) {
        return ZVOutputNaming::uniqueURLAmongAndOnDisk(base, avoid);
    });
}

std::optional<QUrl> ZVJobPlan::previewOutput(const QString &name,
                                             const ZVTaskLists &lists,
                                             ZVTaskType list,
                                             qsizetype index)
{
    const QList<ZVTask> &tasks = lists.tasks(list);
    // An index outside the list gives an empty id, so no task with an id is left out.
    const QString taskId = index >= 0 && index < tasks.size() ? tasks.at(index).id : QString();
    const std::optional<QString> folder = AppTempFolder::path();
    if (!folder)
        return std::nullopt;
    return uniqueOutput(*folder, name, lists, taskId);
}

ZVExpectedOutput ZVJobPlan::expectedOutput(bool video, bool audio)
{
    ZVExpectedOutput expected;
    expected.video = video;
    expected.audio = audio;
    return expected;
}
