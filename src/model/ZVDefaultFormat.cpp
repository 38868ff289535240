/*
 * Converts the preset catalogue to and from JSON. The four group-name lists are string arrays. The
 * four preset tables are objects mapping a group name to an array of preset objects, each read by
 * ZVTargetFormat::fromJson. Reading stops at the first value of the wrong shape, and the whole
 * catalogue fails with it.
 */
#include "model/ZVDefaultFormat.h"

#include <QJsonArray>

namespace {

// Appends to out; a missing key, a non-array or any non-string item returns false, possibly after
// some items were already appended.
bool readGroupList(const QJsonObject &o, const char *key, QStringList &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return false;
    for (const QJsonValue &item : v.toArray()) {
        if (!item.isString())
            return false;
        out << item.toString();
    }
    return true;
}

bool readGroups(const QJsonObject &o, const char *key, ZVFormatGroups &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isObject())
        return false;
    const QJsonObject groups = v.toObject();
    // Each group must be an array of objects that all parse as presets; a group with an empty
    // array is kept as an empty list.
    for (auto it = groups.constBegin(); it != groups.constEnd(); ++it) {
        if (!it.value().isArray())
            return false;
        QList<ZVTargetFormat> presets;
        for (const QJsonValue &item : it.value().toArray()) {
            if (!item.isObject())
                return false;
            std::optional<ZVTargetFormat> preset = ZVTargetFormat::fromJson(item.toObject());
            if (!preset)
                return false;
            presets << *preset;
        }
        out.insert(it.key(), presets);
    }
    return true;
}

QJsonObject groupsToJson(const ZVFormatGroups &groups)
{
    QJsonObject o;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        QJsonArray presets;
        for (const ZVTargetFormat &f : it.value())
            presets.append(f.toJson());
        o.insert(it.key(), presets);
    }
    return o;
}

} // namespace

std::optional<ZVDefaultFormat> ZVDefaultFormat::fromJson(const QJsonObject &o)
{
    ZVDefaultFormat catalogue;
    // The && chain stops at the first failure, and the partly filled catalogue is then dropped.
    const bool ok = readGroupList(o, "videoGroup", catalogue.videoGroup)
                    && readGroupList(o, "audioGroup", catalogue.audioGroup)
                    && readGroupList(o, "deviceGroup", catalogue.deviceGroup)
                    && readGroupList(o, "socialGroup", catalogue.socialGroup)
                    && readGroups(o, "video", catalogue.video)
                    && readGroups(o, "audio", catalogue.audio)
                    && readGroups(o, "device", catalogue.device)
                    && readGroups(o, "social", catalogue.social);
    if (!ok)
        return std::nullopt;
    return catalogue;
}

QJsonObject ZVDefaultFormat::toJson() const
{
    // Writes the same eight keys fromJson requires, with each preset table as a JSON object keyed
    // by group name.
    return {{QStringLiteral("videoGroup"), QJsonArray::fromStringList(videoGroup)},
            {QStringLiteral("audioGroup"), QJsonArray::fromStringList(audioGroup)},
            {QStringLiteral("deviceGroup"), QJsonArray::fromStringList(deviceGroup)},
            {QStringLiteral("socialGroup"), QJsonArray::fromStringList(socialGroup)},
            {QStringLiteral("video"), groupsToJson(video)},
            {QStringLiteral("audio"), groupsToJson(audio)},
            {QStringLiteral("device"), groupsToJson(device)},
            {QStringLiteral("social"), groupsToJson(social)}};
}
