#include "platform/ChildProcessLifetime.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The process group of a process, from the third field after the command name in its stat line.
std::optional<qint64> groupOf(const QString &pid)
{
    QFile file(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readAll();
    // The command name may hold spaces and parentheses; it ends at the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    if (fields.size() < 3)
        return std::nullopt;
    bool ok = false;
    const qint64 group = fields.at(2).toLongLong(&ok);
    return ok ? std::optional<qint64>(group) : std::nullopt;
}

bool holdsOpen(const QString &pid, const struct stat &target)
{
    const QDir fds(QStringLiteral("/proc/") + pid + QStringLiteral("/fd"));
    for (const QString &fd :
         fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat open = {};
        // stat follows the link to the open file itself, whatever its name is now.
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0
            && open.st_dev == target.st_dev && open.st_ino == target.st_ino)
            return true;
    }
    return false;
}

} // namespace

void dieWithApplication(QProcess &process)
{
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: only async-signal-safe calls.
    process.setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the request above took effect.
        if (::getppid() != parent)
            ::_exit(127);
    });
}

void startedInOwnGroup(const QProcess &process)
{
    const auto pid = static_cast<pid_t>(process.processId());
    // Fails harmlessly once the child has set it or has run its program.
    if (pid > 0)
        ::setpgid(pid, pid);
}

void signalProcessGroup(qint64 leaderPid, int signal)
{
    if (leaderPid <= 0)
        return;
    const auto pid = static_cast<pid_t>(leaderPid);
    if (::kill(-pid, signal) != 0 && errno == ESRCH)
        ::kill(pid, signal);
}

void endGroupLeftovers(qint64 leaderPid)
{
    if (leaderPid > 0)
        ::kill(-static_cast<pid_t>(leaderPid), SIGKILL);
}

std::optional<FileIdentity> fileHeldByProcessGroup(qint64 leaderPid, const QString &path)
{
    struct stat target = {};
    if (leaderPid <= 0 || ::lstat(QFile::encodeName(path).constData(), &target) != 0
        || !S_ISREG(target.st_mode))
        return std::nullopt;
    const QDir processes(QStringLiteral("/proc"));
    for (const QString &pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit() || groupOf(pid) != leaderPid)
            continue;
        if (!holdsOpen(pid, target))
            continue;
        return FileIdentity::ofStat(target);
    }
    return std::nullopt;
}
