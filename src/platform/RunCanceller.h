#pragma once

#include <QMutex>
#include <QSet>

// Stops the synchronous FFmpeg and FFprobe runs of one piece of background work from another
// thread: while a canceller is current on a thread, every child process that the runner starts
// there is known to it; cancel kills them at once, and no run starts on it afterwards. A file that
// never answers (a stalled mount, a pipe) cannot then hold its thread for ever.
class RunCanceller
{
public:
    RunCanceller() = default;
    RunCanceller(const RunCanceller &) = delete;
    RunCanceller &operator=(const RunCanceller &) = delete;

    void cancel();
    bool isCancelled() const;

    // The runner's side. attach is false when the run was cancelled before its process could be
    // known: the process is then killed already and the run must count as failed.
    bool attach(qint64 pid);
    void detach(qint64 pid);

    // The canceller of the calling thread's runs, or null.
    static RunCanceller *current();

    // Makes a canceller current on the calling thread for the scope's life.
    class Scope
    {
    public:
        explicit Scope(RunCanceller *canceller);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        RunCanceller *m_previous;
    };

private:
    mutable QMutex m_mutex;
    bool m_cancelled = false;
    QSet<qint64> m_pids;
};
