/*
 * Builds the compress command line: the source is re-encoded into the task's own container, with
 * its frame size, rate and bit rate and its colour tags carried over. plan checks the index, names
 * the output (a unique file in the target folder, or the preview clip) and calls arguments, which
 * puts the input, the mov flags, the preview cut, encoderOptions, streamOptions and streamMap in
 * that order. encoderFamily sorts the source codec into H.264, HEVC or neither. namedEncoder and
 * encoderOptions both follow that family, so the encoder that streamOptions sizes for is the one
 * the command names. Compress mode 1 picks libx264 or libx265; any other mode picks the
 * videotoolbox names.
 */
#include "engine/ZVCompressCommand.h"

#include "engine/ZVConvertVideoCommand.h"
#include "engine/ZVStreamArguments.h"
#include "model/ComUtil.h"
#include "model/ZVSettings.h"

namespace {

// Other means the command names no video encoder of its own and the container's defaults decide.
enum class Family { Other, H264, Hevc };

// The codec is lowered before every test, so "HEVC" and "h265" both give Hevc. Any other codec
// that offersCompressMode accepts for this extension counts as H264.
Family encoderFamily(const ZVMedia &media)
{
    if (!media.video)
        return Family::Other;
    const QString codec = media.video->encoder.toLower();
    if (!ComUtil::offersCompressMode(codec, media.ext))
        return Family::Other;
    // HEVC wins over the container rule that sends RealMedia sources to H.264.
    const bool hevc = codec == QLatin1String("hevc") || codec == QLatin1String("h265");
    return hevc ? Family::Hevc : Family::H264;
}

// The video encoder the command names; none for codecs outside both families.
std::optional<QString> namedEncoder(const ZVMedia &media, const ZVTargetFormat &format)
{
    const Family family = encoderFamily(media);
    if (family == Family::Other)
        return std::nullopt;
    // Only the value 1 means software, so 0, 2 or any other mode gives the hardware name.
    const bool software = format.compressMode == 1;
    if (family == Family::H264)
        return software ? QStringLiteral("libx264") : QStringLiteral("h264_videotoolbox");
    return software ? QStringLiteral("libx265") : QStringLiteral("hevc_videotoolbox");
}

// The named encoder, else the container's own.
QString encoderThatRuns(const ZVMedia &media, const ZVTargetFormat &format)
{
    // An empty string when ZVStreamArguments yields no encoder; callers then pass that empty name
    // on to the pixel-format and size rules.
    return ZVStreamArguments::encoderThatRuns(namedEncoder(media, format), format.videoFormat)
            .value_or(QString());
}

// Splits on single spaces and drops empty pieces, so "-c:v libx264 -profile:v main -crf 22"
// becomes six arguments.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

std::optional<ZVJobPlan> ZVCompressCommand::plan(const ZVTaskLists &lists,
                                                 const QString &targetFolder,
                                                 qsizetype index,
                                                 const ZVMedia &media,
                                                 const ZVTargetFormat &format,
                                                 bool preview)
{
    // The index is checked first because uniqueOutput reads compressVideoTasks.at(index).id.
    if (index < 0 || index >= lists.compressVideoTasks.size())
        return std::nullopt;
    const QString sourcePath = media.url.toLocalFile();
    // The extension is format.videoFormat, so the output keeps the container the task names.
    const QString name
            = ZVConvertVideoCommand::outputName(media.title, format.videoFormat, QString());

    ZVJobPlan plan;
    plan.list = ZVTaskType::CompressVideo;
    plan.isPreview = plan.previewSession = preview;
    // The preview clip is keyed by list and index; a real output must not collide with the other
    // tasks' outputs, its own task id excepted. Either lookup can give none, and then there is no
    // plan at all.
    const std::optional<QUrl> output
            = preview ? ZVJobPlan::previewOutput(name, lists, ZVTaskType::CompressVideo, index)
                      : ZVJobPlan::uniqueOutput(
                              targetFolder, name, lists, lists.compressVideoTasks.at(index).id);
    if (!output)
        return std::nullopt;
    plan.output = *output;
    std::optional<qint64> previewSeconds;
    if (preview)
        previewSeconds = ZVSettings::defaultPreviewDuration();
    plan.arguments
            = arguments(sourcePath, media, format, previewSeconds, plan.output.toLocalFile());
    // Every audio stream of the source is kept.
    plan.expected = ZVJobPlan::expectedOutput(media.video && media.video->hasVideoStream,
                                              media.video && media.video->hasAudioStream);
    return plan;
}

QStringList ZVCompressCommand::arguments(const QString &sourcePath,
                                         const ZVMedia &media,
                                         const ZVTargetFormat &format,
                                         std::optional<qint64> previewSeconds,
                                         const QString &outputPath)
{
    // The input comes first. The "-t" that follows it therefore limits the output: a preview of 10
    // s cuts the result at 10 s.
    QStringList args{QStringLiteral("-i"), sourcePath};
    if (ZVConvertVideoCommand::isMovFamily(format.videoFormat))
        args << QStringLiteral("-movflags") << QStringLiteral("use_metadata_tags");
    if (previewSeconds)
        args << QStringLiteral("-t") << QString::number(*previewSeconds);
    args << encoderOptions(media, format) << streamOptions(media, format) << streamMap(media.video);
    // The output path is the last argument and is passed whole, spaces included.
    args << QStringLiteral("-max_muxing_queue_size") << QStringLiteral("9999") << outputPath;
    return args;
}

QStringList ZVCompressCommand::encoderOptions(const ZVMedia &media, const ZVTargetFormat &format)
{
    const Family family = encoderFamily(media);
    if (family == Family::Other) {
        // The container's own encoders, unless they cannot run here.
        QStringList args;
        // The container name, or an empty string when none is set, asks for substitutes. When some
        // are named, both "-c:v" and "-c:a" are set together.
        if (const std::optional<ZVStreamArguments::Encoders> instead
            = ZVStreamArguments::encodersInPlaceOfDefaults(
                    format.videoFormat.value_or(QString()))) {
            args << QStringLiteral("-c:v") << instead->video << QStringLiteral("-c:a")
                 << instead->audio;
        }
        // An audio-only source, or no probe at all, gets no pixel format, because there is no
        // picture to fit.
        if (!media.video || !media.video->hasVideoStream)
            return args;
        // The encoder would follow a deep or 4:2:2 source into a profile that few players decode.
        if (const std::optional<QString> pixelFormat
            = ZVStreamArguments::playablePixelFormat(encoderThatRuns(media, format)))
            args << QStringLiteral("-pix_fmt") << *pixelFormat;
        return args;
    }
    // encoderFamily returned Other when media.video was empty, so it holds a value here.
    const ZVVideo &video = *media.video;
    // Mode 1 asks for the software encoders at a constant quality; every other mode names the
    // hardware encoders, which the runner turns into the software ones where they are missing.
    const bool software = format.compressMode == 1;

    QStringList args;
    if (family == Family::H264) {
        args << (software ? words("-c:v libx264 -profile:v main -crf 22")
                          : words("-c:v h264_videotoolbox -profile:v main -coder cabac "
                                  "-allow_sw 1"));
    } else {
        args << (software ? words("-c:v libx265 -tag:v hvc1 -crf 26")
                          : words("-c:v hevc_videotoolbox -tag:v hvc1 -profile:v main "
                                  "-allow_sw 1"));
    }
    // Both families are forced to 8-bit 4:2:0, whatever the source's depth or chroma.
    args << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    // Probed colour names that the options would refuse are renamed or left out.
    const std::optional<QString> space
            = video.colorSpace ? ZVStreamArguments::colorSpaceOption(*video.colorSpace)
                               : std::optional<QString>(QStringLiteral("bt709"));
    if (space)
        args << QStringLiteral("-colorspace") << *space;
    args << QStringLiteral("-c:a") << QStringLiteral("aac");
    // Primaries and transfer, unlike the colour space, get no default: they are written only when
    // probed and accepted.
    if (video.colorPrimaries) {
        if (const auto primaries = ZVStreamArguments::colorPrimariesOption(*video.colorPrimaries))
            args << QStringLiteral("-color_primaries") << *primaries;
    }
    if (video.colorTransfer) {
        if (const auto transfer = ZVStreamArguments::colorTransferOption(*video.colorTransfer))
            args << QStringLiteral("-color_trc") << *transfer;
    }
    return args;
}

QStringList ZVCompressCommand::streamOptions(const ZVMedia &media, const ZVTargetFormat &format)
{
    // The size is made even by the stream options for the H.264 and HEVC encoders, which refuse
    // odd 4:2:0 pictures.
    std::optional<QSizeF> size;
    // A missing or unparsable resolution leaves size empty, which passes 0 × 0 with the keep flag
    // set.
    if (format.videoResolution)
        size = parseResolution(*format.videoResolution);
    const QString encoder = encoderThatRuns(media, format);
    std::optional<int> frameRate;
    if (format.videoFrameRate)
        frameRate = framesPerSecond(*format.videoFrameRate);
    // A rate below kMinimumCompressBitRateBps is refitted with the source's own rate, or 0 when
    // there is no video. A rate at or above the floor passes as it is.
    std::optional<qint64> bitRate = format.compressVideoBitRate;
    // A rate under the floor (a stored or typed one) would read as no rate, or starve the encoder.
    if (bitRate && *bitRate < kMinimumCompressBitRateBps)
        bitRate = compressBitRateWithinLimits(*bitRate, media.video ? media.video->bitRate : 0);

    // Each value goes with a flag that is true when the task set none, and 0 is then sent as the
    // value. The colour values go empty here, because encoderOptions writes them for the two
    // families.
    QStringList args = ZVStreamArguments::videoArguments(encoder,
                                                         std::nullopt,
                                                         size ? size->width() : 0,
                                                         size ? size->height() : 0,
                                                         !size,
                                                         frameRate.value_or(0),
                                                         !frameRate,
                                                         bitRate.value_or(0),
                                                         !bitRate,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         std::nullopt,
                                                         0,
                                                         true,
                                                         false);
    // The even-size filter is added only when no target size is set, a video is present and the
    // encoder that runs needs it.
    if (!size && media.video && ZVStreamArguments::needsEvenSize(encoder))
        args << QStringLiteral("-vf") << ZVStreamArguments::evenSizeFilter();
    return args;
}

QStringList ZVCompressCommand::streamMap(const std::optional<ZVVideo> &video)
{
    // "0:v:N?" is the one stream made optional; "0:v?:N" would take every video stream.
    QString specifier
            = QStringLiteral("0:v:") + QString::number(video ? video->videoStreamIndex : 0);
    // Without a video stream the map becomes "0:v:0?", so ffmpeg does not fail on a missing
    // stream. With stream index 2 present it stays "0:v:2" and is required.
    if (!video || !video->hasVideoStream)
        specifier += QLatin1Char('?');
    // Audio and subtitles are mapped as optional. Subtitles are stream-copied, and audio follows
    // the "-c:a" from encoderOptions when one is set.
    return {QStringLiteral("-map"),
            specifier,
            QStringLiteral("-map"),
            QStringLiteral("0:a?"),
            QStringLiteral("-map"),
            QStringLiteral("0:s?"),
            QStringLiteral("-c:s"),
            QStringLiteral("copy")};
}
