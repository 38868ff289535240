/*
 * Encodes and decodes ZVTargetFormat as a keyed JSON object through small readers and writers, one
 * per value kind. Decoding requires id, name and group as strings; every other field may be absent
 * or null and then stays absent, while a present value of the wrong kind, a fractional or
 * out-of-range number, or an unknown enum case fails the whole object. Encoding leaves absent
 * fields out rather than writing null. Equality compares only the fields that shape the encoding.
 */
#include "model/ZVTargetFormat.h"

#include <QJsonValue>

#include <cmath>

namespace {

// Each reader returns false on a decoding error; an absent or null key leaves the field absent.
bool readText(const QJsonObject &o, const char *key, std::optional<QString> &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

// A JSON number qualifies only when finite, whole and within ±9e18, which keeps the cast below the
// qint64 limit of about 9.22e18: 3.0 reads as 3, while 12.5, "12" and 1e19 fail.
bool readInteger(const QJsonValue &v, qint64 &out)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || std::abs(d) > 9.0e18)
        return false;
    // toInteger gives the value itself when it is exactly a qint64, keeping integers beyond
    // double's 2^53 precision; the cast serves only as the fallback.
    out = v.toInteger(static_cast<qint64>(d));
    return true;
}

bool readInteger(const QJsonObject &o, const char *key, std::optional<qint64> &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    qint64 value = 0;
    if (!readInteger(v, value))
        return false;
    out = value;
    return true;
}

template<typename E>
bool readEnum(const QJsonObject &o, const char *key, std::optional<E> &out)
{
    std::optional<qint64> raw;
    if (!readInteger(o, key, raw))
        return false;
    if (!raw)
        return true;
    // A raw number enumFromRaw has no case for leaves out empty and so fails the decode, rather
    // than being skipped like an absent key.
    out = enumFromRaw<E>(*raw);
    return out.has_value();
}

bool readRequiredText(const QJsonObject &o, const char *key, QString &out)
{
    // Unlike readText, an absent or null key fails here.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

void writeText(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

void writeInteger(QJsonObject &o, const char *key, const std::optional<qint64> &v)
{
    if (v)
        o.insert(QLatin1String(key), *v);
}

template<typename E>
void writeEnum(QJsonObject &o, const char *key, const std::optional<E> &v)
{
    if (v)
        o.insert(QLatin1String(key), rawValue(*v));
}

} // namespace

// Only the naming fields are set; type and every encoding field start absent.
ZVTargetFormat::ZVTargetFormat(const QString &id, const QString &name, const QString &group)
    : id(id)
    , name(name)
    , group(group)
{}

std::optional<ZVTargetFormat> ZVTargetFormat::fromJson(const QJsonObject &o)
{
    ZVTargetFormat f;
    // The first failing reader ends the chain; fields it already filled are discarded with f.
    const bool ok = readRequiredText(o, "id", f.id) && readRequiredText(o, "name", f.name)
                    && readRequiredText(o, "group", f.group) && readEnum(o, "type", f.type)
                    && readText(o, "videoFormat", f.videoFormat)
                    && readText(o, "videoEncoder", f.videoEncoder)
                    && readText(o, "videoRealEncoder", f.videoRealEncoder)
                    && readText(o, "videoSelectedEncoder", f.videoSelectedEncoder)
                    && readText(o, "videoSelectedRealEncoder", f.videoSelectedRealEncoder)
                    && readText(o, "videoResolution", f.videoResolution)
                    && readEnum(o, "videoFrameRate", f.videoFrameRate)
                    && readInteger(o, "videoBitRate", f.videoBitRate)
                    && readInteger(o, "compressVideoBitRate", f.compressVideoBitRate)
                    && readText(o, "audioFormat", f.audioFormat)
                    && readText(o, "audioEncoder", f.audioEncoder)
                    && readText(o, "audioRealEncoder", f.audioRealEncoder)
                    && readEnum(o, "audioMode", f.audioMode)
                    && readEnum(o, "audioSampleRate", f.audioSampleRate)
                    && readEnum(o, "audioBitRate", f.audioBitRate)
                    && readInteger(o, "compressMode", f.compressMode);
    if (!ok)
        return std::nullopt;
    return f;
}

QJsonObject ZVTargetFormat::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("group"), group}};
    // Enums are stored as raw integers, the form readEnum expects.
    writeEnum(o, "type", type);
    writeText(o, "videoFormat", videoFormat);
    writeText(o, "videoEncoder", videoEncoder);
    writeText(o, "videoRealEncoder", videoRealEncoder);
    writeText(o, "videoSelectedEncoder", videoSelectedEncoder);
    writeText(o, "videoSelectedRealEncoder", videoSelectedRealEncoder);
    writeText(o, "videoResolution", videoResolution);
    writeEnum(o, "videoFrameRate", videoFrameRate);
    writeInteger(o, "videoBitRate", videoBitRate);
    writeInteger(o, "compressVideoBitRate", compressVideoBitRate);
    writeText(o, "audioFormat", audioFormat);
    writeText(o, "audioEncoder", audioEncoder);
    writeText(o, "audioRealEncoder", audioRealEncoder);
    writeEnum(o, "audioMode", audioMode);
    writeEnum(o, "audioSampleRate", audioSampleRate);
    writeEnum(o, "audioBitRate", audioBitRate);
    writeInteger(o, "compressMode", compressMode);
    return o;
}

bool ZVTargetFormat::operator==(const ZVTargetFormat &other) const
{
    // name, group, type and the real and selected encoder names are not compared, so formats
    // differing only there are equal; videoEncoder and audioEncoder do count.
    return id == other.id && videoFormat == other.videoFormat
           && videoEncoder == other.videoEncoder && videoResolution == other.videoResolution
           && videoFrameRate == other.videoFrameRate && videoBitRate == other.videoBitRate
           && compressVideoBitRate == other.compressVideoBitRate
           && audioFormat == other.audioFormat && audioEncoder == other.audioEncoder
           && audioMode == other.audioMode && audioSampleRate == other.audioSampleRate
           && audioBitRate == other.audioBitRate && compressMode == other.compressMode;
}
