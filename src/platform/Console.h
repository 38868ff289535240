#pragma once

#include <QString>

// The program's console output: a fixed English phrase followed by its value, one line each.
namespace Console {
void line(const QString &text);
inline void line(const QString &phrase, const QString &value) { line(phrase + value); }
// Text from outside (a server's reply) cut to its first maxChars characters, marked when cut.
QString excerpt(const QString &text, qsizetype maxChars = 200);
} // namespace Console
