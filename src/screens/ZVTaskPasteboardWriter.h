#pragma once

#include "model/ZVTask.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QMimeData;

// One dragged merge row on the drag's data: the row's index under "task.tableViewIndex" and a
// description of its task under "task.type". A drag of several rows carries every writer's values
// as one list per type.
class ZVTaskPasteboardWriter
{
public:
    static const QString kIndexType; // "task.tableViewIndex"
    static const QString kTaskType;  // "task.type"

    ZVTaskPasteboardWriter(const ZVTask &task, qsizetype index);

    const ZVTask &task() const { return m_task; }
    qsizetype index() const { return m_index; }

    static QStringList writableTypes();
    // The writer's value of a type; none for any other type.
    std::optional<QByteArray> propertyListForType(const QString &type) const;

    // The drag data of the writers, in their order; the caller owns it.
    static QMimeData *mimeData(const QList<ZVTaskPasteboardWriter> &writers);
    // The dragged indexes, de-duplicated and sorted; none when the data holds no index list, a
    // value that is not a whole number, or an index outside 0..rowCount-1.
    static std::optional<QList<qsizetype>> readIndexes(const QMimeData *data, qsizetype rowCount);

private:
    ZVTask m_task;
    qsizetype m_index;
};
