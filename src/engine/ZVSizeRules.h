#pragma once

#include "model/ZVEncodingChoices.h"
#include "model/ZVMedia.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// The pure size and bit-rate rules of conversions and compressions. The arithmetic marked
// "single precision" in the implementation is done in 32-bit floats on purpose: the proposed
// figures must match to the bit what the editors and the task rows show.
namespace ZVSizeRules {

// What the rules read of a source video; a media without video is passed as no value.
struct SourceVideo
{
    std::optional<QSizeF> videoResolution; // width and height as stored in the file
    qint64 frameRate = 0;                  // whole frames per second, 0 when unknown
    qint64 bitRate = 0;                    // bits per second of the whole file, 0 when unknown
    QString encoder;                       // source video codec name
};

// What the rules read of a media's video; none for a media without video.
std::optional<SourceVideo> sourceVideo(const ZVMedia &media);

// The output frame of a conversion: the chosen text's longer side on the displayed source's
// longer side, the other side following the source's aspect, both even.
std::optional<QSizeF>
targetSize(const std::optional<QString> &sizeText, bool isVertical, double width, double height);

// The bit rate of a conversion whose format names none.
std::optional<qint64> autoVideoBitRate(const std::optional<SourceVideo> &video,
                                       const std::optional<QSizeF> &targetSize,
                                       const std::optional<qint64> &targetFrameRate,
                                       const std::optional<QString> &targetEncoder);

// The bit rate proposed for a compressed output.
std::optional<qint64> estimateCompressBitRate(const std::optional<SourceVideo> &video,
                                              const std::optional<QSizeF> &targetSize,
                                              const std::optional<qint64> &targetFrameRate);

// One step down the size ladder; none for sources of 144 lines or fewer.
std::optional<QString> defaultCompressResolution(bool isVertical, double width, double height);

QString resolutionForShortSide(qint64 shortSide, float sideA, float sideB);

// The source's own size ("") first, then every ladder size strictly below the source.
std::vector<ZVVideoResolution> compressResolutions(bool isVertical, double width, double height);

// Every frame rate up to the source's; all of them when the source's is unknown.
std::vector<ZVFrameRate> compressFrameRates(const std::optional<qint64> &sourceFrameRate);

} // namespace ZVSizeRules
