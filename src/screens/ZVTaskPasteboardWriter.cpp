/*
 * Turns dragged task rows into drag data as compact JSON arrays, one array per type, and reads the
 * row indexes back when they are dropped. A single writer's value and a drag of several writers
 * both use the array shape, so a reader treats one row and many the same way. mimeData keeps the
 * writers' order, and readIndexes checks every value before it accepts any of them.
 */
#include "screens/ZVTaskPasteboardWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

#include <algorithm>
#include <cmath>

const QString ZVTaskPasteboardWriter::kIndexType = QStringLiteral("task.tableViewIndex");
const QString ZVTaskPasteboardWriter::kTaskType = QStringLiteral("task.type");

namespace {
QJsonValue taskValue(const ZVTask &task)
{
    // The description holds only the task's id, its type as an integer and its original URL as a
    // string; nothing else of the task travels.
    return QJsonObject{{QStringLiteral("id"), task.id},
                       {QStringLiteral("type"), int(task.type)},
                       {QStringLiteral("originalUrl"), task.originalUrl.toString()}};
}

QByteArray compact(const QJsonArray &array)
{
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
} // namespace

ZVTaskPasteboardWriter::ZVTaskPasteboardWriter(const ZVTask &task, qsizetype index)
    : m_task(task)
    , m_index(index)
{}

QStringList ZVTaskPasteboardWriter::writableTypes()
{
    return {kIndexType, kTaskType};
}

std::optional<QByteArray> ZVTaskPasteboardWriter::propertyListForType(const QString &type) const
{
    if (type == kIndexType)
        return compact({qint64(m_index)});
    if (type == kTaskType)
        return compact({taskValue(m_task)});
    return std::nullopt;
}

QMimeData *ZVTaskPasteboardWriter::mimeData(const QList<ZVTaskPasteboardWriter> &writers)
{
    QJsonArray indexes;
    QJsonArray tasks;
    for (const ZVTaskPasteboardWriter &writer : writers) {
        indexes.append(qint64(writer.m_index));
        tasks.append(taskValue(writer.m_task));
    }
    auto *data = new QMimeData;
    data->setData(kIndexType, compact(indexes));
    data->setData(kTaskType, compact(tasks));
    return data;
}

std::optional<QList<qsizetype>> ZVTaskPasteboardWriter::readIndexes(const QMimeData *data,
                                                                    qsizetype rowCount)
{
    if (!data || !data->hasFormat(kIndexType))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(data->data(kIndexType));
    if (!document.isArray() || document.array().isEmpty())
        return std::nullopt;
    QList<qsizetype> indexes;
    for (const QJsonValue &value : document.array()) {
        // JSON numbers are doubles, so a whole number has to be tested here: with rowCount 4, 2.0
        // passes, 2.5 fails the floor test, and 4 or -1 fall outside the range. A single bad value
        // rejects the whole list.
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number != std::floor(number) || number < 0
            || number >= double(rowCount))
            return std::nullopt;
        indexes.append(qsizetype(number));
    }
    // std::unique removes only neighbouring duplicates, so the list is sorted first; for example
    // [3,1,3] becomes [1,3,3] and then [1,3].
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    return indexes;
}
