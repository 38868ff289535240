#include "engine/ZVMergeShape.h"

#include "engine/ZVConvertVideoCommand.h"

ZVMergeShape ZVMergeShape::of(const QList<ZVTask> &parts, const ZVTargetFormat &format)
{
    ZVMergeShape shape;
    const std::optional<ZVAudioTrackFormat> firstSound
            = parts.isEmpty() ? std::nullopt : partSound(parts.first().media.video);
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
