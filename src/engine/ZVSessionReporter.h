#pragma once

#include <QStringList>

#include <functional>

class FFmpegRunner;
class ZVConverterManagerDelegate;

// One figure of a session's progress, as the delegate receives it.
struct ZVSessionProgress
{
    float progress = 0;         // processed fraction, not limited to 1
    float timeSeconds = 0;      // media processed so far
    float remainingSeconds = 0; // negative once the processed time passes the base
};

// Starts FFmpeg sessions and turns their completion, log and statistics reports into delegate
// calls. Nothing about a session is stored here: its callbacks carry what they need.
class ZVSessionReporter
{
public:
    using Clock = std::function<double()>; // seconds since 1970

    ZVSessionReporter();

    // Tests drive the time seen by the remaining-time estimate.
    void setClock(Clock clock);

    // The runner's id of the new session, or -1 when the runner gave none.
    qint64 startSession(FFmpegRunner &runner,
                        const QStringList &arguments,
                        bool preview,
                        ZVConverterManagerDelegate *delegate,
                        bool merge,
                        float durationSeconds);

    // Progress of a session of durationSeconds (0: unknown) measured against baseSeconds (the
    // duration, or the preview length for a preview), elapsedSeconds after its start.
    static ZVSessionProgress
    progressFor(qint32 processedMs, float durationSeconds, float baseSeconds, float elapsedSeconds);

    static double systemClock();

private:
    Clock m_clock;
};
