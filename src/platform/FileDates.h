#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// File dates of an item on disk. Linux lets a program set the modification and access times but
// not the creation (birth) time, so copying dates carries those two.
class FileDates
{
public:
    // Absent when the item cannot be read or its file system records no such date.
    static std::optional<QDateTime> fileCreationDate(const QString &path);
    static std::optional<QDateTime> fileModificationDate(const QString &path);
    static std::optional<QDateTime> fileAccessDate(const QString &path);

    // An absent date changes nothing; a refusal of the file system is ignored (false).
    static bool setFileModificationDate(const QString &path, const std::optional<QDateTime> &date);
    static bool setFileAccessDate(const QString &path, const std::optional<QDateTime> &date);

    // Gives `to` the access and modification times of `from`, to the nanosecond. When `from`
    // cannot be read, `to` keeps its own dates.
    static bool copyFileDates(const QString &from, const QString &to);
};
