#include "screens/TaskRowMap.h"

#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"

TaskRowMap::TaskRowMap(QList<ZVTask> &tasks, TaskTableView *table)
    : m_tasks(tasks)
    , m_table(table)
{}

void TaskRowMap::reload()
{
    m_tasksAboveRows = 0;
    m_table->reloadData(m_tasks.size());
}

TaskTableCellView *TaskRowMap::rowView(qsizetype index, bool make) const
{
    return qobject_cast<TaskTableCellView *>(m_table->viewAtRow(rowOfIndex(index), make));
}

TaskTableCellView *TaskRowMap::settledRowOfTask(const QString &taskId) const
{
    if (m_table->numberOfRows() != m_tasks.size())
        return nullptr;
    qsizetype index = -1;
    for (qsizetype at = 0; at < m_tasks.size() && index < 0; ++at) {
        if (m_tasks.at(at).id == taskId)
            index = at;
    }
    if (index < 0)
        return nullptr;
    TaskTableCellView *row = rowView(index, true);
    return row && row->index() == index ? row : nullptr;
}
