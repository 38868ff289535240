#include "engine/ZVOutputCheck.h"

#include "model/ZVNumberText.h"
#include "platform/FFmpegRunner.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kErrorLogLevel = 16;

std::optional<double> seconds(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const std::optional<double> value = ZVNumberText::wholeDouble(*text);
    if (!value || *value < 0)
        return std::nullopt;
    return value;
}

// The container's length, or the longest stream's where the container tells none.
std::optional<double> writtenDuration(const MediaInformation &info)
{
    if (const std::optional<double> format = seconds(info.duration()))
        return format;
    std::optional<double> longest;
    for (const StreamInformation &stream : info.streams()) {
        if (const std::optional<double> length
            = seconds(stream.stringProperty(QStringLiteral("duration"))))
            longest = std::max(longest.value_or(0), *length);
    }
    return longest;
}

bool holds(const MediaInformation &info, const QString &type)
{
    const QList<StreamInformation> streams = info.streams();
    return std::any_of(streams.cbegin(), streams.cend(), [&type](const StreamInformation &stream) {
        return stream.codecType() == type && !stream.isAttachedPicture();
    });
}

} // namespace

bool ZVOutputCheck::isWriteFailure(int level, const QString &message)
{
    if (level > kErrorLogLevel)
        return false;
    // FFmpeg 5.1's words when the muxer cannot finish the file; it still exits with 0.
    return message.contains(QLatin1String("Error writing trailer"))
           || message.contains(QLatin1String("Error closing file"))
           || message.contains(QLatin1String("av_interleaved_write_frame()"));
}

bool ZVOutputCheck::isNameTaken(int level, const QString &message)
{
    // FFmpeg 5.1 without -y and without a terminal: "File 'x' already exists. Exiting."
    return level <= kErrorLogLevel && message.startsWith(QLatin1String("File '"))
           && message.contains(QLatin1String("' already exists"));
}

bool ZVOutputCheck::durationIsClose(double writtenSeconds, double expectedSeconds)
{
    // Frame and sample rounding of short clips, and a changed frame rate, move the end a little.
    const double tolerance = std::max(1.0, expectedSeconds * 0.1);
    return std::abs(writtenSeconds - expectedSeconds) <= tolerance;
}

std::optional<QString> ZVOutputCheck::problem(FFmpegRunner &runner,
                                              const ZVExpectedOutput &expected)
{
    const QFileInfo file(expected.path);
    if (!file.isFile() || file.size() == 0)
        return QStringLiteral("no file written");
    const ProbeAnswer answer = runner.probeAnswer({QStringLiteral("-v"),
                                                   QStringLiteral("quiet"),
                                                   QStringLiteral("-print_format"),
                                                   QStringLiteral("json"),
                                                   QStringLiteral("-show_format"),
                                                   QStringLiteral("-show_streams"),
                                                   QStringLiteral("-i"),
                                                   file.absoluteFilePath()});
    // A probe that could not be made (FFprobe missing, stopped at quit) says nothing of the file.
    if (!answer.answered)
        return std::nullopt;
    const std::optional<MediaInformation> &info = answer.information;
    if (!info || !info->hasStreamList())
        return QStringLiteral("not readable");
    if (expected.video && !holds(*info, QStringLiteral("video")))
        return QStringLiteral("no video stream");
    if (expected.audio && !holds(*info, QStringLiteral("audio")))
        return QStringLiteral("no audio stream");
    if (expected.durationSeconds <= 0)
        return std::nullopt;
    // FFprobe guesses the length of files that do not state it (raw AAC, MP3 without a header of
    // frame counts) from their bit rate, which can be far off: only the packets themselves tell.
    const std::optional<double> stated = writtenDuration(*info);
    if (stated && durationIsClose(*stated, expected.durationSeconds))
        return std::nullopt;
    const std::optional<double> read = runner.secondsReadThrough({QStringLiteral("-i"),
                                                                  file.absoluteFilePath(),
                                                                  QStringLiteral("-map"),
                                                                  QStringLiteral("0"),
                                                                  QStringLiteral("-c"),
                                                                  QStringLiteral("copy"),
                                                                  QStringLiteral("-f"),
                                                                  QStringLiteral("null"),
                                                                  QStringLiteral("-")});
    if (!read || durationIsClose(*read, expected.durationSeconds))
        return std::nullopt;
    return QStringLiteral("%1 s written of %2 s")
            .arg(*read, 0, 'f', 2)
            .arg(expected.durationSeconds, 0, 'f', 2);
}
