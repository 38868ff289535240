#pragma once

#include <QTableView>

#include <functional>

class QAbstractTableModel;

// A one-column table with one row widget per row. The number of rows is a snapshot taken at each
// reload, so a list that grows in the background shows its new rows only at the next reload.
// Row widgets are kept and reused: a reload fills every row again through the cell builder.
class TaskTableView : public QTableView
{
    Q_OBJECT
public:
    // make: a new, empty row widget; configure: fills a row widget for a row number.
    using MakeCell = std::function<QWidget *()>;
    using ConfigureCell = std::function<void(QWidget *cell, qsizetype row)>;

    explicit TaskTableView(QWidget *parent = nullptr);
    ~TaskTableView() override;

    void setCellBuilder(MakeCell make, ConfigureCell configure);
    void setRowHeight(int height);

    // Takes the new number of rows and fills every row again.
    void reloadData(qsizetype rowCount);
    qsizetype numberOfRows() const { return m_rowCount; }
    // The widget of a row; made and filled when it does not exist yet and makeIfNecessary is set.
    // Null for a row number outside the snapshot.
    QWidget *viewAtRow(qsizetype row, bool makeIfNecessary = true);

private:
    QAbstractTableModel *m_model = nullptr;
    qsizetype m_rowCount = 0;
    MakeCell m_make;
    ConfigureCell m_configure;
};
