#include "platform/Console.h"

#include <QDebug>

namespace Console {

void line(const QString &text)
{
    qInfo().noquote() << text;
}

} // namespace Console
