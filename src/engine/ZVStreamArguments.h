#pragma once

#include "model/ZVEncodingChoices.h"

#include <QString>
#include <QStringList>

#include <optional>

// The video and audio portions of a conversion's FFmpeg command line, as ordered arguments.
// The command builders decide the values; these only format them.
class ZVStreamArguments
{
public:
    // Stream selection, encoder with its fixed options, frame size (or a scale-and-pad filter),
    // frame rate and bit rate with buffer size. streamOptionsOnly leaves out the selection and the
    // encoder part. The encoder that runs decides what it needs or refuses (the pixel format,
    // even sides, a maximum rate): videoEncoder when named, else encoderThatRuns (see below).
    static QStringList videoArguments(const std::optional<QString> &encoderThatRuns,
                                      const std::optional<QString> &videoEncoder,
                                      double frameWidth,
                                      double frameHeight,
                                      bool frameSizeAbsent,
                                      int frameRate,
                                      bool frameRateAbsent,
                                      qint64 bitRateBps,
                                      bool bitRateAbsent,
                                      const std::optional<QString> &colorSpace,
                                      const std::optional<QString> &colorPrimaries,
                                      const std::optional<QString> &colorTransfer,
                                      std::optional<bool> videoStreamKnown,
                                      int streamIndex,
                                      bool streamOptionsOnly,
                                      bool scaleAndPad);

    // trackChoice: 0 every audio stream, 1 no audio, 3 and above the audio stream (choice - 3).
    static QStringList audioArguments(int trackChoice,
                                      bool trackChoiceAbsent,
                                      const std::optional<QString> &audioEncoder,
                                      std::optional<ZVAudioMode> channelMode,
                                      int sampleRate,
                                      bool sampleRateAbsent,
                                      qint64 bitRateBps,
                                      bool bitRateAbsent);

    // The picture fitted inside width x height, keeping its aspect, centred on black.
    static QString scaleAndPadFilter(int width, int height);

    // FFprobe's name of a colour property as FFmpeg accepts it for the matching option, or nothing
    // when FFmpeg would refuse it (then the option is left out).
    static std::optional<QString> colorSpaceOption(const QString &probedName);
    static std::optional<QString> colorPrimariesOption(const QString &probedName);
    static std::optional<QString> colorTransferOption(const QString &probedName);

    // The pixel format that keeps an encoder's output in its widely playable profile (8-bit 4:2:0:
    // H.264 High rather than High 10 or 4:2:2, HEVC Main, VP9 profile 0), whatever the source's
    // depth and sampling; nothing for encoders whose own format is the point (ProRes) or unknown.
    static std::optional<QString> playablePixelFormat(const QString &encoder);

    // Encoders that refuse odd picture sizes: libx264/libx265 with 4:2:0 video, wmv2.
    static bool needsEvenSize(const QString &encoder);
    // Crops an odd side by one pixel, so a picture of unknown size reaches such an encoder even.
    static QString evenSizeFilter();
    // The even number at or below value, at least 2; 0 and below stay as they are.
    static int evenBelow(int value);
    // Encoders whose rate control refuses -bufsize without -maxrate.
    static bool needsMaximumRate(const QString &encoder);

    // The video encoder FFmpeg runs for an output: the one the command names, else the one named
    // in place of the container's default, else that default (by the container's extension);
    // none when neither is known.
    static std::optional<QString> encoderThatRuns(const std::optional<QString> &namedEncoder,
                                                  const std::optional<QString> &container);
    // The video encoder FFmpeg 5.1 picks for a container (by its extension) when none is named.
    static std::optional<QString> containerVideoEncoder(const QString &container);

    struct Encoders
    {
        QString video;
        QString audio;
    };
    // The encoders a command names for a container (by its extension) whose FFmpeg defaults cannot
    // run here; none when they can.
    static std::optional<Encoders> encodersInPlaceOfDefaults(const QString &container);
};
