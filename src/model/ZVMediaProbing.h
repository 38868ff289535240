#pragma once

#include "platform/MediaInformation.h"

#include <QString>
#include <QUrl>

#include <optional>

// What the media model asks of the engine while it describes a file. Every call blocks the
// calling (loading) thread until FFprobe or FFmpeg has finished.
class ZVMediaProbing
{
public:
    virtual ~ZVMediaProbing() = default;

    // FFprobe's media information of the file, or nothing.
    virtual std::optional<MediaInformation> probeMedia(const QUrl &url, bool retry) = 0;
    // One JPEG frame from the middle of the video, in the private temporary folder.
    virtual std::optional<QUrl> createThumbnail(const QString &path, float durationSeconds) = 0;
    // The attached picture (cover) of stream streamIndex as a JPEG in the private temporary folder.
    virtual std::optional<QUrl> extractArtwork(const QString &path, qint64 streamIndex) = 0;
};
