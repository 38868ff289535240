#pragma once

// Helpers shared by the benchmark programs: running a program and making synthetic clips.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace bench {

inline bool runProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
           && process.exitCode() == 0;
}

// A small H.264/AAC clip of test pattern and tone.
inline QString makeClip(const QString &path, int seconds)
{
    const QString duration = QString::number(seconds);
    runProgram("ffmpeg",
               {"-v",
                "error",
                "-y",
                "-f",
                "lavfi",
                "-i",
                "testsrc=size=160x120:rate=25:duration=" + duration,
                "-f",
                "lavfi",
                "-i",
                "sine=duration=" + duration,
                "-c:v",
                "libx264",
                "-c:a",
                "aac",
                path});
    return path;
}

// The engine's probe of a file and its thumbnail as bare commands (the runner's common
// arguments included), so that a comparison runs exactly the same work.
inline QStringList probeArguments(const QString &file)
{
    return {"-v",
            "quiet",
            "-hide_banner",
            "-print_format",
            "json",
            "-show_format",
            "-show_streams",
            "-i",
            file};
}
inline QStringList thumbnailArguments(const QString &file, const QString &output)
{
    return {"-hide_banner",
            "-nostdin",
            "-nostats",
            "-loglevel",
            "level+error",
            "-ss",
            "1",
            "-i",
            file,
            "-y",
            "-f",
            "mjpeg",
            "-vframes",
            "1",
            "-filter:v",
            "scale=300:-1",
            output};
}

} // namespace bench
