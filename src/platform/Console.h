#pragma once

#include <QString>

// The program's console output: a fixed English phrase followed by its value, one line each.
namespace Console {
void line(const QString &text);
inline void line(const QString &phrase, const QString &value) { line(phrase + value); }
} // namespace Console
