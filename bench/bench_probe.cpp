// Probing cost through the engine against bare ffprobe runs, a media description (probe and
// thumbnail) against the same two bare commands, and the runner's overhead on one conversion
// against a direct ffmpeg process. Prints figures; asserts nothing.
#include "BenchSupport.h"

#include "engine/ZVConverterManager.h"
#include "model/ZVMedia.h"
#include "platform/AppTempFolder.h"
#include "platform/ProcessFFmpegRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using bench::makeClip;
using bench::runProgram;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    app.setOrganizationName("Zorvane");
    app.setApplicationName("ZorvaneBench");
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 20;

    QTemporaryDir dir;
    QList<QString> files;
    for (int i = 0; i < count; ++i)
        files << makeClip(dir.filePath(QString("clip %1.mp4").arg(i)), 2);

    ZVConverterManager engine(ZVConverterManager::defaultCatalogPath());

    // Probing alone: through the engine (no retry needed for these files) and bare.
    QElapsedTimer clock;
    clock.start();
    int probed = 0;
    for (const QString &file : files)
        probed += engine.probeMedia(QUrl::fromLocalFile(file), true) ? 1 : 0;
    const double engineProbeMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    for (const QString &file : files)
        runProgram("ffprobe", bench::probeArguments(file));
    const double bareProbeMs = clock.nsecsElapsed() / 1e6;
    std::printf("probe %d files: engine %.1f ms (%d with media info), bare ffprobe %.1f ms, "
                "ratio %.2f\n",
                count,
                engineProbeMs,
                probed,
                bareProbeMs,
                engineProbeMs / bareProbeMs);

    // A whole media description (probe and thumbnail) against the same two commands, bare.
    clock.restart();
    int described = 0;
    for (const QString &file : files)
        described += ZVMedia(QUrl::fromLocalFile(file), false, engine).hasMediaInfo ? 1 : 0;
    const double modelMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    for (const QString &file : files) {
        runProgram("ffprobe", bench::probeArguments(file));
        runProgram("ffmpeg", bench::thumbnailArguments(file, dir.filePath("thumbnail.jpg")));
    }
    const double bareDescribeMs = clock.nsecsElapsed() / 1e6;
    std::printf("describe %d files: ZVMedia %.1f ms (%d with media info, thumbnails included), "
                "bare ffprobe and thumbnail %.1f ms, ratio %.2f\n",
                count,
                modelMs,
                described,
                bareDescribeMs,
                modelMs / bareDescribeMs);

    const QString source = makeClip(dir.filePath("ten seconds.mp4"), 10);
    const QStringList conversion{
            "-i", source, "-c:v", "libx264", "-preset", "veryfast", "-c:a", "aac"};
    ProcessFFmpegRunner runner;
    qint64 lastMs = 0;
    clock.restart();
    runner.executeAsync(conversion + QStringList{dir.filePath("session.mp4")},
                        {{}, {}, [&lastMs](const FFmpegStatistics &s) { lastMs = s.timeMs; }});
    runner.waitUntilIdle(-1);
    const double sessionMs = clock.nsecsElapsed() / 1e6;

    clock.restart();
    runProgram("ffmpeg",
               ProcessFFmpegRunner::commonArguments() + conversion
                       + QStringList{dir.filePath("direct.mp4")});
    const double directMs = clock.nsecsElapsed() / 1e6;
    std::printf("10 s conversion: runner session %.1f ms (last progress %lld ms), direct ffmpeg "
                "%.1f ms, ratio %.2f\n",
                sessionMs,
                static_cast<long long>(lastMs),
                directMs,
                sessionMs / directMs);
    AppTempFolder::empty(); // the thumbnails
    return 0;
}
