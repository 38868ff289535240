#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <optional>

class QAbstractTableModel;
class QMimeData;
class TaskTableDragDelegate;

// A one-column table of row widgets. The number of rows is a snapshot taken at each reload, so a
// list that grows in the background shows its new rows only at the next reload.
// Row widgets exist only for the rows in sight and a few others asked for lately: a row that comes
// into sight takes a widget of a row long out of sight (or a new one) and is filled for it through
// the cell builder; a reload fills every row that has a widget again. Row widgets are never
// deleted while the table lives, so a widget in hand stays valid, though it may show another row
// once the view has moved on.
// In the window's Tab order the list is one stop: Tab and Shift+Tab enter it at the first or last
// row, go through every row's controls in order, scrolling the row with the focus into sight, and
// then go on to the stops outside the list.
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
    // The rows that have a widget now, in no particular order.
    QList<qsizetype> rowsWithViews() const { return m_cells.keys(); }

    // Lets the user reorder rows by dragging them. Rows are selected by click, Ctrl-click and
    // Shift-click; a drag that starts on a selected row carries every selected row. Only drags
    // that carry every one of the types reach the delegate, and every drop lands in a gap between
    // rows. Alt+Up and Alt+Down on a row's control move that row one place as a drag of it does,
    // the focus staying on that control of the moved row. The delegate outlives the table.
    void enableRowDragging(const QStringList &draggedTypes, TaskTableDragDelegate *delegate);
    // What a drag of these rows begun in this table carries; null when the delegate refuses.
    QMimeData *dragDataForRows(const QList<qsizetype> &rows);
    // The gap nearest to a point of the viewport, as the row the drop goes above (the number of
    // rows for the end of the list).
    qsizetype dropRowAt(const QPoint &viewportPos) const;
    // The selected rows, in order.
    QList<qsizetype> selectedRows() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Cell
    {
        QWidget *widget = nullptr;
        quint64 lastUse = 0;
    };

    // Gives the rows in sight their widgets and puts every widget in its row's place.
    void layoutCells();
    // First and last row in sight, or an empty range (first > last).
    std::pair<qsizetype, qsizetype> rowsInSight() const;
    QWidget *attachCell(qsizetype row, bool mayMake = true);
    // The widget a new row takes: a spare one, one of the row out of sight used longest ago when
    // there are enough of them, else a new one when mayMake.
    QWidget *takeCell(bool mayMake);
    void placeCell(qsizetype row, QWidget *cell) const;

    bool carriesDraggedTypes(const QMimeData *data) const;
    // Drops the data in the gap above the row; whether the delegate took it.
    bool dropRows(const QMimeData *data, qsizetype row, bool fromThisView);
    // Moves the row one place up or down as a drag of it does; the focus goes with the control.
    void moveRowByKey(qsizetype row, QWidget *control, bool down);
    bool isFromThisView(const QDropEvent *event) const;
    void showDropIndicator(std::optional<qsizetype> row);

    // The row whose widget holds the widget, if any.
    std::optional<qsizetype> rowOfWidget(const QWidget *widget) const;
    // Focuses the first (or last) stop of the nearest row from the given one on that has one;
    // whether there was such a row.
    bool focusRowFrom(qsizetype row, bool next);
    void moveFocusTo(qsizetype row, QWidget *stop, bool next);
    // Passes the focus on to the window's next (or previous) stop outside the list, starting the
    // search at the widget.
    void passFocusOn(QWidget *from, bool next);
    // The stop the window's own Tab order goes to from the widget.
    QWidget *nextChainStop(QWidget *from, bool next) const;
    // Notes the keyboard focus moving into the widget and its children.
    void watchFocus(QObject *object);

private:
    QAbstractTableModel *m_model = nullptr;
    qsizetype m_rowCount = 0;
    MakeCell m_make;
    ConfigureCell m_configure;
    QHash<qsizetype, Cell> m_cells;
    QList<QWidget *> m_spareCells;
    quint64 m_useCounter = 0;
    bool m_layingOut = false;
    bool m_layoutPending = false;

    QStringList m_draggedTypes;
    TaskTableDragDelegate *m_dragDelegate = nullptr;
    // Marks the drags this table starts, so that a drop can tell them from any other.
    QByteArray m_dragOrigin;
    QPoint m_pressPos;
    qsizetype m_pressRow = -1;
    // A plain press on a selected row keeps the selection for a drag; a release without a drag
    // then selects that row alone.
    bool m_selectOnRelease = false;
    QWidget *m_dropIndicator = nullptr;
    // Set while the list itself moves the focus between its rows.
    bool m_movingFocus = false;
    QPointer<QWidget> m_lastFocus;
};
