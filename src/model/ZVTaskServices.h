#pragma once

#include "model/ZVMediaProbing.h"
#include "model/ZVTargetFormat.h"

#include <QSizeF>
#include <QString>

#include <optional>

struct ZVMedia;

// What creating a task asks of the engine: probing the source, the catalogue's presets and the
// compress proposals for the source.
class ZVTaskServices : public ZVMediaProbing
{
public:
    // A copy of the preset with this group and id (a video preset with its first encoders
    // selected), or nothing.
    virtual std::optional<ZVTargetFormat> findFormat(const QString &group,
                                                     const QString &id) const = 0;
    // The bit rate proposed for compressing the media to this size (its own when absent) at this
    // frame rate (its own when absent), or nothing.
    virtual std::optional<qint64>
    estimateCompressBitRate(const ZVMedia &media,
                            const std::optional<QSizeF> &targetSize,
                            const std::optional<qint64> &targetFrameRate) const = 0;
    // Whether the converter programs themselves cannot be found, so that no file can be read.
    virtual bool converterMissing() const { return false; }
    // The size text one step down the size ladder, or nothing for small sources.
    virtual std::optional<QString>
    defaultCompressResolution(bool isVertical, double width, double height) const = 0;
};
