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

} // namespace bench
