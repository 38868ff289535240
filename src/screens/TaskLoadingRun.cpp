#include "screens/TaskLoadingRun.h"

#include "model/ZVTaskServices.h"
#include "platform/LocalFileName.h"
#include "platform/RunCanceller.h"
#include "screens/RowPictureCache.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QThreadPool>

std::shared_ptr<TaskLoadingRun> TaskLoadingRun::start(const QList<QUrl> &urls,
                                                      const Settings &settings,
                                                      ZVTaskServices &engine,
                                                      QObject *receiverContext,
                                                      Receiver receiver)
{
    std::shared_ptr<TaskLoadingRun> run(
            new TaskLoadingRun(urls, settings, engine, receiverContext, std::move(receiver)));
    const int cores = settings.workers > 0 ? settings.workers : QThread::idealThreadCount();
    const int workers = int(std::min<qsizetype>(std::max(cores, 1), urls.size()));
    const QMutexLocker lock(&run->m_mutex);
    if (workers == 0) {
        run->deliverLocked();
        return run;
    }
    run->m_workers = workers;
    for (int worker = 0; worker < workers; ++worker)
        workerPool().start([run] { run->work(); });
    return run;
}

QThreadPool &TaskLoadingRun::workerPool()
{
    // Never destroyed, so that the end of the process does not wait for a worker that a file
    // which never answers keeps busy.
    static QThreadPool *const pool = [] {
        auto *created = new QThreadPool;
        created->setObjectName(QStringLiteral("TaskLoading"));
        created->setMaxThreadCount(QThread::idealThreadCount());
        return created;
    }();
    return *pool;
}

TaskLoadingRun::TaskLoadingRun(const QList<QUrl> &urls,
                               const Settings &settings,
                               ZVTaskServices &engine,
                               QObject *receiverContext,
                               Receiver receiver)
    : m_settings(settings)
    , m_engine(engine)
    , m_receiver(std::move(receiver))
    , m_context(receiverContext)
    , m_limit(urls.size())
{
    m_items.reserve(urls.size());
    for (const QUrl &url : urls)
        m_items.append(Item{url, State::Waiting, {}, {}, {}});
}

TaskLoadingRun::~TaskLoadingRun() = default;

bool TaskLoadingRun::failed() const
{
    const QMutexLocker lock(&m_mutex);
    return m_failed;
}

void TaskLoadingRun::work()
{
    for (;;) {
        qsizetype index = 0;
        Item result;
        std::shared_ptr<RunCanceller> canceller = std::make_shared<RunCanceller>();
        {
            const QMutexLocker lock(&m_mutex);
            if (m_cancelled || m_next >= m_limit)
                break;
            index = m_next++;
            m_items[index].state = State::Working;
            m_items[index].canceller = canceller;
            result.url = m_items.at(index).url;
        }
        load(result, canceller.get());

        const QMutexLocker lock(&m_mutex);
        Item &item = m_items[index];
        item.canceller.reset();
        if (m_cancelled || index >= m_limit || canceller->isCancelled()) {
            item.state = State::Dropped;
            deletePictures(result.task);
            continue;
        }
        item.state = result.state;
        item.task = std::move(result.task);
        item.stop = result.stop;
        if (item.state == State::Failed)
            stopAfterLocked(index);
        deliverLocked();
    }
    const QMutexLocker lock(&m_mutex);
    if (--m_workers > 0)
        return;
    deliverLocked();
    m_workersGone.wakeAll();
}

void TaskLoadingRun::load(Item &result, RunCanceller *canceller) const
{
    const QString path = result.url.toLocalFile();
    const bool nameSurvives = LocalFileName::survivesDecoding(result.url);
    if (!nameSurvives || !QFileInfo::exists(path)) {
        result.state = State::Failed;
        // Bytes of a name that are no UTF-8 reach us as replacement characters: the file is
        // there, but no program can be handed its name, and the decoded name may mean another
        // file. The open panel hands such a name decoded already: it misses its file.
        if (!nameSurvives || path.contains(QChar::ReplacementCharacter))
            result.stop.unusableName = true;
        else
            result.stop.missing = true;
        result.stop.path = path;
        return;
    }
    // Without both programs no file can be read or converted: the run stops here and says so.
    if (m_engine.converterMissing()) {
        result.state = State::Failed;
        result.stop.converterMissing = true;
        return;
    }
    {
        const RunCanceller::Scope scope(canceller);
        result.task = ZVTask(result.url, m_settings.type, m_engine);
    }
    if (!result.task.media.hasMediaInfo) {
        result.state = State::Failed;
        result.stop.fullName = result.task.media.fullName;
        return;
    }
    if (const std::optional<QString> picture = RowPictureCache::picturePath(result.task))
        RowPictureCache::prepare(*picture, m_settings.pictureSize, m_settings.devicePixelRatio);
    result.state = State::Loaded;
}

void TaskLoadingRun::stopAfterLocked(qsizetype index)
{
    if (index + 1 >= m_limit)
        return;
    m_limit = index + 1;
    // The files after a stop are never shown: their work ends now and what it made goes.
    for (qsizetype later = index + 1; later < m_items.size(); ++later) {
        Item &item = m_items[later];
        if (item.canceller)
            item.canceller->cancel();
        if (item.state == State::Loaded) {
            deletePictures(item.task);
            item.task = ZVTask();
        }
        if (item.state != State::Working)
            item.state = State::Dropped;
    }
}

void TaskLoadingRun::deliverLocked()
{
    while (m_delivered < m_limit) {
        const Item &item = m_items.at(m_delivered);
        if (item.state == State::Loaded) {
            postLocked([receiver = m_receiver.loaded, task = item.task] { receiver(task); });
            m_items[m_delivered].task = ZVTask(); // the receiver keeps the one copy
            ++m_delivered;
        } else if (item.state == State::Failed) {
            m_failed = true;
            postLocked([receiver = m_receiver.stopped, stop = item.stop] { receiver(stop); });
            m_delivered = m_limit = m_delivered + 1;
        } else {
            return;
        }
    }
    if (m_workers == 0)
        postLocked([receiver = m_receiver.finished] { receiver(); });
}

void TaskLoadingRun::postLocked(std::function<void()> step)
{
    // Posted under the lock: the steps keep the order of the files, and cancel cannot let the
    // receiver go while a step is being posted to it.
    if (m_context && step)
        QMetaObject::invokeMethod(m_context, std::move(step), Qt::QueuedConnection);
}

void TaskLoadingRun::cancel()
{
    const QMutexLocker lock(&m_mutex);
    m_cancelled = true;
    m_context = nullptr;
    for (qsizetype index = 0; index < m_items.size(); ++index) {
        Item &item = m_items[index];
        if (item.canceller)
            item.canceller->cancel();
        if (item.state == State::Loaded && index >= m_delivered) {
            deletePictures(item.task);
            item.task = ZVTask();
            item.state = State::Dropped;
        }
    }
}

bool TaskLoadingRun::waitForWorkers(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&m_mutex);
    while (m_workers > 0) {
        if (!m_workersGone.wait(&m_mutex, deadline))
            return m_workers == 0;
    }
    return true;
}

void TaskLoadingRun::deletePictures(const ZVTask &task)
{
    // The pictures are this run's own files in the private temporary folder.
    for (const std::optional<QUrl> &picture :
         {task.media.video ? task.media.video->thumbnail : std::nullopt,
          task.media.audio ? task.media.audio->artworkImage : std::nullopt}) {
        if (!picture)
            continue;
        RowPictureCache::forget(picture->toLocalFile());
        QFile::remove(picture->toLocalFile());
    }
}
