#pragma once

#include "platform/MediaInformation.h"

#include <QJsonObject>
#include <QStringList>
#include <QUrl>

#include <optional>

class ZVMediaProbing;

// What is known of an audio source: its tracks, the first audio stream's codec and sample rate,
// the file's bit rate, and its cover picture with artist and album.
struct ZVAudio
{
    QUrl url;
    std::optional<QUrl> artworkImage;
    QString artist;
    QString albumName;
    qint64 sampleRate = 0;
    QString sampleRateString;
    qint64 bitRate = 0; // the whole file's, bits per second
    QString bitRateString;
    QString encoder;
    // The most channels of any audio stream (FFmpeg's own pick of a stream favours the most);
    // none when no stream gives a count that makes sense.
    std::optional<int> channels;
    QStringList audioTracks; // one per audio stream that reports a bit rate
    std::optional<qint64> selectedAudioTrack;
    bool hasAudioStream = true;
    bool hasValidArtwokStream = false;
    std::optional<QString> artworkCodecName;

    ZVAudio();
    // Reads the media information (possibly absent); with a prober, an attached cover picture is
    // written as a JPEG into the private temporary folder.
    ZVAudio(const QUrl &url, const std::optional<MediaInformation> &info, ZVMediaProbing *prober);

    QJsonObject toJson() const;

private:
    void readMetadata(const MediaInformation &info,
                      const QList<StreamInformation> &streams,
                      ZVMediaProbing *prober);
};
