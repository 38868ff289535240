#pragma once

#include "model/ZVTask.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TaskTableCellView;
class TaskTableView;

// Which task each row of a task screen's table shows. The table shows the list as it was at its
// last reload, while the list may change under it (a loading run puts tasks in it without a
// reload): so a row names its task by id, and every way from a task to its row or from a row to
// its task goes through here. Main thread only.
class TaskRowMap
{
public:
    TaskRowMap(const QList<ZVTask> &tasks, TaskTableView *table);

    // The table shows the list as it is now. The rows picked in the table stay picked where
    // their tasks are now.
    void reload();

    // The id of the task a row shows; empty outside the rows.
    QString taskIdAtRow(qsizetype row) const;
    // Where the task with this id is in the list now; none once it is gone.
    std::optional<qsizetype> indexOfTask(const QString &taskId) const;
    // Where the task a row shows is in the list now.
    std::optional<qsizetype> indexAtRow(qsizetype row) const;
    // The row that shows the task; none for a task put in the list since the last reload.
    std::optional<qsizetype> rowOfTask(const QString &taskId) const;

    // The row widget of the task at a list index or with an id, made if needed when make is set;
    // null when no row shows the task.
    TaskTableCellView *rowView(qsizetype index, bool make) const;
    TaskTableCellView *rowViewOfTask(const QString &taskId, bool make) const;

    // The tasks of the rows picked in the table, in row order.
    QStringList pickedTaskIds() const;
    // Picks the rows of these tasks, and only them.
    void pickTasks(const QStringList &taskIds);

private:
    const QList<ZVTask> &m_tasks;
    TaskTableView *m_table;
    QStringList m_rowTaskIds;
    QHash<QString, qsizetype> m_rowOfTask;
    // Where each task was found last; checked at every use, found again when stale.
    mutable QHash<QString, qsizetype> m_lastIndex;
};
