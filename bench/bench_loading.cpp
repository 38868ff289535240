// Loading many small videos into the convert-video screen (offscreen): the total loading time,
// its ratio to the same ffprobe and thumbnail commands run one after another, and the longest
// stall of the main thread's event loop while loading. Prints figures; asserts nothing.
#include "BenchSupport.h"

#include "engine/ZVConverterManager.h"
#include "platform/AppTempFolder.h"
#include "screens/ConvertVideoViewController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setOrganizationName("Zorvane");
    app.setApplicationName("ZorvaneBench");
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 100;

    QTemporaryDir dir;
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << dir.filePath(QString("clip %1.mp4").arg(i));
    QtConcurrent::blockingMap(files, [](const QString &path) { bench::makeClip(path, 1); });

    ConvertVideoViewController screen;
    screen.resize(880, 600);
    screen.show();
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);

    // A 5 ms heartbeat on the main thread: the largest gap between beats is the longest stall.
    QElapsedTimer beat;
    qint64 longestStallMs = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, &app, [&] {
        longestStallMs = std::max(longestStallMs, beat.restart());
    });

    ZVConverterManager &engine = ZVConverterManager::shared();
    QElapsedTimer clock;
    clock.start();
    beat.start();
    heartbeat.start();
    screen.addFiles(urls, false);
    while (engine.isLoadingFile || engine.convertVideoTasks.size() < count) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (clock.elapsed() > 600000)
            break;
    }
    heartbeat.stop();
    const double loadingMs = clock.nsecsElapsed() / 1e6;

    // The same external work, one file after another: a probe and a thumbnail each.
    clock.restart();
    for (const QString &file : files) {
        bench::runProgram("ffprobe",
                          {"-v",
                           "quiet",
                           "-print_format",
                           "json",
                           "-show_format",
                           "-show_streams",
                           "-i",
                           file});
        bench::runProgram("ffmpeg",
                          {"-v",
                           "error",
                           "-nostdin",
                           "-ss",
                           "0.5",
                           "-i",
                           file,
                           "-frames:v",
                           "1",
                           "-y",
                           dir.filePath("thumb.jpg")});
    }
    const double sequentialMs = clock.nsecsElapsed() / 1e6;

    std::printf("loading %d videos: %.1f ms (%lld tasks), sequential probe+thumbnail %.1f ms, "
                "ratio %.2f, longest main-thread stall %lld ms (target: at most 50 ms)\n",
                count,
                loadingMs,
                static_cast<long long>(engine.convertVideoTasks.size()),
                sequentialMs,
                loadingMs / sequentialMs,
                static_cast<long long>(longestStallMs));
    AppTempFolder::empty();
    return 0;
}
