#pragma once

#include "engine/ZVJobPlan.h"
#include "model/ZVMedia.h"
#include "model/ZVTargetFormat.h"
#include "model/ZVTaskLists.h"

#include <QSizeF>
#include <QStringList>

#include <optional>

// The compress command lines: the source re-encoded into its own container at the task's bit rate,
// frame size and rate, every audio and subtitle stream kept. Each path is one argument.
class ZVCompressCommand
{
public:
    // Names the output (or the preview clip) and builds the command. None when index lies
    // outside compressVideoTasks.
    static std::optional<ZVJobPlan> plan(const ZVTaskLists &lists,
                                         const QString &targetFolder,
                                         qsizetype index,
                                         const ZVMedia &media,
                                         const ZVTargetFormat &format,
                                         bool preview);

    static QStringList arguments(const QString &sourcePath,
                                 const ZVMedia &media,
                                 const ZVTargetFormat &format,
                                 std::optional<qint64> previewSeconds,
                                 const QString &outputPath);

    // The video and audio encoders chosen by the source's codec and the compress mode: H.264 or
    // HEVC with AAC; empty for any other codec, leaving the choice to the container.
    static QStringList encoderOptions(const ZVMedia &media, const ZVTargetFormat &format);

    // The frame size, rate and bit-rate options; the size made even for the H.264 and HEVC
    // encoders, which refuse odd 4:2:0 pictures.
    static QStringList streamOptions(const ZVMedia &media, const ZVTargetFormat &format);

    // The chosen video stream, then every audio and subtitle stream, the subtitles copied.
    static QStringList streamMap(const std::optional<ZVVideo> &video);
};
