#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <optional>

// Reads a property list (XML or binary) whose root is a dictionary and converts it to JSON.
// Values JSON cannot hold (data, dates) make the conversion fail, as does any other root, and so
// does nesting of arrays and dictionaries deeper than kMaxNesting levels.
namespace PropertyList {
constexpr int kMaxNesting = 8;
std::optional<QJsonObject> dictionaryToJson(const QByteArray &bytes);
} // namespace PropertyList
