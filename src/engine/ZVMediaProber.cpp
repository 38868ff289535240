/*
 * Reads media information with FFprobe, and writes probe copies, thumbnails and cover pictures
 * with FFmpeg, all through the shared runner. probeMedia probes the file itself. With retry on, an
 * answer that lacks a duration or a bit rate is tried again on a stream copy in the copy folder.
 * That copy is probed with retry off, so copying goes only one level deep. Disc images always go
 * through an MP4 copy, and thumbnails and artwork both end in writeJpeg.
 */
#include "engine/ZVMediaProber.h"

#include "platform/AppTempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cmath>

namespace {

// Absolute, so that no path is ever read as an option or a protocol ("-x.mp4", "concat:...").
QString absolutePath(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

QString newUuidText()
{
    // Upper-case and without braces; used as a probe copy's file name.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

ZVMediaProber::ZVMediaProber(std::shared_ptr<FFmpegRunner> runner,
                             std::function<std::optional<QString>()> copyFolder)
    : m_runner(std::move(runner))
    , m_copyFolder(std::move(copyFolder))
{}

std::optional<MediaInformation> ZVMediaProber::probeMedia(const QUrl &url, bool retry)
{
    // Empty for a URL that is no local file.
    const QString path = url.toLocalFile();
    // Disc images only probe well through a copy of their streams.
    if (QFileInfo(path).suffix().toLower() == QLatin1String("iso"))
        return probeRemuxedMP4(url);

    // Quiet JSON output holding the container and every stream.
    std::optional<MediaInformation> info = m_runner->probe({QStringLiteral("-v"),
                                                            QStringLiteral("quiet"),
                                                            QStringLiteral("-hide_banner"),
                                                            QStringLiteral("-print_format"),
                                                            QStringLiteral("json"),
                                                            QStringLiteral("-show_format"),
                                                            QStringLiteral("-show_streams"),
                                                            QStringLiteral("-i"),
                                                            absolutePath(path)});
    // Without retry the first answer stands, none included; probeThroughCopy relies on this to
    // stop.
    if (!retry)
        return info;
    // An answer is kept only when both its duration and its bit rate are known.
    if (info && info->duration() && info->bitRate())
        return info;
    if (std::optional<MediaInformation> copied = probeRemuxedCopy(url))
        return copied;
    // When no copy could be probed, the first answer is returned, which may be none or incomplete.
    return info;
}

std::optional<MediaInformation> ZVMediaProber::probeRemuxedMP4(const QUrl &url)
{
    return probeThroughCopy(url, QStringLiteral("mp4"));
}

std::optional<MediaInformation> ZVMediaProber::probeRemuxedCopy(const QUrl &url)
{
    // The copy takes the source's extension, so FFmpeg writes it in the same container.
    return probeThroughCopy(url, QFileInfo(url.toLocalFile()).suffix());
}

std::optional<MediaInformation> ZVMediaProber::probeThroughCopy(const QUrl &url,
                                                                const QString &extension)
{
    // Without a copy folder nothing is copied and the result is none.
    const std::optional<QString> folder = m_copyFolder();
    if (!folder)
        return std::nullopt;
    const QString copy = *folder + QLatin1Char('/') + newUuidText() + QLatin1Char('.') + extension;
    // A failed or empty copy is deleted by the runner and never probed.
    if (!m_runner->executeToFile({QStringLiteral("-i"),
                                  absolutePath(url.toLocalFile()),
                                  QStringLiteral("-c"),
                                  QStringLiteral("copy"),
                                  copy},
                                 copy))
        return std::nullopt;
    std::optional<MediaInformation> info = probeMedia(QUrl::fromLocalFile(copy), false);
    // The copy is removed whether or not the probe answered.
    QFile::remove(copy);
    return info;
}

qint64 ZVMediaProber::thumbnailSeekSeconds(float durationSeconds)
{
    // Examples: 25.7 s gives 12, and 4 s gives 2. 3.5 s gives 1.75, cut to 1, which is below 2 and
    // so yields 1. NaN and infinities give 1, and the upper bound keeps the cast inside qint64.
    const double half = std::trunc(double(durationSeconds) / 2);
    if (!std::isfinite(half) || half < 2 || half > 9.0e15)
        return 1;
    return static_cast<qint64>(half);
}

std::optional<QUrl> ZVMediaProber::createThumbnail(const QString &path, float durationSeconds)
{
    // -ss before -i seeks in the input before decoding. One frame is written, scaled to 300 pixels
    // wide with the height keeping the aspect ratio.
    return writeJpeg({QStringLiteral("-ss"),
                      QString::number(thumbnailSeekSeconds(durationSeconds)),
                      QStringLiteral("-i"),
                      absolutePath(path),
                      QStringLiteral("-y"),
                      QStringLiteral("-f"),
                      QStringLiteral("mjpeg"),
                      QStringLiteral("-vframes"),
                      QStringLiteral("1"),
                      QStringLiteral("-filter:v"),
                      QStringLiteral("scale=300:-1")});
}

std::optional<QUrl> ZVMediaProber::extractArtwork(const QString &path, qint64 streamIndex)
{
    // -map 0:N picks the input stream with that index as the one video frame to write.
    return writeJpeg({QStringLiteral("-i"),
                      absolutePath(path),
                      QStringLiteral("-map"),
                      QStringLiteral("0:") + QString::number(streamIndex),
                      QStringLiteral("-frames:v"),
                      QStringLiteral("1"),
                      QStringLiteral("-f"),
                      QStringLiteral("mjpeg")});
}

std::optional<QUrl> ZVMediaProber::writeJpeg(const QStringList &argumentsBeforeOutput)
{
    const std::optional<QString> output = AppTempFolder::uniqueFilePath(QStringLiteral("jpg"));
    // None when there is no private folder or the run fails.
    if (!output || !m_runner->executeToFile(argumentsBeforeOutput + QStringList{*output}, *output))
        return std::nullopt;
    return QUrl::fromLocalFile(*output);
}
