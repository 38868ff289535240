/*
 * Keeps the child process ids of one piece of work in a set under a mutex, so that cancel from any
 * thread kills each of them, and any run that attaches later is refused. A thread-local pointer,
 * set and restored by Scope, tells the runner which canceller is current.
 */
#include "platform/RunCanceller.h"

#include "platform/ChildProcessLifetime.h"

#include <csignal>

namespace {
thread_local RunCanceller *t_current = nullptr;

void killProcess(qint64 pid)
{
    // Nothing is worth keeping from a run that is stopped: no chance to linger is given.
    signalProcessGroup(pid, SIGKILL);
}
} // namespace

void RunCanceller::cancel()
{
    const QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    for (qint64 pid : std::as_const(m_pids))
        killProcess(pid);
}

bool RunCanceller::isCancelled() const
{
    const QMutexLocker lock(&m_mutex);
    return m_cancelled;
}

bool RunCanceller::attach(qint64 pid)
{
    const QMutexLocker lock(&m_mutex);
    // This is checked under the same lock that cancel holds while it sets the flag and walks the
    // set, so no process can be added after that walk and escape the kill.
    if (m_cancelled) {
        killProcess(pid);
        return false;
    }
    m_pids.insert(pid);
    return true;
}

void RunCanceller::detach(qint64 pid)
{
    const QMutexLocker lock(&m_mutex);
    m_pids.remove(pid);
}

RunCanceller *RunCanceller::current()
{
    return t_current;
}

RunCanceller::Scope::Scope(RunCanceller *canceller)
    : m_previous(t_current)
{
    t_current = canceller;
}

RunCanceller::Scope::~Scope()
{
    t_current = m_previous;
}
