#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace zvtest {

// A folder that this user cannot write into: a locked one made under parent, or a system folder
// for a user whom permissions do not stop. unlockFolder makes the locked one removable again.
inline QString unwritableFolder(const QString &parent)
{
    const QString locked = parent + QStringLiteral("/locked");
    QDir().mkpath(locked);
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFileInfo(locked).isWritable())
        return locked;
    return QStringLiteral("/proc/sys");
}

inline void unlockFolder(const QString &parent)
{
    QFile::setPermissions(parent + QStringLiteral("/locked"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace zvtest
