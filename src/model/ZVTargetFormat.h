#pragma once

#include "model/ZVEncodingChoices.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

enum class ZVFormatType { VideoFormat = 0, AudioFormat = 1, DeviceFormat = 2, SocialFormat = 3 };
template<> constexpr int enumCaseCount<ZVFormatType>() { return 4; }

// One target format: a catalogue preset, or the format of one task.
struct ZVTargetFormat
{
    QString id;
    QString name;
    QString group;
    std::optional<ZVFormatType> type;
    std::optional<QString> videoFormat;
    std::optional<QString> videoEncoder;
    std::optional<QString> videoRealEncoder;
    std::optional<QString> videoSelectedEncoder;
    std::optional<QString> videoSelectedRealEncoder;
    std::optional<QString> videoResolution;
    std::optional<ZVFrameRate> videoFrameRate;
    std::optional<qint64> videoBitRate;
    std::optional<qint64> compressVideoBitRate;
    std::optional<QString> audioFormat;
    std::optional<QString> audioEncoder;
    std::optional<QString> audioRealEncoder;
    std::optional<ZVAudioMode> audioMode;
    std::optional<ZVAudioSampleRate> audioSampleRate;
    std::optional<ZVAudioBitRate> audioBitRate;
    std::optional<qint64> compressMode;

    ZVTargetFormat() = default;
    ZVTargetFormat(const QString &id, const QString &name, const QString &group);

    // "group-id", the form in which the settings name a preset.
    QString presetKey() const { return group + QLatin1Char('-') + id; }

    // Keyed decoding: nullopt on a missing required key, a wrong type or an out-of-range case.
    static std::optional<ZVTargetFormat> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    // Compares the encoding-relevant fields only (names, group, type and encoder names aside).
    bool operator==(const ZVTargetFormat &other) const;
};

Q_DECLARE_METATYPE(ZVTargetFormat)
