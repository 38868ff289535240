/*
 * Writes lines to Qt's info log unquoted and shortens long text for them.
 */
#include "platform/Console.h"

#include <QDebug>

namespace Console {

void line(const QString &text)
{
    qInfo().noquote() << text;
}

QString excerpt(const QString &text, qsizetype maxChars)
{
    if (text.size() <= maxChars)
        return text;
    // With maxChars 3, "abcdef" gives "abc... (6 characters)".
    return text.left(maxChars) + QStringLiteral("... (%1 characters)").arg(text.size());
}

} // namespace Console
