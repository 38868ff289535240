#pragma once

#include "engine/ZVJobPlan.h"
#include "model/ZVMedia.h"
#include "model/ZVTargetFormat.h"
#include "model/ZVTaskLists.h"

#include <QStringList>

#include <optional>

// The convert-audio command lines: the audio re-encoded with the task's format, the cover picture
// kept where the container can hold one. Each path is one argument.
class ZVConvertAudioCommand
{
public:
    // Names the output and builds the command. None when index lies outside convertAudioTasks.
    static std::optional<ZVJobPlan> plan(const ZVTaskLists &lists,
                                         const QString &targetFolder,
                                         qsizetype index,
                                         const ZVMedia &media,
                                         const ZVTargetFormat &format);

    static QStringList arguments(const QString &sourcePath,
                                 const ZVMedia &media,
                                 const ZVTargetFormat &format,
                                 const QString &outputPath);

    // "-c:v mjpeg" to keep the cover, or "-vn" to drop any picture.
    static QStringList pictureOptions(const ZVMedia &media, const ZVTargetFormat &format);

    // Whether files of this extension carry a cover picture (case does not matter).
    static bool holdsCoverPicture(const QString &container);

    // The container when the format names none.
    static QString defaultContainer() { return QStringLiteral("mp3"); }
};
