#include "platform/ChildProcessLifetime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <algorithm>

#include <cerrno>
#include <csignal>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What the stat line of a process (or of one of its threads) tells: its state letter and its
// process group, the first and third fields after the command name.
struct StatLine
{
    char state = 0;
    qint64 group = 0;
};

std::optional<StatLine> statLine(const QString &statPath)
{
    QFile file(statPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = file.readAll();
    // The command name may hold spaces and parentheses; it ends at the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
    if (fields.size() < 3 || fields.at(0).size() != 1)
        return std::nullopt;
    bool ok = false;
    const qint64 group = fields.at(2).toLongLong(&ok);
    return ok ? std::optional<StatLine>(StatLine{fields.at(0).at(0), group}) : std::nullopt;
}

// The pids of the processes in the group.
QStringList membersOf(qint64 group)
{
    QStringList members;
    const QDir processes(QStringLiteral("/proc"));
    for (const QString &pid : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!pid.front().isDigit())
            continue;
        const std::optional<StatLine> process
                = statLine(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
        if (process && process->group == group)
            members.append(pid);
    }
    return members;
}

// Every thread of the process is stopped or has ended: none is in a system call.
bool isStill(const QString &pid)
{
    const QDir threads(QStringLiteral("/proc/") + pid + QStringLiteral("/task"));
    for (const QString &thread : threads.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<StatLine> line = statLine(threads.filePath(thread) + "/stat");
        if (line && !QByteArrayView("tTXZ").contains(line->state))
            return false;
    }
    return true;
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

void stopProcessGroup(qint64 leaderPid, int timeoutMs)
{
    if (leaderPid <= 0)
        return;
    signalProcessGroup(leaderPid, SIGSTOP);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QStringList members = membersOf(leaderPid);
        if (std::all_of(members.cbegin(), members.cend(), isStill) || clock.elapsed() >= timeoutMs)
            return;
        // A process comes to its stop within microseconds, unless a slow disk holds it.
        QThread::usleep(200);
    }
}

std::optional<FileIdentity> fileHeldByProcessGroup(qint64 leaderPid, const QString &path)
{
    struct stat target = {};
    if (leaderPid <= 0 || ::lstat(QFile::encodeName(path).constData(), &target) != 0
        || !S_ISREG(target.st_mode))
        return std::nullopt;
    for (const QString &pid : membersOf(leaderPid)) {
        if (holdsOpen(pid, target))
            return FileIdentity::ofStat(target);
    }
    return std::nullopt;
}
