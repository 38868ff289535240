/*
 * Builds the convert-audio command: plan checks the index, names a unique output with the format's
 * audio extension or mp3, and expects sound only. arguments then adds the input, the audio options
 * shared with the convert-video command (given the source's channel count so it can mix down), and
 * the picture options, followed by the queue size and the output path.
 */
#include "engine/ZVConvertAudioCommand.h"

#include "engine/ZVConvertVideoCommand.h"

std::optional<ZVJobPlan> ZVConvertAudioCommand::plan(const ZVTaskLists &lists,
                                                     const QString &targetFolder,
                                                     qsizetype index,
                                                     const ZVMedia &media,
                                                     const ZVTargetFormat &format)
{
    // The check comes before convertAudioTasks.at(index), which uniqueOutput needs for the task's
    // own id.
    if (index < 0 || index >= lists.convertAudioTasks.size())
        return std::nullopt;
    const QString sourcePath = media.url.toLocalFile();
    ZVJobPlan plan;
    plan.list = ZVTaskType::ConvertAudio;
    plan.output = ZVJobPlan::uniqueOutput(
            targetFolder,
            ZVConvertVideoCommand::outputName(media.title, format.audioFormat, defaultContainer()),
            lists,
            lists.convertAudioTasks.at(index).id);
    plan.arguments = arguments(sourcePath, media, format, plan.output.toLocalFile());
    plan.expected = ZVJobPlan::expectedOutput(false, true);
    return plan;
}

QStringList ZVConvertAudioCommand::arguments(const QString &sourcePath,
                                             const ZVMedia &media,
                                             const ZVTargetFormat &format,
                                             const QString &outputPath)
{
    QStringList args{QStringLiteral("-i"), sourcePath};
    // The source's channel count lets formatAudioOptions mix down sound the encoder cannot take.
    args << ZVConvertVideoCommand::formatAudioOptions(
            format, media.audio ? media.audio->channels : std::nullopt)
         << pictureOptions(media, format);
    args << QStringLiteral("-max_muxing_queue_size") << QStringLiteral("9999") << outputPath;
    return args;
}

QStringList ZVConvertAudioCommand::pictureOptions(const ZVMedia &media,
                                                  const ZVTargetFormat &format)
{
    const QString container = format.audioFormat.value_or(defaultContainer());
    // With no audio probe the cover is assumed present. For example, flac with artwork gives "-c:v
    // mjpeg", ogg gives "-vn", and m4a gives "-vn" even though holdsCoverPicture accepts it.
    const bool hasCover = !media.audio || media.audio->hasValidArtwokStream;
    // An "m4a" preset is plain audio by choice. Elsewhere a picture is kept only where it becomes
    // a cover: Ogg refuses it, and containers such as ASF would turn it into a video track.
    if (container != QLatin1String("m4a") && hasCover && holdsCoverPicture(container))
        return {QStringLiteral("-c:v"), QStringLiteral("mjpeg")};
    return {QStringLiteral("-vn")};
}

bool ZVConvertAudioCommand::holdsCoverPicture(const QString &container)
{
    const QString name = container.toLower();
    // The name is lowered first, so "MP3" and "Flac" count as well.
    return name == QLatin1String("mp3") || name == QLatin1String("flac")
           || name == QLatin1String("m4a");
}
