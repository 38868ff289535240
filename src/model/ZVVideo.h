#pragma once

#include "model/ZVSubtitle.h"
#include "platform/MediaInformation.h"

#include <QJsonObject>
#include <QList>
#include <QSizeF>
#include <QStringList>
#include <QUrl>

#include <optional>

class ZVMediaProbing;

// One audio track's sound as FFprobe reports it; a value it does not give, or gives out of all
// reason, is absent.
struct ZVAudioTrackFormat
{
    std::optional<int> sampleRate;
    std::optional<int> channels;
};

// A frame rate as the exact fraction the source gives, e.g. 30000/1001, in lowest terms.
struct ZVFrameRateFraction
{
    qint64 numerator = 0;
    qint64 denominator = 1;

    // "30000/1001", as FFmpeg's rate options read it.
    QString text() const;
    // Positive numerator and denominator, reduced; none for "0/0", "N/A" and other texts.
    static std::optional<ZVFrameRateFraction> fromText(const QString &text);
    bool operator==(const ZVFrameRateFraction &other) const = default;
};

// What is known of a video source: the chosen video stream's properties, the whole file's bit
// rate and duration, its audio and subtitle tracks, and the user's track choices for the task.
struct ZVVideo
{
    QUrl url;
    std::optional<QUrl> thumbnail;
    std::optional<QSizeF> videoResolution; // as stored, not turned by the rotation
    bool isVertical = false;
    QList<ZVSubtitle> internalSubs;
    QList<ZVSubtitle> externalSubs;
    bool hasBitmapSub = false;
    QStringList audioTracks;
    QString selectedExternalSubtitle;
    qint64 selectedSubtitleTrack = 0; // row of the task's subtitle menu, separators counted
    qint64 selectedAudioTrack = 0;    // row of the task's audio menu, separators counted
    qint64 frameRate = 0;
    float videoDuration = 0;
    QString frameRateString;
    qint64 bitRate = 0; // the whole file's, bits per second
    QString bitRateString;
    QString encoder;
    qint64 videoStreamIndex = 0; // among the file's video streams
    std::optional<QString> colorSpace;
    std::optional<QString> colorPrimaries;
    std::optional<QString> colorTransfer;
    bool hasVideoStream = true;
    bool hasAudioStream = true;
    // The rate FFmpeg gives the output of this stream when told none.
    std::optional<ZVFrameRateFraction> exactFrameRate;
    // The sound of each entry of audioTracks, in the same order.
    QList<ZVAudioTrackFormat> audioTrackFormats;

    ZVVideo();
    // Reads the media information (possibly absent); with a prober, a video with a positive
    // duration also gets a thumbnail.
    ZVVideo(const QUrl &url, const std::optional<MediaInformation> &info, ZVMediaProbing *prober);

    // "1920x1080" (turned for a vertical video), or the unknown text.
    QString resolutionString() const;
    QJsonObject toJson() const;

    // "-title", else "-language", else "" from a track's tags; the name of track and subtitle
    // entries follows its number with it.
    static QString trackNameSuffix(const StreamInformation &stream);

private:
    void readVideoStream(const StreamInformation &stream);
    void readSubtitles(const QList<StreamInformation> &streams);
};
