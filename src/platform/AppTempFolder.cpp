#include "platform/AppTempFolder.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <limits>
#include <optional>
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

// The user's cache folder, below which every folder on the way to ours is checked.
QString userCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
}

// Opens a folder of ours below the user's cache folder, making the missing ones on the way,
// without following a link at any component below it: a link there (to a folder of the user,
// say) would have the modes of the folders it leads to changed. -1 when a link, something other
// than a folder or another user's folder lies on the way. Paths outside the cache folder (the
// fallback in the system's temporary folder) are checked at their last component only.
int openOwnPath(const QString &path, bool create)
{
    const QString cache = QDir::cleanPath(userCacheFolder());
    const QString target = QDir::cleanPath(path);
    if (cache.isEmpty() || !target.startsWith(cache + QLatin1Char('/'))) {
        if (create)
            ::mkdir(QFile::encodeName(target).constData(), kOwnerOnly); // checked by the open
        return openOwnFolder(target);
    }
    if (create)
        QDir().mkpath(cache);
    int fd = ::open(QFile::encodeName(cache).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QStringList components
            = target.mid(cache.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; fd >= 0 && i < components.size(); ++i) {
        const QByteArray name = QFile::encodeName(components.at(i));
        // The last one is private from the start; the others as the umask makes them.
        if (create)
            ::mkdirat(fd, name.constData(), i + 1 == components.size() ? kOwnerOnly : 0777);
        const int next
                = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
        struct stat info = {};
        if (fd >= 0 && (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid())) {
            ::close(fd);
            fd = -1;
        }
    }
    return fd;
}

// Makes the folder when missing and keeps it private; false when something else holds the name
// or a link lies on the way to it.
bool ensurePrivateFolder(const QString &path)
{
    const int fd = openOwnPath(path, true);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, kOwnerOnly) == 0;
    ::close(fd);
    return ok;
}

// The names in an open folder, "." and ".." left out.
QList<QByteArray> entryNames(int folderFd)
{
    QList<QByteArray> names;
    const int listFd = ::dup(folderFd);
    if (listFd < 0)
        return names;
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return names;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    ::closedir(dir);
    return names;
}

// Removes every entry of an open folder. A link is removed as a link; a sub-folder is entered
// through its own descriptor, never through a path that a link could redirect.
void removeContents(int folderFd)
{
    const QList<QByteArray> names = entryNames(folderFd);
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

// The process whose folder a name in the shared folder is ("<host>-<pid>"), or whose fallback
// folder it is ("tmp-<host>-<pid>-" and six characters); none for other names.
std::optional<qint64> folderOwner(const QString &name, bool fallback)
{
    QString rest = name;
    if (fallback) {
        if (!rest.startsWith(QLatin1String("tmp-")) || rest.size() < 11
            || rest.at(rest.size() - 7) != QLatin1Char('-'))
            return std::nullopt;
        rest = rest.mid(4, rest.size() - 11);
    }
    const QString prefix = hostTag() + QLatin1Char('-');
    if (!rest.startsWith(prefix))
        return std::nullopt;
    bool isNumber = false;
    const qint64 pid = rest.mid(prefix.size()).toLongLong(&isNumber);
    if (!isNumber || rest != AppTempFolder::processFolderName(pid))
        return std::nullopt;
    return pid;
}

// Removes the folders that processes of this host left in an open folder when they ended
// without their clean-up: its per-process folders, or its fallback folders. Only names of the
// form this process uses, real folders of ours, and only when their process is gone.
void removeStaleFolders(int parentFd, bool fallback)
{
    for (const QByteArray &encoded : entryNames(parentFd)) {
        const std::optional<qint64> pid = folderOwner(QFile::decodeName(encoded), fallback);
        if (!pid || *pid == QCoreApplication::applicationPid() || isAlive(*pid))
            continue;
        const int fd = ::openat(
                parentFd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info = {};
        if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid()) {
            removeContents(fd);
            ::unlinkat(parentFd, encoded.constData(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
}

// The folders that take a fallback folder, in order of preference: the application's cache
// folder, reached without a link on the way, then the system's temporary folder.
QList<std::pair<int, QString>> openFallbackParents()
{
    QList<std::pair<int, QString>> parents;
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (const int fd = openOwnPath(cache, true); fd >= 0)
        parents.append({fd, cache});
    const QString system = QDir::tempPath();
    if (const int fd
        = ::open(QFile::encodeName(system).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fd >= 0)
        parents.append({fd, system});
    return parents;
}

void closeAll(const QList<std::pair<int, QString>> &folders)
{
    for (const auto &[fd, path] : folders)
        ::close(fd);
}

// Clears what ended processes left: their folders in the shared folder, when it can be trusted,
// and their fallback folders.
void removeStaleFoldersOnce(const QString &root)
{
    if (std::exchange(g_swept, true))
        return;
    if (const int rootFd = openOwnPath(root, false); rootFd >= 0) {
        removeStaleFolders(rootFd, false);
        ::close(rootFd);
    }
    const QList<std::pair<int, QString>> parents = openFallbackParents();
    for (const auto &[fd, path] : parents)
        removeStaleFolders(fd, true);
    closeAll(parents);
}

// A new private folder with a name nobody holds, when the usual one cannot be trusted. Named
// after this process, so that it can be recognised and removed once the process has ended.
QString makeFreshFolder()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QString stem = QStringLiteral("tmp-")
                         + AppTempFolder::processFolderName(QCoreApplication::applicationPid())
                         + QLatin1Char('-');
    const QList<std::pair<int, QString>> parents = openFallbackParents();
    QString made;
    for (const auto &[fd, path] : parents) {
        for (int attempt = 0; made.isEmpty() && attempt < 100; ++attempt) {
            QString name = stem;
            for (int i = 0; i < 6; ++i)
                name += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
            if (::mkdirat(fd, QFile::encodeName(name).constData(), kOwnerOnly) == 0)
                made = path + QLatin1Char('/') + name;
            else if (errno != EEXIST)
                break;
        }
        if (!made.isEmpty())
            break;
    }
    closeAll(parents);
    return made;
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
        const bool trusted = ensurePrivateFolder(root);
        removeStaleFoldersOnce(root);
        if (trusted) {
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
    const int fd = openOwnPath(g_folder, false);
    if (fd < 0) {
        Console::line(QStringLiteral("Temporary folder not emptied, a link or not ours: "),
                      g_folder);
        return;
    }
    removeContents(fd);
    ::close(fd);
    // Removed by its name in the folder that holds it, reached as the folder itself was.
    const QFileInfo folder(g_folder);
    int parentFd = openOwnPath(folder.absolutePath(), false);
    if (parentFd < 0 && folder.absolutePath() == QDir::cleanPath(QDir::tempPath()))
        parentFd = ::open(QFile::encodeName(folder.absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd >= 0) {
        ::unlinkat(parentFd, QFile::encodeName(folder.fileName()).constData(), AT_REMOVEDIR);
        ::close(parentFd);
    }
}
