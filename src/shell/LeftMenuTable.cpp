/*
 * Sets up a single-column table with one row per menu page. Each row carries a LeftMenuCellView as
 * its cell widget and is painted by a LeftMenuTableRowView delegate. The selection model decides
 * which row is chosen; on every change, markSelectedCell tells each cell whether it is the chosen
 * one, and selectionCommand keeps a click from emptying the selection. paintEvent fills the menu
 * colour before the table draws its rows.
 */
#include "shell/LeftMenuTable.h"

#include "kit/FocusRing.h"
#include "model/ZVSettings.h"
#include "platform/NamedColors.h"
#include "shell/LeftMenuCellView.h"
#include "shell/LeftMenuTableRowView.h"

#include <QHeaderView>
#include <QPainter>

namespace {
// One icon per page, in page order.
const char *const kMenuImages[] = {
        "menu_convert_video",
        "menu_compress_video",
        "menu_merge_video",
        "menu_convert_audio",
        "menu_record_video",
        "menu_toolbox",
};
} // namespace

LeftMenuTable::LeftMenuTable(QWidget *parent)
    : QTableWidget(parent)
{
    // The row count comes from the title list; the image table may be shorter, and rows past its
    // end get an empty image name.
    const QStringList &titles = leftMenuTitles();
    setColumnCount(1);
    setRowCount(int(titles.size()));
    setFixedWidth(kWidth);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the menu for the page; the arrow keys move between its rows.
    setTabKeyNavigation(false);
    FocusRing::showOnKeys(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    verticalHeader()->setMinimumSectionSize(kRowHeight);
    // The viewport paints no background of its own, so the fill in paintEvent is what shows behind
    // the rows.
    viewport()->setAutoFillBackground(false);
    setItemDelegate(new LeftMenuTableRowView(this));

    for (int row = 0; row < rowCount(); ++row) {
        auto *item = new QTableWidgetItem;
        // Items are selectable but not editable and carry no text; the title shown is the cell
        // widget's label.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, 0, item);
        // The bounds check keeps a row beyond the image table from reading past the end of
        // kMenuImages.
        const QString image = row < int(std::size(kMenuImages))
                                      ? QString::fromLatin1(kMenuImages[row])
                                      : QString();
        setCellWidget(row, 0, new LeftMenuCellView(titles[row], image));
    }
    // Connected after the rows are built, so the cells are told their state only once each row has
    // its cell widget.
    connect(this, &QTableWidget::itemSelectionChanged, this, &LeftMenuTable::markSelectedCell);
}

LeftMenuCellView *LeftMenuTable::cellView(int row) const
{
    return qobject_cast<LeftMenuCellView *>(cellWidget(row, 0));
}

int LeftMenuTable::selectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection by rows there is at most one selected row, so the first entry is the
    // chosen row.
    return rows.isEmpty() ? -1 : rows.first().row();
}

void LeftMenuTable::paintEvent(QPaintEvent *event)
{
    // When the named colour is missing, the viewport is left unfilled and the rows are drawn on
    // whatever lies behind it.
    if (const auto color = NamedColors::color(QStringLiteral("ColorMenuBG"))) {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), *color);
    }
    QTableWidget::paintEvent(event);
}

QItemSelectionModel::SelectionFlags LeftMenuTable::selectionCommand(const QModelIndex &index,
                                                                    const QEvent *event) const
{
    // The menu always shows the page that is on screen: no click empties the selection.
    if (!index.isValid() || selectionModel()->isSelected(index))
        return QItemSelectionModel::NoUpdate;
    return QTableWidget::selectionCommand(index, event);
}

void LeftMenuTable::markSelectedCell()
{
    const int selected = selectedRow();
    // Every row is visited; setSelected returns early for rows whose state did not change.
    for (int row = 0; row < rowCount(); ++row) {
        if (LeftMenuCellView *cell = cellView(row))
            cell->setSelected(row == selected);
    }
}
