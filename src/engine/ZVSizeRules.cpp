/*
 * Derives compression settings from a source video's size, frame rate, bit rate and encoder: a
 * target size fitted to the source's aspect, an automatic or compress bit rate, and the resolution
 * and frame-rate choices offered for compression. Every size passes through side(), so negative,
 * NaN or infinite sides count as zero, and cut() turns floating values into qint64 without
 * overflow. Both bit-rate estimates start from baseBitRate and targetPixels, scale a per-pixel
 * estimate by the frame rate against 30, then adjust it; the compress path ends in
 * compressBitRateWithinLimits. Several steps compute in single precision, so their results carry
 * float rounding.
 */
#include "engine/ZVSizeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ZVSizeRules {

namespace {

// Reached through baseBitRate only when the source states no bit rate and has no positive pixel
// count, which includes a missing video.
constexpr qint64 kFallbackBitRate = 5000000;
// Short sides offered by compressResolutions, largest first; this order is the order of the
// choices after the leading empty one.
constexpr qint64 kLadder[] = {2160, 1440, 1080, 720, 480, 360, 240, 144};

// Drops the fraction; saturates instead of overflowing, and NaN gives 0.
qint64 cut(double value)
{
    if (std::isnan(value))
        return 0;
    // This is 2^63 as a double; anything at or above it cannot convert to qint64, so it saturates,
    // and the lower test likewise catches negative infinity.
    if (value >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    if (value <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

qint64 even(qint64 n)
{
    // Clears the lowest bit: 1081 gives 1080, and -3 gives -4.
    return n - (n & 1);
}

qint64 product(qint64 a, qint64 b)
{
    qint64 result = 0;
    // Overflow in either direction yields the maximum, never the minimum.
    if (__builtin_mul_overflow(a, b, &result))
        return std::numeric_limits<qint64>::max();
    return result;
}

// Sizes that are negative or not finite carry no size at all.
double side(double value)
{
    // NaN fails isfinite, so it gives 0 like zero itself.
    return std::isfinite(value) && value > 0 ? value : 0.0;
}

std::optional<QSizeF> validSize(const std::optional<QSizeF> &size)
{
    if (!size)
        return std::nullopt;
    // A present but invalid size stays present with zero sides instead of becoming nullopt, so
    // targetPixels then gets 0 from it, not the source's pixels.
    return QSizeF(side(size->width()), side(size->height()));
}

qint64 sourcePixels(const std::optional<SourceVideo> &video)
{
    if (!video || !video->videoResolution)
        return 0;
    // 1920×1080 gives 2073600; a missing video or resolution, or any zero side, gives 0.
    return cut(side(video->videoResolution->width()) * side(video->videoResolution->height()));
}

qint64 sourceRate(const std::optional<SourceVideo> &video)
{
    // Negative rates and bit rates read as 0, the value these rules treat as unknown.
    return video ? std::max<qint64>(video->frameRate, 0) : 0;
}

qint64 sourceBitRate(const std::optional<SourceVideo> &video)
{
    return video ? std::max<qint64>(video->bitRate, 0) : 0;
}

// Single precision: the bit rate a picture of this many pixels deserves at 30 frames per second.
qint64 pixelReference(qint64 pixels)
{
    // The division is cut before multiplying, so the result is a multiple of 1000: 2073600 pixels
    // give 6912 × 1000 = 6912000, and fewer than 300 pixels give 0.
    return product(cut(float(pixels) / 300.0f), 1000);
}

// The source's bit rate, else its pixel reference, else a fixed fallback.
qint64 baseBitRate(const std::optional<SourceVideo> &video)
{
    const qint64 bitRate = sourceBitRate(video);
    if (bitRate != 0)
        return bitRate;
    const qint64 pixels = sourcePixels(video);
    return pixels > 0 ? pixelReference(pixels) : kFallbackBitRate;
}

qint64 targetPixels(const std::optional<SourceVideo> &video, const std::optional<QSizeF> &size)
{
    if (const std::optional<QSizeF> target = validSize(size))
        return product(cut(target->width()), cut(target->height()));
    return sourcePixels(video);
}

// Single precision: pixels / 300 × 1000, scaled by the frame rate against 30.
float pixelEstimate(qint64 pixels, qint64 frameRate)
{
    // Unlike pixelReference this keeps the fraction: 2073600 pixels give about 6912000, and at 60
    // fps twice that; a rate of 0 or less leaves it unscaled, as at 30.
    float estimate = float(pixels) / 300.0f * 1000.0f;
    if (frameRate > 0)
        estimate = estimate * (float(frameRate) / 30.0f);
    return estimate;
}

std::optional<qint64> presentUnlessZero(qint64 value)
{
    // Zero means no usable rate, so callers get nullopt rather than a bit rate of 0.
    if (value == 0)
        return std::nullopt;
    return value;
}

bool isHevcSource(const std::optional<SourceVideo> &video)
{
    if (!video)
        return false;
    // Case-insensitive substring test on the source's encoder name.
    const QString name = video->encoder.toLower();
    return name.contains(QLatin1String("hevc")) || name.contains(QLatin1String("265"));
}

bool isHevcTarget(const std::optional<QString> &encoder)
{
    // Only these two exact names count; any other name, even one naming HEVC, counts as not HEVC
    // here.
    return encoder
           && (*encoder == QLatin1String("hevc_videotoolbox")
               || *encoder == QLatin1String("libx265"));
}

// The two sides as displayed, in single precision.
std::pair<float, float> displayedSides(bool isVertical, double width, double height)
{
    const float a = float(side(width));
    const float b = float(side(height));
    return isVertical ? std::pair{b, a} : std::pair{a, b};
}

} // namespace

std::optional<SourceVideo> sourceVideo(const ZVMedia &media)
{
    if (!media.video)
        return std::nullopt;
    const ZVVideo &video = *media.video;
    return SourceVideo{video.videoResolution, video.frameRate, video.bitRate, video.encoder};
}

std::optional<QSizeF>
targetSize(const std::optional<QString> &sizeText, bool isVertical, double width, double height)
{
    // The source's display sides, truncated and swapped for vertical video.
    qint64 dw = cut(side(width));
    qint64 dh = cut(side(height));
    if (isVertical)
        std::swap(dw, dh);

    const std::optional<QSizeF> parsed
            = sizeText && !sizeText->isEmpty() ? parseResolution(*sizeText) : std::nullopt;
    // Without a usable requested size (none, empty, unparsable or a non-positive side) the
    // source's own display size is returned, even 0×0.
    if (!parsed || !(parsed->width() > 0 && parsed->height() > 0))
        return QSizeF(double(dw), double(dh));
    // A requested size cannot be fitted to a source with no size.
    if (dw == 0 || dh == 0)
        return std::nullopt;

    const double tw = parsed->width();
    const double th = parsed->height();
    const float sourceAspect = float(dw) / float(dh);
    const float targetAspect = float(tw) / float(th);
    // Only the requested long side is kept; the other side follows the source's aspect. Example:
    // 640x480 asked for a 1000×500 source gives long side 640, aspect 2, height 320, so 640×320.
    const qint64 longSide = targetAspect > 1.0f ? cut(tw) : cut(th);
    if (sourceAspect > 1.0f)
        return QSizeF(double(even(longSide)), double(even(cut(float(longSide) / sourceAspect))));
    // Portrait or square sources put the long side in the height: a 500×1000 source asked for
    // 640x480 gives 320×640.
    return QSizeF(double(even(cut(float(longSide) * sourceAspect))), double(even(longSide)));
}

std::optional<qint64> autoVideoBitRate(const std::optional<SourceVideo> &video,
                                       const std::optional<QSizeF> &targetSize,
                                       const std::optional<qint64> &targetFrameRate,
                                       const std::optional<QString> &targetEncoder)
{
    // Example: a 1920×1080 target at 30 fps from a source stating 8000000 gives an estimate of
    // about 6912000, no cap, and with an HEVC target from a non-HEVC source about 4147200.
    const qint64 base = baseBitRate(video);
    const qint64 pixels = targetPixels(video, targetSize);
    const qint64 rate = targetFrameRate ? *targetFrameRate : sourceRate(video);
    // Without target pixels the base rate is returned, nullopt when it came out 0.
    if (pixels <= 0)
        return presentUnlessZero(base);

    float estimate = pixelEstimate(pixels, rate);
    // A source far leaner than its pixels suggest (an eleventh or less) caps the estimate.
    const qint64 whole = cut(estimate);
    // Integer quotient: base 500000 against 6912000 gives 13, so the estimate becomes 5000000; a
    // quotient of 10 or less leaves it.
    if (base > 0 && base < whole && whole / base >= 11)
        estimate = float(base) * 10.0f;

    const bool hevcTarget = isHevcTarget(targetEncoder);
    const bool hevcSource = isHevcSource(video);
    // Crossing encoder families scales the estimate by 0.6 into HEVC or by its reciprocal out of
    // it; staying in one family leaves it.
    if (hevcTarget && !hevcSource)
        estimate = estimate * 0.6f;
    else if (hevcSource && !hevcTarget)
        estimate = estimate * 1.6666666f;
    return cut(estimate);
}

// The estimate before the limits every compression keeps.
static std::optional<qint64> rawCompressEstimate(const std::optional<SourceVideo> &video,
                                                 const std::optional<QSizeF> &targetSize,
                                                 const std::optional<qint64> &targetFrameRate)
{
    qint64 source = baseBitRate(video);
    const qint64 srcPixels = sourcePixels(video);
    const qint64 srcRate = sourceRate(video);

    // Without source pixels the base rate stands in as its own reference.
    qint64 reference = srcPixels > 0 ? pixelReference(srcPixels) : source;
    // Example: 2073600 pixels at 60 fps give 6912000 × 2 = 13824000.
    if (srcRate > 0)
        reference = cut((float(srcRate) / 30.0f) * float(reference));

    const qint64 pixels = targetPixels(video, targetSize);
    const qint64 rate = targetFrameRate ? *targetFrameRate : srcRate;
    if (pixels < 1)
        return presentUnlessZero(source);

    const float estimate = pixelEstimate(pixels, rate);
    // A source at or above its reference gets the plain pixel estimate for the target.
    if (source >= reference)
        return cut(estimate);

    // A source leaner than the reference keeps its own rate, scaled to the target.
    if (rate > 0 && srcRate > 0)
        source = cut(float(source) * (float(rate) / float(srcRate)));
    // Example: source 2000000 at 30 fps, target 60 fps at a quarter of the source's pixels:
    // 2000000 × 2 = 4000000, then × 0.25 = 1000000.
    if (srcPixels > 0)
        return cut(float(source) * (float(pixels) / float(srcPixels)));
    return source;
}

std::optional<qint64> estimateCompressBitRate(const std::optional<SourceVideo> &video,
                                              const std::optional<QSizeF> &targetSize,
                                              const std::optional<qint64> &targetFrameRate)
{
    const std::optional<qint64> estimate = rawCompressEstimate(video, targetSize, targetFrameRate);
    // Nullopt only when there are no target pixels and the base rate is 0.
    if (!estimate)
        return std::nullopt;
    // A tiny picture's estimate can round to nothing, which FFmpeg reads as no rate at all.
    return compressBitRateWithinLimits(*estimate, sourceBitRate(video));
}

std::optional<QString> defaultCompressResolution(bool isVertical, double width, double height)
{
    const auto [a, b] = displayedSides(isVertical, width, height);
    const float shorter = std::min(a, b);
    // No displayed area, or a shorter side of 144 or less, offers no default.
    if (a * b <= 0.0f || shorter <= 144.0f)
        return std::nullopt;

    // Kept for shorter sides above 2400; each band below picks a step under the shorter side, so
    // 1080 and 1200 both give 720 and 1201 gives 1080.
    qint64 shortSide = 2160;
    if (shorter <= 270.0f)
        shortSide = 144;
    else if (shorter <= 400.0f)
        shortSide = 240;
    else if (shorter <= 540.0f)
        shortSide = 360;
    else if (shorter <= 800.0f)
        shortSide = 480;
    else if (shorter <= 1200.0f)
        shortSide = 720;
    else if (shorter <= 1800.0f)
        shortSide = 1080;
    else if (shorter <= 2400.0f)
        shortSide = 1440;
    return resolutionForShortSide(shortSide, a, b);
}

QString resolutionForShortSide(qint64 shortSide, float sideA, float sideB)
{
    const QString shortText = QString::number(shortSide);
    if (sideA > sideB) {
        // Example: short side 720 for 1920×1080 gives 720 × 1.7777778 = 1280, so "1280x720".
        const qint64 longSide = even(cut(float(shortSide) * (sideA / sideB)));
        return QString::number(longSide) + QLatin1Char('x') + shortText;
    }
    // When sideA does not exceed sideB the ratio is at most 1, so dividing lengthens: 1080×1920
    // with short side 720 gives "720x1280"; equal sides give a square.
    const qint64 longSide = even(cut(float(shortSide) / (sideA / sideB)));
    return shortText + QLatin1Char('x') + QString::number(longSide);
}

std::vector<ZVVideoResolution> compressResolutions(bool isVertical, double width, double height)
{
    // The first choice always has empty text, ahead of any ladder steps.
    std::vector<ZVVideoResolution> choices{ZVVideoResolution{QString()}};
    const auto [a, b] = displayedSides(isVertical, width, height);
    const float shorter = std::min(a, b);
    if (a * b <= 0.0f || shorter <= 144.0f)
        return choices;
    // Every ladder entry has the step as its short side, so only steps below the source remain.
    for (qint64 step : kLadder) {
        // Strictly below: a source whose shorter side is 1080 is offered 720 and smaller, not
        // 1080.
        if (float(step) < shorter)
            choices.push_back(ZVVideoResolution{resolutionForShortSide(step, a, b)});
    }
    return choices;
}

std::vector<ZVFrameRate> compressFrameRates(const std::optional<qint64> &sourceFrameRate)
{
    // An unknown or non-positive source rate offers every rate; otherwise only rates not above it
    // remain, so a 25 fps source keeps those up to 25.
    if (!sourceFrameRate || *sourceFrameRate <= 0)
        return allFrameRates();
    std::vector<ZVFrameRate> rates;
    for (ZVFrameRate rate : allFrameRates()) {
        if (framesPerSecond(rate) <= *sourceFrameRate)
            rates.push_back(rate);
    }
    return rates;
}

} // namespace ZVSizeRules
