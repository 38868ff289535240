#include "engine/ZVMergeShape.h"

#include "engine/ZVConvertVideoCommand.h"
#include "model/ZVEncodingChoices.h"

#include <limits>
#include <numeric>

namespace {
// The usual clock of video streams; it counts every common frame rate in whole ticks.
constexpr qint64 kVideoClock = 90000;
} // namespace

ZVMergeShape ZVMergeShape::of(const QList<ZVTask> &parts, const ZVTargetFormat &format)
{
    ZVMergeShape shape;
    if (format.videoFrameRate) {
        shape.frameRate = ZVFrameRateFraction{framesPerSecond(*format.videoFrameRate), 1};
    } else {
        for (const ZVTask &part : parts) {
            const std::optional<ZVVideo> &video = part.media.video;
            if (video && video->hasVideoStream && video->exactFrameRate) {
                shape.frameRate = video->exactFrameRate;
                break;
            }
        }
    }
    if (shape.frameRate && takesVideoTimescale(format.videoFormat))
        shape.videoTimescale = timescaleFor(*shape.frameRate);

    std::optional<ZVAudioTrackFormat> firstSound;
    for (const ZVTask &part : parts) {
        if ((firstSound = partSound(part.media.video)))
            break;
    }
    shape.withSound = firstSound.has_value();
    if (firstSound) {
        if (!format.audioSampleRate)
            shape.sampleRate = firstSound->sampleRate;
        if (!format.audioMode || *format.audioMode == ZVAudioMode::AudioModeAuto)
            shape.channels = firstSound->channels;
    }
    return shape;
}

std::optional<ZVAudioTrackFormat> ZVMergeShape::partSound(const std::optional<ZVVideo> &video)
{
    const std::optional<int> choice = ZVConvertVideoCommand::audioTrackChoice(video);
    if (!choice || *choice == 1 || video->audioTracks.isEmpty())
        return std::nullopt;
    const qsizetype track = *choice >= 3 ? *choice - 3 : 0;
    if (track >= video->audioTracks.size())
        return std::nullopt;
    return video->audioTrackFormats.value(track);
}

qint64 ZVMergeShape::timescaleFor(const ZVFrameRateFraction &rate)
{
    const qint64 scale = std::lcm(kVideoClock, rate.numerator);
    // The muxer keeps the clock in 32 bits.
    return scale <= std::numeric_limits<qint32>::max() ? scale : rate.numerator;
}

bool ZVMergeShape::takesVideoTimescale(const std::optional<QString> &container)
{
    static const QStringList family{QStringLiteral("mp4"),
                                    QStringLiteral("mov"),
                                    QStringLiteral("m4v"),
                                    QStringLiteral("3gp"),
                                    QStringLiteral("3g2")};
    return family.contains(container.value_or(QString()).toLower());
}
