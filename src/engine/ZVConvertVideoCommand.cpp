/*
 * Builds the convert-video and merge-part command lines, plus the audio options that the audio and
 * compress commands reuse. plan splits three ways. An audio target extracts one track into a full
 * file, preview or not. A merge task writes a part named by a new UUID into the merge folder,
 * sized and shaped from all the parts. A conversion writes a preview clip or a unique output.
 * videoArguments gathers the video options, the audio options with fitted channels, a silence
 * input for soundless merge parts and the subtitle options, then lays them out after the inputs.
 * AudioValues carries the task's audio choices, and channelOptions may rewrite its mode before
 * audioOptions reads it, so that call must come first.
 */
#include "engine/ZVConvertVideoCommand.h"

#include "engine/ZVSizeRules.h"
#include "engine/ZVStreamArguments.h"
#include "model/ZVSettings.h"

#include <QUuid>

#include <cmath>

namespace {

// The task's audio choices: an empty field leaves that setting to the encoder.
struct AudioValues
{
    std::optional<QString> encoder;
    std::optional<ZVAudioMode> mode;
    std::optional<int> sampleRate;
    std::optional<qint64> bitRate;
};

// An Auto bit rate is treated like a missing one, so no bit-rate option is asked for.
AudioValues audioValues(const ZVTargetFormat &format)
{
    AudioValues values;
    values.encoder = format.audioRealEncoder;
    values.mode = format.audioMode;
    if (format.audioSampleRate)
        values.sampleRate = samplesPerSecond(*format.audioSampleRate);
    if (format.audioBitRate && *format.audioBitRate != ZVAudioBitRate::BitRateAuto)
        values.bitRate = bitsPerSecond(*format.audioBitRate);
    return values;
}

// Each empty value is sent as 0 with its flag set; an empty track choice is sent as 0 with the
// "none" flag.
QStringList audioOptions(const std::optional<int> &trackChoice, const AudioValues &values)
{
    return ZVStreamArguments::audioArguments(trackChoice.value_or(0),
                                             !trackChoice,
                                             values.encoder,
                                             values.mode,
                                             values.sampleRate.value_or(0),
                                             !values.sampleRate,
                                             values.bitRate.value_or(0),
                                             !values.bitRate);
}

// Asks for a channel count: through the channel mode where that names it, else through "-ac",
// given back to be added after the audio options.
QStringList channelOptions(AudioValues &audio, int channels)
{
    // Any count up to 2 is asked for through the mode, including 0, which gives Stereo. Six
    // channels give "-ac 6" and leave the mode untouched.
    if (channels <= 2) {
        audio.mode = channels == 1 ? ZVAudioMode::Mono : ZVAudioMode::Stereo;
        return {};
    }
    return {QStringLiteral("-ac"), QString::number(channels)};
}

bool leavesChannelsOpen(const AudioValues &audio)
{
    // Only an unset or Auto mode lets the channel count be changed.
    return !audio.mode || *audio.mode == ZVAudioMode::AudioModeAuto;
}

// Sound with more channels than the encoder takes is mixed down to what it takes.
QStringList fittedChannels(AudioValues &audio, const std::optional<int> &sourceChannels)
{
    // A mode the user chose wins: no mix-down is added on top of it.
    if (!leavesChannelsOpen(audio))
        return {};
    // No count from downmixedChannels means the encoder takes the source as it is.
    const std::optional<int> channels
            = ZVMergeShape::downmixedChannels(audio.encoder, sourceChannels);
    return channels ? channelOptions(audio, *channels) : QStringList();
}

// The channels of the sound a conversion keeps: its one track's, or the most of any track.
std::optional<int> keptChannels(const std::optional<ZVVideo> &video)
{
    // Choice 1 keeps no sound, so there is no count. Choices from 3 up name track choice − 3, so 4
    // reads track 1. Any other choice takes the largest known count: tracks of 2 and 6 give 6.
    const std::optional<int> choice = ZVConvertVideoCommand::audioTrackChoice(video);
    if (!choice || *choice == 1)
        return std::nullopt;
    if (*choice >= 3)
        return video->audioTrackFormats.value(*choice - 3).channels;
    std::optional<int> most;
    for (const ZVAudioTrackFormat &track : video->audioTrackFormats) {
        if (track.channels)
            most = std::max(most.value_or(0), *track.channels);
    }
    return most;
}

// Silence as a second input, as long as the part where its length is known, in the merge's
// sample rate and channel count where those are known.
QStringList silenceInput(float durationSeconds,
                         const std::optional<int> &sampleRate,
                         const std::optional<int> &channels)
{
    // A rate of 48000 and 2 channels give "anullsrc=r=48000:cl=2c"; with neither known the filter
    // is a bare "anullsrc".
    QStringList source;
    if (sampleRate)
        source << QStringLiteral("r=") + QString::number(*sampleRate);
    if (channels)
        source << QStringLiteral("cl=") + QString::number(*channels) + QLatin1Char('c');
    QStringList input;
    // A NaN, infinite or non-positive length gives no "-t", and the caller then ends the part with
    // "-shortest" instead.
    if (std::isfinite(durationSeconds) && durationSeconds > 0)
        input << QStringLiteral("-t") << QString::number(double(durationSeconds), 'f', 3);
    const QString filter = QStringLiteral("anullsrc")
                           + (source.isEmpty() ? QString() : QLatin1Char('=') + source.join(':'));
    // "-t" comes before "-i", so it limits this input rather than the output.
    return input << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                 << filter;
}

} // namespace

// An empty container counts as neither mp4 nor mov, and case is ignored.
bool ZVConvertVideoCommand::isMovFamily(const std::optional<QString> &container)
{
    const QString name = container.value_or(QString()).toLower();
    return name == QLatin1String("mp4") || name == QLatin1String("mov");
}

QStringList ZVConvertVideoCommand::formatAudioOptions(const ZVTargetFormat &format,
                                                      const std::optional<int> &sourceChannels)
{
    // fittedChannels runs before audioOptions because it may set the mode that audioOptions reads.
    // Any "-ac" it returns follows the audio options.
    AudioValues audio = audioValues(format);
    const QStringList channels = fittedChannels(audio, sourceChannels);
    return audioOptions(std::nullopt, audio) << channels;
}

std::optional<ZVJobPlan> ZVConvertVideoCommand::plan(const ZVTaskLists &lists,
                                                     const QString &targetFolder,
                                                     qsizetype index,
                                                     const ZVMedia &media,
                                                     const ZVTargetFormat &format,
                                                     bool preview,
                                                     ZVTaskType taskType,
                                                     const QString &mergedVideoFolder)
{
    const QString sourcePath = media.url.toLocalFile();
    ZVJobPlan plan;

    // An audio target ignores preview and task type alike; its index is checked against
    // convertVideoTasks only.
    if (format.type == ZVFormatType::AudioFormat) {
        // The output is always the full audio file, a preview asked for or not.
        if (index < 0 || index >= lists.convertVideoTasks.size())
            return std::nullopt;
        plan.output = ZVJobPlan::uniqueOutput(targetFolder,
                                              outputName(media.title, format.audioFormat, "mp3"),
                                              lists,
                                              lists.convertVideoTasks.at(index).id);
        plan.arguments
                = audioExtractionArguments(sourcePath, media, format, plan.output.toLocalFile());
        plan.expected = ZVJobPlan::expectedOutput(false, true);
        return plan;
    }

    ZVVideoJob job;
    job.sourcePath = sourcePath;
    job.media = media;
    job.format = format;
    if (preview)
        job.previewSeconds = ZVSettings::defaultPreviewDuration();
    plan.previewSession = preview;

    if (taskType == ZVTaskType::MergeVideo) {
        if (index < 0 || index >= lists.mergeVideoTasks.size())
            return std::nullopt;
        plan.list = ZVTaskType::MergeVideo;
        // The UUID gives each call a fresh name, so fileIn needs no check against the other tasks.
        const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        plan.output
                = ZVJobPlan::fileIn(mergedVideoFolder, outputName(name, format.videoFormat, "mp4"));
        // The size comes from the first merge task's media, not this part's, so every part is made
        // the same size. mergeShape is likewise taken over all the tasks.
        job.frameSize = mergeFrameSize(format, lists.mergeVideoTasks.first().media);
        job.mergePart = true;
        job.mergeShape = ZVMergeShape::of(lists.mergeVideoTasks, format);
    } else {
        if (index < 0 || index >= lists.convertVideoTasks.size())
            return std::nullopt;
        // A missing videoFormat falls back to mp4.
        const QString name = outputName(media.title, format.videoFormat, "mp4");
        if (preview) {
            const std::optional<QUrl> output
                    = ZVJobPlan::previewOutput(name, lists, ZVTaskType::ConvertVideo, index);
            if (!output)
                return std::nullopt;
            plan.output = *output;
            plan.isPreview = true;
        } else {
            plan.output = ZVJobPlan::uniqueOutput(
                    targetFolder, name, lists, lists.convertVideoTasks.at(index).id);
        }
        job.frameSize = conversionFrameSize(media, format);
    }
    job.outputPath = plan.output.toLocalFile();
    plan.arguments = videoArguments(job);
    const std::optional<ZVVideo> &video = media.video;
    // Sound is expected only when a stream exists and the track choice is not 1, the choice that
    // keeps none.
    plan.expected = ZVJobPlan::expectedOutput(video && video->hasVideoStream,
                                              video && video->hasAudioStream
                                                      && audioTrackChoice(video) != 1);
    return plan;
}

QString ZVConvertVideoCommand::outputName(const QString &title,
                                          const std::optional<QString> &extension,
                                          const QString &fallbackExtension)
{
    // For example, title "Holiday" with no extension and fallback "mp4" gives "Holiday.mp4".
    return title + QLatin1Char('.') + extension.value_or(fallbackExtension);
}

QStringList ZVConvertVideoCommand::audioExtractionArguments(const QString &sourcePath,
                                                            const ZVMedia &media,
                                                            const ZVTargetFormat &format,
                                                            const QString &outputPath)
{
    // A selection of 3 or more names audio stream selection − 3, so 5 maps "0:a:2". Any lower
    // selection maps stream 0.
    const qint64 chosen = media.video ? media.video->selectedAudioTrack : 0;
    const qint64 stream = chosen >= 3 ? chosen - 3 : 0;
    QStringList args{QStringLiteral("-i"), sourcePath};
    const std::optional<int> channels
            = media.video ? media.video->audioTrackFormats.value(stream).channels : std::nullopt;
    args << formatAudioOptions(format, channels);
    args << QStringLiteral("-map") << QStringLiteral("0:a:") + QString::number(stream);
    args << QStringLiteral("-max_muxing_queue_size") << QStringLiteral("9999") << outputPath;
    return args;
}

std::optional<QString> ZVConvertVideoCommand::videoEncoder(const ZVTargetFormat &format)
{
    // The selected encoder wins. Otherwise the first comma-separated name of videoRealEncoder is
    // used, so "a,b" gives "a".
    if (format.videoSelectedRealEncoder)
        return format.videoSelectedRealEncoder;
    if (format.videoRealEncoder)
        return format.videoRealEncoder->section(QLatin1Char(','), 0, 0);
    return std::nullopt;
}

std::optional<int> ZVConvertVideoCommand::audioTrackChoice(const std::optional<ZVVideo> &video)
{
    if (!video)
        return std::nullopt;
    // With zero or several tracks the stored selection passes unchanged.
    if (video->audioTracks.size() != 1)
        return int(video->selectedAudioTrack);
    // With a single track "all" and "that track" are the same; name the track itself.
    return video->selectedAudioTrack == 1 ? 1 : 3;
}

std::optional<ZVSubtitleChoice>
ZVConvertVideoCommand::subtitleChoice(const std::optional<ZVVideo> &video)
{
    if (!video)
        return std::nullopt;
    // Each subtitle keeps only whether it is a bitmap and its path.
    const auto entries = [](const QList<ZVSubtitle> &subtitles) {
        QList<ZVSubtitleEntry> list;
        for (const ZVSubtitle &subtitle : subtitles)
            list << ZVSubtitleEntry{subtitle.isBitmap, subtitle.path};
        return list;
    };
    return ZVSubtitleChoice{entries(video->internalSubs),
                            entries(video->externalSubs),
                            video->hasBitmapSub,
                            video->selectedSubtitleTrack};
}

std::optional<QSizeF> ZVConvertVideoCommand::conversionFrameSize(const ZVMedia &media,
                                                                 const ZVTargetFormat &format)
{
    // With either resolution unknown, or the target empty, no size is set and the picture is not
    // scaled.
    if (!media.video || !media.video->videoResolution || !format.videoResolution
        || format.videoResolution->isEmpty())
        return std::nullopt;
    const QSizeF source = *media.video->videoResolution;
    return ZVSizeRules::targetSize(
            format.videoResolution, media.video->isVertical, source.width(), source.height());
}

std::optional<QSizeF> ZVConvertVideoCommand::mergeFrameSize(const ZVTargetFormat &format,
                                                            const std::optional<ZVMedia> &firstPart)
{
    std::optional<QSizeF> size;
    // The task's resolution wins. Otherwise the first part's shown size is used, swapped to width
    // × height order when it is vertical, so 1080 × 1920 becomes 1920 × 1080.
    if (format.videoResolution && !format.videoResolution->isEmpty()) {
        size = parseResolution(*format.videoResolution);
    } else if (firstPart && firstPart->video && firstPart->video->videoResolution) {
        const QSizeF shown = *firstPart->video->videoResolution;
        size = firstPart->video->isVertical ? shown.transposed() : shown;
    }
    // Neither source gives a size, so the parts keep their own.
    if (!size)
        return std::nullopt;
    // The padding works on whole blocks of the 4:2:0 pictures that the parts' encoders take, so
    // an odd side would be cut below the scaled picture's.
    return QSizeF(ZVStreamArguments::evenBelow(int(std::trunc(size->width()))),
                  ZVStreamArguments::evenBelow(int(std::trunc(size->height()))));
}

QStringList ZVConvertVideoCommand::videoArguments(const ZVVideoJob &job)
{
    const ZVTargetFormat &format = job.format;
    const std::optional<ZVVideo> &video = job.media.video;

    std::optional<qint64> frameRate;
    if (format.videoFrameRate)
        frameRate = framesPerSecond(*format.videoFrameRate);

    // An absent or zero rate is replaced by one reckoned from the source, the frame size, the rate
    // and the selected encoder.
    std::optional<qint64> bitRate = format.videoBitRate;
    if (!bitRate || *bitRate == 0)
        bitRate = ZVSizeRules::autoVideoBitRate(ZVSizeRules::sourceVideo(job.media),
                                                job.frameSize,
                                                frameRate,
                                                format.videoSelectedRealEncoder);

    const std::optional<QString> encoder = videoEncoder(format);
    // ZVStreamArguments gets both the encoder that runs and the one named by the format, the
    // source's colour tags and stream index, and whether this is a merge part.
    QStringList videoOptions = ZVStreamArguments::videoArguments(
            ZVStreamArguments::encoderThatRuns(encoder, format.videoFormat),
            encoder,
            job.frameSize ? job.frameSize->width() : 0,
            job.frameSize ? job.frameSize->height() : 0,
            !job.frameSize,
            int(frameRate.value_or(0)),
            !frameRate,
            bitRate.value_or(0),
            !bitRate,
            video ? video->colorSpace : std::nullopt,
            video ? video->colorPrimaries : std::nullopt,
            video ? video->colorTransfer : std::nullopt,
            video ? std::optional<bool>(video->hasVideoStream) : std::nullopt,
            video ? int(video->videoStreamIndex) : 0,
            false,
            job.mergePart);

    AudioValues audio = audioValues(format);
    QStringList extraChannels;
    QStringList mergeOptions;
    if (job.mergePart) {
        // One frame rate and one clock, or the copied timestamps run apart at each part's start.
        if (!frameRate && job.mergeShape.frameRate)
            mergeOptions << QStringLiteral("-r") << job.mergeShape.frameRate->text();
        // A shared timescale gives every part the same time base for the copy join.
        if (job.mergeShape.videoTimescale)
            mergeOptions << QStringLiteral("-video_track_timescale")
                         << QString::number(*job.mergeShape.videoTimescale);
        // Parts that differ in sample rate or channels would drift apart once joined by copying.
        if (!audio.sampleRate)
            audio.sampleRate = job.mergeShape.sampleRate;
        // The merge's channel count is imposed only when the mode is left open, through the mode
        // for 1 or 2 channels and through "-ac" for more.
        if (leavesChannelsOpen(audio) && job.mergeShape.channels)
            extraChannels = channelOptions(audio, *job.mergeShape.channels);
    } else {
        // A plain conversion mixes down to what the encoder takes, counted from the sound that is
        // kept.
        extraChannels = fittedChannels(audio, keptChannels(video));
    }
    QStringList audioOptionList;
    QStringList silence;
    // The silence is needed only when the merge has sound and this part has none of its own.
    if (job.mergePart && job.mergeShape.withSound && !ZVMergeShape::partSound(video)) {
        // Without a track of its own the part would cut the sound of the joined file short, or,
        // as the first part, silence all of it.
        std::optional<int> channels = job.mergeShape.channels;
        // An explicit mono or stereo mode overrides the merge's channel count.
        if (audio.mode == ZVAudioMode::Mono || audio.mode == ZVAudioMode::Stereo)
            channels = audio.mode == ZVAudioMode::Mono ? 1 : 2;
        silence = silenceInput(job.media.duration, audio.sampleRate, channels);
        // Input 1 is the silence that follows the source in the argument list.
        audioOptionList << QStringLiteral("-map") << QStringLiteral("1:a:0")
                        << audioOptions(std::nullopt, audio);
        // Without a known length the silence never ends, so "-shortest" stops the part with its
        // picture.
        if (!silence.contains(QStringLiteral("-t")))
            audioOptionList << QStringLiteral("-shortest");
    } else {
        audioOptionList = audioOptions(audioTrackChoice(video), audio);
    }
    // A lone "-an" drops the sound, so channel options would have nothing to apply to.
    if (audioOptionList != QStringList{QStringLiteral("-an")})
        audioOptionList << extraChannels;

    QStringList subtitleOptions;
    // A container with no subtitle codec gets no subtitle options at all.
    const QString codec = ZVSubtitleArguments::subtitleCodec(format.videoFormat.value_or(QString()))
                                  .value_or(QString());
    if (!codec.isEmpty()) {
        subtitleOptions = ZVSubtitleArguments::subtitleOptions(
                subtitleChoice(video), job.sourcePath, codec);
        // Both lists are handed over so that the subtitle burn-in and the video filters end up
        // combined.
        ZVSubtitleArguments::joinPictureFilters(videoOptions, subtitleOptions);
    }

    // The source is input 0 and any silence is input 1, which the "1:a:0" map relies on.
    // Everything after that is an output option.
    QStringList args{QStringLiteral("-i"), job.sourcePath};
    args << silence;
    if (isMovFamily(format.videoFormat))
        args << QStringLiteral("-movflags") << QStringLiteral("use_metadata_tags");
    if (job.previewSeconds)
        args << QStringLiteral("-t") << QString::number(*job.previewSeconds);
    args << videoOptions << audioOptionList << subtitleOptions << mergeOptions;
    args << QStringLiteral("-max_muxing_queue_size") << QStringLiteral("9999") << job.outputPath;
    return args;
}
