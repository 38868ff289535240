#include "platform/AppTempFolder.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kOwnerOnly = S_IRWXU;

QMutex g_mutex;
QString g_folder; // this process's folder once chosen
bool g_swept = false;

QString hostTag()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('.')
            && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return host.isEmpty() ? QStringLiteral("host") : host;
}

// Opens a folder of ours without following a link at its last component; -1 when the path is a
// link, not a folder, or belongs to another user.
int openOwnFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Makes the folder when missing and keeps it private; false when something else holds the name.
bool ensurePrivateFolder(const QString &path)
{
    ::mkdir(QFile::encodeName(path).constData(), kOwnerOnly); // fails when it exists: checked below
    const int fd = openOwnFolder(path);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, kOwnerOnly) == 0;
    ::close(fd);
    return ok;
}

// Removes every entry of an open folder. A link is removed as a link; a sub-folder is entered
// through its own descriptor, never through a path that a link could redirect.
void removeContents(int folderFd)
{
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    QList<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(names)) {
        struct stat info = {};
        if (::fstatat(folderFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(info.st_mode)) {
            ::unlinkat(folderFd, name.constData(), 0);
            continue;
        }
        const int childFd = ::openat(
                folderFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (childFd < 0)
            continue;
        removeContents(childFd);
        ::close(childFd);
        ::unlinkat(folderFd, name.constData(), AT_REMOVEDIR);
    }
}

bool isAlive(qint64 pid)
{
    // An id no process can have is taken as alive: its folder is not ours to judge.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return true;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// Removes the folders that processes of this host left behind when they ended without their
// clean-up. Only names of the form this process uses, real folders of ours, and only when their
// process is gone.
void removeStaleFolders(const QString &root)
{
    const int rootFd = openOwnFolder(root);
    if (rootFd < 0)
        return;
    const QString prefix = hostTag() + QLatin1Char('-');
    const QStringList names = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                   | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool isNumber = false;
        const qint64 pid = name.mid(prefix.size()).toLongLong(&isNumber);
        if (!isNumber || name != AppTempFolder::processFolderName(pid)
            || pid == QCoreApplication::applicationPid() || isAlive(pid))
            continue;
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::openat(
                rootFd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info = {};
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()) {
            removeContents(fd);
            ::unlinkat(rootFd, encoded.constData(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
    ::close(rootFd);
}

// A new private folder with a name nobody holds, when the usual one cannot be trusted.
QString makeFreshFolder()
{
    const QStringList parents
            = {QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QDir::tempPath()};
    for (const QString &parent : parents) {
        QDir().mkpath(parent);
        QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/tmp-XXXXXX"));
        if (::mkdtemp(pattern.data()))
            return QFile::decodeName(pattern);
    }
    return QString();
}

} // namespace

QString AppTempFolder::processFolderName(qint64 pid)
{
    return hostTag() + QLatin1Char('-') + QString::number(pid);
}

QString AppTempFolder::path()
{
    QMutexLocker lock(&g_mutex);
    if (!g_folder.isEmpty() && ensurePrivateFolder(g_folder))
        return g_folder;
    const QString refused = g_folder;
    g_folder.clear();
    if (refused.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString root = base + QStringLiteral("/tmp");
        QDir().mkpath(base);
        if (ensurePrivateFolder(root)) {
            if (!std::exchange(g_swept, true))
                removeStaleFolders(root);
            const QString own = root + QLatin1Char('/')
                                + processFolderName(QCoreApplication::applicationPid());
            if (ensurePrivateFolder(own))
                g_folder = own;
            else
                Console::line(QStringLiteral("Temporary folder refused, a link or not ours: "),
                              own);
        } else {
            Console::line(QStringLiteral("Temporary folder refused, a link or not ours: "), root);
        }
    } else {
        Console::line(QStringLiteral("Temporary folder refused, a link or not ours: "), refused);
    }
    if (g_folder.isEmpty()) {
        g_folder = makeFreshFolder();
        if (!g_folder.isEmpty())
            Console::line(QStringLiteral("Temporary files go to: "), g_folder);
    }
    if (g_folder.isEmpty()) {
        // Nothing can be written there: every use fails as on a full disk.
        const QString none = QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                             + QStringLiteral("/tmp-unavailable");
        Console::line(QStringLiteral("No private temporary folder can be made: "), none);
        return none;
    }
    return g_folder;
}

QString AppTempFolder::subfolder(const QString &name)
{
    const QString dirPath = path() + QLatin1Char('/') + name;
    const QFileInfo info(dirPath);
    if (!info.exists() || !info.isDir())
        QDir().mkpath(dirPath); // fails quietly when a plain file holds the name
    return dirPath;
}

QString AppTempFolder::uniqueFilePath(const QString &extension)
{
    return path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
           + QLatin1Char('.') + extension;
}

void AppTempFolder::empty()
{
    QMutexLocker lock(&g_mutex);
    if (g_folder.isEmpty())
        return;
    // Only a folder that is still the one this process made: never through a link, never one
    // that another user put in its place.
    const int fd = openOwnFolder(g_folder);
    if (fd < 0) {
        Console::line(QStringLiteral("Temporary folder not emptied, a link or not ours: "),
                      g_folder);
        return;
    }
    removeContents(fd);
    ::close(fd);
    ::rmdir(QFile::encodeName(g_folder).constData());
}
