/*
 * Builds a FileIdentity from stat data. `of` uses lstat, so a link describes itself, and
 * `ofTarget` uses stat, so it describes what the link leads to. An empty path or a failed call
 * gives no identity.
 */
#include "platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace {

std::optional<FileIdentity> identityOf(const QString &path, bool followLink)
{
    if (path.isEmpty())
        return std::nullopt;
    struct stat info = {};
    const QByteArray name = QFile::encodeName(path);
    if ((followLink ? ::stat(name.constData(), &info) : ::lstat(name.constData(), &info)) != 0)
        return std::nullopt;
    return FileIdentity::ofStat(info);
}

} // namespace

std::optional<FileIdentity> FileIdentity::of(const QString &path)
{
    return identityOf(path, false);
}

std::optional<FileIdentity> FileIdentity::ofTarget(const QString &path)
{
    return identityOf(path, true);
}

FileIdentity FileIdentity::ofStat(const struct stat &info)
{
    FileIdentity identity;
    identity.device = quint64(info.st_dev);
    identity.inode = quint64(info.st_ino);
    identity.sizeBytes = qint64(info.st_size);
    // Seconds and nanoseconds are copied apart, as stat gives them, so identities compare field by
    // field.
    identity.modifiedSeconds = qint64(info.st_mtim.tv_sec);
    identity.modifiedNanoseconds = qint64(info.st_mtim.tv_nsec);
    return identity;
}
