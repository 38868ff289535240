#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One stream of an FFprobe result: typed reads of the keys the media model uses, and any other
// property by its FFprobe key.
class StreamInformation
{
public:
    explicit StreamInformation(QJsonObject properties = {});

    std::optional<QString> codecName() const
    {
        return stringProperty(QStringLiteral("codec_name"));
    }
    std::optional<QString> codecType() const
    {
        return stringProperty(QStringLiteral("codec_type"));
    }
    std::optional<QString> bitRate() const { return stringProperty(QStringLiteral("bit_rate")); }
    std::optional<QString> sampleRate() const
    {
        return stringProperty(QStringLiteral("sample_rate"));
    }
    std::optional<QString> realFrameRate() const
    {
        return stringProperty(QStringLiteral("r_frame_rate"));
    }
    // Present only when FFprobe gives an integral number.
    std::optional<qint64> width() const { return integerProperty(QStringLiteral("width")); }
    std::optional<qint64> height() const { return integerProperty(QStringLiteral("height")); }
    std::optional<qint64> index() const { return integerProperty(QStringLiteral("index")); }
    QJsonObject tags() const { return m_properties.value(QStringLiteral("tags")).toObject(); }
    // Whether the stream is a picture attached to the file (a cover), not a moving video.
    bool isAttachedPicture() const;

    std::optional<QString> stringProperty(const QString &key) const;
    std::optional<qint64> integerProperty(const QString &key) const;
    QJsonValue property(const QString &key) const { return m_properties.value(key); }
    const QJsonObject &allProperties() const { return m_properties; }

private:
    QJsonObject m_properties;
};

// What FFprobe reports of a file (its JSON of format and streams).
class MediaInformation
{
public:
    explicit MediaInformation(QJsonObject json = {});
    // Absent unless the text is a JSON object.
    static std::optional<MediaInformation> fromJson(const QByteArray &text);

    // Format-level texts, absent when FFprobe gives none.
    std::optional<QString> duration() const { return formatString(QStringLiteral("duration")); }
    std::optional<QString> bitRate() const { return formatString(QStringLiteral("bit_rate")); }
    QJsonObject tags() const { return format().value(QStringLiteral("tags")).toObject(); }
    // A format-level tag, its key compared without case.
    std::optional<QString> tag(const QString &key) const;

    bool hasStreamList() const { return m_json.value(QStringLiteral("streams")).isArray(); }
    // Elements that are not stream objects are left out.
    QList<StreamInformation> streams() const;

    QJsonObject format() const { return m_json.value(QStringLiteral("format")).toObject(); }
    std::optional<QString> formatString(const QString &key) const;
    const QJsonObject &json() const { return m_json; }

private:
    QJsonObject m_json;
};

// The most of a tag's text that is kept. Tags are only shown, in a row or a menu, and a huge one
// (a file may hold megabytes in a tag) would cost seconds on every layout of its label.
constexpr qsizetype kTagTextLimit = 512;

// A tag of a tags dictionary by its key compared without case, cut to kTagTextLimit characters;
// absent unless the value is text.
std::optional<QString> tagValue(const QJsonObject &tags, const QString &key);
