#pragma once

#include <QList>
#include <Qt>

class QMimeData;

// Where a drop lands in a table: on a row, or in the gap above it.
enum class TableDropOperation { On, Above };

// What a screen says about rows dragged within its table (TaskTableView::enableRowDragging).
// Main thread only.
class TaskTableDragDelegate
{
public:
    virtual ~TaskTableDragDelegate() = default;

    // What a drag of these rows carries; null when they may not be dragged now.
    virtual QMimeData *pasteboardWriterForRows(const QList<qsizetype> &rows) = 0;
    // The operation a drop at row would have. fromThisView: the drag began in this very table.
    virtual Qt::DropAction validateDrop(const QMimeData *data,
                                        qsizetype proposedRow,
                                        TableDropOperation operation,
                                        bool fromThisView)
            = 0;
    // Performs the drop; false when it is refused and nothing changed.
    virtual bool acceptDrop(const QMimeData *data,
                            qsizetype row,
                            TableDropOperation operation,
                            bool fromThisView)
            = 0;
};
