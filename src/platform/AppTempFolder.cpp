#include "platform/AppTempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

QString AppTempFolder::path()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString dirPath = base + QStringLiteral("/tmp");
    QDir().mkpath(dirPath);
    QFile::setPermissions(dirPath,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dirPath;
}

QString AppTempFolder::subfolder(const QString &name)
{
    const QString dirPath = path() + QLatin1Char('/') + name;
    const QFileInfo info(dirPath);
    if (!info.exists() || !info.isDir())
        QDir().mkpath(dirPath); // fails quietly when a plain file holds the name
    return dirPath;
}

QString AppTempFolder::uniqueFilePath(const QString &extension)
{
    return path() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces)
           + QLatin1Char('.') + extension;
}

void AppTempFolder::empty()
{
    QDir dir(path());
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                           | QDir::System);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}
