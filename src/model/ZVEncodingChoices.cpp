/*
 * Maps the encoding enums to their numbers and display titles by table index, lists the video
 * resolution and bit rate presets, and parses and formats the texts that media probing reports.
 * The three constexpr tables are indexed by rawValue, so each must keep the order and count of its
 * enum's cases. The title lists are built once on first use from the same numbers. A resolution or
 * bit rate is custom when it equals no preset.
 */
#include "model/ZVEncodingChoices.h"

#include "model/ZVNumberText.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Indexed by the enum's raw value, e.g. FPS30 has raw value 5 and reads 30; the length must equal
// enumCaseCount.
constexpr int kFramesPerSecond[] = {5, 8, 12, 24, 25, 30, 40, 50, 60, 90, 120};
// Index 0 belongs to BitRateAuto and reads 0.
constexpr int kAudioBitsPerSecond[] = {0, 64000, 128000, 192000, 256000, 320000};
constexpr int kSamplesPerSecond[] = {32000, 44100, 48000};

// Reads a whole piece as a C-locale float; leading white space or trailing characters refuse it.
std::optional<float> readWholeFloat(const QString &piece)
{
    // Works on UTF-8 bytes because from_chars takes chars; an empty piece or one with leading
    // white space is refused.
    const QByteArray bytes = piece.toUtf8();
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front())))
        return std::nullopt;
    float value = 0;
    const char *begin = bytes.constData();
    const char *end = begin + bytes.size();
    // from_chars does not accept a leading '+', which strtof does.
    const char *start = (*begin == '+') ? begin + 1 : begin;
    // A lone "+" or a second sign such as "+-1" is refused, since skipping the first sign would
    // otherwise let from_chars read -1.
    if (start != begin && (start == end || *start == '-' || *start == '+'))
        return std::nullopt;
    const auto result = std::from_chars(start, end, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // strtof reads an overflow as infinity; an underflow as a tiny value that is not > 0 here.
        return std::nullopt;
    }
    // Trailing characters refuse the piece, e.g. "30fps".
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::optional<qint64> readWholeInteger(const QString &piece)
{
    return ZVNumberText::wholeInteger(piece);
}

QStringList numberedTitles(std::initializer_list<int> numbers, const QString &suffix)
{
    QStringList titles;
    for (int n : numbers)
        titles << QString::number(n) + suffix;
    return titles;
}

} // namespace

const std::vector<ZVFrameRate> &allFrameRates()
{
    // Built once from raw values 0 to 10, so the order matches the enum declaration.
    static const std::vector<ZVFrameRate> cases = [] {
        std::vector<ZVFrameRate> all;
        for (int i = 0; i < enumCaseCount<ZVFrameRate>(); ++i)
            all.push_back(static_cast<ZVFrameRate>(i));
        return all;
    }();
    return cases;
}

// Each must receive a declared case; the table is indexed with no range check.
int framesPerSecond(ZVFrameRate rate) { return kFramesPerSecond[rawValue(rate)]; }
int bitsPerSecond(ZVAudioBitRate rate) { return kAudioBitsPerSecond[rawValue(rate)]; }
int samplesPerSecond(ZVAudioSampleRate rate) { return kSamplesPerSecond[rawValue(rate)]; }

std::optional<int> channelCount(ZVAudioMode mode)
{
    switch (mode) {
    case ZVAudioMode::Stereo:
        return 2;
    case ZVAudioMode::Mono:
        return 1;
    case ZVAudioMode::AudioModeAuto:
        break;
    }
    return std::nullopt;
}

bool ZVVideoResolution::isCustom() const
{
    // Compares with every preset, including the empty-string first one, so an empty string is not
    // custom while an absent value is.
    for (const ZVVideoResolution &preset : resolutionPresets()) {
        if (preset.videoResolution == videoResolution)
            return false;
    }
    return true;
}

std::optional<QSizeF> ZVVideoResolution::size() const
{
    // An empty string still reaches parseResolution, which finds no pieces and gives none.
    if (!videoResolution)
        return std::nullopt;
    return parseResolution(*videoResolution);
}

QString ZVVideoBitRate::bitRateTitle() const
{
    if (!bitRate)
        return qtTrId("Format.Property.Auto");
    return bitRateText(*bitRate);
}

bool ZVVideoBitRate::isCustom() const
{
    // The first preset is the absent rate, so automatic is not custom; e.g. 2500000 matches no
    // preset and is custom.
    for (const ZVVideoBitRate &preset : bitRatePresets()) {
        if (preset.bitRate == bitRate)
            return false;
    }
    return true;
}

const std::vector<ZVVideoResolution> &resolutionPresets()
{
    static const std::vector<ZVVideoResolution> presets{
        {QString()},
        {QStringLiteral("3840x2160")},
        {QStringLiteral("2560x1440")},
        {QStringLiteral("1920x1080")},
        {QStringLiteral("1280x720")},
        {QStringLiteral("640x480")},
        {QStringLiteral("480x360")},
        {QStringLiteral("320x240")},
        {QStringLiteral("192x144")},
    };
    return presets;
}

const std::vector<ZVVideoBitRate> &bitRatePresets()
{
    static const std::vector<ZVVideoBitRate> presets = [] {
        // Auto, 500 kbps, 1 to 10 Mbps in steps of 1, then 20 to 50 Mbps in steps of 10: 16
        // entries.
        std::vector<ZVVideoBitRate> list{{std::nullopt}, {500000}};
        for (qint64 m = 1; m <= 10; ++m)
            list.push_back({m * 1000000});
        for (qint64 m = 20; m <= 50; m += 10)
            list.push_back({m * 1000000});
        return list;
    }();
    return presets;
}

const QStringList &frameRateTitles()
{
    // The numbers repeat kFramesPerSecond so each title lines up with its enum case by index.
    static const QStringList titles = numberedTitles({5, 8, 12, 24, 25, 30, 40, 50, 60, 90, 120},
                                                     QStringLiteral(" FPS"));
    return titles;
}

const QStringList &audioBitRateTitles()
{
    // The Auto title comes first, matching BitRateAuto at index 0.
    static const QStringList titles = QStringList{qtTrId("Format.Property.Auto")}
                                      + numberedTitles({64, 128, 192, 256, 320},
                                                       QStringLiteral(" Kbps"));
    return titles;
}

const QStringList &sampleRateTitles()
{
    static const QStringList titles = numberedTitles({32000, 44100, 48000}, QStringLiteral(" HZ"));
    return titles;
}

const QStringList &audioModeTitles()
{
    static const QStringList titles{qtTrId("Format.Property.Auto"),
                                    qtTrId("Task.Audio.Mode.Stereo"),
                                    qtTrId("Task.Audio.Mode.Mono")};
    return titles;
}

QString frameRateText(qint64 fps)
{
    if (fps <= 0)
        return {};
    return QString::number(fps) + QStringLiteral(" FPS");
}

QString bitRateText(qint64 bps)
{
    if (bps <= 0)
        return {};
    // Up to 1000 shows bps; above that, whole kilobits truncated, e.g. 1500 gives "1 Kbps" and
    // 128000 gives "128 Kbps".
    if (bps <= 1000)
        return QString::number(bps) + QStringLiteral(" bps");
    return QString::number(bps / 1000) + QStringLiteral(" Kbps");
}

QString resolutionDisplayName(const std::optional<QString> &resolution)
{
    if (!resolution || resolution->isEmpty())
        return qtTrId("Format.Property.Original");
    static const QHash<QString, QString> names{
        {QStringLiteral("3840x2160"), QStringLiteral("4K")},
        {QStringLiteral("2560x1440"), QStringLiteral("1440P")},
        {QStringLiteral("1920x1080"), QStringLiteral("1080P")},
        {QStringLiteral("1280x720"), QStringLiteral("720P")},
        {QStringLiteral("640x480"), QStringLiteral("480P")},
        {QStringLiteral("480x360"), QStringLiteral("360P")},
        {QStringLiteral("320x240"), QStringLiteral("240P")},
        {QStringLiteral("192x144"), QStringLiteral("144P")},
    };
    // Sizes without a name show as given, e.g. "800x600".
    return names.value(*resolution, *resolution);
}

QString resolutionValueText(const std::optional<QString> &resolution)
{
    if (!resolution || resolution->isEmpty())
        return qtTrId("Format.Property.Original");
    return *resolution;
}

qint64 parseFrameRate(const QString &text)
{
    // e.g. "30000/1001" divides to about 29.97 and rounds up to 30; empty pieces are dropped, so
    // "/1001" has one piece and gives 0, and pieces past the second are ignored.
    const QStringList pieces = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return 0;
    // An unreadable numerator becomes 0 and then fails the > 0 check below.
    const float numerator = readWholeFloat(pieces.at(0)).value_or(0.0f);
    const std::optional<float> denominator = readWholeFloat(pieces.at(1));
    if (!denominator)
        return 0;
    if (!(numerator > 0 && *denominator > 0))
        return 0;
    const float quotient = std::ceil(numerator / *denominator);
    // Guards the cast: an infinite quotient or one at or above 2^63 does not fit in qint64.
    if (!std::isfinite(quotient) || quotient >= 9.2233720368547758e18f)
        return 0;
    return static_cast<qint64>(quotient);
}

std::optional<qint64> compressBitRateWithinLimits(qint64 proposedBps, qint64 sourceBitRateBps)
{
    // e.g. proposed 2000 with source 3000000 gives 4000; proposed 5000000 with source 3000000
    // gives 3000000; source 800 gives 800 and then none; a source of 0 or less applies only the
    // floor.
    qint64 rate = std::max(proposedBps, kMinimumCompressBitRateBps);
    if (sourceBitRateBps > 0)
        rate = std::min(rate, sourceBitRateBps);
    if (rate < kSmallestNamedBitRateBps)
        return std::nullopt;
    return rate;
}

std::optional<QSizeF> parseResolution(const QString &text)
{
    // Lowercased first so "1920X1080" parses; "1920x" or "1x2x3" do not give two pieces and fail.
    const QStringList pieces = text.toLower().split(QLatin1Char('x'), Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<qint64> width = readWholeInteger(pieces.at(0));
    const std::optional<qint64> height = readWholeInteger(pieces.at(1));
    if (!width || !height)
        return std::nullopt;
    return QSizeF(double(*width), double(*height));
}
