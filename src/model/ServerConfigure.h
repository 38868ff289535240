#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include <optional>
#include <variant>

// The configuration document of the API server. "supportVob" must be a JSON Boolean; "version",
// when present and not null, a text; every other key is ignored.
struct ServerConfigure
{
    bool supportVob = false;
    std::optional<QString> version;

    // The document, or a description of why it does not decode.
    static std::variant<ServerConfigure, QString> fromJson(const QJsonValue &value);

    bool operator==(const ServerConfigure &) const = default;
};

Q_DECLARE_METATYPE(ServerConfigure)
