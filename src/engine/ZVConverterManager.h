#pragma once

#include "engine/ZVJobPlan.h"
#include "model/ZVDefaultFormat.h"
#include "model/ZVTargetFormat.h"
#include "model/ZVTaskLists.h"
#include "model/ZVTaskServices.h"
#include "platform/FFmpegRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class ZVConverterManagerDelegate;
class ZVMediaProber;
class ZVSessionReporter;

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

    // Inside the private temporary folder, created when missing; none without one.
    std::optional<QString> mediaInfoFolder() const;
    std::optional<QString> mergedVideoFolder() const;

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
    bool converterMissing() const override;

    // --- FFmpeg runner, probing and thumbnails -------------------------------------------------
    // The runner every FFmpeg and FFprobe command goes through; replaced by tests before use.
    FFmpegRunner &ffmpegRunner() const { return *m_runner; }
    void setFFmpegRunner(std::shared_ptr<FFmpegRunner> runner);

    std::optional<MediaInformation> probeMedia(const QUrl &url, bool retry) override;
    std::optional<MediaInformation> probeRemuxedMP4(const QUrl &url);
    std::optional<MediaInformation> probeRemuxedCopy(const QUrl &url);
    std::optional<QUrl> createThumbnail(const QString &path, float durationSeconds) override;
    std::optional<QUrl> extractArtwork(const QString &path, qint64 streamIndex) override;

    // --- Sessions ----------------------------------------------------------------------------
    // Starts an FFmpeg command line as a session that reports to the delegate; returns the
    // session's id. durationSeconds is the source's duration (0 for a merge join). A session that
    // writes output.path holds that name until its process has ended, succeeds only with a file
    // that reads back as expected, and takes its file away again when it fails or is cancelled,
    // if the name was free at its start and the file is the one its FFmpeg made.
    qint64 startSession(const QStringList &arguments,
                        bool preview,
                        ZVConverterManagerDelegate *delegate,
                        bool merge,
                        float durationSeconds,
                        const ZVExpectedOutput &output = {});
    // --- Convert video ---------------------------------------------------------------------------
    // Starts the job of the task at index of convertVideoTasks (or of mergeVideoTasks for a merge
    // part): names its output, writes it into the task, runs the command and writes the session
    // id into the task. -1 when index lies outside that list (nothing is started).
    qint64 convertVideo(const QString &targetFolder,
                        qsizetype index,
                        const ZVMedia &media,
                        const ZVTargetFormat &format,
                        bool preview,
                        ZVTaskType taskType,
                        ZVConverterManagerDelegate *delegate);
    // --- Compress video and convert audio -------------------------------------------------------
    // The same steps for the task at index of compressVideoTasks or convertAudioTasks: the output
    // named and written into the task, the command run, the session id written into the task.
    // -1 when index lies outside the list (nothing is started).
    qint64 compressVideo(const QString &targetFolder,
                         qsizetype index,
                         const ZVMedia &media,
                         const ZVTargetFormat &format,
                         bool preview,
                         ZVConverterManagerDelegate *delegate);
    qint64 convertAudio(const QString &targetFolder,
                        qsizetype index,
                        const ZVMedia &media,
                        const ZVTargetFormat &format,
                        ZVConverterManagerDelegate *delegate);

    // --- Merge join ------------------------------------------------------------------------------
    // Joins mergeConvertedVideoURLList into mergeTargetFolderURL without re-encoding; sets
    // mergedTargetURL before the session starts. Reports mergeDidFail at once when there is
    // nothing to join or the list cannot be written.
    void mergeVideos(ZVConverterManagerDelegate *delegate);
    // Replaces "videoList.txt" in mergedVideoFolder(); none when it cannot be written.
    std::optional<QUrl> writeMergeList(const QList<QUrl> &parts);

    // The wall clock of the remaining-time estimate, in seconds since 1970; replaced by tests.
    void setSessionClock(std::function<double()> clock);
    // Replaces the FFprobe read-back of finished outputs (tests whose runner writes no files).
    void
    setOutputVerifier(std::function<std::optional<QString>(const ZVExpectedOutput &)> verifier);

    QStringList heldOutputPaths() const override;
    // Why a successful conversion may not hold all of its source; see ZVSessionReporter.
    std::optional<QString> takeSourceNotReadWhole(qint64 sessionId);

private:
    // Writes the planned output into the task, runs the command and keeps its session id.
    qint64 startPlannedJob(const std::optional<ZVJobPlan> &plan,
                           qsizetype index,
                           ZVConverterManagerDelegate *delegate,
                           float durationSeconds,
                           const QString &operation);

    ZVDefaultFormat m_defaultFormat;
    std::shared_ptr<FFmpegRunner> m_runner;
    std::unique_ptr<ZVMediaProber> m_prober;
    std::unique_ptr<ZVSessionReporter> m_sessionReporter;
};
