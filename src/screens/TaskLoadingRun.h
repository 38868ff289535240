#pragma once

#include "model/ZVTask.h"

#include <QList>
#include <QMutex>
#include <QSize>
#include <QUrl>
#include <QWaitCondition>

#include <functional>
#include <memory>

class QObject;
class QThreadPool;
class RunCanceller;
class ZVTaskServices;

// One loading run of a task screen. The files are probed and given their pictures by several
// workers at once (one per core), and their tasks are handed to the receiver's thread in the order
// of the files. The run stops at the first file in that order that is missing or has no media
// information: the files after it are never handed over, their work is stopped and their
// pictures deleted. Every hand-over is queued on the receiver's thread; the last one, always sent,
// is finished, once no worker is left.
class TaskLoadingRun : public std::enable_shared_from_this<TaskLoadingRun>
{
public:
    // Why a run stopped: the file was missing, its name cannot be passed on, the converter
    // programs are missing, or it had no media information.
    struct Stop
    {
        bool missing = false;
        bool unusableName = false;
        bool converterMissing = false;
        QString path;     // the missing file's or the unusable name's path
        QString fullName; // the unreadable file's full name
    };
    struct Receiver
    {
        std::function<void(const ZVTask &)> loaded;
        std::function<void(const Stop &)> stopped;
        std::function<void()> finished;
    };
    struct Settings
    {
        ZVTaskType type = ZVTaskType::ConvertVideo;
        QSize pictureSize; // the size the rows show a thumbnail or cover at
        qreal devicePixelRatio = 1.0;
        int workers = 0; // at most this many files at once; 0: one per core
    };

    // Starts the run on the loading pool; the receiver lives on the calling thread.
    static std::shared_ptr<TaskLoadingRun> start(const QList<QUrl> &urls,
                                                 const Settings &settings,
                                                 ZVTaskServices &engine,
                                                 QObject *receiverContext,
                                                 Receiver receiver);
    ~TaskLoadingRun();

    bool failed() const;
    // Stops every file's work and hands nothing more over, the end included; the receiver may go
    // right after. Safe from the receiver's thread at any time.
    void cancel();
    // Waits until no worker is left; false when the time ran out.
    bool waitForWorkers(int timeoutMs);

    // The threads the runs' workers use. Not the global pool: Qt's painting borrows that pool's
    // threads, and workers blocked on their processes there would stall every repaint.
    static QThreadPool &workerPool();

private:
    enum class State { Waiting, Working, Loaded, Failed, Dropped };
    struct Item
    {
        QUrl url;
        State state = State::Waiting;
        ZVTask task;
        Stop stop;
        std::shared_ptr<RunCanceller> canceller;
    };

    TaskLoadingRun(const QList<QUrl> &urls,
                   const Settings &settings,
                   ZVTaskServices &engine,
                   QObject *receiverContext,
                   Receiver receiver);
    void work();
    void load(Item &result, RunCanceller *canceller) const;
    // With the lock held: hands over what is ready in order, and the stop.
    void deliverLocked();
    void stopAfterLocked(qsizetype index);
    void postLocked(std::function<void()> step);
    static void deletePictures(const ZVTask &task);

    const Settings m_settings;
    ZVTaskServices &m_engine;
    Receiver m_receiver;

    mutable QMutex m_mutex;
    QWaitCondition m_workersGone;
    QList<Item> m_items;
    QObject *m_context;        // null once cancelled
    qsizetype m_next = 0;      // the next file a worker takes
    qsizetype m_limit = 0;     // files from here on are never taken or handed over
    qsizetype m_delivered = 0; // files handed over so far
    int m_workers = 0;
    bool m_failed = false;
    bool m_cancelled = false;
};
