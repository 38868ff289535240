/*
 * Turns media tasks into FFmpeg runs: the constructor loads the preset catalog from a
 * property-list file and installs a process runner, which also builds the media prober. Each job
 * method asks a command class for a plan, and startPlannedJob stores the planned output on the
 * task before starting a session through the session reporter. Merging happens in two stages: each
 * part is converted into a private temporary folder, then mergeVideos writes a list of the
 * converted parts and starts one join session. Probing, thumbnails and session bookkeeping are
 * handed on to the prober and the reporter.
 */
#include "engine/ZVConverterManager.h"

#include "engine/ZVCompressCommand.h"
#include "engine/ZVConvertAudioCommand.h"
#include "engine/ZVConvertVideoCommand.h"
#include "engine/ZVConverterManagerDelegate.h"
#include "engine/ZVMediaProber.h"
#include "engine/ZVMergeJoin.h"
#include "engine/ZVSessionReporter.h"
#include "engine/ZVSizeRules.h"
#include "platform/ProcessFFmpegRunner.h"

#include "platform/AppTempFolder.h"
#include "platform/Console.h"
#include "platform/PropertyList.h"

#include <QFile>

namespace {

// Returns the text before the first comma, so "libx264,libx265" gives "libx264", and a list
// without a comma comes back whole.
std::optional<QString> firstListEntry(const std::optional<QString> &list)
{
    if (!list)
        return std::nullopt;
    return list->section(QLatin1Char(','), 0, 0);
}

// A linear scan in which the first preset with the id wins, so a later duplicate id in the same
// group is never returned.
std::optional<ZVTargetFormat> findInGroup(const QList<ZVTargetFormat> &presets, const QString &id)
{
    for (const ZVTargetFormat &preset : presets) {
        if (preset.id == id)
            return preset;
    }
    return std::nullopt;
}

} // namespace

// Built on the first call from the default catalog path; the instance is never deleted.
ZVConverterManager &ZVConverterManager::shared()
{
    static ZVConverterManager *instance = new ZVConverterManager(defaultCatalogPath());
    return *instance;
}

ZVConverterManager::ZVConverterManager(const QString &catalogPath, QObject *parent)
    : QObject(parent)
    , m_defaultFormat(loadDefaultFormat(catalogPath))
    , m_sessionReporter(std::make_unique<ZVSessionReporter>())
{
    setFFmpegRunner(std::make_shared<ProcessFFmpegRunner>());
    loadFormats();
}

ZVConverterManager::~ZVConverterManager() = default;

// Every failure (a file that cannot be opened, content that is not a property-list dictionary, or
// fields that do not parse) gives a default-constructed catalog instead of an error, so the
// manager then starts without presets.
ZVDefaultFormat ZVConverterManager::loadDefaultFormat(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::optional<QJsonObject> json = PropertyList::dictionaryToJson(file.readAll());
    if (!json)
        return {};
    return ZVDefaultFormat::fromJson(*json).value_or(ZVDefaultFormat{});
}

std::optional<QString> ZVConverterManager::mediaInfoFolder() const
{
    return AppTempFolder::subfolder(QStringLiteral("MediaInfo"));
}

std::optional<QString> ZVConverterManager::mergedVideoFolder() const
{
    return AppTempFolder::subfolder(QStringLiteral("MergedVideo"));
}

// The four group lists are copied unchanged, while the template dictionary merges the video, audio
// and device catalogs into one map keyed by group name.
void ZVConverterManager::loadFormats()
{
    videoFormatGroupList = m_defaultFormat.videoGroup;
    audioFormatGroupList = m_defaultFormat.audioGroup;
    deviceFormatGroupList = m_defaultFormat.deviceGroup;
    socialFormatGroupList = m_defaultFormat.socialGroup;

    // Later dictionaries replace a same-named group whole: device over audio over video.
    formatTemplateDict = m_defaultFormat.video;
    for (const ZVFormatGroups *groups : {&m_defaultFormat.audio, &m_defaultFormat.device}) {
        for (auto it = groups->cbegin(); it != groups->cend(); ++it)
            formatTemplateDict.insert(it.key(), it.value());
    }

    QStringList summary;
    // Each group is logged as its name followed by its preset count, so a group "MP4" with 5
    // presets appears as "MP4(5)"; sorting keeps the log line in a stable order.
    for (auto it = formatTemplateDict.cbegin(); it != formatTemplateDict.cend(); ++it)
        summary << it.key() + QLatin1Char('(') + QString::number(it.value().size())
                           + QLatin1Char(')');
    summary.sort();
    Console::line(QStringLiteral("Format templates: "), summary.join(QLatin1Char(' ')));
}

// Looks in the video catalog, then audio, then device, and searches only the first catalog that
// holds the group name. That is the reverse of formatTemplateDict, where the device catalog wins.
// Only video presets get their selected encoders set from the first list entries; audio and device
// presets come back as stored.
std::optional<ZVTargetFormat> ZVConverterManager::findFormat(const QString &group,
                                                             const QString &id) const
{
    if (m_defaultFormat.video.contains(group)) {
        std::optional<ZVTargetFormat> preset = findInGroup(m_defaultFormat.video.value(group), id);
        if (preset) {
            preset->videoSelectedEncoder = firstListEntry(preset->videoEncoder);
            preset->videoSelectedRealEncoder = firstListEntry(preset->videoRealEncoder);
        }
        return preset;
    }
    if (m_defaultFormat.audio.contains(group))
        return findInGroup(m_defaultFormat.audio.value(group), id);
    if (m_defaultFormat.device.contains(group))
        return findInGroup(m_defaultFormat.device.value(group), id);
    return std::nullopt;
}

std::optional<qint64>
ZVConverterManager::estimateCompressBitRate(const ZVMedia &media,
                                            const std::optional<QSizeF> &targetSize,
                                            const std::optional<qint64> &targetFrameRate) const
{
    return ZVSizeRules::estimateCompressBitRate(
            ZVSizeRules::sourceVideo(media), targetSize, targetFrameRate);
}

std::optional<QString>
ZVConverterManager::defaultCompressResolution(bool isVertical, double width, double height) const
{
    return ZVSizeRules::defaultCompressResolution(isVertical, width, height);
}

// True as soon as the runner reports any missing program.
bool ZVConverterManager::converterMissing() const
{
    return !m_runner->missingPrograms().isEmpty();
}

// --- FFmpeg runner, probing and thumbnails ---------------------------------------------------

void ZVConverterManager::setFFmpegRunner(std::shared_ptr<FFmpegRunner> runner)
{
    // The prober is rebuilt so it uses the new runner. Its folder callback captures this, so the
    // folder is looked up each time the prober calls it rather than fixed now.
    m_runner = std::move(runner);
    m_prober = std::make_unique<ZVMediaProber>(m_runner, [this] { return mediaInfoFolder(); });
}

std::optional<MediaInformation> ZVConverterManager::probeMedia(const QUrl &url, bool retry)
{
    return m_prober->probeMedia(url, retry);
}

std::optional<MediaInformation> ZVConverterManager::probeRemuxedMP4(const QUrl &url)
{
    return m_prober->probeRemuxedMP4(url);
}

std::optional<MediaInformation> ZVConverterManager::probeRemuxedCopy(const QUrl &url)
{
    return m_prober->probeRemuxedCopy(url);
}

std::optional<QUrl> ZVConverterManager::createThumbnail(const QString &path, float durationSeconds)
{
    return m_prober->createThumbnail(path, durationSeconds);
}

std::optional<QUrl> ZVConverterManager::extractArtwork(const QString &path, qint64 streamIndex)
{
    return m_prober->extractArtwork(path, streamIndex);
}

// --- Sessions --------------------------------------------------------------------------------

qint64 ZVConverterManager::startSession(const QStringList &arguments,
                                        bool preview,
                                        ZVConverterManagerDelegate *delegate,
                                        bool merge,
                                        float durationSeconds,
                                        const ZVExpectedOutput &output)
{
    return m_sessionReporter->startSession(
            *m_runner, arguments, preview, delegate, merge, durationSeconds, output);
}

void ZVConverterManager::setSessionClock(std::function<double()> clock)
{
    m_sessionReporter->setClock(std::move(clock));
}

void ZVConverterManager::setOutputVerifier(
        std::function<std::optional<QString>(const ZVExpectedOutput &)> verifier)
{
    m_sessionReporter->setOutputVerifier(std::move(verifier));
}

QStringList ZVConverterManager::heldOutputPaths() const
{
    return m_sessionReporter->heldOutputPaths();
}

std::optional<QString> ZVConverterManager::takeSourceNotReadWhole(qint64 sessionId)
{
    return m_sessionReporter->takeSourceNotReadWhole(sessionId);
}

// --- Jobs -----------------------------------------------------------------------------

qint64 ZVConverterManager::convertVideo(const QString &targetFolder,
                                        qsizetype index,
                                        const ZVMedia &media,
                                        const ZVTargetFormat &format,
                                        bool preview,
                                        ZVTaskType taskType,
                                        ZVConverterManagerDelegate *delegate)
{
    const QString operation = QStringLiteral("Convert video");
    // A merge part goes into the private temporary folder and nowhere else.
    QString partsFolder;
    if (taskType == ZVTaskType::MergeVideo) {
        const std::optional<QString> folder = mergedVideoFolder();
        // Without the private folder there is nowhere to write the part, so no plan is made and
        // startPlannedJob logs this and returns -1.
        if (!folder)
            return startPlannedJob(std::nullopt, index, delegate, media.duration, operation);
        partsFolder = *folder;
    }
    // For every other task type, partsFolder stays empty.
    const std::optional<ZVJobPlan> plan = ZVConvertVideoCommand::plan(
            *this, targetFolder, index, media, format, preview, taskType, partsFolder);
    return startPlannedJob(plan, index, delegate, media.duration, operation);
}

qint64 ZVConverterManager::compressVideo(const QString &targetFolder,
                                         qsizetype index,
                                         const ZVMedia &media,
                                         const ZVTargetFormat &format,
                                         bool preview,
                                         ZVConverterManagerDelegate *delegate)
{
    return startPlannedJob(
            ZVCompressCommand::plan(*this, targetFolder, index, media, format, preview),
            index,
            delegate,
            media.duration,
            QStringLiteral("Compress video"));
}

qint64 ZVConverterManager::convertAudio(const QString &targetFolder,
                                        qsizetype index,
                                        const ZVMedia &media,
                                        const ZVTargetFormat &format,
                                        ZVConverterManagerDelegate *delegate)
{
    return startPlannedJob(ZVConvertAudioCommand::plan(*this, targetFolder, index, media, format),
                           index,
                           delegate,
                           media.duration,
                           QStringLiteral("Convert audio"));
}

qint64 ZVConverterManager::startPlannedJob(const std::optional<ZVJobPlan> &plan,
                                           qsizetype index,
                                           ZVConverterManagerDelegate *delegate,
                                           float durationSeconds,
                                           const QString &operation)
{
    // -1 is the only result that means no session was started.
    if (!plan) {
        Console::line(operation + QStringLiteral(": nothing started for the task at index "),
                      QString::number(index));
        return -1;
    }
    // The plan only exists when index lies inside plan->list, which ZVConvertVideoCommand::plan
    // checks for its route, so this lookup relies on that check.
    ZVTask &task = tasks(plan->list)[index];
    (plan->isPreview ? task.previewUrl : task.targetUrl) = plan->output;
    // Only this file may go to the Trash after the run, not another one put in its place.
    task.sourceIdentity = FileIdentity::of(task.originalUrl.toLocalFile());
    const QString taskId = task.id;

    Console::line(QStringLiteral("FFmpeg Command: "), plan->arguments.join(QLatin1Char(' ')));
    // The reporter checks the finished output at the path of the planned output URL, together with
    // the expectations the plan carries.
    ZVExpectedOutput expected = plan->expected;
    expected.path = plan->output.toLocalFile();
    // The session's preview flag comes from previewSession rather than isPreview, and the merge
    // flag is always false here because only mergeVideos starts a join.
    const qint64 sessionId = startSession(
            plan->arguments, plan->previewSession, delegate, false, durationSeconds, expected);
    // Found again by id: the delegate's start report may have changed the list.
    if (const std::optional<qsizetype> now = indexOfTask(plan->list, taskId))
        tasks(plan->list)[*now].ffmpegSessionId = sessionId;
    // If the task has left the list, the session still runs and its id is returned, but no task
    // holds it.
    return sessionId;
}

// --- Merge join ----------------------------------------------------------------------------------

void ZVConverterManager::mergeVideos(ZVConverterManagerDelegate *delegate)
{
    // A null delegate is allowed; the failure is then silent apart from any console output.
    const auto fail = [delegate] {
        if (delegate)
            delegate->mergeDidFail();
    };
    // The join needs a destination folder and at least one converted part.
    if (!mergeTargetFolderURL || mergeConvertedVideoURLList.isEmpty())
        return fail();
    const std::optional<QUrl> list = writeMergeList(mergeConvertedVideoURLList);
    if (!list || mergeVideoTasks.isEmpty())
        return fail();

    // The name comes from the first task's title and the first converted part, and the paths
    // already claimed by tasks are passed in alongside.
    const QUrl target = ZVMergeJoin::targetURL(*mergeTargetFolderURL,
                                               mergeVideoTasks.first().media.title,
                                               mergeConvertedVideoURLList.first(),
                                               ZVJobPlan::pathsInUse(*this, QString()));
    const QStringList arguments = ZVMergeJoin::arguments(list->toLocalFile(), target.toLocalFile());
    Console::line(QStringLiteral("FFmpeg Command: "), arguments.join(QLatin1Char(' ')));
    // Stored before the session starts, so it is set even if the join later fails.
    mergedTargetURL = target;
    // The join holds every part's streams end to end.
    ZVExpectedOutput expected;
    expected.path = target.toLocalFile();
    for (const ZVTask &part : std::as_const(mergeVideoTasks)) {
        const std::optional<ZVVideo> &video = part.media.video;
        // One part with a video stream is enough: two audio-only parts and one video part give
        // true.
        expected.video = expected.video || (video && video->hasVideoStream);
    }
    // Kept so that quitting can stop the join and delete what it had begun to write.
    mergeSessionId = startSession(arguments, false, delegate, true, 0, expected);
}

// Returns none and logs when the private temporary folder is unavailable; otherwise the list file
// is written into that folder.
std::optional<QUrl> ZVConverterManager::writeMergeList(const QList<QUrl> &parts)
{
    const std::optional<QString> folder = mergedVideoFolder();
    if (!folder) {
        Console::line(QStringLiteral("Failed to create merge video list file "),
                      QStringLiteral("no private temporary folder"));
        return std::nullopt;
    }
    return ZVMergeJoin::writeList(parts, *folder);
}
