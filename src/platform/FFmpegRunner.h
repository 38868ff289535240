#pragma once

#include "platform/FileIdentity.h"
#include "platform/MediaInformation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// How an ended session is judged. A session whose cancel was asked is Cancelled whatever its exit.
enum class FFmpegOutcome { Cancelled, Success, Error };

// Cancelled when a cancel was asked; Success only for a normal exit with code 0; Error otherwise
// (the program never started, crashed, was killed or exited with another code).
FFmpegOutcome classifyFFmpegReturn(bool cancelRequested, bool normalExit, int exitCode);

// An ended session as its completion callback receives it.
struct FFmpegSessionResult
{
    qint64 sessionId = 0;
    FFmpegOutcome outcome = FFmpegOutcome::Error;
    // Absent when the program could not start or did not exit normally.
    std::optional<int> exitCode;
    // The file at FFmpegCallbacks::outputPath that the session's processes were seen holding open:
    // the one they made. None when they were never seen with it (they never came to it, or the
    // runner cannot tell).
    std::optional<FileIdentity> heldOutput;

    bool isCancel() const { return outcome == FFmpegOutcome::Cancelled; }
    bool isSuccess() const { return outcome == FFmpegOutcome::Success; }
    bool isError() const { return outcome == FFmpegOutcome::Error; }
};

// One message of FFmpeg's log; levels are FFmpeg's (16 error, 24 warning, 32 info ...).
struct FFmpegLogEntry
{
    qint64 sessionId = 0;
    int level = 0;
    QString message;
};

// One progress report of a running session.
struct FFmpegStatistics
{
    qint64 sessionId = 0;
    qint64 timeMs = 0; // media time processed so far
};

// The three callbacks of a session. Each may be empty. They run on the runner's thread.
struct FFmpegCallbacks
{
    std::function<void(const FFmpegSessionResult &)> complete;
    std::function<void(const FFmpegLogEntry &)> log;
    std::function<void(const FFmpegStatistics &)> statistics;
    // The file the command writes, if any: the result tells whether its processes held it open.
    QString outputPath;
};

// FFprobe's word on a file: its information, or none, and then whether FFprobe itself refused the
// file (it ran to its end) or no answer could be had (it could not start, was stopped, crashed or
// ran out of time).
struct ProbeAnswer
{
    std::optional<MediaInformation> information;
    bool answered = true;
};

// Runs FFmpeg and FFprobe command lines. Arguments are always a list (never a shell) and exclude
// the program name. Tests replace the runner with a fake.
class FFmpegRunner
{
public:
    virtual ~FFmpegRunner() = default;

    // Starts an FFmpeg command as a session and returns its id at once. Ids count up from 1 and
    // are never reused. A session that cannot start still gets an id and completes with Error.
    virtual qint64 executeAsync(const QStringList &arguments, FFmpegCallbacks callbacks) = 0;
    // Asks a running session to end; it then completes as Cancelled. False when the cancel is
    // refused: the session's FFmpeg has already ended (with success its output is whole and is
    // being read back), and the session completes as it ended. Unknown ids are ignored (true).
    virtual bool cancel(qint64 sessionId) = 0;
    // Whether the session's FFmpeg may still be writing its output: false once it is known to
    // have ended (its output may still be being read back). True for an unknown id, and from a
    // runner that cannot tell.
    virtual bool isEncoding(qint64 sessionId) const
    {
        Q_UNUSED(sessionId);
        return true;
    }
    // Ids of the sessions started and not yet completed.
    virtual QList<qint64> liveSessionIds() const = 0;
    // Cancels every session whose FFmpeg still runs. A session whose FFmpeg has ended is left to
    // finish: its output is whole and is being read back.
    virtual void cancelAll();
    // Stops the read-backs of ended sessions, those running and those to come: each ends without
    // an answer. For quitting, once they have had their time.
    virtual void stopOutputChecks() {}
    // Waits until every session has completed; false when the time ran out.
    virtual bool waitUntilIdle(int timeoutMs) = 0;

    // Runs an FFmpeg command to its end on the calling thread (never the runner's own). Done only
    // when FFmpeg exits with 0 and outputPath holds a non-empty file; otherwise whatever was
    // written at outputPath is deleted.
    virtual bool executeToFile(const QStringList &arguments, const QString &outputPath) = 0;

    // Runs FFprobe on the calling thread; its JSON output, or nothing when it fails.
    virtual std::optional<MediaInformation> probe(const QStringList &arguments) = 0;
    // probe(), telling a file FFprobe refused from a probe that gave no answer. A runner that
    // cannot tell takes every failure for a refusal.
    virtual ProbeAnswer probeAnswer(const QStringList &arguments);

    // Runs an FFmpeg command that writes to the null output (a read through a file) to its end on
    // the calling thread: the media time it reported last, in seconds. Nothing when it failed,
    // reported no time, or the runner cannot tell.
    virtual std::optional<double> secondsReadThrough(const QStringList &arguments);
    // The programs this runner needs that cannot be found or run; empty when all are there.
    virtual QStringList missingPrograms() const { return {}; }
};
