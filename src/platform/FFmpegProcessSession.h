#pragma once

#include "platform/FFmpegLogParser.h"
#include "platform/FFmpegProgressParser.h"
#include "platform/FFmpegRunner.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// One asynchronous FFmpeg run. Lives on the runner's thread; its callbacks run there.
class FFmpegProcessSession : public QObject
{
    Q_OBJECT
public:
    using EndedHandler = std::function<void(qint64 sessionId)>;

    // What the runner's callers on other threads learn of the run: whether its process has ended
    // and how, and whether a cancel was granted. The cancel is decided there, at the call, so that
    // the caller knows at once whether the run will report as cancelled.
    struct Shared
    {
        std::mutex mutex;
        qint64 pid = 0;
        bool ended = false;
        bool cancelGranted = false;

        // False when the process has ended (or is seen to have exited): the run reports as it
        // ended.
        bool grantCancel();
        // Not yet seen to have ended.
        bool isEncoding();

    private:
        bool hasExited() const; // under the mutex
    };

    FFmpegProcessSession(qint64 sessionId,
                         QString program,
                         QStringList arguments,
                         FFmpegCallbacks callbacks,
                         EndedHandler ended,
                         std::shared_ptr<Shared> shared,
                         QObject *parent);

    void start();
    // For a cancel that Shared::grantCancel() granted. When the process group does not hold the
    // output (seen with the group stopped), SIGKILL at once: nothing of it needs finishing, and no
    // file is made after the look. Otherwise SIGTERM now, SIGKILL when it is still there after
    // the grace period.
    void cancel();
    // Ends the process at once without any callback (the runner is going away).
    void abandon();

    static constexpr int kKillGraceMs = 5000;
    // How long a cancel waits for the process group to stop before it looks at its files.
    static constexpr int kStopWaitMs = 300;

private:
    void readStandardOutput();
    void readStandardError();
    void deliverLog(const QList<FFmpegLogParser::Entry> &entries);
    void handleError(QProcess::ProcessError error);
    void handleFinished(int exitCode, QProcess::ExitStatus status);
    void complete(bool normalExit, int exitCode);
    void noteHeldOutput();

    qint64 m_sessionId;
    QString m_program;
    QStringList m_arguments;
    FFmpegCallbacks m_callbacks;
    EndedHandler m_ended;
    QProcess m_process;
    QTimer m_killTimer;
    FFmpegProgressParser m_progress;
    FFmpegLogParser m_log;
    std::shared_ptr<Shared> m_shared;
    std::optional<FileIdentity> m_heldOutput;
    bool m_completed = false;
};
