#pragma once

#include "model/ZVMediaProbing.h"
#include "platform/FFmpegRunner.h"

#include <functional>
#include <memory>

// Probing, probe copies, thumbnails and cover pictures through the FFmpeg runner. Every call
// blocks the calling thread; file names are fresh UUIDs, so calls on several threads never meet.
class ZVMediaProber : public ZVMediaProbing
{
public:
    ZVMediaProber(std::shared_ptr<FFmpegRunner> runner, std::function<std::optional<QString>()> copyFolder);

    std::optional<MediaInformation> probeMedia(const QUrl &url, bool retry) override;
    std::optional<MediaInformation> probeRemuxedMP4(const QUrl &url);
    std::optional<MediaInformation> probeRemuxedCopy(const QUrl &url);
    std::optional<QUrl> createThumbnail(const QString &path, float durationSeconds) override;
    std::optional<QUrl> extractArtwork(const QString &path, qint64 streamIndex) override;

    // Half the duration in whole seconds, at least 1.
    static qint64 thumbnailSeekSeconds(float durationSeconds);

private:
    std::optional<MediaInformation> probeThroughCopy(const QUrl &url, const QString &extension);
    // Runs FFmpeg with a fresh JPEG path in the private temporary folder as its last argument.
    std::optional<QUrl> writeJpeg(const QStringList &argumentsBeforeOutput);

    std::shared_ptr<FFmpegRunner> m_runner;
    std::function<std::optional<QString>()> m_copyFolder;
};
