/*
 * Derives the settings every merge part is encoded with, so that the parts can be joined by
 * copying their streams. of() takes the frame rate from the format, or else from the first part
 * with a known exact rate, and turns it into a video timescale for MP4-family containers. Where
 * the format leaves them open, it fills the sample rate and channel count from the first part that
 * keeps sound. The encoder tables then move those values to ones the encoder accepts; nothing here
 * probes or runs a command.
 */
#include "engine/ZVMergeShape.h"

#include "engine/ZVConvertVideoCommand.h"
#include "model/ZVEncodingChoices.h"

#include <QHash>

#include <algorithm>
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
        // Parts without a video stream or an exact rate are passed over.
        for (const ZVTask &part : parts) {
            const std::optional<ZVVideo> &video = part.media.video;
            if (video && video->hasVideoStream && video->exactFrameRate) {
                shape.frameRate = video->exactFrameRate;
                break;
            }
        }
    }
    // The format's videoFormat is checked as the container here.
    if (shape.frameRate && takesVideoTimescale(format.videoFormat))
        shape.videoTimescale = timescaleFor(*shape.frameRate);

    std::optional<ZVAudioTrackFormat> firstSound;
    for (const ZVTask &part : parts) {
        if ((firstSound = partSound(part.media.video)))
            break;
    }
    shape.withSound = firstSound.has_value();
    if (firstSound) {
        if (!format.audioSampleRate && firstSound->sampleRate)
            shape.sampleRate
                    = supportedSampleRate(format.audioRealEncoder, *firstSound->sampleRate);
        // Channels are set only when the audio mode is unset or automatic. A source above the
        // encoder's maximum is cut down to it; any other source keeps its own count.
        if ((!format.audioMode || *format.audioMode == ZVAudioMode::AudioModeAuto)
            && firstSound->channels) {
            shape.channels = downmixedChannels(format.audioRealEncoder, firstSound->channels)
                                     .value_or(*firstSound->channels);
        }
    }
    return shape;
}

std::optional<ZVAudioTrackFormat> ZVMergeShape::partSound(const std::optional<ZVVideo> &video)
{
    const std::optional<int> choice = ZVConvertVideoCommand::audioTrackChoice(video);
    // No choice, or choice 1, keeps no audio. Choices 2 and below (other than 1) pick track 0, and
    // choices 3 and above pick track choice - 3, so choice 4 picks track 1.
    if (!choice || *choice == 1 || video->audioTracks.isEmpty())
        return std::nullopt;
    const qsizetype track = *choice >= 3 ? *choice - 3 : 0;
    if (track >= video->audioTracks.size())
        return std::nullopt;
    // A track with no recorded format yields a default format, whose values are unknown.
    return video->audioTrackFormats.value(track);
}

QList<int> ZVMergeShape::encoderSampleRates(const QString &encoder)
{
    // As "ffmpeg -h encoder=<name>" lists them.
    static const QHash<QString, QList<int>> rates{
            {QStringLiteral("aac"),
             {96000,
              88200,
              64000,
              48000,
              44100,
              32000,
              24000,
              22050,
              16000,
              12000,
              11025,
              8000,
              7350}},
            {QStringLiteral("ac3"), {48000, 44100, 32000}},
            {QStringLiteral("eac3"), {48000, 44100, 32000}},
            {QStringLiteral("mp2"), {44100, 48000, 32000, 22050, 24000, 16000}},
            {QStringLiteral("libtwolame"), {16000, 22050, 24000, 32000, 44100, 48000}},
            {QStringLiteral("libmp3lame"),
             {44100, 48000, 32000, 22050, 24000, 16000, 11025, 12000, 8000}},
            {QStringLiteral("libopus"), {48000, 24000, 16000, 12000, 8000}},
            {QStringLiteral("opus"), {48000}},
    };
    // An encoder missing from the table gives the empty list.
    return rates.value(encoder);
}

int ZVMergeShape::supportedSampleRate(const std::optional<QString> &encoder, int rate)
{
    // A missing encoder looks up the empty name and so keeps rate.
    const QList<int> accepted = encoderSampleRates(encoder.value_or(QString()));
    if (accepted.isEmpty() || accepted.contains(rate))
        return rate;
    // Distances use 64 bits, so extreme rates cannot overflow. Example: aac at 50000 picks 48000,
    // which is 2000 away. libopus at 20000 finds 24000 and 16000 both 4000 away and keeps the
    // higher, 24000.
    int nearest = accepted.first();
    for (const int candidate : accepted) {
        const qint64 distance = qAbs(qint64(candidate) - rate);
        const qint64 best = qAbs(qint64(nearest) - rate);
        if (distance < best || (distance == best && candidate > nearest))
            nearest = candidate;
    }
    return nearest;
}

std::optional<int> ZVMergeShape::encoderMaxChannels(const QString &encoder)
{
    // As the channel layouts "ffmpeg -h encoder=<name>" lists; WMA lists none and takes two.
    static const QHash<QString, int> most{
            {QStringLiteral("mp2"), 2},
            {QStringLiteral("libtwolame"), 2},
            {QStringLiteral("libmp3lame"), 2},
            {QStringLiteral("opus"), 2},
            {QStringLiteral("wmav1"), 2},
            {QStringLiteral("wmav2"), 2},
            {QStringLiteral("ac3"), 6},
            {QStringLiteral("eac3"), 6},
            {QStringLiteral("alac"), 8},
    };
    if (const auto found = most.constFind(encoder); found != most.cend())
        return *found;
    return std::nullopt;
}

std::optional<int> ZVMergeShape::downmixedChannels(const std::optional<QString> &encoder,
                                                   const std::optional<int> &sourceChannels)
{
    // Example: ac3 takes at most 6 channels, so 8 source channels give 6. With 2 source channels,
    // or an unknown encoder or channel count, the result is none.
    const std::optional<int> most = encoderMaxChannels(encoder.value_or(QString()));
    if (!most || !sourceChannels || *sourceChannels <= *most)
        return std::nullopt;
    return most;
}

qint64 ZVMergeShape::timescaleFor(const ZVFrameRateFraction &rate)
{
    // Examples: numerators 25, 24 and 30000 all give 90000, and 60000 gives 180000. A numerator
    // that shares no factor with 90000, such as 100003, would pass 32 bits, so the numerator
    // itself is used.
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
    // Compared in lower case; an unset container matches none.
    return family.contains(container.value_or(QString()).toLower());
}
