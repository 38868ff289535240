#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    FileIdentity identity;
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.sizeBytes = qint64(info.st_size);
    identity.modifiedSeconds = qint64(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
    return identity;
}
