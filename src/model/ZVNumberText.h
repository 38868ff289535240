#pragma once

#include <QString>

#include <optional>

// Numbers in FFprobe's texts, read whole in the C locale: no blanks around them, nothing after.
namespace ZVNumberText {
// An optional sign and decimal digits.
std::optional<qint64> wholeInteger(const QString &text);
// A finite floating-point number ("12.5", "-3", "1e3").
std::optional<double> wholeDouble(const QString &text);
} // namespace ZVNumberText
