#pragma once

#include "platform/FFmpegLogParser.h"
#include "platform/FFmpegProgressParser.h"
#include "platform/FFmpegRunner.h"

#include <QObject>
#include <QProcess>
#include <QTimer>

#include <functional>

// One asynchronous FFmpeg run. Lives on the runner's thread; its callbacks run there.
class FFmpegProcessSession : public QObject
{
    Q_OBJECT
public:
    using EndedHandler = std::function<void(qint64 sessionId)>;

    FFmpegProcessSession(qint64 sessionId,
                         QString program,
                         QStringList arguments,
                         FFmpegCallbacks callbacks,
                         EndedHandler ended,
                         QObject *parent);

    void start();
    // SIGTERM now, SIGKILL when the process is still there after the grace period. A process that
    // has ended already completes as it ended.
    void cancel();
    // Ends the process at once without any callback (the runner is going away).
    void abandon();

    static constexpr int kKillGraceMs = 5000;

private:
    void readStandardOutput();
    void readStandardError();
    void deliverLog(const QList<FFmpegLogParser::Entry> &entries);
    void handleError(QProcess::ProcessError error);
    void handleFinished(int exitCode, QProcess::ExitStatus status);
    void complete(bool normalExit, int exitCode);

    qint64 m_sessionId;
    QString m_program;
    QStringList m_arguments;
    FFmpegCallbacks m_callbacks;
    EndedHandler m_ended;
    QProcess m_process;
    QTimer m_killTimer;
    FFmpegProgressParser m_progress;
    FFmpegLogParser m_log;
    bool m_cancelRequested = false;
    bool m_completed = false;
};
