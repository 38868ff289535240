#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

class ZVTaskLists;
struct ZVTask;

// Static helpers shared by the screens and the media model.
class ComUtil
{
public:
    // Lower-case extensions that make a file a video or an audio file.
    static const QStringList &videoExtensions();
    static const QStringList &audioExtensions();

    // The media files named by urls: files by extension or file type, folders by their direct,
    // non-hidden children. Order is kept; nothing is reported.
    static QList<QUrl> collectMediaFiles(const QList<QUrl> &urls, bool audio);
    // The file test of collectMediaFiles, by name only.
    static bool isMediaFileName(const QString &fileName, bool audio);

    // Sources whose codec the compress command line re-encodes as H.264.
    static bool compressesToH264(const QString &codec, const QString &extension);

    // "mm:ss", or "hh:mm:ss" from one hour; non-finite or out-of-range seconds give "00:00".
    static QString formatDuration(float seconds);

    // Task queries of the queue rule. Only Running takes a place in a pool (a preview does not);
    // convert-video and compress-video tasks share one pool, convert-audio tasks have their own.
    static qsizetype runningVideoTaskCount(const ZVTaskLists &lists);
    static qsizetype runningAudioTaskCount(const ZVTaskLists &lists);
    static std::optional<qsizetype> firstWaitingTaskIndex(const QList<ZVTask> &tasks);
    static std::optional<qsizetype> firstWaitingConvertVideoTaskIndex(const ZVTaskLists &lists);
    static std::optional<qsizetype> firstWaitingCompressVideoTaskIndex(const ZVTaskLists &lists);
    static std::optional<qsizetype> firstWaitingConvertAudioTaskIndex(const ZVTaskLists &lists);
};
