#pragma once

#include "model/ZVTask.h"

// How a task row calls its screen. Every call names the index the row's task has in the screen's
// list at the moment of the call. Main thread only.
class TaskRowDelegate
{
public:
    virtual ~TaskRowDelegate() = default;

    // The row started a preview of its task.
    virtual void showPreviewStarted(qsizetype row) = 0;
    // The preview's session, once it runs (-1 when it could not start). Its message lasts as long
    // as this session, whatever becomes of the task.
    virtual void previewSessionStarted(qint64 sessionId) = 0;
    // The row changed its task's status.
    virtual void updateTaskRow(qsizetype row, ZVTaskStatus status) = 0;
    virtual void deleteTask(qsizetype row) = 0;
    virtual void selectTask(bool selected, qsizetype row) = 0;
    // The row is about to open its format picker or editor: their result is for this row's task.
    virtual void setSelectedFormatIndex(qsizetype row) = 0;
    // Tells the user, on the screen, why a row's action did nothing; may come after the row is
    // gone.
    virtual void showRowMessage(const QString &message) = 0;
    // Shows an output file in the file manager; the screen says so when that fails.
    virtual void revealOutput(const QUrl &file) = 0;
};
