/*
 * Reads an item's birth, modification and access times through QFileInfo and sets the last two
 * through utimensat, following links. A date comes back absent when the item is missing or Qt
 * returns an invalid time. Each setter passes UTIME_OMIT for the other time, so only the named one
 * changes.
 */
#include "platform/FileDates.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::optional<QDateTime> validDate(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDateTime> readDate(const QString &path, QFileDevice::FileTime which)
{
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    return validDate(info.fileTime(which));
}

// Splits milliseconds since the epoch into whole seconds and nanoseconds kept in 0..999999999, as
// timespec needs: -1500 ms first gives -1 s and -500, which is corrected to -2 s and 500000000 ns.
timespec toTimespec(const QDateTime &date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    qint64 seconds = ms / 1000;
    qint64 rest = ms % 1000;
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    return timespec{static_cast<time_t>(seconds), static_cast<long>(rest * 1000000)};
}

// Sets the two times of the item at `path` (following links); UTIME_OMIT keeps one as it is.
bool setTimes(const QString &path, const timespec &access, const timespec &modification)
{
    if (path.isEmpty())
        return false;
    const timespec times[2] = {access, modification};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// UTIME_OMIT in tv_nsec tells utimensat to leave that time as it is; tv_sec is then ignored.
constexpr timespec kKeep{0, UTIME_OMIT};

} // namespace

std::optional<QDateTime> FileDates::fileCreationDate(const QString &path)
{
    return readDate(path, QFileDevice::FileBirthTime);
}

std::optional<QDateTime> FileDates::fileModificationDate(const QString &path)
{
    return readDate(path, QFileDevice::FileModificationTime);
}

std::optional<QDateTime> FileDates::fileAccessDate(const QString &path)
{
    return readDate(path, QFileDevice::FileAccessTime);
}

bool FileDates::setFileModificationDate(const QString &path, const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return false;
    return setTimes(path, kKeep, toTimespec(*date));
}

bool FileDates::setFileAccessDate(const QString &path, const std::optional<QDateTime> &date)
{
    if (!date || !date->isValid())
        return false;
    return setTimes(path, toTimespec(*date), kKeep);
}

bool FileDates::copyFileDates(const QString &from, const QString &to)
{
    struct stat source
    {
    };
    // stat follows links, so a link's target supplies the times.
    if (from.isEmpty() || ::stat(QFile::encodeName(from).constData(), &source) != 0)
        return false;
    return setTimes(to, source.st_atim, source.st_mtim);
}
