/*
 * Records each converter delegate call as a text line under one mutex, since calls arrive from two
 * threads. Progress calls are also kept as structured reports, and any call made off the
 * recorder's own thread is copied to a second list. Readers get copies taken under the lock, and
 * clear empties all three lists together.
 */
#pragma once

#include "engine/ZVConverterManagerDelegate.h"
#include "platform/FFmpegRunner.h"

#include <QMutex>
#include <QStringList>
#include <QThread>

namespace zvtest {

// A delegate that writes every call as one line ("start", "progress 3 0.25 120 30 30",
// "finish 3" ...). Calls arrive on the caller's thread and on the runner's.
class SessionRecorder : public ZVConverterManagerDelegate
{
public:
    struct Progress
    {
        qint64 sessionId;
        double progress, duration, time, remaining;
    };

    QStringList events() const
    {
        const QMutexLocker lock(&m_mutex);
        // The copy is taken under the lock, so a test can read it while the runner keeps adding.
        return m_events;
    }
    QList<Progress> progressReports() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_progress;
    }
    // The calls that came on another thread than the one that made the recorder.
    QStringList eventsFromOtherThreads() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_otherThreadEvents;
    }
    void clear()
    {
        const QMutexLocker lock(&m_mutex);
        m_events.clear();
        m_otherThreadEvents.clear();
        m_progress.clear();
    }

    void didStart() override { add(QStringLiteral("start")); }
    void didCancel(qint64 id) override { add(QStringLiteral("cancel %1").arg(id)); }
    void didFinish(qint64 id) override { add(QStringLiteral("finish %1").arg(id)); }
    void didFail(qint64 id) override { add(QStringLiteral("fail %1").arg(id)); }
    void mergeDidFail() override { add(QStringLiteral("mergeFail")); }
    void mergeDidFinish() override { add(QStringLiteral("mergeFinish")); }
    void didUpdateProgress(
            qint64 id, double progress, double duration, double time, double remaining) override
    {
        // One lock covers both appends, so a progress report and its text line are added together;
        // record takes no lock of its own.
        const QMutexLocker lock(&m_mutex);
        m_progress << Progress{id, progress, duration, time, remaining};
        record(QStringLiteral("progress %1 %2 %3 %4 %5")
                       .arg(id)
                       .arg(progress)
                       .arg(duration)
                       .arg(time)
                       .arg(remaining));
    }

private:
    void add(const QString &event)
    {
        const QMutexLocker lock(&m_mutex);
        record(event);
    }
    // The caller must already hold m_mutex; QMutex is not recursive, so locking again here would
    // deadlock when called from didUpdateProgress.
    void record(const QString &event)
    {
        if (QThread::currentThread() != m_ownThread)
            m_otherThreadEvents << event;
        m_events << event;
    }

    // This is mutable so the const readers can lock it.
    mutable QMutex m_mutex;
    // Set once at construction: the thread that built the recorder counts as its own.
    QThread *const m_ownThread = QThread::currentThread();
    QStringList m_events;
    QStringList m_otherThreadEvents;
    QList<Progress> m_progress;
};

} // namespace zvtest
