#pragma once

#include "model/ZVTargetFormat.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <optional>

using ZVFormatGroups = QHash<QString, QList<ZVTargetFormat>>;

// The preset catalogue: the group names of the picker's four tabs and the presets of each group.
struct ZVDefaultFormat
{
    QStringList videoGroup;
    QStringList audioGroup;
    QStringList deviceGroup;
    QStringList socialGroup;
    ZVFormatGroups video;
    ZVFormatGroups audio;
    ZVFormatGroups device;
    ZVFormatGroups social;

    // All eight keys are required; one bad preset fails the whole catalogue.
    static std::optional<ZVDefaultFormat> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    bool operator==(const ZVDefaultFormat &other) const = default;
};
