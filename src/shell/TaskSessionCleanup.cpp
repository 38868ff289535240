#include "shell/TaskSessionCleanup.h"

#include "engine/ZVConverterManager.h"
#include "model/ZVOutputFiles.h"
#include "platform/Console.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <functional>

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

// Runs the main thread's events until done says so or the deadline passes, so that the window
// keeps painting and answering. Events are processed directly rather than through a nested loop:
// a second quit asked meanwhile ends every loop at once, and the wait must hold all the same.
bool waitRunningEvents(const std::function<bool()> &done, QDeadlineTimer deadline)
{
    // Wakes the wait to look again when no other event comes.
    QTimer look;
    look.start(10);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The sessions whose cancel was taken: one whose FFmpeg has ended with success completes as it
// ended.
QSet<qint64> requestCancel(FFmpegRunner &runner, const QList<ZVTask> &tasks)
{
    QSet<qint64> cancelled;
    for (const ZVTask &task : tasks) {
        if (runner.cancel(task.ffmpegSessionId))
            cancelled.insert(task.ffmpegSessionId);
    }
    return cancelled;
}

void markCancelled(ZVConverterManager &manager,
                   const QList<ZVTask> &tasks,
                   const QSet<qint64> &cancelled)
{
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
        // The ended session takes its own partial output away.
        task.status = ZVTaskStatus::Ready;
        task.ffmpegSessionId = -1;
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
    const QSet<qint64> cancelled = requestCancel(runner, tasks);
    if (!waitForSessionsToEnd(runner, cancelled, kShutdownTimeoutMs))
        Console::line(QStringLiteral("FFmpeg sessions still running after cancel"));
    markCancelled(manager, tasks, cancelled);
}

void TaskSessionCleanup::cancelTasksForQuit(ZVConverterManager &manager, const QList<ZVTask> &tasks)
{
    markCancelled(manager, tasks, requestCancel(manager.ffmpegRunner(), tasks));
}

bool TaskSessionCleanup::cancelEverySession(ZVConverterManager &manager, int timeoutMs)
{
    FFmpegRunner &runner = manager.ffmpegRunner();
    // Each cancelled session removes the file its FFmpeg made once the process has ended. A
    // session whose FFmpeg has ended wrote a whole file: it is not cancelled, and its read-back
    // gets a little time; one that is cut short keeps the file.
    QDeadlineTimer deadline(timeoutMs);
    const QDeadlineTimer grace(std::min(kOutputCheckGraceMs, timeoutMs));
    const QList<qint64> live = runner.liveSessionIds();
    QSet<qint64> asked(live.cbegin(), live.cend());
    runner.cancelAll();
    // The window's events run during the wait, and a report handled meanwhile may start another
    // session: each newcomer is cancelled once (a second cancel would put off its kill).
    const auto allEnded = [&runner, &asked] {
        const QList<qint64> now = runner.liveSessionIds();
        for (qint64 id : now) {
            if (!asked.contains(id)) {
                asked.insert(id);
                runner.cancel(id);
            }
        }
        return now.isEmpty();
    };
    if (!waitRunningEvents(allEnded, grace)) {
        runner.stopOutputChecks();
        if (!waitRunningEvents(allEnded, deadline))
            Console::line(QStringLiteral("FFmpeg sessions still running at quit"));
    }
    if (const std::optional<QString> parts = manager.mergedVideoFolder())
        ZVOutputFiles::clearMergedVideoFolder(*parts);
    return runner.liveSessionIds().isEmpty();
}
