#include "engine/ZVSessionReporter.h"

#include "engine/ZVConverterManagerDelegate.h"
#include "engine/ZVOutputReservations.h"
#include "model/ZVSettings.h"
#include "platform/Console.h"
#include "platform/FFmpegRunner.h"
#include "platform/FileIdentity.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

// Why the finished conversions did not read their sources to the end, until the screens ask.
struct ZVSourceShortfalls
{
    std::mutex lock;
    QHash<qint64, QString> reasons;
};

namespace {

// FFmpeg's error level; this and the more severe levels reach the console.
constexpr int kErrorLogLevel = 16;

// A log message in which FFmpeg 5.1 fails at a step that comes after it has opened its outputs:
// setting up its decoders, filters and encoders with the first pictures and sounds, or writing.
bool isFailurePastOutputOpen(int level, const QString &message)
{
    if (ZVOutputCheck::isWriteFailure(level, message))
        return true;
    if (level > kErrorLogLevel)
        return false;
    static const QLatin1String steps[] = {
            QLatin1String("Error initializing output stream"),
            QLatin1String("Could not write header for output file"),
            QLatin1String("Error while opening decoder for input stream"),
            QLatin1String("Error reinitializing filters!"),
            QLatin1String("Error while filtering"),
            QLatin1String("Error while processing the decoded data"),
            QLatin1String("Error marking filters as finished"),
            // The source ended before its first picture or sound could be decoded.
            QLatin1String("Cannot determine format of input stream"),
    };
    return std::any_of(std::begin(steps), std::end(steps), [&message](QLatin1String step) {
        return message.startsWith(step);
    });
}

// What the callbacks of one session keep until it ends.
struct SessionContext
{
    ZVConverterManagerDelegate *delegate = nullptr;
    bool merge = false;
    bool preview = false;
    float durationSeconds = 0;
    float baseSeconds = 0;
    double startSeconds = 0;
    ZVSessionReporter::Clock clock;
    ZVExpectedOutput output;
    // The output's name, held for this session alone until its process has ended.
    std::shared_ptr<ZVOutputReservations> reservations;
    std::atomic_bool holdsName = false;
    // Nothing stood at the output's name when the session started and no other session of ours
    // may take it.
    bool nameWasFree = false;
    // The file FFmpeg made at the name, once it is known to have made one: FFmpeg never overwrites,
    // so what it writes to is its own. Another program may put a file at the name before FFmpeg
    // comes to it (a source slow to open); that one is never ours. Touched on the runner's thread.
    std::optional<FileIdentity> written;
    // FFmpeg found the name taken when it came to open its output: what stands there is another
    // program's, whatever it holds.
    std::atomic_bool nameRefused = false;
    // FFmpeg said it failed after it had opened its output (with the name free: made it).
    std::atomic_bool failedPastOutputOpen = false;
    std::atomic_bool writeFailed = false;
    // FFmpeg reported an error and went on: a damaged or partly downloaded source.
    std::atomic_bool reportedErrors = false;
    std::shared_ptr<ZVSourceShortfalls> shortfalls;
    // The media time of the session's last progress report: how much the run says it wrote.
    std::atomic<qint64> writtenMs = 0;
    ZVSessionReporter::OutputVerifier verify;
    // Held while the session's first reports are made: a session that ends at once (a missing
    // program) must not reach the delegate before its start does.
    std::recursive_mutex startGate;

    // A runner that drops a session unreported lets its name go too.
    ~SessionContext() { releaseName(); }
    void releaseName()
    {
        if (holdsName.exchange(false))
            reservations->release(output.path);
    }
};

bool somethingAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A success counts only for a file that was written whole and reads back as expected.
FFmpegOutcome judged(const SessionContext &context, const FFmpegSessionResult &result)
{
    if (!result.isSuccess() || context.output.path.isEmpty())
        return result.outcome;
    if (context.writeFailed) {
        Console::line(QStringLiteral("Output not written whole: "), context.output.path);
        return FFmpegOutcome::Error;
    }
    // The read-back compares with what this run kept, never with the source's length: a source
    // may state a guessed length, or hold streams the run leaves out or that end early.
    ZVExpectedOutput written = context.output;
    written.durationSeconds = double(context.writtenMs) / 1000.0;
    if (const std::optional<QString> problem = context.verify(written)) {
        Console::line(QStringLiteral("Output not usable: "),
                      context.output.path + QStringLiteral(" (") + *problem + QLatin1Char(')'));
        return FFmpegOutcome::Error;
    }
    return FFmpegOutcome::Success;
}

// FFmpeg opens its output before it reports progress or sets up its encoders, and it ends with
// success only after writing it.
void noteWrittenFile(SessionContext &context)
{
    if (context.nameWasFree && !context.written)
        context.written = FileIdentity::of(context.output.path);
}

// Whether the file at the output's name is the one FFmpeg made. Only a file FFmpeg was seen to
// hold is; any other (even an empty one: another program may be about to fill it) is kept.
bool isOwnOutput(const SessionContext &context)
{
    if (!context.nameWasFree || context.nameRefused || !context.written)
        return false;
    const std::optional<FileIdentity> there = FileIdentity::of(context.output.path);
    return there && there->isSameItem(*context.written);
}

// Runs once the process has ended, so nothing can write the file again after it went.
void removeOwnOutput(const SessionContext &context)
{
    const QString &path = context.output.path;
    if (QFileInfo(path).isDir() || !somethingAt(path) || !isOwnOutput(context))
        return;
    if (!QFile::remove(path))
        Console::line(QStringLiteral("Partial output not deleted: "), path);
}

// Why a successful conversion may not hold all of its source: what FFmpeg read is judged, since
// an output's container can misstate a length that its packets hold.
std::optional<QString> sourceNotReadWhole(const SessionContext &context)
{
    if (context.reportedErrors)
        return QStringLiteral("FFmpeg reported errors");
    const double readSeconds = double(context.writtenMs) / 1000.0;
    if (!(context.durationSeconds > 0)
        || !ZVOutputCheck::durationIsClose(readSeconds, double(context.durationSeconds)))
        return QStringLiteral("%1 s read of %2 s")
                .arg(readSeconds, 0, 'f', 2)
                .arg(double(context.durationSeconds), 0, 'f', 2);
    return std::nullopt;
}

void complete(SessionContext &context, const FFmpegSessionResult &result)
{
    // What the runner saw FFmpeg hold open is surer than what stood at the name at a report.
    if (context.nameWasFree && result.heldOutput)
        context.written = result.heldOutput;
    if (result.isSuccess() || (result.isError() && context.failedPastOutputOpen))
        noteWrittenFile(context);
    const FFmpegOutcome outcome = judged(context, result);
    if (outcome != FFmpegOutcome::Success)
        removeOwnOutput(context);
    // Before the reports: a task started again on them may take the name.
    context.releaseName();
    if (outcome == FFmpegOutcome::Cancelled) {
        // The cancelling row has already told its screen.
        Console::line(QStringLiteral("Convert Canceled"));
        return;
    }
    ZVConverterManagerDelegate *const delegate = context.delegate;
    if (outcome == FFmpegOutcome::Success) {
        Console::line(QStringLiteral("Convert Succeed"));
        // Noted before the report, which the screen handles with this at hand.
        if (!context.merge && !context.preview) {
            if (const std::optional<QString> reason = sourceNotReadWhole(context)) {
                const std::lock_guard noting(context.shortfalls->lock);
                context.shortfalls->reasons.insert(result.sessionId, *reason);
            }
        }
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

void reportStatistics(SessionContext &context, const FFmpegStatistics &statistics)
{
    noteWrittenFile(context);
    context.writtenMs = statistics.timeMs;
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
    , m_reservations(std::make_shared<ZVOutputReservations>())
    , m_shortfalls(std::make_shared<ZVSourceShortfalls>())
{}

ZVSessionReporter::~ZVSessionReporter() = default;

QStringList ZVSessionReporter::heldOutputPaths() const
{
    return m_reservations->paths();
}

std::optional<QString> ZVSessionReporter::takeSourceNotReadWhole(qint64 sessionId)
{
    const std::lock_guard taking(m_shortfalls->lock);
    if (!m_shortfalls->reasons.contains(sessionId))
        return std::nullopt;
    return m_shortfalls->reasons.take(sessionId);
}

void ZVSessionReporter::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

void ZVSessionReporter::setOutputVerifier(OutputVerifier verifier)
{
    m_verifier = std::move(verifier);
}

double ZVSessionReporter::systemClock()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

bool ZVSessionReporter::remainingIsMeasurable(double progress, double processedSeconds)
{
    return progress >= 0.01 || processedSeconds >= 1.0;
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
                                       float durationSeconds,
                                       const ZVExpectedOutput &output)
{
    auto context = std::make_shared<SessionContext>();
    context->delegate = delegate;
    context->merge = merge;
    context->preview = preview;
    context->shortfalls = m_shortfalls;
    context->durationSeconds = durationSeconds;
    // Read with the command's own preview length, so a change of the setting during the session
    // does not skew its figures.
    context->baseSeconds
            = preview ? static_cast<float>(ZVSettings::defaultPreviewDuration()) : durationSeconds;
    context->clock = m_clock;
    context->startSeconds = m_clock();
    context->output = output;
    context->reservations = m_reservations;
    context->holdsName = !output.path.isEmpty() && m_reservations->reserve(output.path);
    context->nameWasFree = context->holdsName && !somethingAt(output.path);
    if (m_verifier) {
        context->verify = m_verifier;
    } else {
        FFmpegRunner *const prober = &runner; // outlives its sessions' callbacks
        context->verify = [prober](const ZVExpectedOutput &expected) {
            return ZVOutputCheck::problem(*prober, expected);
        };
    }

    const std::lock_guard startReports(context->startGate);
    FFmpegCallbacks callbacks;
    callbacks.complete = [context](const FFmpegSessionResult &result) {
        const std::lock_guard afterStart(context->startGate);
        complete(*context, result);
    };
    callbacks.log = [context](const FFmpegLogEntry &entry) {
        if (entry.level <= kErrorLogLevel) {
            Console::line(entry.message);
            context->reportedErrors = true;
        }
        if (ZVOutputCheck::isWriteFailure(entry.level, entry.message))
            context->writeFailed = true;
        if (ZVOutputCheck::isNameTaken(entry.level, entry.message))
            context->nameRefused = true;
        if (isFailurePastOutputOpen(entry.level, entry.message))
            context->failedPastOutputOpen = true;
    };
    if (context->nameWasFree)
        callbacks.outputPath = output.path;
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
