#pragma once

#include <QJsonObject>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Tiny media files made by the real ffmpeg at test time, and ffprobe reads of the results.
namespace zvtest {

struct ToolResult
{
    int exitCode = -1;
    QByteArray standardOutput;
    QByteArray standardError;
    bool ok() const { return exitCode == 0; }
};

// Runs a program with an argument list (never a shell) and waits for it.
ToolResult runTool(const QString &program, const QStringList &arguments, int timeoutMs = 120000);

// A clip with test-pattern video and a sine tone; extraArgs go before the output path
// (codecs, tags, rates). Returns the path, or an empty string when ffmpeg failed.
QString makeVideo(const QString &path,
                  double seconds = 1.0,
                  QSize size = {160, 120},
                  const QStringList &extraArgs = {});
// Three clips that a merge has to bring into step, under names that need quoting: "Bob's [one].mp4"
// (1 s), "two's [vertical].mov" (the same picture marked as turned by 90 degrees) and
// "three [22k].mkv" (1.5 s, mono sound at 22050 Hz). Empty when ffmpeg failed.
QStringList makeDifferingClips(const QString &folder);
// A sine tone; extraArgs go before the output path.
QString makeAudio(const QString &path, double seconds = 1.0, const QStringList &extraArgs = {});

// The input options of a 160x120 test pattern at 25 frames per second, read at its own pace when
// realTime, with a sine tone as a second input when withTone.
QStringList testPatternInputs(double seconds, bool realTime = false, bool withTone = false);

// A stand-in for ffmpeg in the folder that runs the real one and then, when that wrote its output
// (the last argument, "$out"), runs the shell line spoil and exits with 0 as ffmpeg does after it
// failed to finish a file on a full disk. Empty when it cannot be written.
QString writeSpoilingFFmpeg(const QString &folder, const QString &spoil);

// A stand-in for a program in the folder: a bash script running body, with the arguments in "$@".
// Its path, empty when it cannot be written.
QString writeStandIn(const QString &folder, const QString &name, const QByteArray &body);
// Text as one word of a shell line.
QByteArray shellWord(const QString &text);
// Shell lines that wait until the file gate exists, first making gate + ".waiting" when they have
// to wait.
QByteArray waitForFile(const QString &gate);

// Stand-in lines for ffprobe that run the real one and state every length as 99 s: a read-back
// then has to read the file through to learn its length.
QByteArray probeStatingWrongLengths();

// The whole contents of a file; empty when it cannot be read.
QByteArray fileContents(const QString &path);

// ffprobe's JSON (format and streams) of a file; empty when ffprobe fails.
QJsonObject probe(const QString &path);
// The streams of one codec type ("video", "audio", "subtitle") in ffprobe's JSON, in order.
QList<QJsonObject> streamsOfType(const QJsonObject &probed, const QString &type);
// Duration in seconds read from ffprobe's format section; -1 when unknown.
double probeDuration(const QString &path);
// How long the first stream of a type ("v", "a") runs, from its first packet to the end of its
// last, in seconds, whatever the container; -1 when the file has no such stream.
double probeStreamSeconds(const QString &path, const QString &type);

} // namespace zvtest
