#pragma once

#include <QTableWidget>

class LeftMenuCellView;

// The main screen's left menu: one column, one 50-high row per page, in page order, on the named
// colour "ColorMenuBG". One row is always selected once a row has been chosen: a click beside the
// rows keeps the selection.
class LeftMenuTable : public QTableWidget
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 50;
    static constexpr int kWidth = 200;

    explicit LeftMenuTable(QWidget *parent = nullptr);

    LeftMenuCellView *cellView(int row) const;
    // The selected row, or -1.
    int selectedRow() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;

private:
    void markSelectedCell();
};
