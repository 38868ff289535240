#include "shell/TaskSessionCleanup.h"

#include "engine/ZVConverterManager.h"
#include "model/ZVOutputFiles.h"
#include "platform/Console.h"

#include <QDeadlineTimer>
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
        // A session whose FFmpeg has ended with success completes as it ended.
        if (runner.cancel(task.ffmpegSessionId))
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
        if (!cancelled.contains(listed.ffmpegSessionId)
            || task.ffmpegSessionId != listed.ffmpegSessionId
            || task.status != ZVTaskStatus::Running)
            continue;
        // The ended session took its own partial output away.
        task.status = ZVTaskStatus::Ready;
        task.ffmpegSessionId = -1;
    }
}

bool TaskSessionCleanup::cancelEverySession(ZVConverterManager &manager, int timeoutMs)
{
    FFmpegRunner &runner = manager.ffmpegRunner();
    // Each cancelled session removes the file its FFmpeg made once the process has ended. A
    // session whose FFmpeg has ended wrote a whole file: it is not cancelled, and its read-back
    // gets a little time; one that is cut short keeps the file.
    QDeadlineTimer deadline(timeoutMs);
    runner.cancelAll();
    if (!runner.waitUntilIdle(std::min(kOutputCheckGraceMs, timeoutMs))) {
        runner.stopOutputChecks();
        if (!runner.waitUntilIdle(int(deadline.remainingTime())))
            Console::line(QStringLiteral("FFmpeg sessions still running at quit"));
    }
    ZVOutputFiles::clearMergedVideoFolder(manager.mergedVideoFolder());
    return runner.liveSessionIds().isEmpty();
}
