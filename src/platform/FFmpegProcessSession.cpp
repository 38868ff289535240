#include "platform/FFmpegProcessSession.h"

#include "platform/ChildProcessLifetime.h"
#include "platform/Console.h"

FFmpegProcessSession::FFmpegProcessSession(qint64 sessionId,
                                           QString program,
                                           QStringList arguments,
                                           FFmpegCallbacks callbacks,
                                           EndedHandler ended,
                                           QObject *parent)
    : QObject(parent)
    , m_sessionId(sessionId)
    , m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_callbacks(std::move(callbacks))
    , m_ended(std::move(ended))
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    dieWithApplication(m_process);
    m_killTimer.setSingleShot(true);
    m_killTimer.setInterval(kKillGraceMs);
    connect(&m_killTimer, &QTimer::timeout, &m_process, &QProcess::kill);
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
}

void FFmpegProcessSession::cancel()
{
    // FFmpeg may have exited already while its end waits in the queue: that end is taken first,
    // so a run that finished its file is not counted as cancelled.
    if (m_process.state() != QProcess::NotRunning)
        m_process.waitForFinished(0);
    if (m_completed)
        return;
    m_cancelRequested = true;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    m_killTimer.start();
}

void FFmpegProcessSession::abandon()
{
    m_completed = true;
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(kKillGraceMs);
    }
}

void FFmpegProcessSession::readStandardOutput()
{
    const QList<qint64> times = m_progress.feed(m_process.readAllStandardOutput());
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
    FFmpegSessionResult result;
    result.sessionId = m_sessionId;
    result.outcome = classifyFFmpegReturn(m_cancelRequested, normalExit, exitCode);
    if (normalExit)
        result.exitCode = exitCode;
    if (m_callbacks.complete)
        m_callbacks.complete(result);
    if (m_ended)
        m_ended(m_sessionId);
}
