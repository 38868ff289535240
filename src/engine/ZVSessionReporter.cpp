#include "engine/ZVSessionReporter.h"

#include "engine/ZVConverterManagerDelegate.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/FFmpegRunner.h"

#include <QDateTime>

#include <memory>
#include <mutex>

namespace {

// FFmpeg's error level; this and the more severe levels reach the console.
constexpr int kErrorLogLevel = 16;

// What the callbacks of one session keep until it ends.
struct SessionContext
{
    ZVConverterManagerDelegate *delegate = nullptr;
    bool merge = false;
    float durationSeconds = 0;
    float baseSeconds = 0;
    double startSeconds = 0;
    ZVSessionReporter::Clock clock;
    // Held while the session's first reports are made: a session that ends at once (a missing
    // program) must not reach the delegate before its start does.
    std::recursive_mutex startGate;
};

void complete(const SessionContext &context, const FFmpegSessionResult &result)
{
    if (result.isCancel()) {
        // The cancelling row has already told its screen.
        Console::line(QStringLiteral("Convert Canceled"));
        return;
    }
    ZVConverterManagerDelegate *const delegate = context.delegate;
    if (result.isSuccess()) {
        Console::line(QStringLiteral("Convert Succeed"));
        if (delegate && context.merge)
            delegate->mergeDidFinish();
        else if (delegate)
            delegate->didFinish(result.sessionId);
        return;
    }
    Console::line(QStringLiteral("Convert Failed"));
    if (delegate && context.merge)
        delegate->mergeDidFail();
    else if (delegate)
        delegate->didFail(result.sessionId);
}

void reportStatistics(const SessionContext &context, const FFmpegStatistics &statistics)
{
    if (context.merge)
        return;
    const auto elapsedSeconds = static_cast<float>(context.clock() - context.startSeconds);
    const ZVSessionProgress figure
            = ZVSessionReporter::progressFor(static_cast<qint32>(statistics.timeMs),
                                             context.durationSeconds,
                                             context.baseSeconds,
                                             elapsedSeconds);
    if (context.delegate)
        context.delegate->didUpdateProgress(statistics.sessionId,
                                            figure.progress,
                                            context.durationSeconds,
                                            figure.timeSeconds,
                                            figure.remainingSeconds);
}

} // namespace

ZVSessionReporter::ZVSessionReporter()
    : m_clock(&ZVSessionReporter::systemClock)
{}

void ZVSessionReporter::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

double ZVSessionReporter::systemClock()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

ZVSessionProgress ZVSessionReporter::progressFor(qint32 processedMs,
                                                 float durationSeconds,
                                                 float baseSeconds,
                                                 float elapsedSeconds)
{
    ZVSessionProgress figure;
    figure.timeSeconds = static_cast<float>(processedMs) / 1000.0f;
    // A base of 0 (a preview length set to 0) would divide by zero: report it like an unknown
    // duration.
    if (durationSeconds > 0 && baseSeconds > 0) {
        figure.progress = figure.timeSeconds / baseSeconds;
        const float estimatedTotal = figure.progress != 0 ? elapsedSeconds / figure.progress : 0;
        figure.remainingSeconds = (1 - figure.progress) * estimatedTotal;
    }
    return figure;
}

qint64 ZVSessionReporter::startSession(FFmpegRunner &runner,
                                       const QStringList &arguments,
                                       bool preview,
                                       ZVConverterManagerDelegate *delegate,
                                       bool merge,
                                       float durationSeconds)
{
    auto context = std::make_shared<SessionContext>();
    context->delegate = delegate;
    context->merge = merge;
    context->durationSeconds = durationSeconds;
    // Read with the command's own preview length, so a change of the setting during the session
    // does not skew its figures.
    context->baseSeconds
            = preview ? static_cast<float>(ZVSettings::defaultPreviewDuration()) : durationSeconds;
    context->clock = m_clock;
    context->startSeconds = m_clock();

    const std::lock_guard startReports(context->startGate);
    FFmpegCallbacks callbacks;
    callbacks.complete = [context](const FFmpegSessionResult &result) {
        const std::lock_guard afterStart(context->startGate);
        complete(*context, result);
    };
    callbacks.log = [](const FFmpegLogEntry &entry) {
        if (entry.level <= kErrorLogLevel)
            Console::line(entry.message);
    };
    callbacks.statistics = [context](const FFmpegStatistics &statistics) {
        const std::lock_guard afterStart(context->startGate);
        reportStatistics(*context, statistics);
    };
    qint64 sessionId = runner.executeAsync(arguments, std::move(callbacks));
    if (sessionId <= 0)
        sessionId = -1;
    if (delegate) {
        delegate->didStart();
        delegate->didUpdateProgress(sessionId, 0, durationSeconds, 0, 0);
    }
    return sessionId;
}
