/*
 * Builds the toolbox page as a table with one 120-pixel row per promotion entry. The table makes
 * each row's view with the first builder and fills it with the entry at that row index. reloadData
 * sets the row count from the list's current size.
 */
#include "shell/ToolboxViewController.h"

#include "screens/TaskTableView.h"
#include "shell/ToolboxTableCellView.h"
#include "shell/ZVPromoteManager.h"

#include <QVBoxLayout>

ToolboxViewController::ToolboxViewController(QWidget *parent)
    : ToolboxView(parent)
    , m_toolboxTable(new TaskTableView(this))
{
    m_toolboxTable->setObjectName(QStringLiteral("toolboxTable"));
    m_toolboxTable->setRowHeight(kRowHeight);
    // The task lists' table also leads Tab through every row's button and on out of the list.
    m_toolboxTable->setCellBuilder(
            [] { return new ToolboxTableCellView; },
            [](QWidget *cell, qsizetype row) {
                static_cast<ToolboxTableCellView *>(cell)->setPromoteContent(
                        ZVPromoteManager::shared().promoteContents().value(row));
            });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(m_toolboxTable);
    reloadData();
}

ToolboxTableCellView *ToolboxViewController::cellView(int row) const
{
    // Null when the table returns no view, or a view that is not a toolbox cell.
    return qobject_cast<ToolboxTableCellView *>(m_toolboxTable->viewAtRow(row));
}

void ToolboxViewController::reloadData()
{
    m_toolboxTable->reloadData(ZVPromoteManager::shared().promoteContents().size());
}
