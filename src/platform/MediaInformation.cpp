/*
 * Wraps FFprobe's JSON output. MediaInformation holds the whole object and hands out the format
 * section, its tags and one StreamInformation per stream object. Values are read by key and come
 * out absent when the key is missing or holds another JSON type, so a number where text is
 * expected gives nothing.
 */
#include "platform/MediaInformation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

std::optional<QString> tagValue(const QJsonObject &tags, const QString &key)
{
    // The first key that matches without case and holds text is used; a matching key with another
    // type is passed over.
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it) {
        if (it.key().compare(key, Qt::CaseInsensitive) != 0 || !it.value().isString())
            continue;
        QString text = it.value().toString();
        if (text.size() > kTagTextLimit) {
            // Never half of a surrogate pair.
            const bool splitsPair = text.at(kTagTextLimit - 1).isHighSurrogate();
            text.truncate(kTagTextLimit - (splitsPair ? 1 : 0));
        }
        return text;
    }
    return std::nullopt;
}

StreamInformation::StreamInformation(QJsonObject properties)
    : m_properties(std::move(properties))
{}

bool StreamInformation::isAttachedPicture() const
{
    const QJsonValue flag = m_properties.value(QStringLiteral("disposition"))
                                    .toObject()
                                    .value(QStringLiteral("attached_pic"));
    // A missing disposition or flag reads as undefined, not a number, so such a stream is not a
    // picture.
    return flag.isDouble() && flag.toDouble() == 1;
}

std::optional<QString> StreamInformation::stringProperty(const QString &key) const
{
    const QJsonValue value = m_properties.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> StreamInformation::integerProperty(const QString &key) const
{
    const QJsonValue value = m_properties.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // 9e15 lies below 2^53, so any value that passes is an exact integer: 1920.0 gives 1920 and
    // 29.97 gives nothing.
    if (!std::isfinite(number) || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(number);
}

MediaInformation::MediaInformation(QJsonObject json)
    : m_json(std::move(json))
{}

std::optional<MediaInformation> MediaInformation::fromJson(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    // A parse error or a top-level array gives nothing.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return MediaInformation(document.object());
}

std::optional<QString> MediaInformation::tag(const QString &key) const
{
    return tagValue(tags(), key);
}

QList<StreamInformation> MediaInformation::streams() const
{
    QList<StreamInformation> result;
    const QJsonArray list = m_json.value(QStringLiteral("streams")).toArray();
    for (const QJsonValue &entry : list) {
        if (entry.isObject())
            result.append(StreamInformation(entry.toObject()));
    }
    return result;
}

std::optional<QString> MediaInformation::formatString(const QString &key) const
{
    const QJsonValue value = format().value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}
