/*
 * Follows the self-pipe pattern. The signal handler writes each signal's number as one byte into a
 * non-blocking pipe, and a QSocketNotifier on the read end calls readSignals on the owner's
 * thread, which drains the pipe and exits the application. The pipe is a file-scope global because
 * the handler can reach nothing else.
 */
#include "platform/TerminationSignals.h"

#include "platform/Console.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

void handleSignal(int number)
{
    // write may change errno, and restoring it keeps the errno of the interrupted code intact.
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // The pipe is non-blocking, so when it is full the byte is dropped instead of the handler
    // hanging; a byte already queued still makes the application quit.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by these signals restart rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    for (int number : kSignals)
        ::sigaction(number, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    Q_ASSERT(g_pipe[0] < 0);
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Console::line(QStringLiteral("Termination signals cannot be watched"));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    setHandler(handleSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (g_pipe[0] < 0)
        return;
    // The handlers go back to the default before the pipe closes, so no handler can write to a
    // closed descriptor.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TerminationSignals::readSignals()
{
    char numbers[16];
    ssize_t count = 0;
    int last = 0;
    // Reads until the pipe is empty and read fails, keeping only the last signal number seen.
    while ((count = ::read(g_pipe[0], numbers, sizeof numbers)) > 0)
        last = numbers[count - 1];
    if (last == 0)
        return;
    Console::line(QStringLiteral("Quitting on signal "), QString::number(last));
    QCoreApplication::exit(0);
}
