#include "screens/TaskTableView.h"

#include <QAbstractTableModel>
#include <QHeaderView>

namespace {
// Rows without data: the row widgets show everything.
class RowCountModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 1;
    }
    QVariant data(const QModelIndex &, int) const override { return {}; }

    // Adds or removes rows at the end, so that the widgets of the remaining rows stay in place.
    void setRows(int rows)
    {
        if (rows > m_rows) {
            beginInsertRows({}, m_rows, rows - 1);
            m_rows = rows;
            endInsertRows();
        } else if (rows < m_rows) {
            beginRemoveRows({}, rows, m_rows - 1);
            m_rows = rows;
            endRemoveRows();
        }
    }

private:
    int m_rows = 0;
};
} // namespace

TaskTableView::TaskTableView(QWidget *parent)
    : QTableView(parent)
    , m_model(new RowCountModel(this))
{
    setModel(m_model);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QTableView { background: transparent; }"));
}

TaskTableView::~TaskTableView() = default;

void TaskTableView::setCellBuilder(MakeCell make, ConfigureCell configure)
{
    m_make = std::move(make);
    m_configure = std::move(configure);
}

void TaskTableView::setRowHeight(int height)
{
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
}

void TaskTableView::reloadData(qsizetype rowCount)
{
    m_rowCount = rowCount;
    static_cast<RowCountModel *>(m_model)->setRows(int(rowCount));
    for (qsizetype row = 0; row < rowCount; ++row) {
        QWidget *cell = viewAtRow(row, false);
        if (!cell)
            viewAtRow(row, true);
        else if (m_configure)
            m_configure(cell, row);
    }
}

QWidget *TaskTableView::viewAtRow(qsizetype row, bool makeIfNecessary)
{
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    const QModelIndex index = m_model->index(int(row), 0);
    QWidget *cell = indexWidget(index);
    if (cell || !makeIfNecessary || !m_make)
        return cell;
    cell = m_make();
    if (!cell)
        return nullptr;
    setIndexWidget(index, cell);
    if (m_configure)
        m_configure(cell, row);
    return cell;
}
