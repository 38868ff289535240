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

    // The tasks that are neither completed nor failed and come from another source, in order.
    static QList<ZVTask> unfinishedTasks(const QList<ZVTask> &tasks, const QString &sourcePath);

    // title + suffix in folder, made unique by unique (which may add a counter to the title); a
    // title too long for the folder's names is cut between characters so that the name, counter
    // included, fits. The suffix stays whole.
    static QUrl fittedUniqueFile(const QString &folder,
                                 const QString &title,
                                 const QString &suffix,
                                 const std::function<QUrl(const QUrl &)> &unique);

    // folder/name made unique against the outputs and sources of the other unfinished tasks of
    // the list, then against the disk; a long title is cut to fit. The task's own earlier output
    // does not count.
    static QUrl uniqueOutput(const QString &folder,
                             const QString &name,
                             const QList<ZVTask> &tasks,
                             const QString &sourcePath);

    // A preview clip's place in the private temporary folder, unique among the clips of the other
    // tasks that preview (one still rendering has not written its file yet), then on disk; a long
    // title is cut to fit.
    static QUrl
    previewOutput(const QString &name, const ZVTaskLists &lists, ZVTaskType list, qsizetype index);

    // What a job writes: a video stream and an audio stream where it takes them from a source
    // that has them. Its length is the run's own, known only once it has ended.
    static ZVExpectedOutput expectedOutput(bool video, bool audio);
};
