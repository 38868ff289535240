#pragma once

#include "model/ZVTaskLists.h"

#include <QList>

class ZVConverterManager;

// Ends FFmpeg sessions on the user's behalf when the application closes, and removes what they
// had only begun to write. Main thread only (it reads and changes the engine's task lists).
class TaskSessionCleanup
{
public:
    // The conversions and compressions that hold a running session: convert video, then convert
    // audio, then compress video, each in list order. Merges, previews and waiting tasks are not
    // counted.
    static QList<ZVTask> runningTasks(const ZVTaskLists &lists);

    // Cancels each task's session, deletes its partial output and puts the task back to Ready.
    static void cancelTasks(ZVConverterManager &manager, const QList<ZVTask> &tasks);
    // The same without waiting, for a window that closes to quit: the sessions are asked to end
    // and the tasks are Ready at once; each session deletes its partial output once its process
    // has ended, and the quit waits for that (cancelEverySession).
    static void cancelTasksForQuit(ZVConverterManager &manager, const QList<ZVTask> &tasks);

    // Cancels every session of the runner that is still encoding (conversions, previews, merge
    // parts, the join) and the probes, waits for their processes to end, so that each session has
    // removed what its FFmpeg had only begun to write, then deletes the merge folder. Sessions
    // whose FFmpeg has ended keep their outputs; their read-backs are stopped after a grace. The
    // main thread's events run during the wait. False when a process outlived the wait.
    static bool cancelEverySession(ZVConverterManager &manager, int timeoutMs);

    // Long enough for a process that ignores the polite request to be killed.
    static constexpr int kShutdownTimeoutMs = 8000;
    // How long quitting lets finished sessions read their outputs back before it stops them.
    static constexpr int kOutputCheckGraceMs = 3000;
};
