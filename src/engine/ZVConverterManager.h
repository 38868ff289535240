#pragma once

#include "model/ZVDefaultFormat.h"
#include "model/ZVTargetFormat.h"
#include "model/ZVTaskLists.h"
#include "model/ZVTaskServices.h"
#include "platform/FFmpegRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ZVMediaProber;

// The conversion engine: the preset catalogue, the task lists of the screens (ZVTaskLists),
// probing, and (as the engine grows) the command-line builders and the FFmpeg sessions.
class ZVConverterManager : public QObject, public ZVTaskLists, public ZVTaskServices
{
    Q_OBJECT
public:
    static ZVConverterManager &shared();

    // An engine over another catalogue file; the application uses shared().
    explicit ZVConverterManager(const QString &catalogPath, QObject *parent = nullptr);
    ~ZVConverterManager() override;

    static QString defaultCatalogPath() { return QStringLiteral(":/DefaultFormats.plist"); }
    // Reads and decodes a catalogue; the empty catalogue when any step fails.
    static ZVDefaultFormat loadDefaultFormat(const QString &path);

    ZVFormatGroups formatTemplateDict;
    QStringList videoFormatGroupList;
    QStringList audioFormatGroupList;
    QStringList deviceFormatGroupList;
    QStringList socialFormatGroupList;
    const ZVDefaultFormat &defaultFormat() const { return m_defaultFormat; }

    QString mediaInfoFolder() const;
    QString mergedVideoFolder() const;

    void loadFormats();
    std::optional<ZVTargetFormat> findFormat(const QString &group,
                                             const QString &id) const override;

    // The size rules for a new compress task.
    std::optional<qint64>
    estimateCompressBitRate(const ZVMedia &media,
                            const std::optional<QSizeF> &targetSize,
                            const std::optional<qint64> &targetFrameRate) const override;
    std::optional<QString>
    defaultCompressResolution(bool isVertical, double width, double height) const override;

    // --- FFmpeg runner, probing and thumbnails -------------------------------------------------
    // The runner every FFmpeg and FFprobe command goes through; replaced by tests before use.
    FFmpegRunner &ffmpegRunner() const { return *m_runner; }
    void setFFmpegRunner(std::shared_ptr<FFmpegRunner> runner);

    std::optional<MediaInformation> probeMedia(const QUrl &url, bool retry) override;
    std::optional<MediaInformation> probeRemuxedMP4(const QUrl &url);
    std::optional<MediaInformation> probeRemuxedCopy(const QUrl &url);
    std::optional<QUrl> createThumbnail(const QString &path, float durationSeconds) override;
    std::optional<QUrl> extractArtwork(const QString &path, qint64 streamIndex) override;

private:
    ZVDefaultFormat m_defaultFormat;
    std::shared_ptr<FFmpegRunner> m_runner;
    std::unique_ptr<ZVMediaProber> m_prober;
};
