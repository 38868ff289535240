#pragma once

#include "platform/FFmpegProcessSession.h"
#include "platform/FFmpegRunner.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>

#include <atomic>
#include <optional>

class QObject;
class QThread;

// Runs the real ffmpeg and ffprobe as child processes. Asynchronous sessions live on one runner
// thread with its own event loop; synchronous runs and probes block the calling thread.
class ProcessFFmpegRunner : public FFmpegRunner
{
public:
    ProcessFFmpegRunner();
    ~ProcessFFmpegRunner() override;

    // Program paths; a bare name is looked up on PATH when a run starts.
    QString ffmpegPath() const;
    void setFFmpegPath(const QString &path);
    QString ffprobePath() const;
    void setFFprobePath(const QString &path);

    qint64 executeAsync(const QStringList &arguments, FFmpegCallbacks callbacks) override;
    bool cancel(qint64 sessionId) override;
    bool isEncoding(qint64 sessionId) const override;
    QList<qint64> liveSessionIds() const override;
    bool waitUntilIdle(int timeoutMs) override;
    bool executeToFile(const QStringList &arguments, const QString &outputPath) override;
    std::optional<MediaInformation> probe(const QStringList &arguments) override;
    ProbeAnswer probeAnswer(const QStringList &arguments) override;
    std::optional<double> secondsReadThrough(const QStringList &arguments) override;
    QStringList missingPrograms() const override;
    // Also stops the synchronous runs in progress on other threads, but for the read-backs.
    void cancelAll() override;
    void stopOutputChecks() override;

    // How long a synchronous run or a probe may take before its process is killed and the run
    // fails: a base for any input, and more for every megabyte of the input files ("-i").
    struct SynchronousTimeLimit
    {
        int baseMs = 60000;
        int msPerMegabyte = 50;
    };
    void setSynchronousTimeLimit(SynchronousTimeLimit limit);
    int synchronousTimeLimitMs(const QStringList &arguments) const;

    // What every FFmpeg command gets in front of its own arguments. No -y: an existing output is
    // an error, and -nostdin keeps FFmpeg from waiting for an answer that never comes.
    static QStringList commonArguments();
    static QStringList sessionArguments(); // commonArguments() and the progress report on stdout

private:
    QStringList prepared(const QStringList &prefix, const QStringList &arguments);
    QSet<QString> availableEncoders();
    void ensureThread();
    void sessionEnded(qint64 sessionId);

    mutable QMutex m_mutex;
    QWaitCondition m_idle;
    QString m_ffmpegPath = QStringLiteral("ffmpeg");
    QString m_ffprobePath = QStringLiteral("ffprobe");
    std::optional<QSet<QString>> m_encoders;
    // The live sessions, with what other threads may learn of their processes.
    QHash<qint64, std::shared_ptr<FFmpegProcessSession::Shared>> m_liveSessions;
    QSet<qint64> m_synchronousPids;
    QSet<qint64> m_outputCheckPids; // the read-backs of ended sessions, on the runner's thread
    std::atomic_bool m_outputChecksStopped = false;
    SynchronousTimeLimit m_timeLimit;
    std::atomic<qint64> m_nextSessionId{1};

    QThread *m_thread = nullptr;
    QObject *m_host = nullptr;                        // lives on m_thread; parent of the sessions
    QHash<qint64, FFmpegProcessSession *> m_sessions; // touched on m_thread only
};
