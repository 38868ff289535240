#include "screens/TaskTableView.h"

#include "kit/TabStops.h"
#include "platform/NamedColors.h"
#include "screens/TaskTableDragDelegate.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
// How many rows out of sight keep their widgets (rows a caller asked for, rows just scrolled past).
constexpr qsizetype kRowsKeptOutOfSight = 8;

const QString kDragOriginType = QStringLiteral("task.dragOrigin");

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
    // The list is one stop of the window's Tab order and passes the focus on to its rows; its own
    // Tab handling would only move an invisible current row.
    setFocusPolicy(Qt::TabFocus);
    setTabKeyNavigation(false);
    // Notes where the focus was before it moves, as the focus events do not tell.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        m_lastFocus = now;
    });
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The page shows through. A palette, not a style sheet: a style sheet here would put every
    // widget of every row under the style-sheet engine, which costs memory and time per row.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    QPalette clear = palette();
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::AlternateBase})
        clear.setBrush(role, Qt::transparent);
    setPalette(clear);
    viewport()->setPalette(clear);
}

TaskTableView::~TaskTableView()
{
    // The row widgets go after this part of the view; the focus they give up is no longer noted.
    disconnect(qApp, nullptr, this, nullptr);
}

void TaskTableView::setCellBuilder(MakeCell make, ConfigureCell configure)
{
    m_make = std::move(make);
    m_configure = std::move(configure);
}

void TaskTableView::setRowHeight(int height)
{
    // The default size is held at or above the minimum: a lower height lowers the minimum first.
    QHeaderView *header = verticalHeader();
    header->setMinimumSectionSize(std::min(height, header->minimumSectionSize()));
    header->setDefaultSectionSize(height);
    header->setMinimumSectionSize(height);
}

void TaskTableView::reloadData(qsizetype rowCount)
{
    m_rowCount = rowCount;
    static_cast<RowCountModel *>(m_model)->setRows(int(rowCount));
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key() >= rowCount) {
            it->widget->hide();
            m_spareCells.append(it->widget);
            it = m_cells.erase(it);
        } else {
            if (m_configure)
                m_configure(it->widget, it.key());
            ++it;
        }
    }
    layoutCells();
}

QWidget *TaskTableView::viewAtRow(qsizetype row, bool makeIfNecessary)
{
    if (row < 0 || row >= m_rowCount)
        return nullptr;
    if (auto found = m_cells.find(row); found != m_cells.end()) {
        found->lastUse = ++m_useCounter;
        return found->widget;
    }
    if (!makeIfNecessary || !m_make)
        return nullptr;
    return attachCell(row);
}

QWidget *TaskTableView::attachCell(qsizetype row, bool mayMake)
{
    QWidget *cell = takeCell(mayMake);
    if (!cell)
        return nullptr;
    m_cells.insert(row, Cell{cell, ++m_useCounter});
    if (m_configure)
        m_configure(cell, row);
    placeCell(row, cell);
    cell->show();
    return cell;
}

QWidget *TaskTableView::takeCell(bool mayMake)
{
    if (!m_spareCells.isEmpty())
        return m_spareCells.takeLast();
    const auto [first, last] = rowsInSight();
    qsizetype outOfSight = 0;
    auto oldest = m_cells.end();
    const QWidget *focused = QApplication::focusWidget();
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        // The row with the focus keeps its widget, so that the focus stays on that row.
        if ((it.key() >= first && it.key() <= last) || it->widget->isAncestorOf(focused))
            continue;
        ++outOfSight;
        if (oldest == m_cells.end() || it->lastUse < oldest->lastUse)
            oldest = it;
    }
    if (outOfSight >= kRowsKeptOutOfSight) {
        QWidget *cell = oldest->widget;
        m_cells.erase(oldest);
        return cell;
    }
    if (!m_make || !mayMake)
        return nullptr;
    QWidget *cell = m_make();
    if (cell) {
        cell->setParent(viewport());
        watchFocus(cell);
    }
    return cell;
}

std::pair<qsizetype, qsizetype> TaskTableView::rowsInSight() const
{
    const int height = viewport()->height();
    if (m_rowCount == 0 || height <= 0 || !isVisible())
        return {0, -1};
    const int first = rowAt(0);
    if (first < 0)
        return {0, -1};
    const int last = rowAt(height - 1);
    // One row more on each side, so that a slow scroll finds its next row ready.
    return {std::max<qsizetype>(first - 1, 0),
            std::min<qsizetype>(last < 0 ? m_rowCount - 1 : last + 1, m_rowCount - 1)};
}

void TaskTableView::placeCell(qsizetype row, QWidget *cell) const
{
    cell->setGeometry(0, rowViewportPosition(int(row)), viewport()->width(), rowHeight(int(row)));
}

void TaskTableView::layoutCells()
{
    // Filling a row can resize the view, which lays out again.
    if (m_layingOut)
        return;
    m_layingOut = true;
    const auto [first, last] = rowsInSight();
    // Widgets at hand are filled at once; a new one is made one per turn of the event loop, so
    // that a page full of new rows never holds the loop for long.
    bool made = false;
    bool missing = false;
    for (qsizetype row = first; row <= last; ++row) {
        if (m_cells.contains(row))
            continue;
        const qsizetype before = m_spareCells.size() + m_cells.size();
        if (!attachCell(row, !made)) {
            missing = true;
            continue;
        }
        made = made || m_spareCells.size() + m_cells.size() > before;
    }
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        placeCell(it.key(), it->widget);
    m_layingOut = false;
    if (missing && !m_layoutPending) {
        m_layoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_layoutPending = false;
            layoutCells();
        });
    }
}

void TaskTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    layoutCells();
}

void TaskTableView::updateGeometries()
{
    QTableView::updateGeometries();
    layoutCells();
}

bool TaskTableView::viewportEvent(QEvent *event)
{
    const bool handled = QTableView::viewportEvent(event);
    // A scroll bar that comes or goes changes the viewport's width alone.
    if (event->type() == QEvent::Resize)
        layoutCells();
    return handled;
}

void TaskTableView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    layoutCells();
}

// --- Reordering by drag ------------------------------------------------------------------------

void TaskTableView::enableRowDragging(const QStringList &draggedTypes,
                                      TaskTableDragDelegate *delegate)
{
    m_draggedTypes = draggedTypes;
    m_dragDelegate = delegate;
    m_dragOrigin = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    if (!m_dropIndicator) {
        m_dropIndicator = new QWidget(viewport());
        m_dropIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dropIndicator->setAutoFillBackground(true);
        QPalette accent = m_dropIndicator->palette();
        accent.setColor(QPalette::Window,
                        NamedColors::color(QStringLiteral("ColorSelected"))
                                .value_or(accent.color(QPalette::Highlight)));
        m_dropIndicator->setPalette(accent);
        m_dropIndicator->hide();
    }
}

QMimeData *TaskTableView::dragDataForRows(const QList<qsizetype> &rows)
{
    if (!m_dragDelegate)
        return nullptr;
    QMimeData *data = m_dragDelegate->pasteboardWriterForRows(rows);
    if (data)
        data->setData(kDragOriginType, m_dragOrigin);
    return data;
}

qsizetype TaskTableView::dropRowAt(const QPoint &viewportPos) const
{
    const int row = rowAt(viewportPos.y());
    if (row < 0)
        return viewportPos.y() < 0 ? 0 : m_rowCount;
    const int middle = rowViewportPosition(row) + rowHeight(row) / 2;
    return viewportPos.y() > middle ? row + 1 : row;
}

bool TaskTableView::carriesDraggedTypes(const QMimeData *data) const
{
    if (!data || !m_dragDelegate)
        return false;
    for (const QString &type : m_draggedTypes) {
        if (!data->hasFormat(type))
            return false;
    }
    return true;
}

bool TaskTableView::isFromThisView(const QDropEvent *event) const
{
    // Another program's drag has no source here; the origin mark tells whether it began in this
    // table all the same.
    const QObject *source = event->source();
    if (source && source != this && source != viewport())
        return false;
    return !m_dragOrigin.isEmpty() && event->mimeData()->data(kDragOriginType) == m_dragOrigin;
}

QList<qsizetype> TaskTableView::selectedRows() const
{
    QList<qsizetype> rows;
    if (const QItemSelectionModel *selection = selectionModel()) {
        for (const QModelIndex &index : selection->selectedRows())
            rows.append(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TaskTableView::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->position().toPoint();
    m_pressRow = event->button() == Qt::LeftButton ? rowAt(m_pressPos.y()) : -1;
    // A plain press on a selected row may begin a drag of the whole selection: keep it for now.
    m_selectOnRelease = m_dragDelegate && m_pressRow >= 0 && event->modifiers() == Qt::NoModifier
                        && selectedRows().contains(m_pressRow);
    if (m_selectOnRelease) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TaskTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (std::exchange(m_selectOnRelease, false) && m_pressRow >= 0) {
        const qsizetype row = std::exchange(m_pressRow, -1);
        selectionModel()->select(m_model->index(int(row), 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        selectionModel()->setCurrentIndex(m_model->index(int(row), 0),
                                          QItemSelectionModel::NoUpdate);
        event->accept();
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TaskTableView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (!m_dragDelegate || m_pressRow < 0 || !(event->buttons() & Qt::LeftButton)
        || (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance()) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    const qsizetype row = std::exchange(m_pressRow, -1);
    m_selectOnRelease = false;
    // A drag from a selected row takes the whole selection along; from another row, that row.
    const QList<qsizetype> selected = selectedRows();
    QMimeData *data = dragDataForRows(selected.contains(row) ? selected : QList{row});
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (QWidget *cell = viewAtRow(row, false))
        drag->setPixmap(
                cell->grab().scaledToWidth(std::min(cell->width(), 360), Qt::SmoothTransformation));
    drag->exec(Qt::MoveAction);
}

void TaskTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Anything else (files, above all) goes on to the page behind the table.
    if (!carriesDraggedTypes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->accept();
    dragMoveEvent(event);
}

void TaskTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!carriesDraggedTypes(event->mimeData())) {
        event->ignore();
        return;
    }
    const qsizetype row = dropRowAt(event->position().toPoint());
    const Qt::DropAction action = m_dragDelegate->validateDrop(
            event->mimeData(), row, TableDropOperation::Above, isFromThisView(event));
    if (action == Qt::IgnoreAction) {
        showDropIndicator(std::nullopt);
        event->ignore();
        return;
    }
    showDropIndicator(row);
    event->setDropAction(action);
    event->accept();
}

void TaskTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    showDropIndicator(std::nullopt);
    QTableView::dragLeaveEvent(event);
}

void TaskTableView::dropEvent(QDropEvent *event)
{
    showDropIndicator(std::nullopt);
    if (!carriesDraggedTypes(event->mimeData())) {
        event->ignore();
        return;
    }
    const qsizetype row = dropRowAt(event->position().toPoint());
    if (dropRows(event->mimeData(), row, isFromThisView(event))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

bool TaskTableView::dropRows(const QMimeData *data, qsizetype row, bool fromThisView)
{
    return m_dragDelegate->acceptDrop(data, row, TableDropOperation::Above, fromThisView);
}

void TaskTableView::moveRowByKey(qsizetype row, QWidget *control, bool down)
{
    const qsizetype to = down ? row + 1 : row - 1;
    QWidget *cell = viewAtRow(row, false);
    if (to < 0 || to >= m_rowCount || !cell)
        return;
    // Every row widget is built alike: the control's place among the widget's children names the
    // same control in the moved row's widget.
    const qsizetype place = cell->findChildren<QWidget *>().indexOf(control);
    const std::unique_ptr<QMimeData> data(dragDataForRows({row}));
    // Down one place is the gap below the next row.
    if (!data || !dropRows(data.get(), down ? row + 2 : row - 1, true))
        return;
    scrollTo(m_model->index(int(to), 0));
    QWidget *moved = viewAtRow(to);
    const QList<QWidget *> controls = moved ? moved->findChildren<QWidget *>() : QList<QWidget *>();
    if (place >= 0 && place < controls.size())
        moveFocusTo(to, controls.at(place), down);
}

void TaskTableView::showDropIndicator(std::optional<qsizetype> row)
{
    if (!m_dropIndicator)
        return;
    if (!row || m_rowCount == 0) {
        m_dropIndicator->hide();
        return;
    }
    const int last = int(m_rowCount - 1);
    const int y = *row <= last ? rowViewportPosition(int(*row))
                               : rowViewportPosition(last) + rowHeight(last);
    m_dropIndicator->setGeometry(12, y - 1, viewport()->width() - 24, 2);
    m_dropIndicator->raise();
    m_dropIndicator->show();
}

// --- Keyboard focus ----------------------------------------------------------------------------

std::optional<qsizetype> TaskTableView::rowOfWidget(const QWidget *widget) const
{
    if (!widget)
        return std::nullopt;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (it->widget == widget || it->widget->isAncestorOf(widget))
            return it.key();
    }
    return std::nullopt;
}

bool TaskTableView::focusRowFrom(qsizetype row, bool next)
{
    for (; row >= 0 && row < m_rowCount; row += next ? 1 : -1) {
        // A row out of sight has a widget only once it is scrolled into sight.
        scrollTo(m_model->index(int(row), 0));
        QWidget *cell = viewAtRow(row);
        if (!cell)
            continue;
        const QList<QWidget *> stops = TabStops::inReadingOrder(cell);
        if (!stops.isEmpty()) {
            moveFocusTo(row, next ? stops.first() : stops.last(), next);
            return true;
        }
    }
    return false;
}

void TaskTableView::moveFocusTo(qsizetype row, QWidget *stop, bool next)
{
    scrollTo(m_model->index(int(row), 0));
    m_movingFocus = true;
    stop->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_movingFocus = false;
}

void TaskTableView::passFocusOn(QWidget *from, bool next)
{
    QWidget *top = window();
    for (QWidget *w = from;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return;
        if (w == this) {
            if (TabStops::isTabStop(this, top) && focusRowFrom(next ? 0 : m_rowCount - 1, next))
                return;
            continue;
        }
        if (isAncestorOf(w) || !TabStops::isTabStop(w, top))
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
}

bool TaskTableView::focusNextPrevChild(bool next)
{
    QWidget *focused = QApplication::focusWidget();
    const std::optional<qsizetype> row = rowOfWidget(focused);
    if (focused == this) {
        passFocusOn(this, next);
        return true;
    }
    // A row a reload has just dropped, while its widget hides, has no place in the order.
    QWidget *cell = row ? viewAtRow(*row, false) : nullptr;
    if (!cell)
        return QTableView::focusNextPrevChild(next);
    const QList<QWidget *> stops = TabStops::inReadingOrder(cell);
    qsizetype at = stops.size();
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (stops.at(i) == focused || stops.at(i)->isAncestorOf(focused))
            at = i;
    }
    const qsizetype to = next ? at + 1 : at - 1;
    if (at < stops.size() && to >= 0 && to < stops.size())
        moveFocusTo(*row, stops.at(to), next);
    else if (!focusRowFrom(next ? *row + 1 : *row - 1, next))
        passFocusOn(this, next);
    return true;
}

void TaskTableView::focusInEvent(QFocusEvent *event)
{
    // Reached by Tab, the list shows nothing focused itself: the focus goes on to the first or
    // last row, or past an empty list.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) {
        QTableView::focusInEvent(event);
        return;
    }
    const bool next = reason == Qt::TabFocusReason;
    if (!focusRowFrom(next ? 0 : m_rowCount - 1, next))
        passFocusOn(this, next);
}

QWidget *TaskTableView::nextChainStop(QWidget *from, bool next) const
{
    const QWidget *top = from->window();
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain();
         w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (TabStops::isTabStop(w, top))
            return w;
    }
    return nullptr;
}

void TaskTableView::watchFocus(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watchFocus(child);
}

bool TaskTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        watchFocus(static_cast<QChildEvent *>(event)->child());
    } else if (event->type() == QEvent::KeyPress && m_dragDelegate) {
        const auto *key = static_cast<QKeyEvent *>(event);
        auto *widget = qobject_cast<QWidget *>(watched);
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            if (const std::optional<qsizetype> row = rowOfWidget(widget)) {
                moveRowByKey(*row, widget, key->key() == Qt::Key_Down);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusIn && !m_movingFocus) {
        // The window's Tab order reaches a row widget only by passing the place the row widgets
        // take in it, which is not the list's own: the search goes on past them.
        // A control focused by a program, with whatever reason, keeps the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool next = reason == Qt::TabFocusReason;
        auto *widget = qobject_cast<QWidget *>(watched);
        if ((next || reason == Qt::BacktabFocusReason) && widget && rowOfWidget(widget)
            && m_lastFocus && !isAncestorOf(m_lastFocus)
            && nextChainStop(m_lastFocus, next) == widget)
            passFocusOn(widget, next);
    }
    return QTableView::eventFilter(watched, event);
}
