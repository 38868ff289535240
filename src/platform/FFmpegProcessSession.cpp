#include "platform/FFmpegProcessSession.h"

#include "platform/ChildProcessLifetime.h"
#include "platform/Console.h"

#include <csignal>

#include <sys/wait.h>

bool FFmpegProcessSession::Shared::hasExited() const
{
    if (ended)
        return true;
    // The process may have exited while the runner's thread has not yet taken its end (it may be
    // busy reading another output back). Peeked at, not reaped: QProcess still takes that end.
    siginfo_t info = {};
    return pid > 0 && ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
           && info.si_pid == pid;
}

bool FFmpegProcessSession::Shared::grantCancel()
{
    const std::lock_guard lock(mutex);
    // An end that is in stands: a finished file is not cancelled.
    if (hasExited())
        return cancelGranted;
    cancelGranted = true;
    return true;
}

bool FFmpegProcessSession::Shared::isEncoding()
{
    const std::lock_guard lock(mutex);
    return !hasExited();
}

FFmpegProcessSession::FFmpegProcessSession(qint64 sessionId,
                                           QString program,
                                           QStringList arguments,
                                           FFmpegCallbacks callbacks,
                                           EndedHandler ended,
                                           std::shared_ptr<Shared> shared,
                                           QObject *parent)
    : QObject(parent)
    , m_sessionId(sessionId)
    , m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_callbacks(std::move(callbacks))
    , m_ended(std::move(ended))
    , m_shared(std::move(shared))
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    dieWithApplication(m_process);
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(kKillGraceMs);
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        signalProcessGroup(m_process.processId(), SIGKILL);
    });
    connect(&m_process,
            &QProcess::readyReadStandardOutput,
            this,
            &FFmpegProcessSession::readStandardOutput);
    connect(&m_process,
            &QProcess::readyReadStandardError,
            this,
            &FFmpegProcessSession::readStandardError);
    connect(&m_process, &QProcess::errorOccurred, this, &FFmpegProcessSession::handleError);
    connect(&m_process, &QProcess::finished, this, &FFmpegProcessSession::handleFinished);
}

void FFmpegProcessSession::start()
{
    m_process.start(m_program, m_arguments);
    startedInOwnGroup(m_process);
    const std::lock_guard lock(m_shared->mutex);
    m_shared->pid = m_process.processId();
}

void FFmpegProcessSession::cancel()
{
    if (m_completed || m_process.state() == QProcess::NotRunning)
        return;
    const qint64 pid = m_process.processId();
    if (!m_callbacks.outputPath.isEmpty() && !m_heldOutput) {
        // Looked at while the group stands still: FFmpeg told to stop in its start-up still makes
        // its output, so what it holds must be known before it can go on.
        stopProcessGroup(pid, kStopWaitMs);
        noteHeldOutput();
        if (!m_heldOutput) {
            // It has made nothing that needs finishing, and a killed process makes nothing more.
            signalProcessGroup(pid, SIGKILL);
            return;
        }
    }
    signalProcessGroup(pid, SIGTERM);
    signalProcessGroup(pid, SIGCONT);
    m_killTimer.start();
}

void FFmpegProcessSession::abandon()
{
    m_completed = true;
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        signalProcessGroup(m_process.processId(), SIGKILL);
        m_process.waitForFinished(kKillGraceMs);
    }
}

void FFmpegProcessSession::noteHeldOutput()
{
    if (!m_heldOutput && !m_callbacks.outputPath.isEmpty())
        m_heldOutput = fileHeldByProcessGroup(m_process.processId(), m_callbacks.outputPath);
}

void FFmpegProcessSession::readStandardOutput()
{
    const QList<qint64> times = m_progress.feed(m_process.readAllStandardOutput());
    // FFmpeg has opened its output before it reports progress.
    if (!times.isEmpty())
        noteHeldOutput();
    if (!m_callbacks.statistics)
        return;
    for (qint64 timeMs : times)
        m_callbacks.statistics(FFmpegStatistics{m_sessionId, timeMs});
}

void FFmpegProcessSession::readStandardError()
{
    deliverLog(m_log.feed(m_process.readAllStandardError()));
}

void FFmpegProcessSession::deliverLog(const QList<FFmpegLogParser::Entry> &entries)
{
    if (!m_callbacks.log)
        return;
    for (const FFmpegLogParser::Entry &entry : entries)
        m_callbacks.log(FFmpegLogEntry{m_sessionId, entry.level, entry.message});
}

void FFmpegProcessSession::handleError(QProcess::ProcessError error)
{
    // Crashes and I/O errors are followed by finished(); only a failed start ends the session here.
    if (error != QProcess::FailedToStart)
        return;
    Console::line(QStringLiteral("FFmpeg could not be started: "),
                  m_program + QStringLiteral(" (") + m_process.errorString() + QLatin1Char(')'));
    complete(false, -1);
}

void FFmpegProcessSession::handleFinished(int exitCode, QProcess::ExitStatus status)
{
    qint64 pid = 0;
    {
        const std::lock_guard lock(m_shared->mutex);
        pid = m_shared->pid;
    }
    endGroupLeftovers(pid);
    readStandardOutput();
    readStandardError();
    deliverLog(m_log.finish());
    complete(status == QProcess::NormalExit, exitCode);
}

void FFmpegProcessSession::complete(bool normalExit, int exitCode)
{
    if (m_completed)
        return;
    m_completed = true;
    m_killTimer.stop();
    bool cancelled = false;
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->ended = true;
        cancelled = m_shared->cancelGranted;
    }
    FFmpegSessionResult result;
    result.sessionId = m_sessionId;
    result.outcome = classifyFFmpegReturn(cancelled, normalExit, exitCode);
    if (normalExit)
        result.exitCode = exitCode;
    result.heldOutput = m_heldOutput;
    if (m_callbacks.complete)
        m_callbacks.complete(result);
    if (m_ended)
        m_ended(m_sessionId);
}
