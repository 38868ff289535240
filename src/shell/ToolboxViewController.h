#pragma once

#include "kit/ToolboxView.h"

class QStandardItemModel;
class QTableView;
class ToolboxTableCellView;

// The toolbox page: one row per promoted companion application, in the promotion list's order.
class ToolboxViewController : public ToolboxView
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 120;

    explicit ToolboxViewController(QWidget *parent = nullptr);

    QTableView *toolboxTable() const { return m_toolboxTable; }
    // The row's view, or none beyond the list.
    ToolboxTableCellView *cellView(int row) const;
    void reloadData();

private:
    QTableView *m_toolboxTable;
    QStandardItemModel *m_model;
};
