#pragma once

#include "kit/ToolboxView.h"

class TaskTableView;
class ToolboxTableCellView;

// The toolbox page: one row per promoted companion application, in the promotion list's order.
class ToolboxViewController : public ToolboxView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 120;

    explicit ToolboxViewController(QWidget *parent = nullptr);

    TaskTableView *toolboxTable() const { return m_toolboxTable; }
    // The row's view, made when the row has none; none beyond the list.
    ToolboxTableCellView *cellView(int row) const;
    void reloadData();

private:
    TaskTableView *m_toolboxTable;
};
