/*
 * A new task probes its media, then picks a starting format: compress tasks get one built from the
 * media's extension, the stored compress settings and the engine's bit rate estimate, other tasks
 * get the preset named in the settings. Preset lookup falls back from the stored key to the
 * built-in key and finally to a format assembled in code, so a task always has a format. toJson
 * writes the task's state as a JSON object.
 */
#include "model/ZVTask.h"

#include "model/ZVSettings.h"
#include "model/ZVTaskServices.h"
#include "platform/Console.h"

#include <QUuid>

#include <algorithm>

namespace {

const QString kBuiltInVideoKey = QStringLiteral("MP4-0");
const QString kBuiltInAudioKey = QStringLiteral("MP3-0");

// "group-id": empty pieces (doubled hyphens) are dropped and pieces after the id ignored.
std::optional<ZVTargetFormat> presetForKey(const QString &key, const ZVTaskServices &engine)
{
    // "MP4-0" gives group "MP4" and id "0"; "MP4--0" gives the same, "MP4-0-x" ignores "x", and
    // "MP4" alone gives nullopt.
    const QStringList pieces = key.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (pieces.size() < 2)
        return std::nullopt;
    return engine.findFormat(pieces.at(0), pieces.at(1));
}

// Something every task can still be converted with when the catalogue cannot be read.
ZVTargetFormat plainFormat(bool audio)
{
    if (audio) {
        ZVTargetFormat format(QStringLiteral("0"), QStringLiteral("M4A"), QStringLiteral("M4A"));
        format.type = ZVFormatType::AudioFormat;
        format.audioFormat = QStringLiteral("m4a");
        format.audioEncoder = QStringLiteral("AAC");
        format.audioRealEncoder = QStringLiteral("aac");
        return format;
    }
    ZVTargetFormat format(QStringLiteral("0"), QStringLiteral("MP4"), QStringLiteral("MP4"));
    format.type = ZVFormatType::VideoFormat;
    format.videoFormat = QStringLiteral("mp4");
    format.videoEncoder = format.videoSelectedEncoder = QStringLiteral("H.264");
    format.videoRealEncoder = format.videoSelectedRealEncoder = QStringLiteral("libx264");
    // Present but empty, the same value a compress format with strategy 0 carries.
    format.videoResolution = QString();
    format.audioEncoder = QStringLiteral("AAC");
    format.audioRealEncoder = QStringLiteral("aac");
    return format;
}

qint64 ninetyPercent(qint64 bitRate)
{
    // Computed in double and truncated: 2,000,000 gives 1,800,000 and 1,000,001 gives 900,000.
    return static_cast<qint64>(static_cast<double>(bitRate) * 0.9);
}

} // namespace

ZVTask::ZVTask(const QUrl &url, ZVTaskType taskType, ZVTaskServices &engine)
    : id(QUuid::createUuid().toString(QUuid::WithoutBraces))
    , originalUrl(url)
    , type(taskType)
    , media(url, taskType == ZVTaskType::ConvertAudio, engine)
{
    // Assigned in the body, after every member initializer, because defaultCompressFormat reads
    // the probed media.
    format = type == ZVTaskType::CompressVideo ? defaultCompressFormat(media, engine)
                                               : defaultPresetFormat(type, engine);
}

ZVTargetFormat ZVTask::defaultPresetFormat(ZVTaskType type, const ZVTaskServices &engine)
{
    const bool audio = type == ZVTaskType::ConvertAudio;
    const QString stored
            = audio ? ZVSettings::defaultAudioFormat() : ZVSettings::defaultVideoFormat();
    // A stored key that resolves to nothing is passed over without a log line; only the built-in
    // miss is logged.
    if (std::optional<ZVTargetFormat> preset = presetForKey(stored, engine))
        return *preset;
    const QString &builtIn = audio ? kBuiltInAudioKey : kBuiltInVideoKey;
    if (std::optional<ZVTargetFormat> preset = presetForKey(builtIn, engine))
        return *preset;
    Console::line(QStringLiteral("Format catalogue damaged, no preset for: "), builtIn);
    return plainFormat(audio);
}

ZVTargetFormat ZVTask::defaultCompressFormat(const ZVMedia &media, const ZVTaskServices &engine)
{
    ZVTargetFormat format(
            QStringLiteral("0"), QStringLiteral("Compress Video"), QStringLiteral("Compress"));
    format.compressMode = ZVSettings::defaultCompressMode();

    // Real Media cannot be written, and a name without extension names no container.
    const QString ext = media.ext.toLower();
    // "MKV" becomes "mkv" and is kept; "RMVB", "RM" and an empty extension become "mp4".
    const bool writable
            = !ext.isEmpty() && ext != QLatin1String("rmvb") && ext != QLatin1String("rm");
    format.videoFormat = writable ? ext : QStringLiteral("mp4");

    const std::optional<qint64> frameRate24 = framesPerSecond(ZVFrameRate::FPS24);
    // Strategy 0 estimates at the source size and takes 90 percent of the estimate, kept within
    // the limits compressBitRateWithinLimits sets from the source rate.
    if (ZVSettings::defaultCompressStrategy() == 0) {
        format.videoResolution = QString();
        // Without an estimate compressVideoBitRate stays absent, in both branches.
        if (const std::optional<qint64> estimate
            = engine.estimateCompressBitRate(media, std::nullopt, frameRate24)) {
            format.compressVideoBitRate = compressBitRateWithinLimits(
                    ninetyPercent(*estimate), media.video ? media.video->bitRate : 0);
        }
    } else {
        std::optional<QString> resolution = QString();
        const std::optional<ZVVideo> &video = media.video;
        // An unknown or zero-area source resolution skips the engine's proposal and keeps the
        // empty text.
        if (video && video->videoResolution
            && video->videoResolution->width() * video->videoResolution->height() != 0) {
            resolution = engine.defaultCompressResolution(video->isVertical,
                                                          video->videoResolution->width(),
                                                          video->videoResolution->height());
        }
        const std::optional<QSizeF> targetSize
                = resolution ? parseResolution(*resolution) : std::nullopt;
        if (const std::optional<qint64> estimate
            = engine.estimateCompressBitRate(media, targetSize, frameRate24)) {
            // An unknown source rate (0) caps nothing.
            const qint64 sourceBitRate = video ? video->bitRate : 0;
            // Here the 90 percent applies to the source rate: an estimate of 3,000,000 against a
            // source of 2,000,000 proposes min(3,000,000, 1,800,000) = 1,800,000.
            const qint64 proposed = sourceBitRate > 0
                                            ? std::min(*estimate, ninetyPercent(sourceBitRate))
                                            : *estimate;
            format.compressVideoBitRate = compressBitRateWithinLimits(proposed, sourceBitRate);
        }
        format.videoResolution = resolution;
    }

    // Both strategies end at 24 fps, the rate the estimates were made for, with 48 kHz audio at
    // the BitRate128 case.
    format.videoFrameRate = ZVFrameRate::FPS24;
    format.audioSampleRate = ZVAudioSampleRate::SampleRate48000;
    format.audioBitRate = ZVAudioBitRate::BitRate128;
    return format;
}

QJsonObject ZVTask::toJson() const
{
    QJsonObject json{{"id", id},
                     {"originalUrl", originalUrl.toString()},
                     {"type", rawValue(type)},
                     {"media", media.toJson()},
                     {"format", format.toJson()},
                     {"status", rawValue(status)}};
    // Absent target and preview URLs are left out, while an absent taskCellIndex is written as
    // JSON null.
    if (targetUrl)
        json.insert("targetUrl", targetUrl->toString());
    if (previewUrl)
        json.insert("previewUrl", previewUrl->toString());
    json.insert("ffmpegSessionId", ffmpegSessionId);
    json.insert("taskCellIndex", taskCellIndex ? QJsonValue(*taskCellIndex) : QJsonValue());
    json.insert("maxBitRate", maxBitRate);
    json.insert("minBitRate", minBitRate);
    return json;
}
