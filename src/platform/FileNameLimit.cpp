/*
 * Asks pathconf for the folder's name limit and falls back to 255 when the answer is -1 or 0.
 */
#include "platform/FileNameLimit.h"

#include <QFile>

#include <unistd.h>

namespace {
constexpr qsizetype kUsualLimit = 255;
} // namespace

qsizetype FileNameLimit::bytesIn(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? qsizetype(limit) : kUsualLimit;
}
