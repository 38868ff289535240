#pragma once

#include "model/ZVEncodingChoices.h"
#include "model/ZVMedia.h"
#include "model/ZVTargetFormat.h"
#include "platform/FileIdentity.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QUrl>

#include <optional>

class ZVTaskServices;

enum class ZVTaskStatus {
    Ready = 0,
    Waiting = 1,
    Running = 2,
    Completed = 3,
    Previewing = 4,
    Failed = 5
};
template<>
constexpr int enumCaseCount<ZVTaskStatus>()
{
    return 6;
}

enum class ZVTaskType { ConvertVideo = 0, CompressVideo = 1, ConvertAudio = 2, MergeVideo = 3 };
template<>
constexpr int enumCaseCount<ZVTaskType>()
{
    return 4;
}

// One job of one task screen: the source, what to make of it and where the job stands.
struct ZVTask
{
    QString id;
    QUrl originalUrl;
    ZVTaskType type = ZVTaskType::ConvertVideo;
    ZVMedia media;
    ZVTargetFormat format;
    ZVTaskStatus status = ZVTaskStatus::Ready;
    std::optional<QUrl> targetUrl;       // the output of the last real session
    std::optional<QUrl> previewUrl;      // the last preview clip
    qint64 ffmpegSessionId = -1;         // -1 while the task holds no session
    std::optional<qint64> taskCellIndex; // the row index recorded when the row started it
    qint64 maxBitRate = 0;               // bounds of the compress editor's slider, bits per second
    qint64 minBitRate = 0;
    std::optional<FileIdentity> sourceIdentity; // the source as it was when the last run started

    ZVTask() = default;
    // Probes the file (blocking: call it off the main thread) and gives the task the default
    // format of its type. Never fails: an unreadable file gives a media without information.
    ZVTask(const QUrl &url, ZVTaskType type, ZVTaskServices &engine);

    // The default format of a conversion or merge: the preset the settings name, else the
    // built-in one, else (a damaged catalogue) a plain MP4 or AAC format.
    static ZVTargetFormat defaultPresetFormat(ZVTaskType type, const ZVTaskServices &engine);
    // The format of a new compress task, built from the source and the compress settings.
    static ZVTargetFormat defaultCompressFormat(const ZVMedia &media, const ZVTaskServices &engine);

    // Keyed by the field names; the two optional URLs only when present.
    QJsonObject toJson() const;

    bool operator==(const ZVTask &other) const = default;
};

Q_DECLARE_METATYPE(ZVTask)
