#pragma once

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The encoding choices of a target format, their value tables, titles and parsers.

enum class ZVQuality { High = 0, Mid = 1, Low = 2 };

enum class ZVFrameRate {
    FPS5 = 0, FPS8, FPS12, FPS24, FPS25, FPS30, FPS40, FPS50, FPS60, FPS90, FPS120
};

enum class ZVAudioBitRate {
    BitRateAuto = 0, BitRate64, BitRate128, BitRate192, BitRate256, BitRate320
};

enum class ZVAudioSampleRate { SampleRate32000 = 0, SampleRate44100, SampleRate48000 };

enum class ZVAudioMode { AudioModeAuto = 0, Stereo, Mono };

template<typename E>
constexpr int enumCaseCount();
template<> constexpr int enumCaseCount<ZVQuality>() { return 3; }
template<> constexpr int enumCaseCount<ZVFrameRate>() { return 11; }
template<> constexpr int enumCaseCount<ZVAudioBitRate>() { return 6; }
template<> constexpr int enumCaseCount<ZVAudioSampleRate>() { return 3; }
template<> constexpr int enumCaseCount<ZVAudioMode>() { return 3; }

// A raw value outside the cases gives no value; nothing clamps.
template<typename E>
constexpr std::optional<E> enumFromRaw(qint64 raw)
{
    if (raw < 0 || raw >= enumCaseCount<E>())
        return std::nullopt;
    return static_cast<E>(raw);
}

template<typename E>
constexpr int rawValue(E value)
{
    return static_cast<int>(value);
}

const std::vector<ZVFrameRate> &allFrameRates();
int framesPerSecond(ZVFrameRate rate);
int bitsPerSecond(ZVAudioBitRate rate);
int samplesPerSecond(ZVAudioSampleRate rate);
// The channel count the option builders emit; none for the automatic mode.
std::optional<int> channelCount(ZVAudioMode mode);

// A target picture size "WIDTHxHEIGHT"; absent or empty keeps the source's size.
struct ZVVideoResolution
{
    std::optional<QString> videoResolution;

    bool isCustom() const;
    std::optional<QSizeF> size() const;
    bool operator==(const ZVVideoResolution &other) const = default;
};

// A target video bit rate in bits per second; absent means automatic.
struct ZVVideoBitRate
{
    std::optional<qint64> bitRate;

    QString bitRateTitle() const;
    bool isCustom() const;
};

// The least video bit rate a compression is given: the encoders' rate control breaks down below
// it, and under 1 kbps the option would read 0, which asks for no rate at all.
constexpr qint64 kMinimumCompressBitRateBps = 4000;
constexpr qint64 kSmallestNamedBitRateBps = 1000;
// A proposed compression bit rate raised to that floor but never above the source's own rate when
// that is known (a compression must not grow the file); nothing when even the source's rate is
// below 1 kbps, which leaves the rate to the encoder.
std::optional<qint64> compressBitRateWithinLimits(qint64 proposedBps, qint64 sourceBitRateBps);

const std::vector<ZVVideoResolution> &resolutionPresets();
const std::vector<ZVVideoBitRate> &bitRatePresets();
const QStringList &frameRateTitles();
const QStringList &audioBitRateTitles();
const QStringList &sampleRateTitles();
const QStringList &audioModeTitles();

QString frameRateText(qint64 framesPerSecond);
QString bitRateText(qint64 bitsPerSecond);
QString resolutionDisplayName(const std::optional<QString> &resolution);
QString resolutionValueText(const std::optional<QString> &resolution);

// FFprobe's frame-rate fraction ("30000/1001") as whole frames per second, rounded up; 0 when
// the text gives none.
qint64 parseFrameRate(const QString &text);
// "1920x1080" (either case of x) as width and height; none unless exactly two integers.
std::optional<QSizeF> parseResolution(const QString &text);
