#pragma once

#include <QtGlobal>

// How the engine reports sessions to a task screen. The engine calls didStart and the first
// didUpdateProgress on the caller's thread, everything else on the runner's thread: an adopter
// hops to its own thread before it touches its tasks or widgets. Adopters outlive every session
// started for them (the screens live as long as the process).
class ZVConverterManagerDelegate
{
public:
    virtual ~ZVConverterManagerDelegate() = default;

    virtual void didStart() = 0;
    // Never called by the engine: a row that cancels a session tells its screen itself.
    virtual void didCancel(qint64 sessionId) = 0;
    virtual void didFinish(qint64 sessionId) = 0;
    virtual void didFail(qint64 sessionId) = 0;
    virtual void mergeDidFail() = 0;
    virtual void mergeDidFinish() = 0;
    // progress is the processed fraction (not limited to 1); duration, time and remaining are
    // seconds of the source, of media processed so far, and estimated until the end.
    virtual void didUpdateProgress(
            qint64 sessionId, double progress, double duration, double time, double remaining)
            = 0;
};
