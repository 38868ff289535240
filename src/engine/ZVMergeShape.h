#pragma once

#include "model/ZVTargetFormat.h"
#include "model/ZVTask.h"
#include "model/ZVVideo.h"

#include <QList>
#include <QString>

#include <optional>

// What every part of one merge is made to share, so that joining the parts by copying keeps
// time: one sample rate and channel count. Read from what loading found out about the parts, so
// starting a part probes nothing.
struct ZVMergeShape
{
    // Taken from the first part where the format leaves them open.
    std::optional<int> sampleRate;
    std::optional<int> channels;

    // The shape of the merge of these parts, each made with format.
    static ZVMergeShape of(const QList<ZVTask> &parts, const ZVTargetFormat &format);

    // The sound a part's output carries: the format of the audio track it keeps (values may be
    // unknown); none when it keeps no audio.
    static std::optional<ZVAudioTrackFormat> partSound(const std::optional<ZVVideo> &video);
};
