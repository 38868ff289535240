#pragma once

#include "model/ZVTargetFormat.h"
#include "model/ZVTask.h"
#include "model/ZVVideo.h"

#include <QList>
#include <QString>

#include <optional>

// What every part of one merge is made to share, so that joining the parts by copying keeps
// time: one frame rate and one video time base, one sample rate and channel count, and a sound
// track in every part as soon as one part has sound. Read from what
// loading found out about the parts, so starting a part probes nothing.
struct ZVMergeShape
{
    // The format's rate, else the first part's; none when neither is known.
    std::optional<ZVFrameRateFraction> frameRate;
    // The video track's clock, for containers of the MP4 family.
    std::optional<qint64> videoTimescale;
    // Some part brings sound: a part without gets a silent track.
    bool withSound = false;
    // Taken from the first part with sound where the format leaves them open; the rate and the
    // channel count as the format's audio encoder accepts them.
    std::optional<int> sampleRate;
    std::optional<int> channels;

    // The shape of the merge of these parts, each made with format.
    static ZVMergeShape of(const QList<ZVTask> &parts, const ZVTargetFormat &format);

    // The sound a part's output carries: the format of the audio track it keeps (values may be
    // unknown); none when it keeps no audio.
    static std::optional<ZVAudioTrackFormat> partSound(const std::optional<ZVVideo> &video);

    // The sample rates an audio encoder takes, as FFmpeg lists them; empty for encoders that take
    // any rate (or that this table does not know).
    static QList<int> encoderSampleRates(const QString &encoder);
    // rate when the encoder takes it, else the nearest rate it takes (the higher one on a tie).
    static int supportedSampleRate(const std::optional<QString> &encoder, int rate);
    // The most channels an audio encoder takes; none for encoders that take more than sources
    // bring (or that this table does not know).
    static std::optional<int> encoderMaxChannels(const QString &encoder);
    // The channels to ask of an encoder for sound of sourceChannels: the most it takes where that
    // is fewer, else none (the sound keeps its own).
    static std::optional<int> downmixedChannels(const std::optional<QString> &encoder,
                                                const std::optional<int> &sourceChannels);

    // A clock on which every frame of this rate lasts a whole number of ticks: a multiple of the
    // usual 90 kHz where that fits.
    static qint64 timescaleFor(const ZVFrameRateFraction &rate);
    // Containers written by FFmpeg's MP4 muxer family, which takes a video track timescale.
    static bool takesVideoTimescale(const std::optional<QString> &container);
};
