#include "platform/AppTempFolder.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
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
constexpr char kMarkName[] = ".zorvane-owner";
constexpr char kMarkHeading[] = "Zorvane temporary folder";
constexpr qsizetype kSmallFileBytes = 4096;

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

// The first bytes of an open file.
QByteArray readSmall(int fd)
{
    QByteArray bytes(kSmallFileBytes, Qt::Uninitialized);
    qsizetype total = 0;
    while (total < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        total += count;
    }
    bytes.truncate(total);
    return bytes;
}

// The first bytes of a small file, or none with errno as the open left it.
std::optional<QByteArray> readSmallFile(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes = readSmall(fd);
    ::close(fd);
    return bytes;
}

QByteArray systemText(const char *path)
{
    return readSmallFile(path).value_or(QByteArray()).trimmed();
}

// The start time in /proc/<pid>/stat (field 22), counted after the command name, which may
// itself hold blanks and parentheses.
QByteArray startTicksIn(const QByteArray &stat)
{
    const qsizetype nameEnd = stat.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = stat.mid(nameEnd + 1).simplified().split(' ');
    return fields.size() > 19 ? fields.at(19) : QByteArray();
}

// What a folder's mark says of the process that made the folder.
struct ProcessMark
{
    qint64 pid = 0;
    QByteArray pidNamespace; // as /proc/<pid>/ns/pid reads, "pid:[inode]"
    QByteArray startTicks;   // clock ticks after boot
    QByteArray bootId;
    QByteArray machineId;
    QByteArray token; // drawn by the process, so that it knows its own folders

    QByteArray text() const
    {
        return QByteArray(kMarkHeading) + "\npid " + QByteArray::number(pid) + "\npidns "
               + pidNamespace + "\nstart " + startTicks + "\nboot " + bootId + "\nmachine "
               + machineId + "\ntoken " + token + '\n';
    }

    static std::optional<ProcessMark> fromText(const QByteArray &text)
    {
        const QList<QByteArray> lines = text.split('\n');
        if (lines.value(0) != kMarkHeading)
            return std::nullopt;
        QHash<QByteArray, QByteArray> values;
        for (const QByteArray &line : lines.mid(1)) {
            const qsizetype blank = line.indexOf(' ');
            if (blank > 0)
                values.insert(line.left(blank), line.mid(blank + 1));
        }
        ProcessMark mark;
        bool isNumber = false;
        mark.pid = values.value("pid").toLongLong(&isNumber);
        if (!isNumber || mark.pid <= 0 || mark.pid > std::numeric_limits<pid_t>::max())
            return std::nullopt;
        mark.pidNamespace = values.value("pidns");
        mark.startTicks = values.value("start");
        mark.bootId = values.value("boot");
        mark.machineId = values.value("machine");
        mark.token = values.value("token");
        return mark;
    }
};

const ProcessMark &thisProcess()
{
    static const ProcessMark self = [] {
        ProcessMark mark;
        mark.pid = QCoreApplication::applicationPid();
        char link[256] = {};
        if (const ssize_t size = ::readlink("/proc/self/ns/pid", link, sizeof link - 1); size > 0)
            mark.pidNamespace = QByteArray(link, size);
        mark.startTicks = startTicksIn(systemText("/proc/self/stat"));
        mark.bootId = systemText("/proc/sys/kernel/random/boot_id");
        mark.machineId = systemText("/etc/machine-id");
        mark.token = QUuid::createUuid().toByteArray(QUuid::Id128);
        return mark;
    }();
    return self;
}

// Whether /proc shows the processes of this process's pid namespace: one mounted for another
// namespace would show other processes under the same ids.
bool procShowsThisNamespace()
{
    char link[64] = {};
    const ssize_t size = ::readlink("/proc/self", link, sizeof link - 1);
    return size > 0 && QByteArray(link, size) == QByteArray::number(qint64(::getpid()));
}

enum class Owner { ThisProcess, Ended, Unknown };

// Whose a marked folder is. Ended only when that is sure; a process of another pid namespace,
// whose id means nothing here, or one that cannot be looked up, is Unknown.
Owner ownerOf(const ProcessMark &mark)
{
    const ProcessMark &self = thisProcess();
    if (mark.pid == self.pid && mark.token == self.token)
        return Owner::ThisProcess;
    if (mark.bootId.isEmpty() || self.bootId.isEmpty())
        return Owner::Unknown;
    if (mark.bootId != self.bootId) {
        // Every process of an earlier start of this machine has ended.
        return !self.machineId.isEmpty() && mark.machineId == self.machineId ? Owner::Ended
                                                                             : Owner::Unknown;
    }
    if (self.pidNamespace.isEmpty() || mark.pidNamespace != self.pidNamespace
        || mark.startTicks.isEmpty() || !procShowsThisNamespace())
        return Owner::Unknown;
    const QByteArray statPath = "/proc/" + QByteArray::number(mark.pid) + "/stat";
    const std::optional<QByteArray> stat = readSmallFile(statPath.constData());
    if (!stat) {
        const bool noEntry = errno == ENOENT;
        return noEntry && ::kill(pid_t(mark.pid), 0) != 0 && errno == ESRCH ? Owner::Ended
                                                                            : Owner::Unknown;
    }
    const QByteArray startTicks = startTicksIn(*stat);
    // The id belongs to a process started at another time: the one that made the folder ended.
    return startTicks.isEmpty() || startTicks == mark.startTicks ? Owner::Unknown : Owner::Ended;
}

// The mark of an open folder: a plain file of ours, owner-only, no link, that reads as a mark.
std::optional<ProcessMark> readMark(int folderFd)
{
    const int fd = ::openat(folderFd, kMarkName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                       && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0
                       && info.st_size < kSmallFileBytes;
    const QByteArray text = plain ? readSmall(fd) : QByteArray();
    ::close(fd);
    return plain ? ProcessMark::fromText(text) : std::nullopt;
}

// Makes an open folder, new and empty, this process's: owner-only and marked.
bool markFolder(int folderFd)
{
    if (::fchmod(folderFd, kOwnerOnly) != 0)
        return false;
    const int fd = ::openat(folderFd,
                            kMarkName,
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const QByteArray text = thisProcess().text();
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    return ::close(fd) == 0 && written;
}

// The mark of an open folder that may be one of the application's: a folder of this user that
// only the owner may enter, holding a mark. None for anything else.
std::optional<ProcessMark> markOfFolder(int folderFd)
{
    struct stat info = {};
    if (::fstat(folderFd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()
        || (info.st_mode & 07777) != kOwnerOnly)
        return std::nullopt;
    return readMark(folderFd);
}

// Whether an open folder of ours bears this process's own mark; its mode is then made private
// again by the caller.
bool isThisProcessFolder(int folderFd)
{
    const std::optional<ProcessMark> mark = readMark(folderFd);
    return mark && ownerOf(*mark) == Owner::ThisProcess;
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
// fallback in the system's temporary folder) are checked at their last component only. created
// tells whether the last component was made now.
int openOwnPath(const QString &path, bool create, bool *created = nullptr)
{
    if (created)
        *created = false;
    const QString cache = QDir::cleanPath(userCacheFolder());
    const QString target = QDir::cleanPath(path);
    if (cache.isEmpty() || !target.startsWith(cache + QLatin1Char('/'))) {
        // Checked by the open.
        if (create && ::mkdir(QFile::encodeName(target).constData(), kOwnerOnly) == 0 && created)
            *created = true;
        return openOwnFolder(target);
    }
    if (create)
        QDir().mkpath(cache);
    int fd = ::open(QFile::encodeName(cache).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QStringList components
            = target.mid(cache.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; fd >= 0 && i < components.size(); ++i) {
        const QByteArray name = QFile::encodeName(components.at(i));
        const bool last = i + 1 == components.size();
        // The last one is private from the start; the others as the umask makes them.
        if (create && ::mkdirat(fd, name.constData(), last ? kOwnerOnly : 0777) == 0 && last
            && created)
            *created = true;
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

// This process's folder at path, made and marked when missing; false when a link lies on the way
// or the folder there is not marked as this process's (another instance's, the user's, an older
// version's).
bool claimFolder(const QString &path)
{
    bool created = false;
    const int fd = openOwnPath(path, true, &created);
    if (fd < 0)
        return false;
    bool ours = created ? markFolder(fd) : isThisProcessFolder(fd);
    if (created && !ours) // Unmarked, it would never be removed.
        ::rmdir(QFile::encodeName(path).constData());
    ours = ours && ::fchmod(fd, kOwnerOnly) == 0;
    ::close(fd);
    return ours;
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

// Removes every entry of an open folder but keep. A link is removed as a link; a sub-folder is
// entered through its own descriptor, never through a path that a link could redirect.
void removeContents(int folderFd, const QByteArray &keep = {})
{
    const QList<QByteArray> names = entryNames(folderFd);
    for (const QByteArray &name : std::as_const(names)) {
        if (name == keep)
            continue;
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

// Removes a marked folder, its mark last: one left half removed is still known as ours.
void removeMarkedFolder(int parentFd, const QByteArray &name, int folderFd)
{
    removeContents(folderFd, kMarkName);
    ::unlinkat(folderFd, kMarkName, 0);
    ::unlinkat(parentFd, name.constData(), AT_REMOVEDIR);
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
// without their clean-up: its per-process folders, or its fallback folders. Only folders named
// as this process names its own, marked by the process the name gives, and only when that
// process has surely ended.
void removeStaleFolders(int parentFd, bool fallback)
{
    for (const QByteArray &encoded : entryNames(parentFd)) {
        const std::optional<qint64> pid = folderOwner(QFile::decodeName(encoded), fallback);
        if (!pid)
            continue;
        const int fd = ::openat(
                parentFd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        const std::optional<ProcessMark> mark = markOfFolder(fd);
        if (mark && mark->pid == *pid && ownerOf(*mark) == Owner::Ended)
            removeMarkedFolder(parentFd, encoded, fd);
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
// after this process and marked, so that it can be recognised and removed once the process has
// ended.
QString makeFreshFolder()
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QString stem = QStringLiteral("tmp-")
                         + AppTempFolder::processFolderName(QCoreApplication::applicationPid())
                         + QLatin1Char('-');
    const QList<std::pair<int, QString>> parents = openFallbackParents();
    QString made;
    for (const auto &[parentFd, path] : parents) {
        for (int attempt = 0; made.isEmpty() && attempt < 100; ++attempt) {
            QString name = stem;
            for (int i = 0; i < 6; ++i)
                name += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
            const QByteArray encoded = QFile::encodeName(name);
            if (::mkdirat(parentFd, encoded.constData(), kOwnerOnly) != 0) {
                if (errno == EEXIST)
                    continue;
                break;
            }
            const int fd = ::openat(
                    parentFd, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            const bool marked = fd >= 0 && markFolder(fd);
            if (fd >= 0)
                ::close(fd);
            if (!marked) {
                ::unlinkat(parentFd, encoded.constData(), AT_REMOVEDIR);
                break;
            }
            made = path + QLatin1Char('/') + name;
        }
        if (!made.isEmpty())
            break;
    }
    closeAll(parents);
    return made;
}

void reportRefused(const QString &folder)
{
    Console::line(QStringLiteral("Temporary folder refused, a link or not ours: "), folder);
}

} // namespace

QString AppTempFolder::processFolderName(qint64 pid)
{
    return hostTag() + QLatin1Char('-') + QString::number(pid);
}

QString AppTempFolder::markFileName()
{
    return QString::fromLatin1(kMarkName);
}

std::optional<QString> AppTempFolder::path()
{
    QMutexLocker lock(&g_mutex);
    if (!g_folder.isEmpty() && claimFolder(g_folder))
        return g_folder;
    const QString refused = std::exchange(g_folder, QString());
    if (refused.isEmpty()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString root = base + QStringLiteral("/tmp");
        const bool trusted = ensurePrivateFolder(root);
        removeStaleFoldersOnce(root);
        const QString own
                = root + QLatin1Char('/') + processFolderName(QCoreApplication::applicationPid());
        if (trusted && claimFolder(own))
            g_folder = own;
        else
            reportRefused(trusted ? own : root);
    } else {
        reportRefused(refused);
    }
    if (g_folder.isEmpty()) {
        g_folder = makeFreshFolder();
        if (!g_folder.isEmpty())
            Console::line(QStringLiteral("Temporary files go to: "), g_folder);
    }
    if (g_folder.isEmpty()) {
        Console::line(QStringLiteral("No private temporary folder can be made under "),
                      QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
        return std::nullopt;
    }
    return g_folder;
}

std::optional<QString> AppTempFolder::subfolder(const QString &name)
{
    const std::optional<QString> folder = path();
    if (!folder)
        return std::nullopt;
    const QString dirPath = *folder + QLatin1Char('/') + name;
    // Nobody else can put a link into the private folder; a plain file holding the name fails
    // the writes into it later.
    ::mkdir(QFile::encodeName(dirPath).constData(), kOwnerOnly);
    return dirPath;
}

std::optional<QString> AppTempFolder::uniqueFilePath(const QString &extension)
{
    const std::optional<QString> folder = path();
    if (!folder)
        return std::nullopt;
    return *folder + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
           + QLatin1Char('.') + extension;
}

void AppTempFolder::empty()
{
    QMutexLocker lock(&g_mutex);
    if (g_folder.isEmpty())
        return;
    // Only a folder that is still the one this process made: never through a link, never one
    // that another user or another instance put in its place.
    const int fd = openOwnPath(g_folder, false);
    if (fd < 0 || !isThisProcessFolder(fd)) {
        if (fd >= 0)
            ::close(fd);
        Console::line(QStringLiteral("Temporary folder not emptied, a link or not ours: "),
                      g_folder);
        return;
    }
    // Removed by its name in the folder that holds it, reached as the folder itself was.
    const QFileInfo folder(g_folder);
    int parentFd = openOwnPath(folder.absolutePath(), false);
    if (parentFd < 0 && folder.absolutePath() == QDir::cleanPath(QDir::tempPath()))
        parentFd = ::open(QFile::encodeName(folder.absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd >= 0) {
        removeMarkedFolder(parentFd, QFile::encodeName(folder.fileName()), fd);
        ::close(parentFd);
    } else {
        removeContents(fd, kMarkName);
    }
    ::close(fd);
}
