#pragma once

#include "engine/ZVJobPlan.h"
#include "engine/ZVMergeShape.h"
#include "engine/ZVSubtitleArguments.h"
#include "model/ZVMedia.h"
#include "model/ZVTargetFormat.h"
#include "model/ZVTaskLists.h"

#include <QSizeF>
#include <QStringList>

#include <optional>

// One video job's command line (conversion, preview or merge part) before it is run.
struct ZVVideoJob
{
    QString sourcePath;
    ZVMedia media;
    ZVTargetFormat format;
    std::optional<QSizeF> frameSize;
    bool mergePart = false; // the frame is fitted and padded, and the part takes mergeShape
    std::optional<qint64> previewSeconds; // present for a preview clip
    ZVMergeShape mergeShape;
    QString outputPath;
};

// The convert-video command lines as ordered arguments; each path is one argument.
class ZVConvertVideoCommand
{
public:
    // Chooses the route (audio extraction, merge part, conversion or preview), names the output
    // and builds the command. None when index lies outside the list the route writes to.
    static std::optional<ZVJobPlan> plan(const ZVTaskLists &lists,
                                         const QString &targetFolder,
                                         qsizetype index,
                                         const ZVMedia &media,
                                         const ZVTargetFormat &format,
                                         bool preview,
                                         ZVTaskType taskType,
                                         const QString &mergedVideoFolder);

    // title + "." + extension, or the fallback extension when the format names none.
    static QString outputName(const QString &title,
                              const std::optional<QString> &extension,
                              const QString &fallbackExtension);

    // The format's audio encoder, channels, sample rate and bit rate, with no stream selection.
    // Sound of sourceChannels is brought down to what the encoder takes where the format leaves
    // the channels open.
    static QStringList formatAudioOptions(const ZVTargetFormat &format,
                                          const std::optional<int> &sourceChannels);
    // MP4 and MOV outputs keep the source's metadata tags.
    static bool isMovFamily(const std::optional<QString> &container);

    static QStringList audioExtractionArguments(const QString &sourcePath,
                                                const ZVMedia &media,
                                                const ZVTargetFormat &format,
                                                const QString &outputPath);
    static QStringList videoArguments(const ZVVideoJob &job);

    // The frame of a conversion: the format's size text fitted to the source; none without both.
    static std::optional<QSizeF> conversionFrameSize(const ZVMedia &media,
                                                     const ZVTargetFormat &format);
    // The frame every merge part shares: the format's size, else the first part's displayed size,
    // each side made even.
    static std::optional<QSizeF> mergeFrameSize(const ZVTargetFormat &format,
                                                const std::optional<ZVMedia> &firstPart);

    // The encoder the command names: the chosen one, else the first of the format's list.
    static std::optional<QString> videoEncoder(const ZVTargetFormat &format);
    // The audio menu row as the audio options read it; none without video.
    static std::optional<int> audioTrackChoice(const std::optional<ZVVideo> &video);
    // The subtitle tracks and menu row of a video; none without video.
    static std::optional<ZVSubtitleChoice> subtitleChoice(const std::optional<ZVVideo> &video);
};
