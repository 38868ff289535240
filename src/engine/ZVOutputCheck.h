#pragma once

#include <QString>

#include <optional>

class FFmpegRunner;

// What a finished session must have written.
struct ZVExpectedOutput
{
    QString path;       // the file the session writes; empty when it writes none of ours
    bool video = false; // must hold a video stream
    bool audio = false; // must hold an audio stream
    // The length the run itself reported writing (its streams as it kept them, not the source's
    // length); 0: unknown, not compared.
    double durationSeconds = 0;
};

// The read-back that makes a session's success mean a playable file: FFmpeg can exit with 0 after
// it failed to write the end of its output (a full disk), leaving a file no player opens.
class ZVOutputCheck
{
public:
    // Why the written file cannot count as the result, or nothing when it holds what was expected.
    // A length FFprobe gives that does not match (it may be a guess from the bit rate) is measured
    // by reading the file through. A file is not rejected for what cannot be measured: when FFprobe
    // gives no answer, or the length cannot be read through.
    static std::optional<QString> problem(FFmpegRunner &runner, const ZVExpectedOutput &expected);
    // A log message at error level or worse that says the output was not written or closed whole.
    static bool isWriteFailure(int level, const QString &message);
    // A log message in which FFmpeg refuses to write its output because the name is taken.
    static bool isNameTaken(int level, const QString &message);
    // The written length is close enough to the expected one: a whole file, not a cut one.
    static bool durationIsClose(double writtenSeconds, double expectedSeconds);
};
