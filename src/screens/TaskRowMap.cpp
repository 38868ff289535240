/*
 * Keeps the ids of the tasks the table's rows show, fixed at each reload, beside a cache of where
 * each id sits in the live task list. reload rebuilds both from the list and picks the rows of the
 * tasks that were picked before. A row leads to its task by row, then id, then list index; a task
 * leads to its row by id. A stale cached index is caught by checking the id stored at that index,
 * and it triggers one full rescan of the list.
 */
#include "screens/TaskRowMap.h"

#include "screens/TaskTableCellView.h"
#include "screens/TaskTableView.h"

#include <QItemSelection>
#include <QItemSelectionModel>

TaskRowMap::TaskRowMap(const QList<ZVTask> &tasks, TaskTableView *table)
    : m_tasks(tasks)
    , m_table(table)
{}

void TaskRowMap::reload()
{
    // Read before the ids are cleared, while the rows still name their old tasks. After the
    // rebuild these ids are picked at their new rows, and ids no longer in the list are dropped.
    const QStringList picked = pickedTaskIds();
    m_rowTaskIds.clear();
    m_rowOfTask.clear();
    m_lastIndex.clear();
    m_rowTaskIds.reserve(m_tasks.size());
    for (qsizetype index = 0; index < m_tasks.size(); ++index) {
        const QString &id = m_tasks.at(index).id;
        m_rowTaskIds.append(id);
        m_rowOfTask.insert(id, index);
        m_lastIndex.insert(id, index);
    }
    m_table->reloadData(m_rowTaskIds.size());
    if (!picked.isEmpty())
        pickTasks(picked);
}

QString TaskRowMap::taskIdAtRow(qsizetype row) const
{
    return row >= 0 && row < m_rowTaskIds.size() ? m_rowTaskIds.at(row) : QString();
}

std::optional<qsizetype> TaskRowMap::indexOfTask(const QString &taskId) const
{
    if (taskId.isEmpty())
        return std::nullopt;
    const auto valid = [this, &taskId](qsizetype index) {
        return index >= 0 && index < m_tasks.size() && m_tasks.at(index).id == taskId;
    };
    // A cached index counts only while it is in range and the task there still has this id. For
    // example, once the task at index 2 is removed, an id cached at 3 finds another task's id
    // there and falls through to the rescan.
    if (const auto last = m_lastIndex.constFind(taskId); last != m_lastIndex.cend() && valid(*last))
        return *last;
    // The list changed since: every task's place is taken again at once.
    m_lastIndex.clear();
    // QHash::insert replaces an existing value, so an id held by two tasks maps to the later
    // index.
    for (qsizetype index = 0; index < m_tasks.size(); ++index)
        m_lastIndex.insert(m_tasks.at(index).id, index);
    if (const auto found = m_lastIndex.constFind(taskId); found != m_lastIndex.cend())
        return *found;
    return std::nullopt;
}

std::optional<qsizetype> TaskRowMap::indexAtRow(qsizetype row) const
{
    return indexOfTask(taskIdAtRow(row));
}

std::optional<qsizetype> TaskRowMap::rowOfTask(const QString &taskId) const
{
    if (const auto found = m_rowOfTask.constFind(taskId); found != m_rowOfTask.cend())
        return *found;
    return std::nullopt;
}

TaskTableCellView *TaskRowMap::rowView(qsizetype index, bool make) const
{
    if (index < 0 || index >= m_tasks.size())
        return nullptr;
    return rowViewOfTask(m_tasks.at(index).id, make);
}

TaskTableCellView *TaskRowMap::rowViewOfTask(const QString &taskId, bool make) const
{
    const std::optional<qsizetype> row = rowOfTask(taskId);
    if (!row)
        return nullptr;
    return qobject_cast<TaskTableCellView *>(m_table->viewAtRow(*row, make));
}

QStringList TaskRowMap::pickedTaskIds() const
{
    QStringList ids;
    for (const qsizetype row : m_table->selectedRows()) {
        const QString id = taskIdAtRow(row);
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

void TaskRowMap::pickTasks(const QStringList &taskIds)
{
    QItemSelectionModel *picks = m_table->selectionModel();
    if (!picks)
        return;
    QItemSelection rows;
    for (const QString &id : taskIds) {
        if (const std::optional<qsizetype> row = rowOfTask(id)) {
            const QModelIndex at = m_table->model()->index(int(*row), 0);
            rows.select(at, at);
        }
    }
    // ClearAndSelect drops every current pick first. An empty id list, or ids that have no row,
    // leaves nothing picked.
    picks->select(rows, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
