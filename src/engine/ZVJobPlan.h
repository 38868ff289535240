#pragma once

#include "engine/ZVOutputCheck.h"
#include "model/ZVTask.h"
#include "model/ZVTaskLists.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// What starting one job means: its command line, the task list whose task receives the output,
// and where that output goes. The helpers name outputs the same way for every kind of job.
struct ZVJobPlan
{
    QStringList arguments;
    ZVTaskType list = ZVTaskType::ConvertVideo; // the list whose task receives the output
    QUrl output;
    bool isPreview = false;      // the output is the task's preview clip, not its target
    bool previewSession = false; // the session's progress is measured against the preview length
    ZVExpectedOutput expected;   // what the output must hold; its path is the output's

    // An absolute file URL, so that an output can never be read as an option or a protocol.
    static QUrl fileIn(const QString &folder, const QString &name);

    // The paths a new output or preview clip must not take, as path texts: the outputs and
    // sources of the unfinished tasks of every list, every preview clip and the outputs that
    // running sessions hold. The task with taskId does not count: its own earlier output may be
    // named again once its session has ended.
    static QStringList pathsInUse(const ZVTaskLists &lists, const QString &taskId);

    // title + suffix in folder, made unique by unique (which may add a counter to the title); a
    // title too long for the folder's names is cut between characters so that the name, counter
    // included, fits. The suffix stays whole.
    static QUrl fittedUniqueFile(const QString &folder,
                                 const QString &title,
                                 const QString &suffix,
                                 const std::function<QUrl(const QUrl &)> &unique);

    // folder/name made unique against pathsInUse and the disk at once; a long title is cut to
    // fit.
    static QUrl uniqueOutput(const QString &folder,
                             const QString &name,
                             const ZVTaskLists &lists,
                             const QString &taskId);

    // A preview clip's place in the private temporary folder, unique in the same way (a clip
    // still rendering has not written its file yet); a long title is cut to fit. None without a
    // private folder.
    static std::optional<QUrl>
    previewOutput(const QString &name, const ZVTaskLists &lists, ZVTaskType list, qsizetype index);

    // What a job writes: a video stream and an audio stream where it takes them from a source
    // that has them. Its length is the run's own, known only once it has ended.
    static ZVExpectedOutput expectedOutput(bool video, bool audio);
};
