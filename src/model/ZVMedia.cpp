/*
 * Describes one local media file: name and size come from the file system, then duration and
 * stream details from a single probe. Those details go to ZVAudio or ZVVideo, chosen by the
 * caller's audio flag. The duration and size texts start as the localized unknown text and change
 * only when a value is found. toJson flattens the result and nests only the video or audio part
 * that was filled.
 */
#include "model/ZVMedia.h"

#include "model/ComUtil.h"
#include "model/ZVMediaProbing.h"
#include "model/ZVNumberText.h"

#include <QFileInfo>

#include <cmath>

ZVMedia::ZVMedia(const QUrl &sourceUrl, bool isAudio, ZVMediaProbing &prober)
    : url(sourceUrl)
    , durationString(qtTrId("Task.Media.Property.Unknown"))
    , fileSizeString(qtTrId("Task.Media.Property.Unknown"))
{
    const QFileInfo file(url.toLocalFile());
    fullName = file.fileName();
    // Only a dot after the first character splits off an extension, e.g. "clip.mp4" gives "clip"
    // and "MP4", while ".hidden" keeps the whole name as title and has no extension.
    const qsizetype dot = fullName.lastIndexOf(QLatin1Char('.'));
    title = dot > 0 ? fullName.left(dot) : fullName;
    ext = dot > 0 ? fullName.mid(dot + 1).toUpper() : QString();
    type = isAudio ? ZVMediaType::Audio : ZVMediaType::Video;

    if (file.exists() && !file.isDir()) {
        fileSize = file.size();
        // An empty file gets an empty size text rather than "0 bytes".
        fileSizeString = fileSize < 1 ? QString() : byteCountText(fileSize);
    }

    const std::optional<MediaInformation> info = prober.probeMedia(url, true);
    // A failed probe or a missing duration reads as "0" and leaves the unknown text.
    const QString durationText
            = info ? info->duration().value_or(QStringLiteral("0")) : QStringLiteral("0");
    duration = static_cast<float>(ZVNumberText::wholeDouble(durationText).value_or(0));
    if (duration > 0)
        durationString = ComUtil::formatDuration(duration);

    if (type == ZVMediaType::Audio) {
        audio = ZVAudio(url, info, &prober);
        // Audio returns before the video step; media info counts as present only with an audio
        // stream.
        hasMediaInfo = audio->hasAudioStream;
        return;
    }
    video = ZVVideo(url, info, &prober);
    hasMediaInfo = video->hasVideoStream || video->hasAudioStream;
    // A positive video stream duration replaces the container's duration.
    if (video->videoDuration > 0) {
        duration = video->videoDuration;
        durationString = ComUtil::formatDuration(duration);
    }
}

QString ZVMedia::byteCountText(qint64 bytes)
{
    if (bytes < 1000)
        return bytes == 1 ? QStringLiteral("1 byte")
                          : QString::number(bytes) + QStringLiteral(" bytes");
    static const char *const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    // Units step by 1000; the loop moves up a unit while rounding to that unit's digits would
    // print 1000 or more. For example, 999999 bytes is 999.999 KB and rounds to 1000, so it shows
    // "1.0 MB". EB is the last unit.
    double value = double(bytes) / 1000;
    int unit = 0;
    // KB without fraction digits, MB with one, the larger units with two.
    auto digits = [](int u) { return u == 0 ? 0 : (u == 1 ? 1 : 2); };
    while (unit < 5
           && std::round(value * std::pow(10, digits(unit))) / std::pow(10, digits(unit)) >= 1000) {
        value /= 1000;
        ++unit;
    }
    return QString::number(value, 'f', digits(unit)) + QLatin1Char(' ')
           + QLatin1String(units[unit]);
}

QJsonObject ZVMedia::toJson() const
{
    QJsonObject json{{"url", url.toString()},
                     {"fullName", fullName},
                     {"title", title},
                     {"ext", ext},
                     {"type", rawValue(type)},
                     {"duration", duration},
                     {"durationString", durationString},
                     {"fileSize", fileSize},
                     {"fileSizeString", fileSizeString},
                     {"hasMediaInfo", hasMediaInfo}};
    if (video)
        json.insert("video", video->toJson());
    if (audio)
        json.insert("audio", audio->toJson());
    return json;
}
