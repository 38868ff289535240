#include "shell/TaskSessionCleanup.h"

#include "engine/ZVConverterManager.h"
#include "model/ZVOutputFiles.h"
#include "platform/Console.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

#include <algorithm>

namespace {

void appendRunning(QList<ZVTask> &result, const QList<ZVTask> &tasks)
{
    for (const ZVTask &task : tasks) {
        if (task.status == ZVTaskStatus::Running && task.ffmpegSessionId != -1)
            result.append(task);
    }
}

// Only a plain file is removed: an output address never names a folder of the user's.
void deletePartialOutput(const std::optional<QUrl> &url)
{
    if (!url || !url->isLocalFile())
        return;
    const QString path = url->toLocalFile();
    const QFileInfo info(path);
    if (!info.isFile() && !info.isSymLink())
        return;
    if (!QFile::remove(path))
        Console::line(QStringLiteral("Partial output not deleted: "), path);
}

// The file a task's live session is writing: a preview's clip or the output of a real run.
std::optional<QUrl> partialOutputOf(const ZVTask &task)
{
    if (task.status == ZVTaskStatus::Previewing)
        return task.previewUrl;
    if (task.status == ZVTaskStatus::Running)
        return task.targetUrl;
    return std::nullopt;
}

// The runner drops a session from its live list once its process has ended.
bool waitForSessionsToEnd(const FFmpegRunner &runner, const QSet<qint64> &ids, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const QList<qint64> live = runner.liveSessionIds();
        if (std::none_of(
                    live.cbegin(), live.cend(), [&ids](qint64 id) { return ids.contains(id); }))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

} // namespace

QList<ZVTask> TaskSessionCleanup::runningTasks(const ZVTaskLists &lists)
{
    QList<ZVTask> result;
    appendRunning(result, lists.convertVideoTasks);
    appendRunning(result, lists.convertAudioTasks);
    appendRunning(result, lists.compressVideoTasks);
    return result;
}

void TaskSessionCleanup::cancelTasks(ZVConverterManager &manager, const QList<ZVTask> &tasks)
{
    FFmpegRunner &runner = manager.ffmpegRunner();
    QSet<qint64> cancelled;
    for (const ZVTask &task : tasks) {
        runner.cancel(task.ffmpegSessionId);
        cancelled.insert(task.ffmpegSessionId);
    }
    if (!waitForSessionsToEnd(runner, cancelled, kShutdownTimeoutMs))
        Console::line(QStringLiteral("FFmpeg sessions still running after cancel"));
    for (const ZVTask &listed : tasks) {
        // The list may have moved on while the question was open: act on the task as it is now,
        // and only while it still runs the session that was listed.
        const std::optional<qsizetype> index = manager.indexOfTask(listed.type, listed.id);
        if (!index)
            continue;
        ZVTask &task = manager.tasks(listed.type)[*index];
        if (task.ffmpegSessionId != listed.ffmpegSessionId || task.status != ZVTaskStatus::Running)
            continue;
        // The ended session took its own partial output away.
        task.status = ZVTaskStatus::Ready;
        task.ffmpegSessionId = -1;
    }
}

bool TaskSessionCleanup::cancelEverySession(ZVConverterManager &manager, int timeoutMs)
{
    FFmpegRunner &runner = manager.ffmpegRunner();
    const QList<qint64> live = runner.liveSessionIds();
    const QSet<qint64> liveIds(live.cbegin(), live.cend());

    // Outputs are noted before the cancel: a session that already ended wrote a whole file.
    QList<std::optional<QUrl>> partial;
    for (ZVTaskType type : {ZVTaskType::ConvertVideo,
                            ZVTaskType::CompressVideo,
                            ZVTaskType::ConvertAudio,
                            ZVTaskType::MergeVideo}) {
        for (const ZVTask &task : manager.tasks(type)) {
            if (task.ffmpegSessionId != -1 && liveIds.contains(task.ffmpegSessionId))
                partial.append(partialOutputOf(task));
        }
    }
    if (manager.mergeSessionId && liveIds.contains(*manager.mergeSessionId))
        partial.append(manager.mergedTargetURL);

    runner.cancelAll();
    const bool idle = runner.waitUntilIdle(timeoutMs);
    if (!idle)
        Console::line(QStringLiteral("FFmpeg sessions still running at quit"));
    for (const std::optional<QUrl> &url : std::as_const(partial))
        deletePartialOutput(url);
    ZVOutputFiles::clearMergedVideoFolder(manager.mergedVideoFolder());
    return idle;
}
