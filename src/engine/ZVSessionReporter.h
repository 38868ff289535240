#pragma once

#include "engine/ZVOutputCheck.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class FFmpegRunner;
class ZVConverterManagerDelegate;
class ZVOutputReservations;
struct ZVSourceShortfalls;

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
    // Why a written output cannot count as the result, or nothing when it can.
    using OutputVerifier = std::function<std::optional<QString>(const ZVExpectedOutput &)>;

    ZVSessionReporter();
    ~ZVSessionReporter();

    // Tests drive the time seen by the remaining-time estimate.
    void setClock(Clock clock);
    // Replaces the read-back of finished outputs (by default FFprobe through the session's runner).
    void setOutputVerifier(OutputVerifier verifier);

    // The runner's id of the new session, or -1 when the runner gave none. A session that writes
    // output.path holds that name until its process has ended, and counts as a success only when
    // the file reads back as expected; when it fails or is cancelled, the file goes once the
    // process has ended, if FFmpeg made it (nothing stood there at the start, no other session
    // held the name, FFmpeg was seen holding the file it made there, and it did not refuse the
    // name as taken).
    qint64 startSession(FFmpegRunner &runner,
                        const QStringList &arguments,
                        bool preview,
                        ZVConverterManagerDelegate *delegate,
                        bool merge,
                        float durationSeconds,
                        const ZVExpectedOutput &output = {});

    // Progress of a session of durationSeconds (0: unknown) measured against baseSeconds (the
    // duration, or the preview length for a preview), elapsedSeconds after its start.
    static ZVSessionProgress
    progressFor(qint32 processedMs, float durationSeconds, float baseSeconds, float elapsedSeconds);

    // Whether a remaining time drawn from a report means anything yet: the first reports of a
    // session extrapolate from a few milliseconds and can promise hours.
    static bool remainingIsMeasurable(double progress, double processedSeconds);

    static double systemClock();

    // The output paths that sessions started here hold now.
    QStringList heldOutputPaths() const;

    // Why the successful conversion of that session may not hold all of its source (FFmpeg
    // reported errors, or read less than the source's length), once; nothing when it read it
    // whole. Known before the session's success is reported.
    std::optional<QString> takeSourceNotReadWhole(qint64 sessionId);

private:
    Clock m_clock;
    OutputVerifier m_verifier;
    std::shared_ptr<ZVOutputReservations> m_reservations;
    std::shared_ptr<ZVSourceShortfalls> m_shortfalls;
};
