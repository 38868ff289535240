/*
 * Builds a ZVVideo from probed media information. It reads the audio tracks and their formats
 * first, then the file's bit rate, then the first video stream that is not a cover picture; from
 * that stream it takes size, rotation, rates, codec and colour tags, then subtitles, duration and
 * an optional thumbnail. The helpers in the anonymous namespace drop values that are absent or out
 * of range, so a broken stream leaves fields at their unknown defaults. ZVFrameRateFraction parses
 * and prints the "n/d" rates that streams carry. Every constructed video is logged as compact JSON
 * through toJson.
 */
#include "model/ZVVideo.h"

#include "model/ZVEncodingChoices.h"
#include "model/ZVMediaProbing.h"
#include "model/ZVNumberText.h"
#include "platform/Console.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <numeric>

namespace {

QString unknownText()
{
    return qtTrId("Task.Media.Property.Unknown");
}

bool isQuarterTurn(const QJsonValue &value)
{
    // Only a JSON number counts. The sign is dropped, so -90 and 270 both mark a vertical picture,
    // while 180 or a value given as text does not.
    if (!value.isDouble())
        return false;
    const double degrees = std::abs(value.toDouble());
    return degrees == 90 || degrees == 270;
}

// "reserved", empty and missing colour properties are not passed on.
std::optional<QString> usableColour(const std::optional<QString> &value)
{
    // The comparison ignores case, so "Reserved" is dropped as well.
    if (!value || value->isEmpty()
        || value->compare(QLatin1String("reserved"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return value;
}

// Out of all reason beyond these; FFprobe gives such values only for broken streams.
constexpr qint64 kMaxSampleRate = 768000;
constexpr qint64 kMaxChannels = 64;
constexpr qint64 kMaxFractionTerm = 1000000000;

ZVAudioTrackFormat trackFormat(const StreamInformation &stream)
{
    ZVAudioTrackFormat format;
    // The rate must parse as a whole number in 1..kMaxSampleRate. For example, "48000" gives
    // 48000, while "0" or "1000000" leaves the field absent. The bound keeps the conversion to int
    // lossless.
    if (const auto rate = ZVNumberText::wholeInteger(stream.sampleRate().value_or(QString()));
        rate && *rate > 0 && *rate <= kMaxSampleRate)
        format.sampleRate = int(*rate);
    // Channels must lie in 1..kMaxChannels; outside that range the field stays absent.
    if (const auto channels = stream.integerProperty(QStringLiteral("channels"));
        channels && *channels > 0 && *channels <= kMaxChannels)
        format.channels = int(*channels);
    return format;
}

// FFmpeg's own guess of a stream's rate: the real base rate, unless that is a timer-like value
// far above a plausible average.
std::optional<ZVFrameRateFraction> outputFrameRate(const StreamInformation &stream)
{
    const std::optional<ZVFrameRateFraction> real
            = ZVFrameRateFraction::fromText(stream.realFrameRate().value_or(QString()));
    const std::optional<ZVFrameRateFraction> average = ZVFrameRateFraction::fromText(
            stream.stringProperty(QStringLiteral("avg_frame_rate")).value_or(QString()));
    const auto value = [](const ZVFrameRateFraction &rate) {
        return double(rate.numerator) / double(rate.denominator);
    };
    // Falls back to the average when the base rate does not parse, or when a readable average
    // below 70 meets a base rate above 210. For example, real 1000/1 with average 30000/1001
    // (about 29.97) gives 30000/1001, while real 60/1 with average 30/1 keeps 60/1. If neither
    // rate parses, the result is empty.
    if (!real || (average && value(*average) < 70 && value(*real) > 210))
        return average;
    return real;
}

// A picture the file carries (an album's cover, a poster) rather than a moving video: marked as
// attached, or a picture codec holding a single frame. Motion-JPEG from cameras is a real video.
bool isCoverPicture(const StreamInformation &stream)
{
    if (stream.isAttachedPicture())
        return true;
    static const QStringList pictureCodecs{"mjpeg", "png", "bmp", "webp", "tiff"};
    // The codec match ignores case and needs nb_frames to read exactly "1". An mjpeg stream with
    // more frames, or with no count, stays a video.
    return pictureCodecs.contains(stream.codecName().value_or(QString()).toLower())
           && stream.stringProperty(QStringLiteral("nb_frames")) == QLatin1String("1");
}

float durationOf(const std::optional<QString> &text)
{
    // Missing text reads as "0", and text that does not parse also gives 0. The constructor treats
    // 0 as an unknown duration.
    return static_cast<float>(
            ZVNumberText::wholeDouble(text.value_or(QStringLiteral("0"))).value_or(0));
}

} // namespace

QString ZVFrameRateFraction::text() const
{
    return QString::number(numerator) + QLatin1Char('/') + QString::number(denominator);
}

std::optional<ZVFrameRateFraction> ZVFrameRateFraction::fromText(const QString &text)
{
    // Needs exactly one slash: "30000/1001" splits in two, while "25" or "1/2/3" gives none.
    const QStringList pieces = text.split(QLatin1Char('/'));
    if (pieces.size() != 2)
        return std::nullopt;
    const std::optional<qint64> numerator = ZVNumberText::wholeInteger(pieces.at(0));
    const std::optional<qint64> denominator = ZVNumberText::wholeInteger(pieces.at(1));
    // Both terms must lie in 1..kMaxFractionTerm, so "0/0" and negative terms fail, and the gcd
    // below never divides by zero.
    if (!numerator || !denominator || *numerator <= 0 || *denominator <= 0
        || *numerator > kMaxFractionTerm || *denominator > kMaxFractionTerm)
        return std::nullopt;
    // Reduces to lowest terms, so "60/2" becomes 30/1 and equal rates compare equal.
    const qint64 divisor = std::gcd(*numerator, *denominator);
    return ZVFrameRateFraction{*numerator / divisor, *denominator / divisor};
}

// The display texts start as the unknown text. The reading constructor replaces each one only when
// it finds a usable value.
ZVVideo::ZVVideo()
    : frameRateString(unknownText())
    , bitRateString(unknownText())
    , encoder(unknownText())
{}

QString ZVVideo::trackNameSuffix(const StreamInformation &stream)
{
    const QJsonObject tags = stream.tags();
    const QString title = tagValue(tags, QStringLiteral("title")).value_or(QString());
    // The title wins over the language: tags with title "Commentary" and language "eng" give
    // "-Commentary".
    if (!title.isEmpty())
        return QLatin1Char('-') + title;
    const QString language = tagValue(tags, QStringLiteral("language")).value_or(QString());
    if (!language.isEmpty())
        return QLatin1Char('-') + language;
    return {};
}

ZVVideo::ZVVideo(const QUrl &sourceUrl,
                 const std::optional<MediaInformation> &info,
                 ZVMediaProbing *prober)
    : ZVVideo()
{
    url = sourceUrl;
    // Without information there are no streams, so the audio loop adds nothing and the stream-list
    // check below returns early.
    const QList<StreamInformation> streams = info ? info->streams() : QList<StreamInformation>{};

    // Audio tracks are numbered from 1 in stream order. Each name is appended together with its
    // format, so audioTracks and audioTrackFormats keep the same indexes.
    int audioNumber = 0;
    for (const StreamInformation &stream : streams) {
        if (stream.codecType() == QLatin1String("audio")) {
            ++audioNumber;
            audioTracks << qtTrId("Task.Media.Audio.Track") + QString::number(audioNumber)
                                   + trackNameSuffix(stream);
            audioTrackFormats << trackFormat(stream);
        }
    }
    // Replaces the true default with the count's answer, so a file without audio gets false.
    hasAudioStream = audioNumber > 0;

    // This is the whole file's rate, not the video stream's. A missing or unparsable rate gives 0
    // and keeps the unknown text.
    const std::optional<qint64> fileBitRate
            = ZVNumberText::wholeInteger(info ? info->bitRate().value_or(QString()) : QString());
    bitRate = fileBitRate.value_or(0);
    if (bitRate > 0)
        bitRateString = bitRateText(bitRate);

    // Without a stream list, only hasVideoStream changes before logging; rates, size and duration
    // keep their defaults.
    if (!info || !info->hasStreamList()) {
        hasVideoStream = false;
        Console::line(QStringLiteral("init video: "),
                      QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)));
        return;
    }

    // Cover pictures are video streams to FFmpeg: counted, but never chosen.
    const StreamInformation *chosen = nullptr;
    // Counts the cover pictures seen before the chosen stream, which makes videoStreamIndex the
    // chosen stream's position among video streams. For example, a cover followed by a film gives
    // index 1.
    qint64 count = 0;
    for (const StreamInformation &stream : streams) {
        if (stream.codecType() != QLatin1String("video"))
            continue;
        if (isCoverPicture(stream)) {
            ++count;
            continue;
        }
        chosen = &stream;
        break;
    }
    // Only cover pictures, or no video stream at all, means subtitles, duration and thumbnail are
    // not read.
    if (!chosen) {
        hasVideoStream = false;
    } else {
        videoStreamIndex = count;
        readVideoStream(*chosen);
        readSubtitles(streams);
        // The container's duration comes first. Only a zero, whether missing or unparsable, falls
        // back to the stream's own duration.
        videoDuration = durationOf(info->duration());
        if (videoDuration == 0)
            videoDuration = durationOf(chosen->stringProperty(QStringLiteral("duration")));
        // A thumbnail needs a positive duration and a prober; otherwise thumbnail stays empty.
        if (videoDuration > 0 && prober)
            thumbnail = prober->createThumbnail(url.toLocalFile(), videoDuration);
    }
    Console::line(QStringLiteral("init video: "),
                  QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact)));
}

void ZVVideo::readVideoStream(const StreamInformation &stream)
{
    // A missing width or height reads as 0, which resolutionString then reports as unknown.
    videoResolution
            = QSizeF(double(stream.width().value_or(0)), double(stream.height().value_or(0)));

    if (isQuarterTurn(stream.tags().value(QStringLiteral("rotate"))))
        isVertical = true;
    // Either the rotate tag or the rotation of the first side-data entry can mark the video
    // vertical. Neither of them sets it back to false.
    const QJsonValue sideData = stream.property(QStringLiteral("side_data_list"));
    if (sideData.isArray() && !sideData.toArray().isEmpty() && sideData.toArray().first().isObject()
        && isQuarterTurn(sideData.toArray().first().toObject().value(QStringLiteral("rotation"))))
        isVertical = true;

    // frameRate is a whole-number display value taken from the base rate, while exactFrameRate
    // keeps the fraction that outputFrameRate picks, so the two can come from different fields.
    frameRate = parseFrameRate(stream.realFrameRate().value_or(QString()));
    exactFrameRate = outputFrameRate(stream);
    if (frameRate > 0)
        frameRateString = frameRateText(frameRate);

    const std::optional<QString> codec = stream.codecName();
    encoder = codec ? codec->toUpper() : unknownText();

    const QString lowerEncoder = encoder.toLower();
    // Colour properties are read for H.264 and HEVC only. An unusable colour space becomes bt709,
    // while primaries and transfer stay absent.
    if (lowerEncoder == QLatin1String("h264") || lowerEncoder == QLatin1String("h265")
        || lowerEncoder == QLatin1String("hevc")) {
        colorSpace = usableColour(stream.stringProperty(QStringLiteral("color_space")))
                             .value_or(QStringLiteral("bt709"));
        colorPrimaries = usableColour(stream.stringProperty(QStringLiteral("color_primaries")));
        colorTransfer = usableColour(stream.stringProperty(QStringLiteral("color_transfer")));
    }
}

void ZVVideo::readSubtitles(const QList<StreamInformation> &streams)
{
    static const QStringList containers{"mp4", "mkv", "mov"};
    // Only files whose path ends in one of these extensions, in any case, get internal subtitles;
    // other files keep an empty list.
    if (!containers.contains(QFileInfo(url.path()).suffix().toLower()))
        return;
    static const QStringList bitmapCodecs{
            "dvb_subtitle", "dvd_subtitle", "hdmv_pgs_subtitle", "xsub"};
    int number = 0;
    for (const StreamInformation &stream : streams) {
        if (stream.codecType() != QLatin1String("subtitle"))
            continue;
        ++number;
        const std::optional<QString> codec = stream.codecName();
        // A bitmap codec marks the entry and sets hasBitmapSub, which stays true once any subtitle
        // is a bitmap.
        const bool bitmap = codec && bitmapCodecs.contains(codec->toLower());
        hasBitmapSub = hasBitmapSub || bitmap;
        // Numbered from 1 among subtitle streams only, and named with the same suffix rule as
        // audio tracks.
        internalSubs << ZVSubtitle{qtTrId("Task.Media.Subtitle.Internal") + QLatin1Char(' ')
                                           + QString::number(number) + trackNameSuffix(stream),
                                   bitmap,
                                   true,
                                   QString()};
    }
}

QString ZVVideo::resolutionString() const
{
    // A zero or negative area counts as unknown. Sizes are truncated to whole numbers and swapped
    // for a vertical video, so a stored 1920x1080 rotated by 90 degrees shows as "1080x1920".
    if (!videoResolution || videoResolution->width() * videoResolution->height() <= 0)
        return unknownText();
    const qint64 width = static_cast<qint64>(videoResolution->width());
    const qint64 height = static_cast<qint64>(videoResolution->height());
    return isVertical ? QStringLiteral("%1x%2").arg(height).arg(width)
                      : QStringLiteral("%1x%2").arg(width).arg(height);
}

QJsonObject ZVVideo::toJson() const
{
    auto subtitles = [](const QList<ZVSubtitle> &list) {
        QJsonArray array;
        for (const ZVSubtitle &subtitle : list)
            array.append(subtitle.toJson());
        return array;
    };
    // These keys are always written. The optional values below are inserted only when set, so a
    // reader must treat a missing key as absent.
    QJsonObject json{{"url", url.toString()},
                     {"isVertical", isVertical},
                     {"internalSubs", subtitles(internalSubs)},
                     {"externalSubs", subtitles(externalSubs)},
                     {"hasBitmapSub", hasBitmapSub},
                     {"audioTracks", QJsonArray::fromStringList(audioTracks)},
                     {"selectedExternalSubtitle", selectedExternalSubtitle},
                     {"selectedSubtitleTrack", selectedSubtitleTrack},
                     {"selectedAudioTrack", selectedAudioTrack},
                     {"frameRate", frameRate},
                     {"videoDuration", videoDuration},
                     {"frameRateString", frameRateString},
                     {"bitRate", bitRate},
                     {"bitRateString", bitRateString},
                     {"encoder", encoder},
                     {"videoStreamIndex", videoStreamIndex},
                     {"hasVideoStream", hasVideoStream},
                     {"hasAudioStream", hasAudioStream}};
    if (thumbnail)
        json.insert("thumbnail", thumbnail->toString());
    if (videoResolution)
        json.insert("videoResolution",
                    QJsonArray{videoResolution->width(), videoResolution->height()});
    if (colorSpace)
        json.insert("colorSpace", *colorSpace);
    if (colorPrimaries)
        json.insert("colorPrimaries", *colorPrimaries);
    if (colorTransfer)
        json.insert("colorTransfer", *colorTransfer);
    return json;
}
