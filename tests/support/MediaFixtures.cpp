/*
 * Makes small media files by running the real ffmpeg as a child process, writes bash scripts that
 * wrap ffmpeg or ffprobe, and reads results back through ffprobe. Every tool call goes through
 * runTool, which waits for the process. runTool leaves the exit code at -1 when the program fails
 * to start, times out or crashes. The makers return an empty path whenever the exit code is not 0.
 * The readers return empty JSON or -1 on failure. shellWord and waitForFile build quoted shell
 * text for script bodies.
 */
#include "support/MediaFixtures.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <optional>

namespace zvtest {

ToolResult runTool(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    ToolResult result;
    // A program that cannot be found or started within 30 s leaves exitCode at -1, so ok() is
    // false.
    if (!process.waitForStarted(30000))
        return result;
    // A tool that reads standard input gets end of input at once instead of waiting for it.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        // A timed-out process is killed and reaped before returning, and its output is dropped.
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.standardOutput = process.readAllStandardOutput();
    result.standardError = process.readAllStandardError();
    // A crash also reads as -1, whatever exitCode() holds.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

QString makeVideo(const QString &path, double seconds, QSize size, const QStringList &extraArgs)
{
    const QString duration = QString::number(seconds);
    // Two lavfi inputs, a test pattern at 25 fps and a 440 Hz tone, each cut to the same length.
    // For example, seconds 1.5 puts duration=1.5 in both.
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("testsrc=size=%1x%2:rate=25:duration=%3")
                             .arg(size.width())
                             .arg(size.height())
                             .arg(duration),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1").arg(duration)};
    // extraArgs come after the inputs, so they act as output options, and the path is always the
    // last argument.
    args << extraArgs << path;
    return runTool(QStringLiteral("ffmpeg"), args).ok() ? path : QString();
}

QStringList makeDifferingClips(const QString &folder)
{
    const QString first = makeVideo(folder + QStringLiteral("/Bob's [one].mp4"), 1);
    const QString vertical = folder + QStringLiteral("/two's [vertical].mov");
    // Stream copy with a rotate tag, so the vertical clip has the first clip's picture and is only
    // marked as turned.
    const QStringList turn{"-v", "error", "-i", first, "-c", "copy", "-metadata:s:v:0", "rotate=90"};
    // Skipped when the first clip failed, since the copy would otherwise get an empty input path.
    const bool turned = !first.isEmpty() && runTool("ffmpeg", QStringList(turn) << vertical).ok();
    const QString lowRate = makeVideo(
            folder + QStringLiteral("/three [22k].mkv"), 1.5, {160, 120}, {"-ar", "22050", "-ac", "1"});
    // All three clips must exist, so the result is empty rather than partial.
    if (!turned || lowRate.isEmpty())
        return {};
    return {first, vertical, lowRate};
}

QString makeAudio(const QString &path, double seconds, const QStringList &extraArgs)
{
    QStringList args{QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"),
                     QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                     QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=440:sample_rate=44100:duration=%1")
                             .arg(QString::number(seconds))};
    args << extraArgs << path;
    return runTool(QStringLiteral("ffmpeg"), args).ok() ? path : QString();
}

QStringList testPatternInputs(double seconds, bool realTime, bool withTone)
{
    QStringList args;
    // -re makes ffmpeg read the input at its native rate, so a 2 s pattern takes about 2 s to
    // consume.
    if (realTime)
        args << QStringLiteral("-re");
    args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
         << QStringLiteral("testsrc=size=160x120:rate=25:duration=%1").arg(seconds);
    if (withTone)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:duration=%1").arg(seconds);
    return args;
}

QString writeSpoilingFFmpeg(const QString &folder, const QString &spoil)
{
    // The script keeps the last argument as the output path and runs ffmpeg, passing on a failing
    // exit code. It exits 0 when no output file appeared, and otherwise runs spoil before exiting
    // 0.
    return writeStandIn(folder,
                        QStringLiteral("ffmpeg-spoiling"),
                        "out=\"${@: -1}\"\n"
                        "ffmpeg \"$@\" || exit $?\n"
                        "[ -f \"$out\" ] || exit 0\n"
                                + spoil.toUtf8() + "\nexit 0\n");
}

QString writeStandIn(const QString &folder, const QString &name, const QByteArray &body)
{
    const QString path = folder + QLatin1Char('/') + name;
    // The bash shebang is prepended here, so body holds only the script lines.
    const QByteArray script = "#!/bin/bash\n" + body;
    QFile file(path);
    // A short write counts as failure and yields an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(script) != script.size())
        return {};
    file.close();
    // Owner read, write and execute only, so the script can be run by its path.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QByteArray shellWord(const QString &text)
{
    QByteArray word = QFile::encodeName(text);
    // Each quote becomes '\'' (close, escaped quote, reopen), so the whole text stays one
    // single-quoted word. For example, Bob's becomes 'Bob'\''s'.
    word.replace('\'', "'\\''");
    return '\'' + word + '\'';
}

QByteArray waitForFile(const QString &gate)
{
    const QByteArray word = shellWord(gate);
    // The .waiting marker is created only when the gate is still absent, and then the loop polls
    // every 20 ms until it appears.
    return "if [ ! -e " + word + " ]; then\n  : > " + shellWord(gate + QStringLiteral(".waiting"))
           + "\n  while [ ! -e " + word + " ]; do sleep 0.02; done\nfi\n";
}

QByteArray probeStatingWrongLengths()
{
    // sed rewrites every quoted "duration" value in ffprobe's output to 99.0. Only values in the
    // "duration": "digits" form match.
    return "ffprobe \"$@\" | sed 's/\"duration\": \"[0-9.]*\"/\"duration\": \"99.0\"/'\n";
}

QJsonObject probe(const QString &path)
{
    const ToolResult result = runTool(QStringLiteral("ffprobe"),
                                      {QStringLiteral("-v"), QStringLiteral("error"),
                                       QStringLiteral("-print_format"), QStringLiteral("json"),
                                       QStringLiteral("-show_format"),
                                       QStringLiteral("-show_streams"), path});
    if (!result.ok())
        return {};
    // Output that is not a JSON object yields an empty object.
    return QJsonDocument::fromJson(result.standardOutput).object();
}

QList<QJsonObject> streamsOfType(const QJsonObject &probed, const QString &type)
{
    QList<QJsonObject> matching;
    const QJsonArray streams = probed.value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &stream : streams) {
        // Streams that lack codec_type never match.
        if (stream.toObject().value(QStringLiteral("codec_type")).toString() == type)
            matching << stream.toObject();
    }
    return matching;
}

double probeDuration(const QString &path)
{
    bool ok = false;
    const double seconds = probe(path)
                                   .value(QStringLiteral("format"))
                                   .toObject()
                                   .value(QStringLiteral("duration"))
                                   .toString()
                                   .toDouble(&ok);
    return ok ? seconds : -1;
}

double probeStreamSeconds(const QString &path, const QString &type)
{
    // csv=p=0 prints one line per packet of the first stream of the type, for example "v:0", in
    // the form pts_time,duration_time.
    const ToolResult result = runTool(QStringLiteral("ffprobe"),
                                      {QStringLiteral("-v"),
                                       QStringLiteral("error"),
                                       QStringLiteral("-select_streams"),
                                       type + QStringLiteral(":0"),
                                       QStringLiteral("-show_entries"),
                                       QStringLiteral("packet=pts_time,duration_time"),
                                       QStringLiteral("-of"),
                                       QStringLiteral("csv=p=0"),
                                       path});
    std::optional<double> first;
    double end = 0;
    // Empty lines and times that do not parse, such as the trailing blank line, are skipped.
    for (const QByteArray &line : result.standardOutput.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split(',');
        bool timed = false;
        const double start = fields.value(0).toDouble(&timed);
        if (!timed)
            continue;
        // The earliest start and the latest start-plus-duration bound the stream. For example,
        // packets at 0.0 and 0.96, each lasting 0.04, give 1.0. A missing duration counts as 0.
        first = std::min(first.value_or(start), start);
        end = std::max(end, start + fields.value(1).toDouble());
    }
    // -1 when ffprobe failed or no packet had a readable time.
    return result.ok() && first ? end - *first : -1;
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zvtest
