// Loading many small videos into the convert-video page of the main screen (offscreen), against
// the same FFprobe and thumbnail commands run one after another and N at a time (N = cores): the
// loading time and its ratios, the longest stall of the main thread's event loop from the start of
// the loading to well after its last step, the peak memory, and the longest scroll step through
// the loaded list. Prints figures; asserts nothing.
//
//   bench_loading [files, default 100] [clip seconds, default 2] [load-only]
// load-only skips the command runs to compare with (they take long with 1,000 files).
#include "BenchSupport.h"

#include "engine/ZVConverterManager.h"
#include "platform/AppTempFolder.h"
#include "platform/ProcessFFmpegRunner.h"
#include "screens/CompressVideoViewController.h"
#include "screens/ConvertAudioViewController.h"
#include "screens/ConvertVideoViewController.h"
#include "screens/MergeVideoViewController.h"
#include "screens/TaskTableView.h"
#include "shell/MainViewController.h"
#include "shell/TaskBulkActions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>

#include <poll.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <optional>
#include <cstdio>
#include <thread>

namespace {

// The commands the loading runs for one video file: its probe and its thumbnail.
void probeAndThumbnail(const QString &file, const QString &thumbnail)
{
    bench::runProgram("ffprobe", bench::probeArguments(file));
    bench::runProgram("ffmpeg", bench::thumbnailArguments(file, thumbnail));
}

double commandsAtATime(const QStringList &files, const QTemporaryDir &dir, int atATime)
{
    QThreadPool pool;
    pool.setMaxThreadCount(atATime);
    QElapsedTimer clock;
    clock.start();
    QtConcurrent::blockingMap(&pool, files, [&dir](const QString &file) {
        probeAndThumbnail(file, dir.filePath(QFileInfo(file).completeBaseName() + ".jpg"));
    });
    return clock.nsecsElapsed() / 1e6;
}

// The main thread's own CPU time: a stall it spent running is work of ours, one it did not was
// waiting for a core or blocked.
qint64 threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// A thread of its own that only sleeps 5 ms at a time, beside the main thread: how late its
// wake-ups come is what the machine alone costs a sleeping thread meanwhile, with no work of ours
// in the way.
class Sleeper
{
public:
    Sleeper()
        : m_thread([this] {
            while (!m_stop) {
                QElapsedTimer slept;
                slept.start();
                ::poll(nullptr, 0, 5);
                m_longestMs = std::max<qint64>(m_longestMs, slept.elapsed());
            }
        })
    {
    }
    ~Sleeper()
    {
        m_stop = true;
        m_thread.join();
    }
    qint64 longestMs() const { return m_longestMs; }

private:
    std::atomic_bool m_stop = false;
    std::atomic<qint64> m_longestMs = 0;
    std::thread m_thread;
};

long peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setOrganizationName("Zorvane");
    app.setApplicationName("ZorvaneBench");
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    const int seconds = argc > 2 ? std::max(1, atoi(argv[2])) : 2;
    const int cores = QThread::idealThreadCount();
    const bool loadOnly = argc > 3 && QByteArray(argv[3]) == "load-only";

    // One clip, copied: every file costs the same to probe, and making them costs little.
    QTemporaryDir dir;
    const QString clip = bench::makeClip(dir.filePath("clip.mp4"), seconds);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << dir.filePath(QString("clip %1.mp4").arg(i));
        QFile::copy(clip, files.last());
    }
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);

    auto *main = new MainViewController;
    auto *screen = new ConvertVideoViewController;
    main->setPage(MainViewController::rowOfTaskType(ZVTaskType::ConvertVideo), screen, screen);
    for (TaskViewController *other :
         std::initializer_list<TaskViewController *>{new CompressVideoViewController,
                                                     new ConvertAudioViewController,
                                                     new MergeVideoViewController})
        main->setPage(MainViewController::rowOfTaskType(other->taskType()), other, other);
    main->setBulkTaskActions(std::make_unique<TaskBulkActions>(*main));
    main->selectMenuRow(MainViewController::rowOfTaskType(ZVTaskType::ConvertVideo));
    main->resize(1080, 720);
    main->show();
    QCoreApplication::processEvents();

    // A 5 ms heartbeat on the main thread: the largest gap between beats is the longest stall.
    // It runs from the start of the loading until a while after its last step, so the final
    // rebuild and the paint after it are measured too.
    ZVConverterManager &engine = ZVConverterManager::shared();
    QEventLoop loop;
    QElapsedTimer clock;
    QElapsedTimer beat;
    qint64 longestStallMs = 0;
    qint64 longestStallCpuMs = 0;
    qint64 longestEndStallMs = 0; // from the last step of the loading on
    qint64 longestEndStallCpuMs = 0;
    qint64 lastCpuMs = 0;
    QStringList overTarget; // every stall over 50 ms: when, how long, how much of it running
    double loadingMs = -1;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, &app, [&] {
        const qint64 gap = beat.restart();
        const qint64 cpuMs = threadCpuMs();
        const qint64 busyMs = cpuMs - lastCpuMs;
        lastCpuMs = cpuMs;
        qint64 &longest
                = loadingMs < 0 && engine.isLoadingAnyFile() ? longestStallMs : longestEndStallMs;
        qint64 &longestCpu = &longest == &longestStallMs ? longestStallCpuMs
                                                         : longestEndStallCpuMs;
        if (gap > 50)
            overTarget << QString("%1 s (%2 tasks in): %3 ms, %4 running")
                                  .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                                  .arg(engine.convertVideoTasks.size())
                                  .arg(gap)
                                  .arg(busyMs);
        if (gap > longest) {
            longest = gap;
            longestCpu = busyMs;
        }
        if (loadingMs < 0 && !engine.isLoadingAnyFile()) {
            loadingMs = clock.nsecsElapsed() / 1e6;
            QTimer::singleShot(500, &loop, &QEventLoop::quit);
        }
    });
    std::optional<Sleeper> sleeper;
    QTimer::singleShot(0, &app, [&] {
        sleeper.emplace();
        clock.start();
        beat.start();
        lastCpuMs = threadCpuMs();
        heartbeat.start();
        screen->addFiles(urls, false);
    });
    loop.exec();
    heartbeat.stop();
    const qint64 longestSleepMs = sleeper->longestMs();
    sleeper.reset();
    const long loadedRssMb = peakRssMb();

    // Scrolling through the whole list a page at a time: the longest step, paint included.
    QScrollBar *bar = screen->table()->verticalScrollBar();
    qint64 longestScrollMs = 0;
    for (int value = 0; value <= bar->maximum(); value += std::max(1, bar->pageStep() / 2)) {
        QElapsedTimer step;
        step.start();
        bar->setValue(value);
        screen->table()->viewport()->repaint();
        QCoreApplication::processEvents();
        longestScrollMs = std::max(longestScrollMs, step.elapsed());
    }
    const long scrolledRssMb = peakRssMb();

    const double sequentialMs = loadOnly ? qQNaN() : commandsAtATime(files, dir, 1);
    const double parallelMs = loadOnly ? qQNaN() : commandsAtATime(files, dir, cores);

    std::printf("loading %d videos of %d s (%lld tasks, %d cores):\n"
                "  load %.0f ms; same commands one after another %.0f ms (ratio %.2f); "
                "%d at a time %.0f ms (ratio %.2f, target at most 1.2)\n"
                "  longest main-thread stall %lld ms while loading (%lld ms of it running), "
                "%lld ms at its end (%lld ms running) (target at most 50); meanwhile a thread "
                "that only sleeps 5 ms at a time slept up to %lld ms at once\n"
                "  peak RSS %ld MB after loading, %ld MB after scrolling (target at most 300 at "
                "1,000 files); longest scroll step %lld ms\n",
                count,
                seconds,
                static_cast<long long>(engine.convertVideoTasks.size()),
                cores,
                loadingMs,
                sequentialMs,
                loadingMs / sequentialMs,
                cores,
                parallelMs,
                loadingMs / parallelMs,
                static_cast<long long>(longestStallMs),
                static_cast<long long>(longestStallCpuMs),
                static_cast<long long>(longestEndStallMs),
                static_cast<long long>(longestEndStallCpuMs),
                static_cast<long long>(longestSleepMs),
                loadedRssMb,
                scrolledRssMb,
                static_cast<long long>(longestScrollMs));
    for (const QString &stall : std::as_const(overTarget))
        std::printf("  stall over 50 ms at %s\n", qPrintable(stall));
    delete main;
    AppTempFolder::empty();
    return 0;
}
