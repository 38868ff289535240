#pragma once

#include <QString>

#include <optional>

struct stat;

// What tells one file apart from another that later takes its name: the item at a path (a link
// itself, not what it points to), its size and its modification time.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 sizeBytes = 0;
    // Kept as the file system gives it: seconds since 1970 and the nanoseconds within the second,
    // so that any time stamp, however far from 1970, compares without arithmetic.
    qint64 modifiedSeconds = 0;
    qint64 modifiedNanoseconds = 0;

    // None when nothing can be read at the path.
    static std::optional<FileIdentity> of(const QString &path);
    // The item a link at path leads to (the item itself when it is none).
    static std::optional<FileIdentity> ofTarget(const QString &path);
    // The item a stat call has described.
    static FileIdentity ofStat(const struct stat &info);

    bool operator==(const FileIdentity &other) const = default;
    // The same item on disk, however it changed since (a file still being written).
    bool isSameItem(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
};
