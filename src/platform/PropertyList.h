#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// Reads a property list (XML or binary) whose root is a dictionary and converts it to JSON.
// Values JSON cannot hold (data, dates) make the conversion fail, as does any other root.
namespace PropertyList {
std::optional<QJsonObject> dictionaryToJson(const QByteArray &bytes);
}
