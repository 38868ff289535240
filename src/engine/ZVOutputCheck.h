#pragma once

#include <QString>

#include <optional>

class FFmpegRunner;

// What a finished session must have written.
struct ZVExpectedOutput
{
    QString path;               // the file the session writes; empty when it writes none of ours
    bool video = false;         // must hold a video stream
    bool audio = false;         // must hold an audio stream
    double durationSeconds = 0; // 0: unknown, not compared
};

// The read-back that makes a session's success mean a playable file: FFmpeg can exit with 0 after
// it failed to write the end of its output (a full disk), leaving a file no player opens.
class ZVOutputCheck
{
public:
    // Why the written file cannot count as the result, or nothing when it holds what was expected.
    static std::optional<QString> problem(FFmpegRunner &runner, const ZVExpectedOutput &expected);
    // A log message at error level or worse that says the output was not written or closed whole.
    static bool isWriteFailure(int level, const QString &message);
    // The written length is close enough to the expected one: a whole file, not a cut one.
    static bool durationIsClose(double writtenSeconds, double expectedSeconds);
};
