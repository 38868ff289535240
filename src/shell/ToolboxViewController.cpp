#include "shell/ToolboxViewController.h"

#include "shell/ToolboxTableCellView.h"
#include "shell/ZVPromoteManager.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

ToolboxViewController::ToolboxViewController(QWidget *parent)
    : ToolboxView(parent)
    , m_toolboxTable(new QTableView(this))
    , m_model(new QStandardItemModel(0, 1, this))
{
    m_toolboxTable->setObjectName(QStringLiteral("toolboxTable"));
    m_toolboxTable->setModel(m_model);
    m_toolboxTable->horizontalHeader()->hide();
    m_toolboxTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_toolboxTable->verticalHeader()->hide();
    m_toolboxTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_toolboxTable->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_toolboxTable->setShowGrid(false);
    m_toolboxTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_toolboxTable->setFocusPolicy(Qt::NoFocus);
    m_toolboxTable->setFrameShape(QFrame::NoFrame);
    m_toolboxTable->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The page's colour shows through.
    m_toolboxTable->setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
    m_toolboxTable->viewport()->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(m_toolboxTable);
    reloadData();
}

ToolboxTableCellView *ToolboxViewController::cellView(int row) const
{
    if (row < 0 || row >= m_model->rowCount())
        return nullptr;
    return qobject_cast<ToolboxTableCellView *>(
            m_toolboxTable->indexWidget(m_model->index(row, 0)));
}

void ToolboxViewController::reloadData()
{
    const QList<PromoteContent> &contents = ZVPromoteManager::shared().promoteContents();
    m_model->setRowCount(0);
    m_model->setRowCount(int(contents.size()));
    for (int row = 0; row < contents.size(); ++row) {
        auto *cell = new ToolboxTableCellView;
        cell->setPromoteContent(contents.at(row));
        m_toolboxTable->setIndexWidget(m_model->index(row, 0), cell);
    }
}
