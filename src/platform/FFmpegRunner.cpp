/*
 * Gives the runner's shared defaults: outcome classification, a cancelAll() that cancels each live
 * session, and probe and read-through answers that tell nothing more.
 */
#include "platform/FFmpegRunner.h"

FFmpegOutcome classifyFFmpegReturn(bool cancelRequested, bool normalExit, int exitCode)
{
    if (cancelRequested)
        return FFmpegOutcome::Cancelled;
    if (normalExit && exitCode == 0)
        return FFmpegOutcome::Success;
    return FFmpegOutcome::Error;
}

void FFmpegRunner::cancelAll()
{
    const QList<qint64> ids = liveSessionIds();
    for (qint64 id : ids)
        cancel(id);
}

std::optional<double> FFmpegRunner::secondsReadThrough(const QStringList &)
{
    return std::nullopt;
}

ProbeAnswer FFmpegRunner::probeAnswer(const QStringList &arguments)
{
    // Any probe failure counts as answered, so it reads as a refusal.
    return ProbeAnswer{probe(arguments), true};
}
