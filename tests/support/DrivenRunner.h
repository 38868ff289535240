/*
 * Records the argument list of each asynchronous start and keeps its callbacks under a session id.
 * A test can then feed statistics, log lines and a finish to that session by hand. Ids count up
 * from 1 unless forcedId is set. Cancel and idle waits report success and do nothing, while file
 * output and probing report failure.
 */
#pragma once

#include "platform/FFmpegRunner.h"

#include <QHash>

namespace zvtest {

// A runner whose sessions run nowhere: a test reads the command lines and plays the reports.
class DrivenRunner : public FFmpegRunner
{
public:
    QList<QStringList> commands;
    // Set to make the next starts return this id (0 or less: "no session").
    std::optional<qint64> forcedId;

    qint64 executeAsync(const QStringList &arguments, FFmpegCallbacks callbacks) override
    {
        commands << arguments;
        // While forcedId is set, m_nextId does not advance, and a repeated id replaces the
        // callbacks of the earlier session.
        const qint64 id = forcedId.value_or(m_nextId++);
        m_sessions.insert(id, std::move(callbacks));
        return id;
    }
    bool cancel(qint64) override { return true; }
    QList<qint64> liveSessionIds() const override { return m_sessions.keys(); }
    bool waitUntilIdle(int) override { return true; }
    bool executeToFile(const QStringList &, const QString &) override { return false; }
    std::optional<MediaInformation> probe(const QStringList &) override { return std::nullopt; }

    void statistics(qint64 id, qint64 timeMs)
    {
        // An unknown or finished id yields default callbacks, so nothing is called.
        if (m_sessions.value(id).statistics)
            m_sessions.value(id).statistics(FFmpegStatistics{id, timeMs});
    }
    void log(qint64 id, int level, const QString &message)
    {
        if (m_sessions.value(id).log)
            m_sessions.value(id).log(FFmpegLogEntry{id, level, message});
    }
    void finish(qint64 id, FFmpegOutcome outcome)
    {
        // take removes the session before complete runs, so liveSessionIds no longer lists it, and
        // a second finish of the same id calls nothing.
        const FFmpegCallbacks callbacks = m_sessions.take(id);
        FFmpegSessionResult result;
        result.sessionId = id;
        result.outcome = outcome;
        if (callbacks.complete)
            callbacks.complete(result);
    }

private:
    qint64 m_nextId = 1;
    QHash<qint64, FFmpegCallbacks> m_sessions;
};

} // namespace zvtest
