#pragma once

#include "model/ZVTask.h"

#include <QList>
#include <QString>

class TaskTableCellView;
class TaskTableView;

// Which task each row of a task screen's table shows. The table takes the list's length at each
// reload; a loading run puts tasks at the top of the list without reloading, so until the next
// reload the rows show the list as it was.
class TaskRowMap
{
public:
    TaskRowMap(QList<ZVTask> &tasks, TaskTableView *table);

    // The table shows the list as it is now.
    void reload();
    // A task was put at the top of the list, above the rows.
    void taskInsertedAbove() { ++m_tasksAboveRows; }
    // The row a task index is shown in.
    qsizetype rowOfIndex(qsizetype index) const { return index - m_tasksAboveRows; }
    // The task index a row shows.
    qsizetype indexOfRow(qsizetype row) const { return row + m_tasksAboveRows; }

    // The row widget of a task index, made if needed when make is set; null when the table shows
    // no row for the task.
    TaskTableCellView *rowView(qsizetype index, bool make) const;
    // The row of the task with this id, once the table shows the list as it is: null while a
    // loading run has put tasks above rows that are not filled again yet, or when it is gone.
    TaskTableCellView *settledRowOfTask(const QString &taskId) const;

private:
    QList<ZVTask> &m_tasks;
    TaskTableView *m_table;
    // Tasks loading runs have put at the top of the list since the table's last reload: until
    // the next one, the row showing the task at index i is row i minus this.
    qsizetype m_tasksAboveRows = 0;
};
