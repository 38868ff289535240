/*
 * Runs ffmpeg and ffprobe as child processes, either asynchronously or synchronously. Asynchronous
 * sessions are built on a worker thread that starts on first use, and its host object parents each
 * FFmpegProcessSession. m_liveSessions, guarded by m_mutex, holds each session's shared state so
 * other threads can cancel it, query it and wait for idle, while m_sessions is touched only on
 * that thread. Synchronous runs (executeToFile, probes, read-backs) use SynchronousRun on the
 * caller's thread and register their pid so that cancelAll or stopOutputChecks can signal its
 * process group. Each run gets a time limit scaled by its input sizes, and hardware encoder names
 * are rewritten against the encoders ffmpeg reports, which are queried once per ffmpeg path.
 */
#include "platform/ProcessFFmpegRunner.h"

#include "platform/ChildProcessLifetime.h"
#include "platform/Console.h"
#include "platform/FFmpegProcessSession.h"
#include "platform/FFmpegProgressParser.h"
#include "platform/HardwareEncoderRewrite.h"
#include "platform/RunCanceller.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <functional>
#include <limits>

namespace {

// A file on a stalled mount, or a pipe, can keep a program waiting for ever: after the limit it
// is killed. False when it had to be.
bool finishWithin(QProcess &process, int timeLimitMs)
{
    // waitForFinished also returns false for a process that had already ended, so the NotRunning
    // check keeps that case from counting as a timeout.
    if (process.waitForFinished(timeLimitMs) || process.state() == QProcess::NotRunning)
        return true;
    signalProcessGroup(process.processId(), SIGKILL);
    // The short wait only reaps the killed group; false is returned either way, so a timed-out run
    // is never taken as an answer.
    process.waitForFinished(FFmpegProcessSession::kKillGraceMs);
    return false;
}

// How a synchronous run ended: with code 0, with the program's own failure (another code), or
// without an answer from it (not started, stopped, crashed, past its time limit).
enum class RunEnding { Succeeded, Failed, Interrupted };

// A child process run to its end on the calling thread; its pid is known to the runner while it
// runs so that quitting can stop it. A run on the runner's own thread reads back the output of an
// ended session: quitting gives it time and stops it only when stopOutputChecks says so.
class SynchronousRun
{
public:
    // Stdin and stderr go to the null device, so the child can neither wait for input nor fill an
    // unread stderr pipe, while stdout stays readable. The pid normally goes into the synchronous
    // set; only a run built on the runner's own thread, checked under the lock, switches to the
    // read-back set and watches the stop flag.
    SynchronousRun(QMutex &mutex,
                   QSet<qint64> &otherPids,
                   QSet<qint64> &outputCheckPids,
                   QThread *const &runnerThread,
                   const std::atomic_bool &outputChecksStopped)
        : m_mutex(mutex)
        , m_pids(otherPids)
        , m_canceller(RunCanceller::current())
    {
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        dieWithApplication(m_process);
        const QMutexLocker lock(&m_mutex);
        if (runnerThread && QThread::currentThread() == runnerThread) {
            m_pids = std::ref(outputCheckPids);
            m_stopped = &outputChecksStopped;
        }
    }
    // Runs on every return path of run(), including a timeout. After the process has ended,
    // anything left in its group is ended too. The pid is then detached from the canceller and
    // removed from whichever set it was put in.
    ~SynchronousRun()
    {
        if (m_pid && m_process.state() == QProcess::NotRunning)
            endGroupLeftovers(m_pid);
        if (m_canceller && m_pid)
            m_canceller->detach(m_pid);
        const QMutexLocker lock(&m_mutex);
        m_pids.get().remove(m_pid);
    }

    QProcess &process() { return m_process; }

    bool isStopped() const { return m_stopped && *m_stopped; }

    RunEnding run(const QString &program, const QStringList &arguments, int timeLimitMs)
    {
        // A stop or cancel already in force means no process is spawned at all.
        if (isStopped() || (m_canceller && m_canceller->isCancelled()))
            return RunEnding::Interrupted;
        m_process.start(program, arguments);
        startedInOwnGroup(m_process);
        // Waits without limit for the start only. A program that cannot start is reported and
        // counts as Interrupted, not as the program's own failure.
        if (!m_process.waitForStarted(-1)) {
            Console::line(QStringLiteral("FFmpeg could not be started: "),
                          program + QStringLiteral(" (") + m_process.errorString()
                                  + QLatin1Char(')'));
            return RunEnding::Interrupted;
        }
        bool wanted = true;
        {
            // Under the lock that stopping takes: either the stop finds this pid or it is seen
            // here.
            const QMutexLocker lock(&m_mutex);
            m_pid = m_process.processId();
            m_pids.get().insert(m_pid);
            // A stop that ran before this pid was inserted could not have signalled it, so the
            // process is killed here and its result is discarded.
            if (isStopped()) {
                signalProcessGroup(m_pid, SIGKILL);
                wanted = false;
            }
        }
        // A canceller that refuses the pid also makes the result unwanted. The process is still
        // waited for below, so it does not outlive the run.
        wanted = (!m_canceller || m_canceller->attach(m_pid)) && wanted;
        if (!finishWithin(m_process, timeLimitMs)) {
            Console::line(QStringLiteral("FFmpeg ran past its time limit and was stopped: "),
                          program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
            return RunEnding::Interrupted;
        }
        // A stopped run's last words are not its answer.
        if (!wanted || isStopped() || m_process.exitStatus() != QProcess::NormalExit)
            return RunEnding::Interrupted;
        // A nonzero code is the program's own answer (Failed), which callers can tell apart from
        // an interruption.
        return m_process.exitCode() == 0 ? RunEnding::Succeeded : RunEnding::Failed;
    }

private:
    QMutex &m_mutex;
    // A reference_wrapper so the constructor can point it at the read-back set; a plain reference
    // member could not be re-pointed.
    std::reference_wrapper<QSet<qint64>> m_pids;
    RunCanceller *m_canceller;
    const std::atomic_bool *m_stopped = nullptr; // set for the read-backs
    QProcess m_process;
    // Stays 0 until the process has started.
    qint64 m_pid = 0;
};

} // namespace

ProcessFFmpegRunner::ProcessFFmpegRunner() = default;

// The abandon step runs on the runner thread while this thread blocks, so no session callback
// fires into a half-destroyed runner. Only then is the thread stopped and joined, and the host is
// deleted once its thread has ended.
ProcessFFmpegRunner::~ProcessFFmpegRunner()
{
    if (!m_thread)
        return;
    // Nobody is left to hear from the sessions: end their processes without callbacks.
    QMetaObject::invokeMethod(
            m_host,
            [this] {
                for (FFmpegProcessSession *session : std::as_const(m_sessions))
                    session->abandon();
            },
            Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_host; // its sessions with it
    delete m_thread;
}

QString ProcessFFmpegRunner::ffmpegPath() const
{
    const QMutexLocker lock(&m_mutex);
    return m_ffmpegPath;
}

void ProcessFFmpegRunner::setFFmpegPath(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    m_ffmpegPath = path;
    // A different ffmpeg may offer different encoders, so the cached list is dropped and queried
    // again on next use.
    m_encoders.reset();
}

QString ProcessFFmpegRunner::ffprobePath() const
{
    const QMutexLocker lock(&m_mutex);
    return m_ffprobePath;
}

void ProcessFFmpegRunner::setFFprobePath(const QString &path)
{
    const QMutexLocker lock(&m_mutex);
    m_ffprobePath = path;
}

void ProcessFFmpegRunner::setSynchronousTimeLimit(SynchronousTimeLimit limit)
{
    const QMutexLocker lock(&m_mutex);
    m_timeLimit = limit;
}

// Input sizes are summed over every "-i" that has a following argument, and a missing file counts
// as 0. The total is cut to whole mebibytes before it is multiplied. With the defaults, one 300
// MiB input gives 60000 + 300 × 50 = 75000 ms, and a 1.9 MiB input adds only 50 ms. The result is
// capped at INT_MAX.
int ProcessFFmpegRunner::synchronousTimeLimitMs(const QStringList &arguments) const
{
    qint64 inputBytes = 0;
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("-i"))
            inputBytes += QFileInfo(arguments.at(i + 1)).size();
    }
    const QMutexLocker lock(&m_mutex);
    const qint64 limitMs
            = m_timeLimit.baseMs + inputBytes / (1024 * 1024) * qint64(m_timeLimit.msPerMegabyte);
    return int(std::min<qint64>(limitMs, std::numeric_limits<int>::max()));
}

QStringList ProcessFFmpegRunner::commonArguments()
{
    return {QStringLiteral("-hide_banner"),
            QStringLiteral("-nostdin"),
            QStringLiteral("-nostats"),
            QStringLiteral("-loglevel"),
            QStringLiteral("level+error")};
}

QStringList ProcessFFmpegRunner::sessionArguments()
{
    // -progress pipe:1 makes ffmpeg write its progress report to stdout, which secondsReadThrough
    // later feeds to FFmpegProgressParser.
    return commonArguments() << QStringLiteral("-progress") << QStringLiteral("pipe:1");
}

QStringList ProcessFFmpegRunner::prepared(const QStringList &prefix, const QStringList &arguments)
{
    // Only argument lists that name a hardware encoder pay for the encoder query; all others just
    // get the prefix.
    if (!HardwareEncoderRewrite::namesHardwareEncoder(arguments))
        return prefix + arguments;
    return prefix + HardwareEncoderRewrite::rewrite(arguments, availableEncoders());
}

// The query runs outside the lock, so on first use two threads may both run it, and the last one
// to finish writes the cache. A failed start or a timeout caches an empty set, so no hardware
// encoder counts as available until the path is set again. Passing no arguments gives the limit
// its base time only.
QSet<QString> ProcessFFmpegRunner::availableEncoders()
{
    QString program;
    {
        const QMutexLocker lock(&m_mutex);
        if (m_encoders)
            return *m_encoders;
        program = m_ffmpegPath;
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    dieWithApplication(process);
    process.start(program, {QStringLiteral("-hide_banner"), QStringLiteral("-encoders")});
    startedInOwnGroup(process);
    QSet<QString> names;
    if (process.waitForStarted(-1) && finishWithin(process, synchronousTimeLimitMs({})))
        names = HardwareEncoderRewrite::parseEncoderNames(process.readAllStandardOutput());
    const QMutexLocker lock(&m_mutex);
    m_encoders = names;
    return names;
}

// Called only by executeAsync while it holds m_mutex, so the thread and host are created once. The
// host is moved before the thread starts, so queued lambdas aimed at it run on that thread.
void ProcessFFmpegRunner::ensureThread()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("FFmpegRunner"));
    m_host = new QObject;
    m_host->moveToThread(m_thread);
    m_thread->start();
}

qint64 ProcessFFmpegRunner::executeAsync(const QStringList &arguments, FFmpegCallbacks callbacks)
{
    // Ids start at 1 and only grow, so they are not reused while the runner lives.
    const qint64 sessionId = m_nextSessionId.fetch_add(1);
    const QStringList fullArguments = prepared(sessionArguments(), arguments);
    QString program;
    auto shared = std::make_shared<FFmpegProcessSession::Shared>();
    {
        const QMutexLocker lock(&m_mutex);
        // Registered before the start is queued, so cancel, isEncoding and waitUntilIdle see the
        // session at once, before its process exists.
        m_liveSessions.insert(sessionId, shared);
        program = m_ffmpegPath;
        ensureThread();
    }
    QMetaObject::invokeMethod(
            m_host,
            [this,
             sessionId,
             program,
             fullArguments,
             shared,
             callbacks = std::move(callbacks)]() mutable {
                auto *session = new FFmpegProcessSession(
                        sessionId,
                        program,
                        fullArguments,
                        std::move(callbacks),
                        [this](qint64 id) { sessionEnded(id); },
                        shared,
                        m_host);
                m_sessions.insert(sessionId, session);
                session->start();
            },
            Qt::QueuedConnection);
    return sessionId;
}

void ProcessFFmpegRunner::sessionEnded(qint64 sessionId)
{
    // Deletion is left to the runner thread's event loop instead of happening inside this
    // callback.
    if (FFmpegProcessSession *session = m_sessions.take(sessionId))
        session->deleteLater();
    const QMutexLocker lock(&m_mutex);
    m_liveSessions.remove(sessionId);
    // Waking here lets waitUntilIdle return once the last live session is gone.
    if (m_liveSessions.isEmpty())
        m_idle.wakeAll();
}

bool ProcessFFmpegRunner::cancel(qint64 sessionId)
{
    // Returns true for an id that is not live; it returns false only when the session's shared
    // state refuses the cancel.
    std::shared_ptr<FFmpegProcessSession::Shared> shared;
    {
        const QMutexLocker lock(&m_mutex);
        shared = m_liveSessions.value(sessionId);
    }
    // Nothing runs under an unknown id any more: there is nothing to refuse.
    if (!shared)
        return true;
    if (!shared->grantCancel())
        return false;
    // Queued behind the start of the same session, so a cancel right after the start still lands.
    QMetaObject::invokeMethod(
            m_host,
            [this, sessionId] {
                if (FFmpegProcessSession *session = m_sessions.value(sessionId))
                    session->cancel();
            },
            Qt::QueuedConnection);
    return true;
}

bool ProcessFFmpegRunner::isEncoding(qint64 sessionId) const
{
    std::shared_ptr<FFmpegProcessSession::Shared> shared;
    {
        const QMutexLocker lock(&m_mutex);
        shared = m_liveSessions.value(sessionId);
    }
    // An id that is unknown or already ended counts as encoding.
    return !shared || shared->isEncoding();
}

void ProcessFFmpegRunner::cancelAll()
{
    // Only the synchronous pids get SIGTERM here; read-back pids are stopped only by
    // stopOutputChecks.
    FFmpegRunner::cancelAll();
    const QMutexLocker lock(&m_mutex);
    for (qint64 pid : std::as_const(m_synchronousPids))
        signalProcessGroup(pid, SIGTERM);
}

void ProcessFFmpegRunner::stopOutputChecks()
{
    const QMutexLocker lock(&m_mutex);
    // Set under the same lock that SynchronousRun::run takes to record its pid, so a read-back
    // starting at the same moment is either killed here or sees the flag.
    m_outputChecksStopped = true;
    for (qint64 pid : std::as_const(m_outputCheckPids))
        signalProcessGroup(pid, SIGKILL);
}

QList<qint64> ProcessFFmpegRunner::liveSessionIds() const
{
    const QMutexLocker lock(&m_mutex);
    QList<qint64> ids = m_liveSessions.keys();
    // Sorted ascending, which is the order in which the sessions were started.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool ProcessFFmpegRunner::waitUntilIdle(int timeoutMs)
{
    // One deadline covers all the waits, so early wakeups do not stretch the total. After a
    // timeout, the final check still reports true if the last session ended just then.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (!m_liveSessions.isEmpty()) {
        if (!m_idle.wait(&m_mutex, deadline))
            return m_liveSessions.isEmpty();
    }
    return true;
}

bool ProcessFFmpegRunner::executeToFile(const QStringList &arguments, const QString &outputPath)
{
    const bool existedBefore = QFileInfo::exists(outputPath);
    SynchronousRun run(
            m_mutex, m_synchronousPids, m_outputCheckPids, m_thread, m_outputChecksStopped);
    // The result is the output file, so stdout is thrown away.
    run.process().setStandardOutputFile(QProcess::nullDevice());
    const bool exitedCleanly = run.run(ffmpegPath(),
                                       prepared(commonArguments(), arguments),
                                       synchronousTimeLimitMs(arguments))
                               == RunEnding::Succeeded;
    // An empty output file counts as failure even after exit code 0.
    if (exitedCleanly && QFileInfo(outputPath).size() > 0)
        return true;
    // A failed run's partial file must never be taken for a result; a file that was there before
    // the run is not ours to delete.
    if (!existedBefore)
        QFile::remove(outputPath);
    return false;
}

QStringList ProcessFFmpegRunner::missingPrograms() const
{
    QStringList missing;
    for (const QString &program : {ffmpegPath(), ffprobePath()}) {
        // A bare name is found as the process start finds it: on PATH.
        const QString found = program.contains(QLatin1Char('/'))
                                      ? program
                                      : QStandardPaths::findExecutable(program);
        const QFileInfo file(found);
        if (found.isEmpty() || !file.isFile() || !file.isExecutable())
            missing << program;
    }
    return missing;
}

std::optional<MediaInformation> ProcessFFmpegRunner::probe(const QStringList &arguments)
{
    return probeAnswer(arguments).information;
}

ProbeAnswer ProcessFFmpegRunner::probeAnswer(const QStringList &arguments)
{
    SynchronousRun run(
            m_mutex, m_synchronousPids, m_outputCheckPids, m_thread, m_outputChecksStopped);
    // On success, whatever fromJson makes of the output is passed on, with the answered flag true.
    // Failed means ffprobe answered but gave no information; Interrupted means there was no
    // answer.
    switch (run.run(ffprobePath(), arguments, synchronousTimeLimitMs(arguments))) {
    case RunEnding::Succeeded:
        return ProbeAnswer{MediaInformation::fromJson(run.process().readAllStandardOutput()), true};
    case RunEnding::Failed:
        return ProbeAnswer{std::nullopt, true};
    case RunEnding::Interrupted:
        break;
    }
    return ProbeAnswer{std::nullopt, false};
}

std::optional<double> ProcessFFmpegRunner::secondsReadThrough(const QStringList &arguments)
{
    SynchronousRun run(
            m_mutex, m_synchronousPids, m_outputCheckPids, m_thread, m_outputChecksStopped);
    // Unlike executeToFile, this run carries the progress report on stdout, and that report is
    // read back below.
    if (run.run(ffmpegPath(),
                prepared(sessionArguments(), arguments),
                synchronousTimeLimitMs(arguments))
        != RunEnding::Succeeded)
        return std::nullopt;
    FFmpegProgressParser progress;
    const QList<qint64> times = progress.feed(run.process().readAllStandardOutput());
    // A run that reported no progress time gives no answer.
    if (times.isEmpty())
        return std::nullopt;
    // The last reported time is divided by 1000 to give seconds, so 12500 becomes 12.5.
    return double(times.last()) / 1000.0;
}
